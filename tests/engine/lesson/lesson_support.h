#pragma once

// Lesson runs in-process on an install folder built from the shipped data set, one folder a
// test, with stand-in section steps that run the real frame and intro screens but take chosen
// results instead of running the section.

#include "engine/drills/run_shell.h"
#include "engine/lesson/lesson.h"
#include "engine/progress/progress.h"
#include "engine/progress/study_log.h"
#include "engine/shell/shell.h"
#include "platform/base/codepage.h"
#include "platform/base/text.h"
#include "platform/dbf/table.h"
#include "platform/headless/headless.h"
#include "support/install_folder.h"
#include "support/lesson_run.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lesson_test {

namespace fs = std::filesystem;

inline std::string oem(std::string_view utf8) { return vok::utf8_to_oem(utf8); }

// What a stand-in step does on one visit of its section.
struct Visit {
    bool log { true };            // hand a result to the study log writer (run branch only)
    double score { 80 };
    std::string crt { " " };      // CRT left for the frame
    engine::StepOutcome outcome { engine::StepOutcome::next };
};

// What the stand-in steps saw, one entry a visit: the code, "+" entered or "-" skipped.
struct Seen {
    std::string visit;
    std::string secci;
    std::string ULT_EJ;
    int nNini { 0 };
    double TIEMPO { 0 };
    double CARACTERES { 0 };
    int DEFI_ROWS { 0 };
    std::size_t controls { 0 }; // live controls when the step began
    int Q { 0 };
    vok::Rect bar;                // the bottom button bar under the step
};

struct LogRecord {
    std::string lesson;
    std::string section;
};

class LessonRunTest : public ::testing::Test, public test_support::LessonFolders {
protected:
    void SetUp() override
    {
        // A fresh run: tests that try several cases call TearDown and SetUp between them.
        m_desktop = std::make_unique<vok::HeadlessDesktop>(options());
        level_b = false;
        record_override.reset();
        chosen_text.clear();
        prepare = {};
        runners = stand_in_runners();
        plan.clear();
        seen.clear();
        boxes_in_run.clear();
        m_choices.clear();
        m_root.emplace("vok-lesson");
        folders = test_support::folders_below(m_root->path());
        ASSERT_TRUE(test_support::build_install_folder(folders));
        ASSERT_TRUE(test_support::add_lesson_student(folders));
        texts = load_texts();
        install_operator();
    }

    void TearDown() override { m_root.reset(); }

    // ---- Data
    void add_log(const std::string& lesson, const std::string& section) const
    {
        test_support::append_record(folders.install / "BITACORA.DBF", [&](vok::dbf::Table& table) {
            table.set_text("ALUMNO", "ANA");
            table.set_text("LECCION", oem(lesson));
            table.set_text("PARTE", section);
            table.set_text("HORA_INI", "10:00:00");
            table.set_text("HORA_FIN", "10:05:00");
            table.set_number("PPM", 150);
            table.set_number("PUNTAJE", 80);
        });
    }

    std::vector<LogRecord> log_records() const
    {
        std::vector<LogRecord> records;
        std::unique_ptr<vok::dbf::Table> table = open(folders.install / "BITACORA.DBF");
        for (table->go_top(); !table->at_end(); table->skip())
            records.push_back({ vok::oem_to_utf8(vok::trim_right(table->text("LECCION"))), std::string(vok::trim_right(table->text("PARTE"))) });
        return records;
    }

    std::vector<std::string> logged_sections() const { return test_support::sections_of(log_records()); }

    // ---- The run
    engine::SectionRunners stand_in_runners() const
    {
        engine::SectionRunners runners;
        auto drill = [](engine::LessonRun&, bool) { return 0.0; };
        auto phrases = [](engine::LessonRun&) { return 0.0; };
        auto practice = [](engine::LessonRun&) { return std::optional<double>(0.0); };
        auto test = [](engine::LessonRun&, std::string_view) { return 0.0; };
        runners.EJERCICIO = runners.EJERCI3 = runners.EJERCI4 = drill;
        runners.EJERCI5 = runners.EJERCI6 = runners.EJERCI7 = runners.EJERCI8 = phrases;
        runners.PRACTICA = runners.PRACTICA2 = runners.PRACTICA3 = practice;
        runners.EVALUACION = runners.EVAL2 = test;
        runners.RDATA = [](engine::LessonRun&, std::string_view, std::string_view, double, bool, double, double) { return 0.0; };
        return runners;
    }

