/*
 * Plays one lesson action through the engine and lets a test read back what it left. A test checks
 * ready, fills the plan queues and the intro choices, calls run_action, and then looks at calls,
 * log(), results(), boxes() and final_state. In between, the engine's lesson steps call the slots
 * filled by stand_in_runners, which lead to drill, practice, test or check. Each of these takes
 * the next plan, writes it into the shared EngineState and moves the virtual clock, so the times
 * that the steps log follow from the planned seconds.
 */
#pragma once

// Lesson runs with the real frame, screens and section steps on an install folder built from
// the shipped data set (one folder a test), and stand-in section runners that leave planned
// section results as the real runners do, so a test sees what the steps log and where the run
// goes next.

#include "engine/drills/run_shell.h"
#include "engine/lesson/steps.h"
#include "engine/progress/progress.h"
#include "engine/shell/shell.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "platform/dbf/table.h"
#include "platform/headless/headless.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace steps_test {

namespace fs = std::filesystem;

// Inline, so that several source files may include this header without defining the function
// twice.
inline std::string oem(std::string_view utf8) { return vok::utf8_to_oem(utf8); }

// A drill call as the runner leaves it.
struct DrillPlan {
    // When false, drill returns 0 whatever wpm says.
    bool finished { true };
    int hits { 9 };
    int misses { 1 };
    // Set apart from hits and misses and not worked out from them: the defaults 9 + 1 = 10 agree,
    // and a test that changes one has to keep the sum itself.
    int checks { 10 };
    double period { 1.0 }; // final TIEMPO, seconds
    std::string crt { "T" }; // "X": Repeat on the evaluation panel
    double wpm { 120 };
    int seconds { 300 };
};

// With text_missing set, the other fields are ignored.
struct PracticePlan {
    bool text_missing { false }; // the runner's failure value
    bool finished { true };
    double period { 1.0 };
    std::string crt { "C" }; // "X": Repeat on the centre practice's speed summary
    double wpm { 200 };
    // Goes into TOT_SEG and also moves the clock, so the two agree.
    int seconds { 120 };
    int words { 400 };
};

// Has no finished or crt field: test always returns wpm and leaves the "C" that note has set.
struct TestPlan {
    double wpm { 200 };
    int seconds { 120 };
    int words { 300 };
};

struct CheckPlan {
    double grade { 80 };
    std::string crt { "T" }; // "X" or "H": Repeat on the closing screen
    int seconds { 60 };
};

// The arguments of one RDATA call, with the texts copied into strings because the views passed in
// need not outlive the call. check fills the fields by position, so their order here must match
// its list.
struct CheckCall {
    std::string secci;
    std::string distractor;
    double width { 0 };
    bool paired { true };
    double seconds { 0 };
    double wpm { 0 };
};

// One row of BITACORA.DBF. log() names the fields in its initializer, and C++ wants those names in
// the order of declaration.
struct LogRecord {
    std::string lesson;
    std::string section;
    std::string start;
    std::string end;
    double ppm { 0 };
    double lapso_ini { 0 };
    double lapso_fin { 0 };
    std::string text;
    double words { 0 };
    double score { 0 };
};

// One lesson-run scenario: its own install folder, desktop and stand-ins.
class Scenario : public test_support::LessonFolders {
public:
    // The work is in a separate function because the ASSERT macros return from the function they
    // stand in, which a constructor does not allow.
    Scenario() { set_up(); }
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Set-up went well (a failure is reported where it happened).
    bool ready { false };

    void set_up()
    {
        folders = test_support::folders_below(m_root.path());
        ASSERT_TRUE(test_support::build_install_folder(folders));
        ASSERT_TRUE(test_support::add_lesson_student(folders));
        // Needed only to load the texts, so it may end with this function.
        vok::RealFileSystem files { folders };
        ASSERT_TRUE(vok::load_translations(files, 1, &texts).is_ok());
        install_operator();
        // Has to stay last: a failed ASSERT above returns early and leaves the flag false.
        ready = true;
    }

