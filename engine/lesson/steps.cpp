/*
 * Takes a drill, practice or evaluation section from the answer on its intro screen to its logged
 * result. Each step function reads ZXC first, checks that a runner and the needed files are there,
 * notes the start, calls the runner through run.runners and logs with BITACOR. The StepOutcome it
 * returns tells the caller to go on, restart or end the run. Values pass through EngineState: the
 * progress rules read EJ and EJ_SEGS, while score and period come from what stands there after the
 * runner returns. The section_values table holds what differs between sections of one kind.
 */
#include "engine/lesson/steps.h"

#include "engine/common/file_messages.h"
#include "engine/drills/phrase_drill.h"
#include "engine/progress/study_log.h"
#include "engine/shell/shell.h"
#include "engine/text/advice.h"
#include "engine/text/rows.h"
#include "platform/base/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace engine {

namespace {

// The lesson-name texts of lessons 1 to 5.
constexpr std::array<int, 6> lesson_name_texts { 0, lesson_texts::lesson_1, lesson_texts::lesson_2,
    lesson_texts::lesson_3, lesson_texts::lesson_4, lesson_texts::lesson_5 };

// What differs between the sections of one kind.
struct SectionValues {
    const char* code;
    std::array<int, 2> lessons; // the lessons whose progress rule the section keeps (0: none)
    int given_up_text;
    double slow_above; // tenths: a longer final period gets the slow-period message
};

// The codes must equal section.code exactly. A section without a row, such as an evaluation, has
// no progress rule, no given-up message and no slow-period limit.
constexpr std::array<SectionValues, 10> section_values { {
    { "EJ2", { 4, 5 }, step_texts::given_up, 10 },
    { "EJ3", { 2, 3 }, step_texts::given_up, 11 },
    { "EJ4", { 1, 0 }, step_texts::given_up, 12 },
    { "EJ5", { 1, 0 }, step_texts::given_up_other, 12 },
    { "EJ6", { 2, 3 }, step_texts::given_up, 11 },
    { "EJ7", { 4, 0 }, step_texts::given_up, 10 },
    { "EJ8", { 5, 0 }, step_texts::given_up_other, 10 },
    { "PR1", { 4, 5 }, step_texts::given_up_other, 10 },
    { "PR2", { 2, 3 }, step_texts::given_up, 11 },
    { "PR3", { 1, 0 }, step_texts::given_up, 12 },
} };

// The pointer leads into the constant table, so it stays valid; it is null for a code without a
// row, which callers must test.
const SectionValues* values_of(const Section& section)
{
    auto const found = std::find_if(section_values.begin(), section_values.end(),
        [&](const SectionValues& values) { return section.code == values.code; });
    return found == section_values.end() ? nullptr : &*found;
}

// True when the rule holds for one of the section's lessons that the run's lesson is.
bool holds_for_a_lesson(const EngineState& state, const Section& section, const std::function<bool(int lesson)>& rule)
{
    const SectionValues* values = values_of(section);
    if (!values)
        return false;
    // A 0 is an unused place in the pair. It is dropped before the name lookup, because entry 0 of
    // lesson_name_texts is only a filler and no lesson's text.
    return std::any_of(values->lessons.begin(), values->lessons.end(), [&](int lesson) {
        return lesson != 0 && lesson_is(state, lesson_name_texts[lesson]) && rule(lesson);
    });
}

void clear_window(Engine& engine)
{
    engine.desktop.set_colour(engine.state.COLOR1);
    engine.desktop.clear();
}

// The window cleared in the student's colours, then the given-up message of the section.
void show_given_up(LessonRun& run, const Section& section)
{
    clear_window(run.engine);
    if (const SectionValues* values = values_of(section))
        run.engine.desktop.message_box(run.state.aTa[values->given_up_text]);
}

// The comparison is strict and in tenths. With the EJ2 limit of 10, a TIEMPO of 1.0 gives 10 and
// no message, while 1.2 gives 12 and shows it.
void warn_if_slow(LessonRun& run, const Section& section)
{
    const SectionValues* values = values_of(section);
    if (!values || logged_period(run.state) <= values->slow_above)
        return;
    const vok::Translations& texts = run.state.aTa;
    int const first = step_texts::slow_period;
    DESP_MENS(run.engine, texts[first], texts[first + 1], texts[first + 2], texts[first + 3], texts[first + 4]);
}

bool holds_no_text(std::string_view contents)
{
    // The character \x1a is the old DOS end-of-file mark, so a file holding only that and blanks
    // counts as empty. An empty string gives true as well.
    return std::all_of(contents.begin(), contents.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1a';
    });
}