    engine::StepOutcome stand_in(engine::LessonRun& run, const engine::Section& section)
    {
        engine::EngineState& state = run.state;
        bool const entered = state.ZXC != "N";
        seen.push_back({ section.code + (entered ? "+" : "-"), run.secci, std::string(vok::trim_right(state.ULT_EJ)),
            run.nNini, state.TIEMPO, state.CARACTERES, run.DEFI_ROWS, live_controls(), state.Q, desktop().rect(run.bar) });
        std::vector<Visit>& planned = plan[section.code];
        Visit const visit = planned.empty() ? Visit {} : planned.front();
        if (!planned.empty())
            planned.erase(planned.begin());
        if (entered && visit.log) {
            engine::BITACOR(run.engine, engine::TIM(run.engine), state.TIEMPO, state.W2_NOMY, state.W2_ULT_CUY,
                state.W1_LECCIOY, section.code, 150, visit.score);
        }
        // As a drill does at its end: a bottom bar of its own, left for the next screen.
        if (entered)
            engine::lay_bottom_button_bar(run.engine);
        state.CRT = visit.crt;
        return visit.outcome;
    }

    engine::SectionSteps stand_in_steps()
    {
        auto step = [this](engine::LessonRun& run, const engine::Section& section) { return stand_in(run, section); };
        return { step, step, step };
    }

    // Runs the engine with one action; LERAP on the stand-ins. Returns the exit code.
    int run_action(int action)
    {
        write(folders.install / "CTL" / "SECUEN.CIA", "KOLVA" + std::to_string(action) + "000");
        engine::Hooks hooks;
        hooks.CHECA_ESTADO = engine::CHECA_ESTADO;
        hooks.choose_practice_text = [this](engine::Engine&) { return chosen_text; };
        hooks.LERAP = [this](engine::Engine& engine, int record) {
            engine.state.lNivelB = level_b;
            if (prepare)
                prepare(engine);
            controls_before = live_controls();
            bool const result = engine::LERAP(engine, record_override.value_or(record), stand_in_steps(), runners);
            controls_after = live_controls();
            boxes_in_run = desktop().boxes();
            return result;
        };
        return engine::run(desktop(), folders, hooks);
    }

    std::size_t live_controls() const { return desktop().controls().controls().size(); }

    // An operator for the intro screens: each one gets the next choice ('+' Enter, '-' Skip);
    // when the choices run out every section is entered. Text information screens are
    // entered, message boxes answered.
    void choose(std::string choices) { m_choices = std::move(choices); }

    // A desktop of another size, for the screen classes.
    void use_desktop(vok::Size size)
    {
        vok::HeadlessOptions sized = options();
        sized.desktop = size;
        m_desktop = std::make_unique<vok::HeadlessDesktop>(sized);
        install_operator();
    }

    static vok::HeadlessOptions options() { return test_support::lesson_run_options(); }

    vok::Translations load_texts() const
    {
        vok::Translations loaded;
        vok::RealFileSystem files { folders };
        EXPECT_TRUE(vok::load_translations(files, 1, &loaded).is_ok());
        return loaded;
    }

    vok::HeadlessDesktop& desktop() { return *m_desktop; }
    const vok::HeadlessDesktop& desktop() const { return *m_desktop; }
    vok::Translations texts;
    bool level_b { false };
    std::optional<int> record_override;
    std::string chosen_text;
    std::function<void(engine::Engine&)> prepare;
    engine::SectionRunners runners { stand_in_runners() };
    std::map<std::string, std::vector<Visit>> plan;
    std::vector<Seen> seen;
    std::size_t controls_before { 0 };
    std::size_t controls_after { 0 };
    std::vector<std::string> boxes_in_run;

    std::vector<std::string> visits() const
    {
        std::vector<std::string> result;
        for (const Seen& entry : seen)
            result.push_back(entry.visit);
        return result;
    }

    void install_operator() { desktop().set_operator(test_support::intro_operator(m_choices)); }

private:
    std::unique_ptr<vok::HeadlessDesktop> m_desktop;
    std::optional<test_support::TemporaryFolder> m_root;
    std::string m_choices;
};

}
