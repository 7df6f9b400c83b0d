#pragma once

// A small engine for the drill tests: a students and a sections table in a fresh folder,
// marker texts "[n]" for the translation texts, a headless desktop at screen class 1, and a
// test drill that fills the shell's slots with the least a timed drill does.

#include "engine/common/schemas.h"
#include "engine/drills/run_shell.h"
#include "platform/dbf/table.h"
#include "platform/headless/headless.h"
#include "support/screen_steps.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

using test_support::marker;

// Faces of language 1.
namespace faces {
inline constexpr int stop = 102, faster = 104, slower = 105, finish = 106, repeat = 107, go_on = 110, start = 111,
                     advice = 113, greyed_advice = 163;
}

// Shows one 3-letter block a cycle: EXPO seconds shown, then TIEMPO - EXPO blank. Enter in a
// cycle is a hit; Esc read last ends the run. Every slot notes that it ran.
class TestDrill : public Drill {
public:
    FrameRules frame;
    bool part_counter_zero { false };
    bool results_allowed { true };
    bool reads_events { true };          // false: a pass shows nothing and reads no event
    std::function<void(DrillCall&)> on_leave;
    std::vector<std::string> slots;
    int passes { 0 };
    int hits { 0 };
    double seconds_run { 0 }; // ACU_EJ as the call leaves

    FrameRules rules() const override { return frame; }
    bool first_run_due(DrillCall&) override { return part_counter_zero; }
    void set_up(DrillCall& call) override
    {
        slots.push_back("set_up");
        EngineState& state = call.state;
        state.CRT = "C";
        call.state.COLOR1 = "W+/B";
        state.TIEMPO = 1.0;
        state.EXPO = 0.5;
        call.PALABRAS = 0;
        state.nAciertos = state.nDesaciertos = state.nCheca = 0;
        state.UltTextoSel = " ";
        state.UltPalabraSel = 0;
    }
    std::string start_caption(DrillCall&) override
    {
        slots.push_back("caption");
        return "CAPTION";
    }
    void begin_run(DrillCall&) override { slots.push_back("begin_run"); }
    bool run_pass(DrillCall& call) override
    {
        ++passes;
        if (!reads_events)
            return true;
        auto answer = [&](int code) {
            if (code == vok::key::enter) {
                ++hits;
                ++call.state.nAciertos;
            }
        };
        call.desktop.write(2, 1, "BOC");
        call.PALABRAS += 3;
        ++call.state.nCheca;
        call.timed_wait(call.state.EXPO, answer);
        call.desktop.write(2, 1, "   ");
        call.timed_wait([&] { return call.state.TIEMPO - call.state.EXPO; }, answer);
        return call.nEvent != vok::key::escape;
    }
    void end_run(DrillCall& call) override
    {
        slots.push_back("end_run");
        call.set_status("END");
    }
    void evaluate_run(DrillCall&) override { slots.push_back("evaluate_run"); }
    bool before_results(DrillCall&) override
    {
        slots.push_back("before_results");
        return results_allowed;
    }
    std::vector<vok::ControlId> show_results(DrillCall& call) override
    {
        slots.push_back("show_results");
        return { call.desktop.create(vok::ControlKind::Label, vok::no_control, { 172, 45, 293, 355 }, { .caption = "RESULTS" }) };
    }
    void leave(DrillCall& call) override
    {
        slots.push_back("leave");
        seconds_run = call.ACU_EJ;
        if (on_leave)
            on_leave(call);
    }
};

class DrillTest : public ::testing::Test {
protected:
    DrillTest()
        : desktop(options())
        , engine(desktop, files)
    {
    }

    static vok::HeadlessOptions options()
    {
        vok::HeadlessOptions options;
        options.start_time = (10 * 3600) * 100;
        return options;
    }

    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        desktop.open_console_window("vok");
        EngineState& state = engine.state;
        for (int index = 1; index <= 400; ++index)
            state.aTa.set(index, marker(index));
        state.TAMAN = 1;
        state.W1_LAPSOY = 15;
        state.W1_LECCIOY = "Leccion 4      ";
        state.W2_ULT_TIY = 8;
        state.W2_ULT_BLY = 30;
        for (auto const& schema : { vok::schemas::ALUMNOS(), vok::schemas::AYUDAS(1) })
            ASSERT_TRUE(vok::dbf::create_table(path_of(schema.name), schema).is_ok());
        std::unique_ptr<vok::dbf::Table> table;
        ASSERT_TRUE(vok::dbf::Table::open(path_of("ALUMNOS"), vok::dbf::OpenMode::Exclusive, &table).is_ok());
        ASSERT_TRUE(table->append_blank().is_ok());
        ASSERT_TRUE(table->set_text("NOM", "ANA").is_ok());
        ASSERT_TRUE(table->set_number("ULT_TIEMPO", 10).is_ok());
        ASSERT_TRUE(table->set_number("ULT_BLOQUE", 20).is_ok());
        table.reset();
        ASSERT_TRUE(vok::dbf::Table::open(path_of("AYUDAS1"), vok::dbf::OpenMode::Exclusive, &table).is_ok());
        ASSERT_TRUE(table->append_blank().is_ok());
        ASSERT_TRUE(table->set_text("LECCION", "Leccion 4").is_ok());
        ASSERT_TRUE(table->set_text("SECCION", "EJ2").is_ok());
    }

    // The tables as a lesson run has them: the students table on the student, the sections
    // table selected on the section's row.
    void open_tables(bool network = false)
    {
        engine.state.lRed = network;
        auto const mode = network ? vok::dbf::OpenMode::Shared : vok::dbf::OpenMode::Exclusive;
        ASSERT_TRUE(engine.tables.use(areas::students, path_of("ALUMNOS"), aliases::students, mode).is_ok());
        engine.tables.current()->go_top();
        ASSERT_TRUE(engine.tables.use(areas::sections, path_of("AYUDAS1"), aliases::sections, mode).is_ok());
        engine.tables.current()->go_top();
    }

    std::filesystem::path path_of(std::string_view table) const { return folder.path() / (std::string(table) + ".DBF"); }

    // Runs the drill with the script; the operator answers every message box first.
    double run(vok::ScriptOperator script)
    {
        script.whenever([](const vok::ScreenView& view) -> std::optional<vok::Action> {
            if (view.message_box)
                return vok::Action::answer();
            return {};
        });
        desktop.set_operator(std::move(script));
        return run_drill(engine, drill);
    }

    double seconds() { return static_cast<double>(desktop.virtual_clock().now()) / 100.0; }

    test_support::TemporaryFolder folder { "vok-drills" };
    vok::HeadlessDesktop desktop;
    vok::MemoryFileSystem files;
    Engine engine;
    TestDrill drill;
};

// Steps of the drill screens.
using test_support::click;
using test_support::full_run;
using test_support::one_run;
using test_support::spin_to;
inline vok::Step wait(double seconds) { return vok::steps::pass_seconds(seconds); }

}