// A missing or empty text needs no reason (`status` ok): the message says so.
void show_missing_text(LessonRun& run, std::string_view path, const vok::Status& status = vok::Status::ok(), int text = step_texts::missing_text)
{
    run.engine.desktop.message_box(file_problem(run.engine, text, path, status));
}

// A text that can be read and holds something to read; otherwise its message is shown.
bool text_is_there(LessonRun& run, std::string_view path, int missing_text = step_texts::missing_text)
{
    std::string contents;
    vok::Status const status = read_reading_text(run.engine, path, &contents);
    if (!status.is_ok()) {
        // Not found is turned into ok because the message text already says the file is missing.
        // Other failures keep their status so that the reason can be shown.
        show_missing_text(run, path, status.is_not_found() ? vok::Status::ok() : status, missing_text);
        return false;
    }
    if (holds_no_text(contents)) {
        show_missing_text(run, path, {}, missing_text);
        return false;
    }
    return true;
}

// The files a drill reads are there and hold text (the phrase-spotting drills' text and
// phrases); otherwise the first that is not is named.
bool drill_files_are_there(LessonRun& run, const Section& section)
{
    static constexpr std::array<std::string_view, 4> phrase_drills { "EJ5", "EJ6", "EJ7", "EJ8" };
    // Drills outside this list pass without a file being opened, so EJ2, EJ3 and EJ4 never end the
    // run here.
    if (std::find(phrase_drills.begin(), phrase_drills.end(), section.code) == phrase_drills.end())
        return true;
    for (const std::string& path : phrase_drill_files(run.state))
        if (!text_is_there(run, path, step_texts::missing_drill_file))
            return false;
    return true;
}

// HR_INI and LA_INI just before a runner is called.
void note_start(LessonRun& run)
{
    // Both values must be taken before the runner starts: the log needs the starting period, and
    // TIEMPO is read again afterwards as the final one.
    run.HR_INI = TIM(run.engine);
    run.LA_INI = run.state.TIEMPO;
}

// After a drill or practice: the lesson and the period it ended with, in memory only.
void note_buffer(LessonRun& run)
{
    EngineState& state = run.state;
    state.W2_ULT_LEY = state.W1_LECCIOY;
    // Kept in tenths but not rounded, unlike logged_period(): a TIEMPO of 1.25 is stored as 12.5.
    state.W2_ULT_TIY = state.TIEMPO * 10;
}

// The lesson logged is W2_ULT_LEY, so the caller must set that first. False means the result was
// refused.
bool log_result(LessonRun& run, const Section& section, double wpm, double score)
{
    EngineState& state = run.state;
    return BITACOR(run.engine, run.HR_INI, run.LA_INI, state.W2_NOMY, state.W2_ULT_CUY, state.W2_ULT_LEY, section.code, wpm,
        score);
}

// The RDATA slot is called without a test here; the practice and evaluation steps return early
// when it is empty.
double comprehension_grade(LessonRun& run, double wpm)
{
    EngineState& state = run.state;
    return run.runners.RDATA(run, run.secci, run.distractor_path(), state.W2_ULT_BLY, false, state.TOT_SEG, wpm);
}

