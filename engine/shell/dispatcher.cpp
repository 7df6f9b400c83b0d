#include "engine/shell/shell.h"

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
        engine.desktop.message_box(record_problem(state, *students, written));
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

}

void MENUDISPATCHER(Engine& engine, std::optional<int> action)
{
    Hooks& hooks = engine.hooks;
    int const code = action.value_or(0);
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
