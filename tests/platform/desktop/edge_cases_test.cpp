#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace vok {
namespace {

// An operator that gives up loudly instead of letting a desktop loop forever.
class Runaway : public std::logic_error {
public:
    Runaway()
        : std::logic_error("the desktop kept asking the operator")
    {
    }
};

// Wraps an operator so that any call past `limit` throws; with a limit of 2, the third call does.
// Runaway is a type of its own, so a test expecting HeadlessFailure does not pass when the desktop
// merely loops.
Operator bounded(std::function<Action(const ScreenView&)> decide, int limit = 20000)
{
    // Copies of the returned lambda share this counter through the pointer, so they count
    // together.
    auto calls = std::make_shared<int>(0);
    return [decide = std::move(decide), calls, limit](const ScreenView& view) {
        if (++*calls > limit)
            throw Runaway();
        return decide(view);
    };
}

TEST(DeferredDestroy, OnlyTheControlWhoseCallbackRunsWaitsForIt)
{
    HeadlessDesktop desktop;
    desktop.open_console_window("Test");
    ControlId const button = desktop.create(ControlKind::FaceButton, no_control, { 10, 10, 0, 0 }, { .face = 113 });
    ControlId panel = no_control;
    // A nested screen run from the button's callback: its own panel goes when it is destroyed.
    desktop.on_activate(button, [&] {
        panel = desktop.create(ControlKind::MultiLineText, no_control, { 0, 100, 200, 100 }, { .caption = "advice" });
        Desktop::Loop loop(desktop);
        desktop.wait(100);
        desktop.destroy(panel);
        // Called while the button's own callback is still running, so this one must be put off
        // until the callback returns, unlike the panel's above, which takes effect at once.
        desktop.destroy(button);
        desktop.wait(200);
    });
    bool clicked = false;
    desktop.set_operator([&](const ScreenView& view) -> Action {
        if (!clicked && view.controls.find(button)) {
            clicked = true;
            return Action::click(button);
        }
        return Action::nothing();
    });
    // The wait returns the click and dispatch runs the callback, nested waits included: the clock
    // goes from 0 to 100, the panel goes, and 200 more bring it to 300 before the button goes.
    desktop.dispatch(desktop.wait());

    const Transcript& transcript = desktop.transcript();
    EXPECT_EQ(transcript.time_of("destroy #" + std::to_string(panel)), 100);
    EXPECT_EQ(transcript.time_of("destroy #" + std::to_string(button)), 300); // after its callback
}

TEST(LastEventSnapshot, TimerEventsLeaveTheGuiThreadsLastInput)
{
    HeadlessDesktop desktop;
    desktop.open_console_window("Test");
    ControlId const button = desktop.create(ControlKind::FaceButton, no_control, { 10, 10, 0, 0 }, { .face = 113 });
    std::vector<int> seen;
    // What the tooltip poller does: read the GUI thread's last event at every tick.
    desktop.start_worker({}, [&] {
        seen.push_back(desktop.last_event_snapshot().code);
        return seen.size() < 3;
    }, {}, 10);
    bool moved = false;
    desktop.set_operator([&](const ScreenView&) {
        if (moved)
            return Action::nothing();
        moved = true;
        Action motion;
        motion.kind = Action::Kind::Motion;
        motion.target = button;
        motion.point = { 5, 5 };
        return motion;
    });
    // The order matters: this tick is sampled before any input, hence the leading `none`; the
    // motion comes next, and the two later ticks must both still see it.
    desktop.wait(1); // the worker's first tick
    EXPECT_EQ(desktop.wait().code, events::motion);
    for (int tick = 0; tick < 2; ++tick)
        EXPECT_EQ(desktop.wait().code, events::timer);
    EXPECT_EQ(seen, (std::vector<int> { events::none, events::motion, events::motion }));
    EXPECT_EQ(desktop.last_event_snapshot().target, button);
    EXPECT_EQ(desktop.last_event().code, events::timer); // the wait's own last event is the tick
}

TEST(IdleOperator, BlockingWaitWithATimerFailsInsteadOfRunningForever)
{
    HeadlessOptions options;
    // The clock counts hundredths of a second, so this is ten periods of the 100-unit timer below,
    // far fewer than the 20000 calls `bounded` allows.
    options.idle_limit = 10 * 100;
    HeadlessDesktop desktop(options);
    desktop.open_console_window("Test");
    desktop.start_timer(100, [] { });
    bool seen_timed = false;
    desktop.set_operator(bounded([&](const ScreenView& view) {
        seen_timed = seen_timed || view.timed; // the screen's wait has no time-out of its own
        return Action::nothing();
    }));
    EXPECT_THROW(
        {
            for (;;)
                desktop.wait();
        },
        HeadlessFailure);
    EXPECT_FALSE(seen_timed);

    // Passing time only is no better.
    HeadlessDesktop passing(options);
    passing.open_console_window("Test");
    passing.start_timer(100, [] { });
    // Each answer moves time by half a timer period, so 20 of them make up the limit of 1000.
    passing.set_operator(bounded([](const ScreenView&) { return Action::pass(50); }));
    EXPECT_THROW(
        {
            for (;;)
                passing.wait();
        },
        HeadlessFailure);
}

TEST(IdleOperator, TimerBodiesStillRunWhileTheOperatorWaits)
{
    HeadlessDesktop desktop;
    desktop.open_console_window("Test");
    int ticks = 0;
    desktop.start_timer(100, [&] { ++ticks; });
    desktop.set_operator([](const ScreenView&) { return Action::nothing(); });
    while (ticks < 180) // a three-minute countdown nobody answers
        desktop.wait();
    EXPECT_EQ(desktop.virtual_clock().now(), 18000);

    // Idle time is what passes at blocking waits since the operator last acted; timed phases
    // between them run on their own.
    HeadlessOptions options;
    options.idle_limit = 10 * 100;
    HeadlessDesktop phases(options);
    phases.open_console_window("Test");
    phases.start_timer(100, [] { });
    phases.set_operator([](const ScreenView&) { return Action::nothing(); });
    EXPECT_EQ(phases.wait().code, events::timer);
    // These timed waits cover up to 2000 units, twice the limit, and must not add to the idle
    // time. The blocking waits around them add at most 100 each, six in all, so 600 stays under
    // 1000.
    for (int poll = 0; poll < 2000; ++poll)
        phases.wait(1);
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_EQ(phases.wait().code, events::timer);
}

TEST(IdleOperator, ModalBoxThatTheOperatorNeverAnswersFails)
{
    struct Case {
        const char* name;
        Action action;
    } const cases[] {
        { "clicks elsewhere", Action::click(desktop_control) },
        { "types a letter", Action::key('x') },
        { "lets time pass", Action::pass(100) },
    };
    // None of these actions answers the box, so it must give up by itself; if it kept asking
    // instead, `bounded` would throw Runaway and the case would fail under its name.
    for (const auto& c : cases) {
        HeadlessDesktop desktop;
        desktop.open_console_window("Test");
        desktop.set_operator(bounded([action = c.action](const ScreenView&) { return action; }));
        EXPECT_THROW(desktop.message_box("** ERROR 1 **"), HeadlessFailure) << c.name;
    }
}

TEST(Popup, DisabledItemsCannotBeChosenAndCloseReachesTheWait)
{
    HeadlessDesktop desktop;
    desktop.open_console_window("Test");
    ControlId const button = desktop.create(ControlKind::FaceButton, no_control, { 0, 0, 0, 0 }, { .face = 122 });
    ControlId const popup = desktop.create_popup(button);
    std::vector<int> chosen;
    desktop.add_menu_item(popup, "Uno", [&](int item) { chosen.push_back(item); });
    desktop.add_menu_item(popup, "Dos", [&](int item) { chosen.push_back(item); });
    // Indices start at 0, so this greys "Dos", the item the operator picks first.
    desktop.set_item_enabled(popup, 1, false);

    int step = 0;
    desktop.set_operator([&](const ScreenView&) {
        Action action;
        switch (step++) {
        case 0:
            action.kind = Action::Kind::Menu; // the greyed item: nothing happens, the menu stays
            action.target = popup;
            action.index = 1;
            return action;
        case 1:
            return Action::close();
        default:
            return Action::nothing();
        }
    });
    desktop.popup(popup, button);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(desktop.open_popup(), no_control);
    Event const event = desktop.wait();
    EXPECT_EQ(event.code, events::close); // the close request abandoned the menu, and is not lost
}

TEST(Pause, CloseRequestDuringAPauseReachesTheNextWait)
{
    HeadlessDesktop desktop;
    desktop.open_console_window("Test");
    int step = 0;
    // Only the first question gets the close request; once the pause has used it, the operator
    // does nothing more, so the later close event has to be the one kept from the pause.
    desktop.set_operator([&](const ScreenView&) { return step++ == 0 ? Action::close() : Action::nothing(); });
    EXPECT_EQ(desktop.pause_for_key(100), 0);
    EXPECT_EQ(desktop.virtual_clock().now(), 100); // the pause went on to its end
    EXPECT_EQ(desktop.wait().code, events::close);
}

TEST(DestroyedControls, LetGoOfWhatTheirCallbacksHold)
{
    HeadlessDesktop desktop;
    desktop.open_console_window("Test");
    auto held = std::make_shared<int>(0);
    ControlId const button = desktop.create(ControlKind::FaceButton, no_control, { 0, 0, 0, 0 }, { .face = 102 });
    desktop.on_activate(button, [held] { ++*held; });
    desktop.on_key(button, [held](int) { ++*held; });
    ControlId const popup = desktop.create_popup(button);
    desktop.add_menu_item(popup, "Uno", [held](int) { ++*held; });
    EXPECT_EQ(held.use_count(), 4);
    // Besides the local pointer, three callbacks hold a reference. The popup hangs on the button,
    // so destroying the button has to release the menu item's callback along with its own two.
    desktop.destroy(button);
    EXPECT_EQ(held.use_count(), 1);
}

TEST(EchoedBoxes, ReachStandardErrorAsUtf8)
{
    HeadlessOptions options;
    options.echo_boxes = true;
    HeadlessDesktop desktop(options);
    desktop.set_operator([](const ScreenView&) { return Action::answer(); });
    testing::internal::CaptureStderr();
    // The escape ends before `n`, which is no hex digit, so this is the single OEM byte A2 for ó;
    // in UTF-8 that letter is the two bytes C3 B3.
    desktop.message_box("Sesi\xA2n terminada");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sesi\xC3\xB3n terminada\n");
    EXPECT_EQ(desktop.boxes().back(), "Sesi\xA2n terminada"); // the program's own text stays OEM
}

TEST(OperatorScript, OutOfRangeNumbersAreBadLines)
{
    struct Case {
        std::string_view script;
        std::string_view message;
    } const cases[] {
        { "wait nan\n", "line 1: expected a number of seconds" },
        { "wait 1\nwait -nan\n", "line 2: expected a number of seconds" },
        { "key 4294967309\n", "line 1: expected a key code" },
        { "click face 4294967407\n", "line 1: expected a face number" },
    };
    // The large numbers are 2^32 plus 13 and 2^32 plus 111, so cut to 32 bits they would pass for
    // ordinary codes. A NaN makes every ordered comparison false, so a plain test for values below
    // zero would let it through.
    for (const auto& c : cases) {
        ScriptOperator parsed;
        Status const status = parse_operator_script(c.script, &parsed);
        EXPECT_FALSE(status.is_ok()) << c.script;
        EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
    }
}

}
}
