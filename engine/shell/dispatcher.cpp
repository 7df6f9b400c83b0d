#include "engine/shell/shell.h"

#include "engine/common/file_messages.h"

namespace engine {

namespace {

// The lessons-table record each practice-text action runs.
std::optional<int> practice_record(int action)
{
    switch (action) {
    case 311: return 7;
    case 321: return 9;
    case 322: return 10;
    case 331: return 12;
    case 332: return 13;
    default: return std::nullopt;
    }
}

void register_student(Engine& engine)
{
    Hooks& hooks = engine.hooks;
    if (!hooks.ALTA_ALUX || !hooks.ALTA_ALUX(engine))
        return;
    const vok::dbf::Table* students = engine.tables.alias(aliases::students);
    bool const evaluated = students && students->number("EV_INICIAL") > 0;
    if (evaluated || engine.state.UltAlumno == " ")
        return;
    if (hooks.EV_INICIAL)
        hooks.EV_INICIAL(engine);
}

void choose_preset(Engine& engine)
{
    if (!engine.hooks.PPARA)
        return;
    EngineState& state = engine.state;
    // The dialog runs first: the student's record is locked only while its age group is written.
    double const EDAD = engine.hooks.PPARA(engine, state.W2_EDAD_Y);
    engine.tables.select(areas::students);
    vok::dbf::Table* students = engine.tables.current();
    if (!students || !RLOQUEA(engine))
        end_run(engine);
    vok::Status const written = students->set_number("EDAD", EDAD);
    UNLOQUEA(engine);
    if (!written.is_ok())
        engine.desktop.message_box(record_problem(engine, *students, written));
    state.W2_EDAD_Y = EDAD;
}

void practice_on_chosen_text(Engine& engine, int action, int record)
{
    EngineState& state = engine.state;
    if ((action == 322 || action == 332) && state.lNivelB) {
        engine.desktop.message_box(state.aTa[392]);
        return;
    }
    if (!engine.hooks.choose_practice_text)
        return;
    std::string const path = engine.hooks.choose_practice_text(engine);
    if (path.empty())
        return;
    state.cArc = path;
    state.UltTextoSel = path;
    if (engine.hooks.LERAP)
        engine.hooks.LERAP(engine, record);
}

void evaluate_on_own_text(Engine& engine)
{
    if (!engine.hooks.LERAP)
        return;
    EngineState& state = engine.state;
    state.cArc = state.cDirAct1 + "len\\evapro" + std::to_string(state.nLenguaAct) + ".tx";
    state.UltTextoSel = state.cArc;
    if (engine.hooks.write_reflowed_copy)
        engine.hooks.write_reflowed_copy(engine);
    engine.hooks.LERAP(engine, 13);
}

// Actions that read or store a student's work; help and registration need no current student.
bool works_for_a_student(int code)
{
    return code == 102 || (code >= 201 && code <= 205) || practice_record(code).has_value() || code == 401 || code == 402;
}

// Actions that store what the student does in the students table and the log. The results
// window only reads (its removal of a student reports its own failure).
bool stores_student_work(int code)
{
    return code == 101 || (works_for_a_student(code) && code != 401);
}

// A table the action must write but this machine may only read ends the run before any
// screen takes the student's work, naming the folder to ask write access for.
void require_writable_tables(Engine& engine)
{
    for (std::string_view alias : { aliases::students, aliases::log }) {
        const vok::dbf::Table* table = engine.tables.alias(alias);
        if (table && !table->writable())
            fatal_error(engine, vok::file_messages::not_writable(engine.state.aTa, vok::file_messages::system_path(engine.files, table->path()), table->path()));
    }
}

}

void MENUDISPATCHER(Engine& engine, std::optional<int> action)
{
    Hooks& hooks = engine.hooks;
    int code = action.value_or(0);
    // With no current student (the file names nobody, an unknown or a removed student) a
    // student is chosen first, as the launcher does at its start, and the run ends there:
    // nothing is stored under a name the launcher did not show.
    if (engine.state.UltAlumno == " " && works_for_a_student(code))
        code = 101;
    if (stores_student_work(code))
        require_writable_tables(engine);
    if (code == 101) {
        register_student(engine);
    } else if (code == 102) {
        choose_preset(engine);
    } else if (code >= 201 && code <= 205) {
        if (hooks.LERAP)
            hooks.LERAP(engine, code - 200);
    } else if (auto record = practice_record(code)) {
        practice_on_chosen_text(engine, code, *record);
    } else if (code == 401) {
        if (hooks.RESULTADOS)
            hooks.RESULTADOS(engine, true);
    } else if (code == 402) {
        evaluate_on_own_text(engine);
    } else if (code == 601) {
        if (hooks.AYUDA)
            hooks.AYUDA(engine, 1);
        engine.desktop.set_cursor(0, 0);
    }
    end_run(engine);
}

}
