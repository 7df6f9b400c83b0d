/*
 * Runs a lesson as repeated passes until one ends without asking for a restart. A pass sets up the
 * tables and the button bar, then walks the phases from nNini on, offering one section code after
 * another. An offered section is matched to its row in the sections table, introduced, run by its
 * step, and judged by the step's outcome and by what it left in CRT. A restart must set nNini
 * before the walk returns, because the next pass reads its starting phase there.
 */
#include "engine/lesson/lesson.h"

#include "engine/drills/run_shell.h"
#include "engine/progress/progress.h"
#include "engine/shell/shell.h"
#include "platform/base/text.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

struct SectionPlace {
    const char* code;
    int phase;
    SectionKind kind;
};

// Row order is what section_order returns. The walk spells the codes out again by phase, so a new
// section has to be added in both places. Phase 4 also selects the "H" restart rule in offer;
// phases 1 to 3 use the "X" rule.
constexpr std::array<SectionPlace, 12> places { {
    { "EJ2", 1, SectionKind::Drill },
    { "EJ3", 1, SectionKind::Drill },
    { "EJ4", 1, SectionKind::Drill },
    { "EJ5", 2, SectionKind::Drill },
    { "EJ6", 2, SectionKind::Drill },
    { "EJ7", 2, SectionKind::Drill },
    { "EJ8", 2, SectionKind::Drill },
    { "PR1", 3, SectionKind::Practice },
    { "PR2", 3, SectionKind::Practice },
    { "PR3", 3, SectionKind::Practice },
    { "EV1", 4, SectionKind::Evaluation },
    { "EV2", 4, SectionKind::Evaluation },
} };

// Where the walk goes after a section.
enum class Flow {
    go_on,
    end,
    // Whoever returns this has already set nNini and cleared CRT.
    restart,
};

}

int set_screen_layout(EngineState& state)
{
    set_layout_offset(state);
    // A class other than 1 or 2 gets 38 rows, so a page of text has 20, 22 or 31 rows.
    return state.TAMAN == 1 ? 27 : state.TAMAN == 2 ? 29 : 38;
}

std::string read_descriptions(Engine& engine)
{
    // The folder is joined as it stands, so it must end in a separator; language 2 gives
    // "len\memo2.tx".
    std::string const path = engine.state.cDirAct1 + "len\\memo" + std::to_string(engine.state.nLenguaAct) + ".tx";
    std::string contents;
    vok::Status const status = engine.files.read_file(path, &contents);
    if (status.is_ok())
        return contents;
    // After the message the lesson still goes on, with the same empty text as for a missing file.
    if (!status.is_not_found())
        engine.desktop.message_box(file_problem(engine, file_texts::unreadable, path, status));
    return {};
}