// No value means that the slot is empty or the code is no drill, which keeps it apart from a drill
// that ran and returned 0.
std::optional<double> run_drill_of(LessonRun& run, const Section& section)
{
    SectionRunners& runners = run.runners;
    auto with_blocks = [&run](const std::function<double(LessonRun&, bool)>& drill) -> std::optional<double> {
        if (!drill)
            return std::nullopt;
        return drill(run, true);
    };
    auto plain = [&run](const std::function<double(LessonRun&)>& drill) -> std::optional<double> {
        if (!drill)
            return std::nullopt;
        return drill(run);
    };
    if (section.code == "EJ2")
        return with_blocks(runners.EJERCICIO);
    if (section.code == "EJ3")
        return with_blocks(runners.EJERCI3);
    if (section.code == "EJ4")
        return with_blocks(runners.EJERCI4);
    if (section.code == "EJ5")
        return plain(runners.EJERCI5);
    if (section.code == "EJ6")
        return plain(runners.EJERCI6);
    if (section.code == "EJ7")
        return plain(runners.EJERCI7);
    if (section.code == "EJ8")
        return plain(runners.EJERCI8);
    return std::nullopt;
}

// Null means an unknown code. A known code with an empty slot still gives a pointer, so the caller
// has to test both the pointer and the function behind it.
const std::function<std::optional<double>(LessonRun&)>* practice_of(LessonRun& run, const Section& section)
{
    if (section.code == "PR1")
        return &run.runners.PRACTICA;
    if (section.code == "PR2")
        return &run.runners.PRACTICA2;
    if (section.code == "PR3")
        return &run.runners.PRACTICA3;
    return nullptr;
}

}

bool drill_still_required(const EngineState& state, const Section& section)
{
    return holds_for_a_lesson(state, section, [&](int lesson) {
        // Reaching TIEMPO_EJ exactly is enough: with a limit of 300, 299 still requires the drill
        // and 300 does not.
        return state.EJ_SEGS[lesson][section.phase] < state.TIEMPO_EJ;
    });
}

bool practice_still_required(const EngineState& state, const Section& section)
{
    // One counted practice is enough. A lesson the section does not count for requires nothing, so
    // skipping it lets the run go on.
    return holds_for_a_lesson(state, section, [&](int lesson) { return state.EJ[lesson][3] == 0; });
}

double drill_score(const EngineState& state)
{
    // With 8 hits, 3 misses and 10 checks the score is 5 / 10 x 100 = 50; 2 hits and 5 misses give
    // 0, not a negative score. The lower bound of 1 avoids dividing by zero when nothing was
    // checked, and the double keeps the division from dropping fractions.
    double const net = std::max(0, state.nAciertos - state.nDesaciertos);
    return net / std::max(1, state.nCheca) * 100;
}

// Rounds to the nearest tenth: 1.04 gives 10 and 1.06 gives 11.
double logged_period(const EngineState& state) { return std::round(state.TIEMPO * 10); }

std::string section_text(const EngineState& state, const Section& section)
{
    // The marker is tested before the kind, so an own-text lesson uses the chosen text for
    // practice and test alike. Below, mind the two names that differ by one underscore: W1_TEXTO_Y
    // is the evaluation text, W1_TEXTOY the reading text.
    if (has_own_text_marker(state))
        return std::string(vok::trim(state.UltTextoSel));
    return std::string(vok::trim(section.kind == SectionKind::Evaluation ? state.W1_TEXTO_Y : state.W1_TEXTOY));
}