    // ---- Data
    // An earlier log record of the student (lesson name in UTF-8).
    void add_log(const std::string& lesson, const std::string& section, double lapso_fin = 10,
        std::string start = "10:00:00", std::string end = "10:05:00") const
    {
        // PPM and PUNTAJE are the same in every added record, so a test can vary only the lesson,
        // the section, the times and LAPSO_FIN.
        test_support::append_record(folders.install / "BITACORA.DBF", [&](vok::dbf::Table& table) {
            table.set_text("ALUMNO", "ANA");
            table.set_text("LECCION", oem(lesson));
            table.set_text("PARTE", section);
            table.set_text("HORA_INI", start);
            table.set_text("HORA_FIN", end);
            table.set_number("PPM", 150);
            table.set_number("LAPSO_FIN", lapso_fin);
            table.set_number("PUNTAJE", 80);
        });
    }

    std::vector<LogRecord> log() const
    {
        std::vector<LogRecord> records;
        std::unique_ptr<vok::dbf::Table> table = open(folders.install / "BITACORA.DBF");
        // Goes through the whole table in its own order, so records put in by add_log are returned
        // along with those of the run.
        for (table->go_top(); !table->at_end(); table->skip()) {
            records.push_back({
                .lesson = vok::oem_to_utf8(vok::trim_right(table->text("LECCION"))),
                .section = std::string(vok::trim_right(table->text("PARTE"))),
                .start = table->text("HORA_INI"),
                .end = table->text("HORA_FIN"),
                .ppm = table->number("PPM"),
                .lapso_ini = table->number("LAPSO_INI"),
                .lapso_fin = table->number("LAPSO_FIN"),
                .text = std::string(vok::trim_right(table->text("TEXTO"))),
                .words = table->number("PALABRAS"),
                .score = table->number("PUNTAJE"),
            });
        }
        return records;
    }

    std::vector<std::string> logged_sections() const { return test_support::sections_of(log()); }