namespace {

void pass_start(LessonRun& run)
{
    Engine& engine = run.engine;
    EngineState& state = run.state;
    CHECA_ESTADO(engine);
    state.RERE = run.nRec;
    // The two-column drill leaves its page as soon as this is false, so a stop in an earlier pass
    // must not carry over.
    state.APARECE = true;
    engine.tables.select(areas::students);
    ALUX_AW(engine);
    engine.tables.select(areas::lessons);
    if (vok::dbf::Table* lessons = engine.tables.current())
        lessons->go_to(run.nRec);
    VOKX_AW(engine);
    // A new bar in place of the last pass's, so restarts leave no bars behind.
    engine.desktop.destroy(run.bar);
    run.bar = lay_bottom_button_bar(engine);
}

// The first row, in record order, of the lesson and the section (prefix comparison of both).
bool find_row(LessonRun& run, Section& section)
{
    // Searches whichever table is current, so the caller selects the sections table first. On
    // success the table stays on the found row, as the intro and the step need.
    vok::dbf::Table* sections = run.engine.tables.current();
    if (!sections)
        return false;
    std::string const& lesson = run.state.W1_LECCIOY;
    bool const found = sections->locate([&](const vok::dbf::Table& row) {
        return vok::begins_with(row.text("LECCION"), lesson) && vok::begins_with(row.text("SECCION"), section.code);
    });
    if (!found)
        return false;
    section.LECCION = sections->text("LECCION");
    section.SECCION = sections->text("SECCION");
    return true;
}

// In a lesson with the lesson marker an evaluation runs only right after a practice.
bool evaluation_allowed(LessonRun& run, const Section& section)
{
    EngineState& state = run.state;
    if (!has_lesson_marker(state))
        return true;
    // With ULT_EJ "PR2", "EV1" may run; with "EJ4" it is refused for want of a practice, and with
    // "EV1" because it would repeat itself.
    bool const refused = vok::contains(state.ULT_EJ, section.code) || !vok::contains(state.ULT_EJ, "PR");
    if (!refused)
        return true;
    int const text = section.code == "EV1" ? lesson_texts::evaluation_refused_1 : lesson_texts::evaluation_refused_2;
    run.engine.desktop.message_box(state.aTa[text]);
    return false;
}

// The controls on the engine window.
std::vector<vok::ControlId> window_controls(const vok::Desktop& desktop)
{
    // The list is a copy, so remove_leftovers can destroy controls while looping over it.
    return desktop.controls().children(desktop.app_window());
}

// What a section's step and runners leave up on the window (a drill's status line and bottom
// bar) goes with the section, so nothing piles up over a long lesson. The student box of the
// comprehension check, handed over in `section_controls`, is the frame's to remove.
void remove_leftovers(LessonRun& run, const std::vector<vok::ControlId>& before)
{
    vok::Desktop& desktop = run.engine.desktop;
    for (vok::ControlId const control : window_controls(desktop)) {
        // With 1, 2 and 3 up before the step, 7 and 8 added by it and 8 handed over in
        // section_controls, only 7 is destroyed.
        bool const kept = std::find(before.begin(), before.end(), control) != before.end()
            || std::find(run.section_controls.begin(), run.section_controls.end(), control) != run.section_controls.end();
        if (!kept)
            desktop.destroy(control);
    }
}

const SectionStep& step_of(const LessonRun& run, SectionKind kind)
{
    switch (kind) {
    case SectionKind::Drill: return run.steps.drill;
    case SectionKind::Practice: return run.steps.practice;
    default: return run.steps.evaluation;
    }
}

// One section: nothing when the lesson does not have it (or its runner has not landed).
std::optional<Flow> offer(LessonRun& run, std::string_view code)
{
    // An empty result means "try the next code"; a Flow means that the section was run or refused.
    Engine& engine = run.engine;
    EngineState& state = run.state;
    std::optional<Section> found = section_of(code);
    if (!found)
        return std::nullopt;
    Section& section = *found;

    // Selected anew for each section, since the step before may have left another table current.
    engine.tables.select(areas::sections);
    if (vok::dbf::Table* sections = engine.tables.current())
        sections->go_top();
    // This comes before the row search, so LECCION and SECCION are still empty here, and cMemoE
    // changes even for a section that is then passed over.
    take_description(run, section);
    const SectionStep& step = step_of(run, section.kind);
    if (!step || !run.runners.has(section.code) || !find_row(run, section))
        return std::nullopt;

    // A refusal ends the whole pass before any intro is shown.
    if (section.kind == SectionKind::Evaluation && !evaluation_allowed(run, section))
        return Flow::end;
    run.secci = section.SECCION;

    section_intro(run, section);
    // Taken after the intro, so that its new status line counts as already there and survives the
    // cleanup.
    std::vector<vok::ControlId> const before = window_controls(engine.desktop);
    StepOutcome const outcome = step(run, section);
    remove_leftovers(run, before);
    // The early returns skip remove_student_box; the box stays listed in section_controls, where
    // the run's destructor still finds it.
    if (outcome == StepOutcome::end_run)
        return Flow::end;
    if (outcome == StepOutcome::restart)
        return Flow::restart;

    if (section.phase <= 3) {
        if (phase_restart_test(run, section))
            return Flow::restart;
    } else if (state.CRT == "H" && has_lesson_marker(state)) {
        // Left at "H", the request would fire again at the next evaluation that does not set CRT
        // itself.
        state.CRT = " ";
        run.nNini = 1;
        engine.desktop.message_box(state.aTa[lesson_texts::lesson_restart]);
        return Flow::restart;
    }
    remove_student_box(run);

    if (section.code == "PR3" || section.kind == SectionKind::Evaluation)
        return Flow::end;
    // In any other course the first section that runs is also the last: with rows for "EJ2" and
    // "EJ3", only "EJ2" is run.
    if (!all_sections_course(state))
        return Flow::end;
    return Flow::go_on;
}

// The phases from nNini on; what ends the pass.
Flow walk(LessonRun& run)
{
    // Absent sections and go_on both lead to the next code, so a returned Flow is end or restart,
    // and an empty result means the phase is used up.
    auto offer_all = [&run](std::initializer_list<const char*> codes) -> std::optional<Flow> {
        for (const char* code : codes) {
            std::optional<Flow> const flow = offer(run, code);
            if (flow && *flow != Flow::go_on)
                return flow;
        }
        return std::nullopt;
    };
    // Separate tests rather than a chain: each phase raises nNini to let the next one in, while a
    // restart at 3 skips straight to "PR1".
    if (run.nNini == 1) {
        if (auto flow = offer_all({ "EJ2", "EJ3", "EJ4" }))
            return *flow;
        run.nNini = 2;
    }
    if (run.nNini == 2) {
        if (auto flow = offer_all({ "EJ5", "EJ6", "EJ7", "EJ8" }))
            return *flow;
        run.nNini = 3;
    }
    if (run.nNini == 3) {
        // "PR3" always ends the pass when the lesson has it.
        if (auto flow = offer_all({ "PR1", "PR2", "PR3" }))
            return *flow;
        run.nNini = 4;
    }
    // Level B ends after the practices, with no evaluation offered.
    if (run.state.lNivelB)
        return Flow::end;
    // "EV2" is reached only when "EV1" has no row, step or runner; an "EV1" that was run or
    // refused ends or restarts the pass.
    if (auto flow = offer(run, "EV1"))
        return *flow == Flow::restart ? Flow::restart : Flow::end;
    if (auto flow = offer(run, "EV2"))
        return *flow == Flow::restart ? Flow::restart : Flow::end;
    return Flow::end;
}

}