StepOutcome drill_section_step(LessonRun& run, const Section& section)
{
    EngineState& state = run.state;
    // Skipping is allowed only when the drill is no longer required; otherwise it ends the whole
    // run, not just this section.
    if (state.ZXC == "N")
        return drill_still_required(state, section) ? StepOutcome::end_run : StepOutcome::next;

    if (!drill_files_are_there(run, section))
        return StepOutcome::end_run;
    note_start(run);
    std::optional<double> const wpm = run_drill_of(run, section);
    if (!wpm)
        return StepOutcome::next; // not landed: the frame leaves such a section out
    run.PPM_EJ = *wpm;

    // An unfinished drill ends the run only while it is still required. Once the seconds suffice,
    // it is logged with the score reached so far. The rule is judged before this result is logged.
    if (!state.FIN_OK && drill_still_required(state, section)) {
        show_given_up(run, section);
        return StepOutcome::end_run;
    }
    // Must come before log_result(), which takes the lesson from the W2_ULT_LEY set here.
    note_buffer(run);
    clear_window(run.engine);
    if (!log_result(run, section, run.PPM_EJ, drill_score(state)))
        state.CRT = "X";
    warn_if_slow(run, section);
    return StepOutcome::next;
}

StepOutcome practice_section_step(LessonRun& run, const Section& section)
{
    EngineState& state = run.state;
    if (state.ZXC == "N")
        return practice_still_required(state, section) ? StepOutcome::end_run : StepOutcome::next;

    const auto* practice = practice_of(run, section);
    // These cases pass over the section without a message, and before its text is checked, so a
    // section that cannot run never ends the run over a missing file.
    if (!practice || !*practice || !run.runners.RDATA)
        return StepOutcome::next;
    std::string const text = section_text(state, section);
    if (!text_is_there(run, text))
        return StepOutcome::end_run;

    // This screen overwrites ZXC, so the skip answer has to be read before it; an N typed here
    // does not skip the practice. It also comes before note_start(), which keeps the time spent on
    // it out of the logged start.
    if (all_sections_course(state))
        show_text_information(run, section);
    note_start(run);
    std::optional<double> const wpm = (*practice)(run);
    // A practice that returns no value ends like a missing text: message shown, nothing graded or
    // logged.
    if (!wpm) {
        show_missing_text(run, text);
        return StepOutcome::end_run;
    }
    run.WPR = *wpm;

    // Stricter than for a drill: an unfinished practice ends the run even if the lesson's practice
    // counter is already above 0.
    if (!state.FIN_OK) {
        show_given_up(run, section);
        return StepOutcome::end_run;
    }
    note_buffer(run);
    run.engine.tables.select(areas::students);
    clear_window(run.engine);

    bool const centre = section.code == "PR3";
    // A restart at this point leaves the practice just read ungraded and unlogged.
    if (centre && phase_restart_test(run, section))
        return StepOutcome::restart;
    double const grade = comprehension_grade(run, run.WPR);
    if (!log_result(run, section, run.WPR, grade))
        state.CRT = "X";
    // Asked a second time because the check and the logging lie between. A restart here keeps the
    // logged result but passes over the slow-period message.
    if (centre && phase_restart_test(run, section))
        return StepOutcome::restart;
    warn_if_slow(run, section);
    return StepOutcome::next;
}

StepOutcome evaluation_section_step(LessonRun& run, const Section& section)
{
    EngineState& state = run.state;
    // Skipping an evaluation never ends the run, as no progress rule applies to it.
    if (state.ZXC == "N")
        return StepOutcome::next;

    // Every code other than EV1 takes the EVAL2 slot.
    auto const& test = section.code == "EV1" ? run.runners.EVALUACION : run.runners.EVAL2;
    if (!test || !run.runners.RDATA)
        return StepOutcome::next;
    std::string const text = section_text(state, section);
    if (!text_is_there(run, text))
        return StepOutcome::end_run;

    show_text_information(run, section, text, text);
    note_start(run);
    // note_buffer() is not called for a test, so the lesson that log_result() reads is set here.
    state.W2_ULT_LEY = state.W1_LECCIOY;
    run.engine.tables.select(areas::students);
    // The test returns a plain number and cannot report an unreadable text, so text_is_there() has
    // to come first.
    run.PPM_EV = test(run, text);

    // A refused result changes nothing in what follows.
    double const grade = comprehension_grade(run, run.PPM_EV);
    log_result(run, section, run.PPM_EV, grade);
    clear_window(run.engine);
    return StepOutcome::next;
}

}
