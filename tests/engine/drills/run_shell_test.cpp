/*
 * Checks the start panel, timed run, after-run panel and results screen that surround a drill,
 * with a test drill in the middle. Each test opens the tables, sets the drill's options, queues
 * clicks and keys in a ScriptOperator and passes it to run, which plays them and returns the words
 * per minute. What happened is then read from drill (slots names the hooks called, in order;
 * passes and seconds_run measure the work), from engine.state and from the screen. Tests with
 * several cases assign a new TestDrill before each one, while engine, desktop and clock carry on
 * from case to case.
 */
#include "drill_fixture.h"

#include "engine/drills/drill_results.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::testing {
namespace {

using vok::ScriptOperator;
namespace steps = vok::steps;

// Every control shown, in creation order.
template<typename Function>
void each_shown(const vok::ScreenView& view, Function function)
{
    // The list also holds controls that are not on show, so each is looked up by its id before the
    // function sees it.
    for (const vok::ControlState* state : view.controls.controls())
        if (view.controls.is_shown(state->id))
            function(*state);
}

// Null when no control on show has this face. The steps below turn that into an empty answer,
// which leaves a step waiting for a later view.
const vok::ControlState* shown_face(const vok::ScreenView& view, int face) { return view.controls.visible_with_face(face); }

// Notes, once for every start panel, whether the run length was fixed ("5" label) or a spinner.
vok::Step note_start_panels(std::vector<std::string>& panels)
{
    // Held by shared pointer so that copies of the step keep one memory of the last panel. A new
    // start panel brings a Start button with a new id, so one panel seen in many views is noted
    // once. The caller's vector is held by reference and must outlive the script.
    auto last_start = std::make_shared<vok::ControlId>(vok::no_control);
    return [&panels, last_start](const vok::ScreenView& view) -> std::optional<vok::Action> {
        const vok::ControlState* start = shown_face(view, faces::start);
        if (!start || start->id == *last_start)
            return {};
        *last_start = start->id;
        // Stays "?" if neither control is found, which makes the comparison with the expected list
        // fail instead of hiding the gap.
        std::string kind = "?";
        each_shown(view, [&](const vok::ControlState& state) {
            if (state.kind == vok::ControlKind::Spinner)
                kind = "spinner";
            // The caption alone could match another "5" on the screen, so the label's position has
            // to fit too.
            if (state.kind == vok::ControlKind::Label && state.caption == "5" && state.rect.x == 589)
                kind = "fixed";
        });
        panels.push_back(kind);
        // The answer is empty even after a note, so watching never uses up a turn that belongs to
        // the scripted steps.
        return {};
    };
}

// Three runs in one call. After 120 s the five minutes are not yet reached, so the second panel is
// still fixed; the full run takes the total to 420 s, and the third panel offers the spinner.
TEST_F(DrillTest, AFixedFirstRunStaysFixedUntilTheCallHasRunItsTime)
{
    open_tables();
    drill.part_counter_zero = true;
    std::vector<std::string> panels;
    ScriptOperator script;
    script.whenever(note_start_panels(panels));
    // Stopped after 2 minutes: still fixed. Then a full 5-minute run: the spinner.
    script.then(click(faces::start)).then(wait(120)).then(click(faces::stop)).then(click(faces::repeat));
    script.then(click(faces::start)).then(steps::wait_for_face(faces::finish)).then(click(faces::repeat));
    script.then(click(faces::start)).then(wait(30)).then(click(faces::stop)).then(click(faces::finish));
    script.then(click(faces::go_on));
    double const wpm = run(std::move(script));

    EXPECT_EQ(panels, (std::vector<std::string> { "fixed", "fixed", "spinner" }));
    // 120 + 300 + 30 seconds: more than the last run's 5 minutes, so the call counts.
    EXPECT_NEAR(drill.seconds_run, 450, 2);
    EXPECT_TRUE(engine.state.FIN_OK);
    EXPECT_EQ(engine.state.CRT, "T");
    // The speed covers the whole call, not the last run: passes of three words, times 60, over the
    // seconds of the three runs together, with the fraction dropped.
    EXPECT_EQ(wpm, vok::INT(drill.passes * 3 * 60 / drill.seconds_run)) << "passes " << drill.passes;
}

// The typed length is brought into 1 to 9 minutes: 3 stays 3 (180 s), 12 becomes 9 (540 s) and 0
// becomes 1 (60 s).
TEST_F(DrillTest, TheSpinnersLengthIsTheRunsLengthWithinOneToNine)
{
    open_tables();
    struct Case {
        std::string typed;
        double minutes;
    } const cases[] { { "3", 3 }, { "12", 9 }, { "0", 1 } };
    for (auto const& c : cases) {
        // The new drill starts with fresh counters, but the clock is not set back between cases,
        // so the run is timed below as a difference of two readings.
        drill = TestDrill();
        ScriptOperator script;
        // The spinner takes the focus by a click; digits typed there set the length.
        script.then([](const vok::ScreenView& view) -> std::optional<vok::Action> {
            std::optional<vok::Action> action;
            each_shown(view, [&](const vok::ControlState& state) {
                if (state.kind == vok::ControlKind::Spinner)
                    action = vok::Action::click(state.id);
            });
            // Still empty if no spinner is on show, in which case the step is tried again on a
            // later view.
            return action;
        });
        script.then(steps::type(c.typed)).then(click(faces::start));
        std::int64_t started = 0;
        std::int64_t ended = 0;
        script.then([&](const vok::ScreenView& view) -> std::optional<vok::Action> {
            started = view.time;
            // An action that does nothing completes the step, whereas an empty answer would keep
            // the script waiting here.
            return vok::Action::nothing();
        });
        script.then(steps::wait_for_face(faces::finish)).then([&](const vok::ScreenView& view) -> std::optional<vok::Action> {
            ended = view.time;
            // The step before has waited for this button, which is why the pointer is used without
            // a null check.
            return vok::Action::click(shown_face(view, faces::finish)->id);
        });
        script.then(click(faces::go_on));
        run(std::move(script));
        // View times are in hundredths of a second. For a typed 12 the result must lie between 540
        // and 541.1 s.
        double const run_seconds = static_cast<double>(ended - started) / 100;
        EXPECT_GT(run_seconds, c.minutes * 60) << c.typed;
        EXPECT_LT(run_seconds, c.minutes * 60 + 1.1) << c.typed; // at most one block longer
        EXPECT_TRUE(engine.state.FIN_OK) << c.typed;
    }
}

// The same Enter is pressed with the flag off and on. Off, the start panel stays and Start must
// still be clicked; on, the run is under way without it.
TEST_F(DrillTest, EnterInTheSpinnerStartsTheRunOnlyWhereTheFamilySaysSo)
{
    open_tables();
    for (bool const sees : { false, true }) {
        drill = TestDrill();
        drill.frame.waits_see_control_keys = sees;
        ScriptOperator script;
        script.then([](const vok::ScreenView& view) -> std::optional<vok::Action> {
            std::optional<vok::Action> action;
            each_shown(view, [&](const vok::ControlState& state) {
                if (state.kind == vok::ControlKind::Spinner)
                    action = vok::Action::click(state.id);
            });
            return action;
        });
        script.then(steps::press(vok::key::enter)).then(wait(5));
        // Empty until the step has run, so a script that never got this far is told apart from a
        // run that did not start.
        std::optional<bool> running;
        script.then([&](const vok::ScreenView& view) -> std::optional<vok::Action> {
            // The Stop button on show is taken as the sign that a run is under way.
            running = shown_face(view, faces::stop) != nullptr;
            return vok::Action::nothing();
        });
        if (!sees)
            script.then(click(faces::start));
        script.then(click(faces::stop)).then(click(faces::finish));
        run(std::move(script));
        ASSERT_TRUE(running.has_value());
        EXPECT_EQ(*running, sees);
    }
}

// One minute out of five, ended by a click on Stop (0) or by Esc (1). Both must give the same
// outcome: speed 0, FIN_OK false and no results screen, with "leave" still called last.
TEST_F(DrillTest, StopAndEscEndTheRunAndAShortCallIsNotFinished)
{
    open_tables();
    for (int const ending : { 0, 1 }) {
        drill = TestDrill();
        ScriptOperator script;
        script.then(click(faces::start)).then(wait(60));
        if (ending == 0)
            script.then(click(faces::stop));
        else
            script.then(steps::press(vok::key::escape)); // Stop has the focus: TECLADO posts Esc
        std::optional<double> stopped_at;
        script.then([&](const vok::ScreenView& view) -> std::optional<vok::Action> {
            if (!shown_face(view, faces::finish))
                return {};
            // Taken when the Finish button first appears, that is, once the run has really ended
            // and not when Stop was pressed.
            stopped_at = static_cast<double>(view.time) / 100;
            return vok::Action::click(shown_face(view, faces::finish)->id);
        });
        // Set to true first, so that the false expected below can only come from the call itself.
        engine.state.FIN_OK = true;
        double const begun = seconds();
        double const wpm = run(std::move(script));
        ASSERT_TRUE(stopped_at.has_value());
        EXPECT_LT(*stopped_at - begun, 62) << ending; // within the block under way
        EXPECT_NEAR(drill.seconds_run, 60, 1) << ending;
        EXPECT_FALSE(engine.state.FIN_OK);
        EXPECT_EQ(wpm, 0);
        EXPECT_EQ(engine.state.CRT, "T");
        EXPECT_EQ(drill.slots.back(), "leave");
        EXPECT_EQ(std::count(drill.slots.begin(), drill.slots.end(), "show_results"), 0);
    }
}

// The "t" is typed before Enter starts the run and must still count: Finish comes up without a
// click on Stop, and no pass is made.
TEST_F(DrillTest, StopTypedOnStartBeforeTheRunEndsItBeforeItsFirstBlock)
{
    open_tables();
    ScriptOperator script;
    script.then([](const vok::ScreenView& view) -> std::optional<vok::Action> {
        const vok::ControlState* start = shown_face(view, faces::start);
        if (!start)
            return {};
        // Focus only, because a click on Start would begin the run before the "t" could be typed.
        vok::Action focus;
        focus.kind = vok::Action::Kind::Focus;
        focus.target = start->id;
        return focus;
    });
    script.then(steps::press('t')).then(steps::press(vok::key::enter)).then(click(faces::finish));
    run(std::move(script));
    EXPECT_EQ(drill.passes, 0);
    EXPECT_FALSE(engine.state.APARECE);
}

// The drill does not read events here, so Stop has to be noticed outside its passes. More than 100
// passes in about 10 s also shows that they do not take their usual time: at some 0.92 s each
// there would be about 11.
TEST_F(DrillTest, ARunThatShowsNothingStillHearsStop)
{
    open_tables();
    drill.reads_events = false;
    ScriptOperator script;
    script.then(click(faces::start)).then(wait(10)).then(click(faces::stop)).then(click(faces::finish));
    run(std::move(script));
    EXPECT_LT(seconds(), 12);
    EXPECT_GT(drill.passes, 100);
}

// What a key does on the after-run panel depends on where the focus is: "r" finishes on Finish but
// repeats on Repeat or on the window itself.
TEST_F(DrillTest, AfterRunPanelKeysAndButtons)
{
    open_tables();
    struct Case {
        std::string name;
        std::vector<vok::Step> steps;
        int runs;
    };
    auto focus_face = [](int face) {
        return [face](const vok::ScreenView& view) -> std::optional<vok::Action> {
            const vok::ControlState* control = shown_face(view, face);
            if (!control)
                return {};
            vok::Action action;
            action.kind = vok::Action::Kind::Focus;
            action.target = control->id;
            return action;
        };
    };
    // A focus action with no target goes to the window instead of a button. Waiting for Finish
    // first makes sure the after-run panel is up.
    auto to_window = [](const vok::ScreenView& view) -> std::optional<vok::Action> {
        if (!shown_face(view, faces::finish))
            return {};
        vok::Action action;
        action.kind = vok::Action::Kind::Focus;
        return action;
    };
    // Rows without a focus step rely on Finish having the focus when the panel opens. The last
    // number is how often begin_run must be called.
    std::vector<Case> const cases {
        { "r on Finish finishes", { steps::press('r') }, 1 },
        { "x on Finish finishes", { steps::press('x') }, 1 },
        { "Repeat clicked", { click(faces::repeat) }, 2 },
        { "r on Repeat repeats", { focus_face(faces::repeat), steps::press('r') }, 2 },
        { "t on Repeat finishes", { focus_face(faces::repeat), steps::press('t') }, 1 },
        { "s on Repeat repeats", { focus_face(faces::repeat), steps::press('s') }, 2 },
        { "r on the window repeats", { to_window, steps::press('R') }, 2 },
        { "Enter on the window repeats", { to_window, steps::press(vok::key::enter) }, 2 },
        { "t on the window finishes", { to_window, steps::press('T') }, 1 },
    };
    for (auto const& c : cases) {
        drill = TestDrill();
        ScriptOperator script;
        // Three seconds leave the call short, so no results screen follows and finishing ends it
        // without a click on go_on.
        script.then(click(faces::start)).then(wait(3)).then(click(faces::stop)).then(steps::wait_for_face(faces::finish));
        for (auto const& step : c.steps)
            script.then(step);
        // A second run, when there is one, ends at once.
        script.then(click(faces::start)).then(click(faces::stop)).then(click(faces::finish));
        // Where the key finishes the call, the steps queued for a second run stay unplayed. CRT is
        // "T" either way, so the count of begin_run tells the cases apart.
        run(std::move(script));
        EXPECT_EQ(std::count(drill.slots.begin(), drill.slots.end(), "begin_run"), c.runs) << c.name;
        EXPECT_EQ(engine.state.CRT, "T") << c.name;
    }
}

// Repeat on the results screen does not start another run inside this call: it returns with CRT
// "X", go_on with "T", and begin_run appears once in both cases.
TEST_F(DrillTest, AFinishedCallShowsTheResultsAndReturnsItsWordsPerMinute)
{
    open_tables();
    for (bool const repeat : { false, true }) {
        drill = TestDrill();
        ScriptOperator script;
        script.then(click(faces::start));
        script.then(steps::wait_for_face(faces::finish)).then(click(faces::finish));
        bool results_shown = false;
        script.then([&](const vok::ScreenView& view) -> std::optional<vok::Action> {
            results_shown = view.shows("RESULTS") && shown_face(view, faces::greyed_advice);
            return vok::Action::nothing();
        });
        script.then(click(repeat ? faces::repeat : faces::go_on));
        double const wpm = run(std::move(script));
        EXPECT_TRUE(results_shown);
        EXPECT_TRUE(engine.state.FIN_OK);
        EXPECT_EQ(engine.state.CRT, repeat ? "X" : "T");
        // 300 s of blocks of 3 words, each phase ending 0.043 s early: about 196 words per minute.
        EXPECT_EQ(wpm, vok::INT(drill.passes * 3 * 60.0 / drill.seconds_run)) << drill.passes;
        EXPECT_NEAR(drill.seconds_run, 300, 1);
        // At three words a pass, 196 words per minute means about 0.92 s a pass, or some 327
        // passes in 300 s: 327 x 180 / 300 = 196.2, cut to 196.
        EXPECT_NEAR(wpm, 196, 2);
        // The results screen must be gone by the time the call returns, whichever button closed
        // it.
        EXPECT_FALSE(desktop.view().shows("RESULTS"));
        std::vector<std::string> const expected { "set_up", "caption", "begin_run", "end_run", "evaluate_run",
            "before_results", "show_results", "leave" };
        EXPECT_EQ(drill.slots, expected);
    }
}

// With the results refused there is no go_on to click, so the script ends at Finish; the speed
// must not depend on the screen having been shown.
TEST_F(DrillTest, ARefusedResultsScreenStillReturnsTheSpeed)
{
    open_tables();
    drill.results_allowed = false;
    ScriptOperator script;
    script.then(click(faces::start)).then(steps::wait_for_face(faces::finish)).then(click(faces::finish));
    double const wpm = run(std::move(script));
    EXPECT_NEAR(wpm, 196, 2);
    EXPECT_EQ(std::count(drill.slots.begin(), drill.slots.end(), "show_results"), 0);
}

TEST_F(DrillTest, FasterAndSlowerKeepWithinTheirCapsAndTheDisplayFollows)
{
    open_tables();
    engine.state.W1_LAPSOY = 12; // Slower stops at 1.2 s; Faster at EXPO + 0.1 = 0.6 s
    std::vector<std::string> displays;
    auto note_display = [&](const vok::ScreenView& view) -> std::optional<vok::Action> {
        displays.push_back(view.controls.find(engine.state.oXbp94) ? view.controls.find(engine.state.oXbp94)->caption : "");
        return vok::Action::nothing();
    };
    ScriptOperator script;
    script.then(click(faces::start)).then(note_display);
    // Each click takes 0.1 s off, so four bring 1.0 down to 0.6 and the other two must change
    // nothing.
    for (int i = 0; i < 6; ++i)
        script.then(click(faces::faster));
    script.then(note_display);
    std::optional<double> fastest;
    script.then([&](const vok::ScreenView&) -> std::optional<vok::Action> {
        // Read while the run is going, since the Slower keys that follow change TIEMPO again.
        fastest = engine.state.TIEMPO;
        return vok::Action::nothing();
    });
    // Six presses lead from 0.6 back up to 1.2; the remaining three press against the upper cap.
    for (int i = 0; i < 9; ++i)
        script.then(steps::press(vok::key::minus)); // Stop has the focus: TECLADO slows down
    script.then(note_display).then(click(faces::stop)).then(click(faces::finish));
    run(std::move(script));
    ASSERT_TRUE(fastest.has_value());
    EXPECT_DOUBLE_EQ(*fastest, 0.6);
    EXPECT_DOUBLE_EQ(engine.state.TIEMPO, 1.2);
    // The display shows the period in tenths of a second, padded to three characters: 0.6 s reads
    // "  6".
    std::vector<std::string> const expected { " 10", "  6", " 12" };
    EXPECT_EQ(displays, expected);
}

// One Faster in the first run takes the period from 1.0 to 0.9. The second run gets no such click,
// so a display of "  9" can only be carried over.
TEST_F(DrillTest, TheNextRunStartsAtThePeriodTheLastOneEnded)
{
    open_tables();
    std::vector<double> periods;
    drill.on_leave = [&](DrillCall&) { periods.push_back(engine.state.TIEMPO); };
    ScriptOperator script;
    script.then(click(faces::start)).then(click(faces::faster)).then(click(faces::stop)).then(click(faces::repeat));
    std::optional<std::string> second_display;
    script.then(click(faces::start)).then([&](const vok::ScreenView& view) -> std::optional<vok::Action> {
        second_display = view.controls.find(engine.state.oXbp94)->caption;
        return vok::Action::nothing();
    });
    script.then(click(faces::stop)).then(click(faces::finish));
    run(std::move(script));
    ASSERT_TRUE(second_display.has_value());
    EXPECT_EQ(*second_display, "  9");
    EXPECT_DOUBLE_EQ(engine.state.TIEMPO, 0.9);
}

TEST_F(DrillTest, TheStatusLineIsMadeForEveryStartPanelAndHiddenByTheFamilyRule)
{
    open_tables();
    for (bool const hide : { true, false }) {
        drill = TestDrill();
        drill.frame.hide_status_line = hide;
        std::optional<std::string> caption;
        ScriptOperator script;
        script.then([&](const vok::ScreenView& view) -> std::optional<vok::Action> {
            if (!shown_face(view, faces::start))
                return {};
            // Read on the start panel, before the run replaces the text; it must be there whether
            // or not the line is hidden later.
            caption = view.shows("CAPTION") ? "CAPTION" : "";
            return vok::Action::nothing();
        });
        script.then(click(faces::start)).then(click(faces::stop)).then(click(faces::finish));
        run(std::move(script));
        EXPECT_EQ(caption, "CAPTION");
        // The run's last status text; shown when the call returns only where the family keeps it.
        EXPECT_EQ(desktop.view().shows("END"), !hide);
    }
}

}
}