const std::vector<std::string>& section_order()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> order = [] {
        std::vector<std::string> codes;
        for (const SectionPlace& place : places)
            codes.emplace_back(place.code);
        return codes;
    }();
    return order;
}

std::optional<Section> section_of(std::string_view code)
{
    // Compares whole codes, not prefixes: "EJ" finds nothing.
    auto const place = std::find_if(places.begin(), places.end(), [code](const SectionPlace& place) { return code == place.code; });
    if (place == places.end())
        return std::nullopt;
    Section section;
    section.code = place->code;
    section.phase = place->phase;
    section.kind = place->kind;
    return section;
}

bool has_lesson_marker(const EngineState& state)
{
    return vok::contains(state.W1_LECCIOY, state.aTa[lesson_texts::lesson_marker]);
}

bool has_own_text_marker(const EngineState& state, std::string_view lesson_name)
{
    return vok::contains(lesson_name, state.aTa[lesson_texts::own_text_marker]);
}

bool has_own_text_marker(const EngineState& state) { return has_own_text_marker(state, state.W1_LECCIOY); }

bool all_sections_course(const EngineState& state)
{
    return vok::begins_with(state.W1_CURSOY, state.aTa[lesson_texts::all_sections]);
}

bool lesson_is(const EngineState& state, int lesson_text)
{
    return vok::begins_with(vok::trim_right(state.W1_LECCIOY), state.aTa[lesson_text]);
}

// The engine must outlive the run, which keeps references into it and uses it again in its
// destructor.
LessonRun::LessonRun(Engine& engine_, int record, SectionSteps steps_, SectionRunners runners_)
    : engine(engine_)
    , state(engine_.state)
    , nRec(record)
    , steps(std::move(steps_))
    , runners(std::move(runners_))
{
}

LessonRun::~LessonRun()
{
    remove_student_box(*this);
    engine.desktop.destroy(oXbp59a);
    engine.desktop.destroy(oXbp59);
    engine.desktop.destroy(bar);
}

std::string LessonRun::distractor_path() const
{
    return state.cDirAct1 + "len\\azar" + std::to_string(state.nLenguaAct) + ".tx";
}

int LessonRun::face(int k) const { return vok::language_face(state.nLenguaAct, k); }

bool phase_restart_test(LessonRun& run, const Section& section)
{
    EngineState& state = run.state;
    if (state.CRT != "X" || !has_lesson_marker(state))
        return false;
    // Cleared so that one request restarts once. A repeat asked in "PR2" sets nNini to 3, and the
    // next pass begins at "PR1".
    state.CRT = " ";
    run.nNini = section.phase;
    return true;
}

void remove_student_box(LessonRun& run)
{
    for (vok::ControlId const control : run.section_controls)
        run.engine.desktop.destroy(control);
    // Emptied so that a later call, such as the destructor's, does not destroy the same ids twice.
    run.section_controls.clear();
}

bool LERAP(Engine& engine, int record, SectionSteps steps, SectionRunners runners)
{
    LessonRun run(engine, record, std::move(steps), std::move(runners));
    EngineState& state = engine.state;

    run.secci = " ";
    // The width starts at 17 or more: a stored 12 becomes 17, a stored 22 stays.
    state.CARACTERES = std::max(state.W2_ULT_BLY, 17.0);
    // The shorter period wins and tenths become seconds: 30 and 20 give 2. This stands before the
    // loop, so a restart does not repeat it.
    state.TIEMPO = std::min(state.W1_LAPSOY, state.W2_ULT_TIY) / 10;
    run.DEFI_ROWS = set_screen_layout(state);
    state.cMemoA = read_descriptions(engine);
    // A letter left by an earlier lesson would otherwise restart this one at its first section
    // that sets none.
    state.CRT = " ";
    run.nNini = 1;

    for (;;) {
        pass_start(run);
        // The section handed to the comprehension check is always the one being run.
        run.secci = " ";
        if (walk(run) != Flow::restart)
            return true;
    }
}

}