    // Lines of the results file.
    std::vector<std::string> results() const
    {
        // Binary mode keeps the line ends as they are, which the search for them below relies on.
        // A missing file reads as empty and gives no lines.
        std::ifstream file(folders.machine / "resulta.tx", std::ios::binary);
        std::string const contents { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
        std::vector<std::string> lines;
        for (size_t start = 0; start < contents.size();) {
            size_t const end = contents.find("\r\n", start);
            // A last line without its line end is dropped.
            if (end == std::string::npos)
                break;
            lines.push_back(vok::oem_to_utf8(contents.substr(start, end - start)));
            start = end + 2;
        }
        return lines;
    }

    std::string text(int index) const { return texts[index]; }

    // The install-folder file of a path in the system's style ("\\kolvam\\len\\...").
    fs::path install_file(std::string_view system_path) const
    {
        // Cuts off the first 8 characters without comparing them, so the path must start with that
        // prefix: "\kolvam\len\lectura.txt" becomes "len/lectura.txt" below the install folder.
        std::string relative(system_path.substr(std::string_view("\\kolvam\\").size()));
        std::replace(relative.begin(), relative.end(), '\\', '/');
        return folders.install / relative;
    }

    // The last console clear before the first message box that holds text `index`.
    std::string clear_before_box(int index) const
    {
        // Stays empty when the box comes before any clear, which differs from the "no box"
        // returned when the text never appears.
        std::string last_clear;
        for (const vok::TranscriptEntry& entry : desktop.transcript().entries()) {
            if (entry.text.starts_with("clear"))
                last_clear = entry.text;
            if (entry.text.starts_with("box") && vok::contains(entry.text, texts[index]))
                return last_clear;
        }
        return "no box";
    }

    int slow_period_boxes() const
    {
        return static_cast<int>(std::count_if(boxes().begin(), boxes().end(),
            [this](const std::string& box) { return vok::contains(box, texts[engine::step_texts::slow_period]); }));
    }
    // The message boxes of the run, in order.
    const std::vector<std::string>& boxes() const { return desktop.boxes(); }
    bool shown(int index) const
    {
        for (const std::string& box : boxes()) {
            if (vok::contains(box, texts[index]))
                return true;
        }
        return false;
    }

    // ---- Stand-in runners: each call is noted in `calls` ("EJ2", ..., "RDATA") and leaves
    // the next planned result of its section (the default plan when none is left).
    void note(const std::string& code, engine::LessonRun& run)
    {
        // Runs first in drill, practice and test, because the "C" set here is a default that drill
        // and practice replace with the planned value.
        calls.push_back(code);
        engine::EngineState& state = run.state;
        state.COLOR1 = engine::student_colour(state);
        state.COLOR2 = engine::student_highlight(state);
        state.CRT = "C";
    }

    template<typename Plan>
    static Plan next(std::map<std::string, std::deque<Plan>>& plans, const std::string& code)
    {
        // Looking up a code without plans creates an empty queue, which then gives the default
        // plan.
        std::deque<Plan>& planned = plans[code];
        if (planned.empty())
            return {};
        // Copied before the removal, which destroys the front element.
        Plan const plan = planned.front();
        planned.pop_front();
        return plan;
    }

    // The clock counts hundredths of a second, so the default drill of 300 seconds moves it by
    // 30000. Widening before the multiplication keeps it out of int range limits.
    void pass(int seconds) { desktop.virtual_clock().advance(static_cast<std::int64_t>(seconds) * 100); }

    double drill(engine::LessonRun& run, const std::string& code)
    {
        note(code, run);
        DrillPlan const plan = next(drill_plans, code);
        engine::EngineState& state = run.state;
        // A drill leaves a blank path and no words, which replaces what an earlier practice left
        // in these two fields.
        state.UltTextoSel = " ";
        state.UltPalabraSel = 0;
        state.nAciertos = plan.hits;
        state.nDesaciertos = plan.misses;
        state.nCheca = plan.checks;
        pass(plan.seconds);
        state.TIEMPO = plan.period;
        state.FIN_OK = plan.finished;
        state.CRT = plan.crt;
        return plan.finished ? plan.wpm : 0;
    }

    std::optional<double> practice(engine::LessonRun& run, const std::string& code)
    {
        engine::EngineState& state = run.state;
        // Read before anything is written, because UltTextoSel is both a possible source here and
        // overwritten below. The lesson's own-text marker decides between the chosen text and the
        // course text.
        std::string const path(vok::trim(engine::has_own_text_marker(state) ? state.UltTextoSel : state.W1_TEXTOY));
        PracticePlan const plan = next(practice_plans, code);
        // The call is recorded directly and not through note, so the colours and CRT keep their
        // values, and the clock stands still. The empty result differs from the 0 of a practice
        // that was not finished.
        if (plan.text_missing) {
            calls.push_back(code);
            state.UltTextoSel = path;
            return std::nullopt;
        }
        note(code, run);
        state.TOT_SEG = plan.seconds;
        pass(plan.seconds);
        state.TIEMPO = plan.period;
        state.FIN_OK = plan.finished;
        // Stands for the laid-out text and names its file. check copies it into checked_rows, so a
        // test can tell which text the questions were about.
        state.TodoEsp = "rows of " + path;
        state.UltTextoSel = path;
        state.UltPalabraSel = plan.words;
        state.CRT = plan.crt;
        return plan.finished ? plan.wpm : 0;
    }

    double test(engine::LessonRun& run, const std::string& code, std::string_view path)
    {
        note(code, run);
        // Kept so that a test can see which file the steps handed to the evaluation.
        test_paths.emplace_back(path);
        TestPlan const plan = next(test_plans, code);
        engine::EngineState& state = run.state;
        state.TOT_SEG = plan.seconds;
        pass(plan.seconds);
        state.TodoEsp = "rows of " + std::string(path);
        state.UltTextoSel = path;
        state.UltPalabraSel = plan.words;
        return plan.wpm;
    }

    // Stands in for RDATA. Its plans form one queue for all sections, used in the order of the
    // calls, and it does not go through note, so the colours stay as the section before left them.
    double check(engine::LessonRun& run, std::string_view secci, std::string_view distractor, double width, bool paired,
        double seconds, double wpm)
    {
        calls.push_back("RDATA");
        check_calls.push_back({ std::string(secci), std::string(distractor), width, paired, seconds, wpm });
        checked_rows.push_back(run.state.TodoEsp);
        // Keeps its default values when the queue is empty.
        CheckPlan plan;
        if (!check_plans.empty()) {
            plan = check_plans.front();
            check_plans.pop_front();
        }
        pass(plan.seconds);
        run.state.CRT = plan.crt;
        return plan.grade;
    }

    engine::SectionRunners stand_in_runners()
    {
        engine::SectionRunners runners;
        // Makes one runner for each code. The inner lambda keeps the bare pointer, which stays
        // valid because only string literals are passed in below.
        auto drill_of = [this](const char* code) {
            return [this, code](engine::LessonRun& run, bool) { return drill(run, code); };
        };
        auto phrases_of = [this](const char* code) { return [this, code](engine::LessonRun& run) { return drill(run, code); }; };
        auto practice_of = [this](const char* code) {
            return [this, code](engine::LessonRun& run) { return practice(run, code); };
        };
        auto test_of = [this](const char* code) {
            return [this, code](engine::LessonRun& run, std::string_view path) { return test(run, code, path); };
        };
        runners.EJERCICIO = drill_of("EJ2");
        runners.EJERCI3 = drill_of("EJ3");
        runners.EJERCI4 = drill_of("EJ4");
        runners.EJERCI5 = phrases_of("EJ5");
        runners.EJERCI6 = phrases_of("EJ6");
        runners.EJERCI7 = phrases_of("EJ7");
        runners.EJERCI8 = phrases_of("EJ8");
        runners.PRACTICA = practice_of("PR1");
        runners.PRACTICA2 = practice_of("PR2");
        runners.PRACTICA3 = practice_of("PR3");
        runners.EVALUACION = test_of("EV1");
        runners.EVAL2 = test_of("EV2");
        runners.RDATA = [this](engine::LessonRun& run, std::string_view secci, std::string_view distractor, double width,
                            bool paired, double seconds,
                            double wpm) { return check(run, secci, distractor, width, paired, seconds, wpm); };
        return runners;
    }

    // ---- The run
    // Runs the engine with one action: the real LERAP and steps on the stand-in runners.
    int run_action(int action)
    {
        // The action number reaches the engine through this file, as run gets no argument for it;
        // action 4 writes KOLVA4000. It must be there before the run starts.
        write(folders.install / "CTL" / "SECUEN.CIA", "KOLVA" + std::to_string(action) + "000");
        engine::Hooks hooks;
        hooks.CHECA_ESTADO = engine::CHECA_ESTADO;
        // Reads chosen_text when asked, so a test may set it at any time before that.
        hooks.choose_practice_text = [this](engine::Engine&) { return chosen_text; };
        // The preset's level-B flag, before the dispatcher tests it.
        hooks.PCARGA = [this](engine::Engine& engine, double) { engine.state.lNivelB = level_b; };
        hooks.LERAP = [this](engine::Engine& engine, int record) {
            // Set again here, so the level holds even if PCARGA was not called. prepare comes
            // after it and may change it.
            engine.state.lNivelB = level_b;
            if (prepare)
                prepare(engine.state);
            engine::SectionRunners runners = stand_in_runners();
            if (adjust_runners)
                adjust_runners(runners);
            bool const result = engine::LERAP(engine, record, engine::section_steps(), runners);
            // Copied here because run returns only a number. It stays empty when the engine never
            // gets as far as LERAP.
            final_state = engine.state;
            return result;
        };
        return engine::run(desktop, folders, hooks);
    }

    // The intro screens take the next choice ('+' Enter, '-' Skip), then Enter; text
    // information screens are entered and message boxes answered.
    void choose(std::string choices) { m_choices = std::move(choices); }

    static vok::HeadlessOptions options() { return test_support::lesson_run_options(); }

    // Called from the constructor's body, when m_choices, declared last, has already been built.
    void install_operator() { desktop.set_operator(test_support::intro_operator(m_choices)); }

    vok::HeadlessDesktop desktop { options() };
    vok::Translations texts;
    bool level_b { false };
    std::string chosen_text;
    // May be left empty; run_action calls it only when it is set, just before the lesson starts.
    std::function<void(engine::EngineState&)> prepare;
    // Real runners in place of stand-ins.
    std::function<void(engine::SectionRunners&)> adjust_runners;
    std::optional<engine::EngineState> final_state;

    // Keyed by section code, such as "EJ2", with one plan used up for each call. Plans left over
    // stay queued for a later run of the same scenario.
    std::map<std::string, std::deque<DrillPlan>> drill_plans;
    std::map<std::string, std::deque<PracticePlan>> practice_plans;
    std::map<std::string, std::deque<TestPlan>> test_plans;
    std::deque<CheckPlan> check_plans;

    std::vector<std::string> calls;
    std::vector<CheckCall> check_calls;
    // Grows together with check_calls, so the same index in both means the same call.
    std::vector<std::string> checked_rows;
    std::vector<std::string> test_paths;

private:
    test_support::TemporaryFolder m_root { "vok-steps" };
    std::string m_choices;
};

}
