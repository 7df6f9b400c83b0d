#include "engine/shell/shell.h"

namespace engine {

using vok::dbf::Table;

bool ALUX_AW(Engine& engine)
{
    // Read through the alias: whatever area is selected, no pointer moves. At the end of the
    // table every field reads blank (a missing table reads like one).
    EngineState& state = engine.state;
    const Table* students = engine.tables.alias(aliases::students);
    auto text = [&](std::string_view field) { return students ? students->text(field) : std::string(); };
    auto number = [&](std::string_view field) { return students ? students->number(field) : 0.0; };
    state.W2_NOMY = text("NOM");
    state.W2_NOMBREY = text("NOMBRE");
    state.W2_EDAD_Y = number("EDAD");
    state.W2_COL_LEY = text("COL_LETRAS");
    state.W2_COL_FOY = text("COL_FONDO");
    state.W2_COL_REY = text("COL_RESAL");
    state.W2_ULT_CUY = text("ULT_CURSO");
    state.W2_ULT_LEY = text("ULT_LEC");
    state.W2_FEC_INY = students ? students->date("FEC_INICIO") : vok::Date {};
    state.W2_EV_INIY = number("EV_INICIAL");
    state.W2_ULT_TIY = number("ULT_TIEMPO");
    state.W2_ULT_BLY = number("ULT_BLOQUE");
    state.W2_LETUSUY = text("LETUSU");
    return true;
}

bool VOKX_AW(Engine& engine)
{
    EngineState& state = engine.state;
    const Table* lessons = engine.tables.alias(aliases::lessons);
    auto text = [&](std::string_view field) { return lessons ? lessons->text(field) : std::string(); };
    auto number = [&](std::string_view field) { return lessons ? lessons->number(field) : 0.0; };
    state.W1_CURSOY = text("CURSO");
    state.W1_LECCIOY = text("LECCION");
    state.W1_DESCRIY = text("DESCRIP");
    state.W1_TEXTOY = text("TEXTO");
    state.W1_BLOQUEY = number("BLOQUE");
    state.W1_CON_DEY = text("CON_DES");
    state.W1_LAPSOY = number("LAPSO");
    state.W1_EXPOSIY = number("EXPOSICION");
    state.W1_TEXTO_Y = text("TEXTO_EVAL");
    state.W1_EVALUAY = text("EVALUACION");
    if (lessons) {
        if (auto pace = state.lesson_paces.find(lessons->record_number()); pace != state.lesson_paces.end()) {
            state.W1_BLOQUEY = pace->second.BLOQUE;
            state.W1_LAPSOY = pace->second.LAPSO;
            state.W1_EXPOSIY = pace->second.EXPOSICION;
        }
    }
    return true;
}

vok::Status write_student_buffer(Table& students, const EngineState& state)
{
    const std::pair<const char*, const std::string*> texts[] = {
        { "NOM", &state.W2_NOMY },
        { "NOMBRE", &state.W2_NOMBREY },
        { "COL_LETRAS", &state.W2_COL_LEY },
        { "COL_FONDO", &state.W2_COL_FOY },
        { "COL_RESAL", &state.W2_COL_REY },
        { "ULT_CURSO", &state.W2_ULT_CUY },
        { "ULT_LEC", &state.W2_ULT_LEY },
        { "LETUSU", &state.W2_LETUSUY },
    };
    const std::pair<const char*, double> numbers[] = {
        { "EDAD", state.W2_EDAD_Y },
        { "EV_INICIAL", state.W2_EV_INIY },
        { "ULT_TIEMPO", state.W2_ULT_TIY },
        { "ULT_BLOQUE", state.W2_ULT_BLY },
    };
    // Every field is written even when one is refused (a number too wide for its field), so
    // one odd value loses no other; the first failure is reported.
    vok::Status first_failure;
    auto note = [&first_failure](vok::Status status) {
        if (first_failure.is_ok() && !status.is_ok())
            first_failure = std::move(status);
    };
    for (const auto& [field, value] : texts)
        note(students.set_text(field, *value));
    for (const auto& [field, value] : numbers)
        note(students.set_number(field, value));
    note(students.set_date("FEC_INICIO", state.W2_FEC_INY));
    return first_failure;
}

bool WA_ALUX(Engine& engine)
{
    vok::dbf::TableSet& tables = engine.tables;
    Table* students = tables.alias(aliases::students);
    if (!students)
        return false;
    // The lock is taken on the students record itself, whatever area the caller selected.
    int const selected = tables.selected();
    tables.select(aliases::students);
    bool written = false;
    if (RLOQUEA(engine)) {
        // Every field in one write, so a crash leaves the record as it was or whole.
        vok::Status refused;
        vok::Status status = students->update([&](Table& record) {
            refused = write_student_buffer(record, engine.state);
            return vok::Status::ok();
        });
        if (status.is_ok())
            status = refused;
        UNLOQUEA(engine);
        written = status.is_ok();
        if (!written)
            engine.desktop.message_box(record_problem(engine, *students, status));
    }
    tables.select(selected);
    return written;
}

}
