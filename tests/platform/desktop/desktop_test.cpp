/*
 * Runs the headless desktop, its virtual clock and a few free functions against exact expected
 * results. In the tests with a desktop, queued script steps reach the operator, which the desktop
 * asks for the user's next action while it waits or shows something modal. A wait uses up some
 * input itself, such as Tab moves and edits, and returns the rest as a key code or an event;
 * handlers for returned events run when the test passes them to dispatch. Time is virtual and
 * counted in hundredths of a second, so wait(1) lasts at most 0.01 s on that clock.
 */
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace vok {
namespace {

// A desktop whose operator plays a fixed list of actions, then does nothing.
struct Fixture {
    // Options are fixed at construction, so a test that needs a fake program runner fills them in
    // before it builds the fixture.
    explicit Fixture(HeadlessOptions options = {})
        : desktop(std::move(options))
    {
        desktop.open_console_window("Test");
        // The operator captures this, so a fixture has to stay where it was built: a copy's
        // desktop could still use the script and counter of the first one.
        desktop.set_operator([this](const ScreenView& view) -> Action {
            ++asked;
            // With the script used up the user stays idle instead of ending the test, which lets
            // timed waits run out and blocking waits fail.
            if (script.done())
                return Action::nothing();
            return script(view);
        });
    }

    HeadlessDesktop desktop;
    ScriptOperator script;
    // Counts calls to the operator, idle ones included, so a test can tell how often the desktop
    // looked for input.
    int asked { 0 };
};

TEST(KeyDelivery, KeyOnFocusedButtonReachesOnlyItsHandler)
{
    Fixture f;
    std::vector<int> handled;
    // A width and height of 0 leave the size to the picture named by face, as the geometry test
    // below shows.
    ControlId const button = f.desktop.create(ControlKind::FaceButton, no_control, { 10, 10, 0, 0 }, { .face = 102 });
    // Having a key handler is what turns the key into an events::keyboard event aimed at the
    // control; without one, Enter on a focused button comes back as a plain key code.
    f.desktop.on_key(button, [&](int code) { handled.push_back(code); });
    f.desktop.set_focus(button);
    f.script.then(steps::press(key::enter));

    Event const event = f.desktop.wait(1);
    EXPECT_NE(event.code, key::enter); // the wait's own key tests must not match it
    EXPECT_EQ(event.code, events::keyboard);
    EXPECT_EQ(event.target, button);
    // The wait only reports the key; the handler runs here, with the key code rather than the
    // event code.
    f.desktop.dispatch(event);
    EXPECT_EQ(handled, std::vector<int> { key::enter });
    // Nothing is left over: the key given to the handler does not turn up a second time as
    // ordinary input.
    EXPECT_EQ(f.desktop.wait(1).code, events::none);
}

TEST(KeyDelivery, TabMovesTheFocusAmongTabStopsOfTheWindow)
{
    Fixture f;
    ControlId const first = f.desktop.create(ControlKind::Entry, no_control, { 10, 10, 100, 20 }, { .tab_stop = true });
    f.desktop.create(ControlKind::Entry, no_control, { 10, 40, 100, 20 }); // no tab stop
    ControlId const hidden = f.desktop.create(ControlKind::Entry, no_control, { 10, 70, 100, 20 }, { .visible = false, .tab_stop = true });
    ControlId const last = f.desktop.create(ControlKind::FaceButton, no_control, { 10, 100, 0, 0 }, { .face = 102, .tab_stop = true });
    // A wait goes on reading until an event or its time-out, so each step is checked after it.
    f.script.then(steps::press(key::tab));
    // The wait uses up Tab to move the focus, then goes on to its time-out, hence none and not
    // key::tab.
    EXPECT_EQ(f.desktop.wait(1).code, events::none);
    EXPECT_EQ(f.desktop.focused(), first);
    f.script.then(steps::press(key::tab));
    f.desktop.wait(1);
    EXPECT_EQ(f.desktop.focused(), last); // the hidden one and the one without a stop are passed over
    f.script.then(steps::press(key::tab));
    f.desktop.wait(1);
    EXPECT_EQ(f.desktop.focused(), first); // and round again
    EXPECT_NE(f.desktop.focused(), hidden);
}

TEST(KeyDelivery, TabWithoutTabStopsReachesTheWait)
{
    Fixture f;
    f.script.then(steps::press(key::tab));
    // With no control to move to, Tab is ordinary input. This wait has no time-out, so it would
    // throw if the key were swallowed.
    EXPECT_EQ(f.desktop.wait().code, key::tab);
}

TEST(KeyDelivery, KeyWithWindowFocusedReachesTheWait)
{
    Fixture f;
    f.script.then(steps::press('t'));
    Event const event = f.desktop.wait();
    EXPECT_EQ(event.code, 't');
    // No control has the focus, so the event names no_control as its target.
    EXPECT_EQ(event.target, no_control);
}

TEST(KeyDelivery, PostedEnterEndsExactlyTheWaitItWasPostedFor)
{
    Fixture f;
    ControlId const button = f.desktop.create(ControlKind::FaceButton, no_control, { 10, 10, 0, 0 }, { .face = 111 });
    // Posting from inside the handler puts the key into the innermost loop open at that moment,
    // the one declared in the block below.
    f.desktop.on_activate(button, [&] { f.desktop.post_key(key::enter); });
    f.script.then(steps::click_face(111));
    {
        // The Loop object marks the life of one wait loop by its scope; keys posted while it is
        // innermost belong to it and go when it is destroyed.
        Desktop::Loop loop(f.desktop);
        Event const activation = f.desktop.wait();
        // An assertion that ends the test, since without the activation the handler never posts
        // and the next blocking wait would throw.
        ASSERT_EQ(activation.code, events::activate);
        f.desktop.dispatch(activation);
        EXPECT_EQ(f.desktop.wait().code, key::enter);
        EXPECT_EQ(f.desktop.wait(1).code, events::none); // read once
    }
    // Posted in a loop that ended without reading it: no later loop sees it.
    f.script.then(steps::click_face(111));
    {
        Desktop::Loop loop(f.desktop);
        Event const activation = f.desktop.wait();
        // The handler posts Enter again, but the block closes before any wait reads it, so the key
        // is dropped with its loop.
        f.desktop.dispatch(activation);
    }
    Desktop::Loop later(f.desktop);
    EXPECT_EQ(f.desktop.wait(1).code, events::none);
}

TEST(KeyDelivery, PostedKeySkipsNestedLoopsAndKeyHandlers)
{
    Fixture f;
    ControlId const button = f.desktop.create(ControlKind::FaceButton, no_control, { 10, 10, 0, 0 }, { .face = 102 });
    int handled = 0;
    // The handler posts the very key it received. If posted keys went through key handlers, the
    // button, which still has the focus, would handle and post it without end.
    f.desktop.on_key(button, [&](int code) {
        ++handled;
        f.desktop.post_key(code); // what the run screens' key handlers do
    });
    f.desktop.set_focus(button);
    f.script.then(steps::press(key::escape));
    // The loop must be open before the dispatch, because the post made there is tied to it.
    Desktop::Loop loop(f.desktop);
    f.desktop.dispatch(f.desktop.wait());
    // Looks at the posted key without taking it: the wait further down still returns it.
    EXPECT_EQ(f.desktop.next_posted_key(), key::escape);
    {
        // A nested loop opened after the post does not take the outer loop's key.
        Desktop::Loop nested(f.desktop);
        EXPECT_EQ(f.desktop.next_posted_key(), std::nullopt);
        EXPECT_EQ(f.desktop.wait(1).code, events::none);
    }
    Event const posted = f.desktop.wait(1);
    EXPECT_EQ(posted.code, key::escape);
    EXPECT_EQ(f.desktop.next_posted_key(), std::nullopt);
    // Dispatching the posted key must not run the handler either, so the count below stays at 1.
    f.desktop.dispatch(posted);
    EXPECT_EQ(f.desktop.wait(1).code, events::none);
    EXPECT_EQ(handled, 1);
}

TEST(KeyDelivery, ControlsWithoutHandlerKeepTheirEditingKeys)
{
    Fixture f;
    // A length limit of 3 drops the "d" of the typed "abcd", leaving "abc"; Backspace then makes
    // it "ab".
    ControlId const entry = f.desktop.create(ControlKind::Entry, no_control, { 0, 0, 100, 20 }, { .max_length = 3 });
    f.desktop.set_focus(entry);
    f.script.then(steps::type("abcd")).then(steps::press(key::backspace)).then(steps::press(key::enter));
    // One blocking wait takes in all the typing and the Backspace, and returns only at Enter,
    // which the entry has no use for.
    EXPECT_EQ(f.desktop.wait().code, key::enter);
    EXPECT_EQ(f.desktop.text(entry), "ab");

    ControlId const spinner = f.desktop.create(ControlKind::Spinner, no_control, { 0, 30, 40, 20 },
        { .value = 5, .minimum = 1, .maximum = 9 });
    std::vector<int> spins;
    f.desktop.on_spin(spinner, [&](int value) { spins.push_back(value); });
    f.desktop.set_focus(spinner);
    f.script.then(steps::press('0')).then(steps::press(key::up)).then(steps::press(key::enter));
    // Spinner changes come back as events, so each must be dispatched for on_spin to run; Enter is
    // the script's last step and ends the loop.
    for (Event event = f.desktop.wait(); event.code != key::enter; event = f.desktop.wait())
        f.desktop.dispatch(event);
    // The starting value 5 is replaced, not extended: 0 lies under the minimum and becomes 1, then
    // Up makes it 2.
    EXPECT_EQ(spins, (std::vector<int> { 1, 2 })); // typed 0 is clamped to 1
    EXPECT_EQ(f.desktop.value(spinner), 2);
}

TEST(KeyDelivery, EnterNeverActivatesAFocusedButton)
{
    Fixture f;
    ControlId const button = f.desktop.create(ControlKind::FaceButton, no_control, { 10, 10, 0, 0 }, { .face = 110 });
    int activations = 0;
    f.desktop.on_activate(button, [&] { ++activations; });
    f.desktop.set_focus(button);
    // Both keys must come back as key codes although the button has the focus; only a click gives
    // events::activate.
    f.script.then(steps::press(key::enter)).then(steps::press(key::space));
    EXPECT_EQ(f.desktop.wait().code, key::enter);
    EXPECT_EQ(f.desktop.wait().code, key::space);
    EXPECT_EQ(activations, 0);
}

TEST(TimedWait, ExposureEndsAtTheVirtualTimeOfTheRule)
{
    Fixture f;
    Clock& clock = f.desktop.clock();
    f.desktop.set_colour("W+/B");
    double const t0 = clock.elapsed_seconds();
    f.desktop.write(10, 20, "XXXX");
    int reads = 0;
    // Each wait takes one hundredth. After 45 waits the sum is 0.45 + 0.043 = 0.493, still under
    // 0.5; after 46 it is 0.503 and the loop ends.
    do {
        f.desktop.wait(1);
        ++reads;
    } while (clock.elapsed_seconds() - t0 + 0.043 < 0.5);
    f.desktop.set_colour("W/N");
    f.desktop.write(10, 20, "    ");

    const Transcript& transcript = f.desktop.transcript();
    // Transcript times are in hundredths, so the text stands from 0 to 46. The colour is part of
    // the entry, which tells the drawing from the erasing.
    EXPECT_EQ(transcript.time_of("write 10,20 W+/B \"XXXX\""), 0);
    EXPECT_EQ(transcript.time_of("write 10,20 W/N \"    \""), 46);
    EXPECT_EQ(reads, 46);
    EXPECT_EQ(f.asked, 46); // the operator saw every wait
}

TEST(Timer, TicksAtWholeSecondsAndItsBodyEndsTheWait)
{
    Fixture f;
    ControlId const label = f.desktop.create(ControlKind::Label, no_control, { 0, 0, 50, 20 }, { .caption = "0" });
    int ticks = 0;
    bool finished = false;
    // The callback needs the timer's id to stop it, but the id exists only once start_timer
    // returns. Capturing this variable by reference works because the first tick comes later,
    // inside a wait.
    int timer = 0;
    timer = f.desktop.start_timer(100, [&] {
        ++ticks;
        f.desktop.set_caption(label, std::to_string(ticks));
        if (ticks == 3) {
            finished = true;
            f.desktop.stop_timer(timer);
        }
    });
    std::vector<std::int64_t> returned_at;
    Desktop::Loop loop(f.desktop);
    // No dispatch is needed: the timer body has already run when the wait returns, so finished is
    // up to date at the next test of the condition.
    while (!finished) {
        Event const event = f.desktop.wait();
        EXPECT_EQ(event.code, events::timer);
        returned_at.push_back(f.desktop.virtual_clock().now());
    }
    // The third tick stops the timer and still ends its own wait, which gives the third entry at
    // 300.
    EXPECT_EQ(returned_at, (std::vector<std::int64_t> { 100, 200, 300 }));
    EXPECT_EQ(f.desktop.caption(label), "3");
    EXPECT_TRUE(f.desktop.transcript().contains("timer 1 stop"));
    // Stopped: a blocking wait now has nothing left and fails.
    EXPECT_THROW(f.desktop.wait(), HeadlessFailure);
}

TEST(Timer, WorkerRunsStartBodyAndEndOnTheGuiThread)
{
    Fixture f;
    std::vector<std::string> steps_run;
    int bodies = 0;
    f.desktop.start_worker([&] { steps_run.push_back("start"); },
        [&] {
            steps_run.push_back("body");
            // The result says whether to run the body again: true for runs 1 and 2, false for run
            // 3, after which the end function runs.
            return ++bodies < 3;
        },
        [&] { steps_run.push_back("end"); }, 10);
    // Ten waits of 5 give the worker 50 hundredths, more than it needs, which also shows that
    // nothing runs again after the end.
    for (int i = 0; i < 10; ++i)
        f.desktop.wait(5);
    EXPECT_EQ(steps_run, (std::vector<std::string> { "start", "body", "body", "body", "end" }));
}

TEST(Wait, BlockingWaitWithNothingToDoFailsWithTheTranscript)
{
    Fixture f;
    f.desktop.write(0, 0, "Hola");
    // Written out instead of EXPECT_THROW because the message must be checked too: it has to carry
    // the transcript, so that a failed run shows what was on the screen.
    try {
        f.desktop.wait();
        FAIL() << "the wait returned";
    } catch (const HeadlessFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find("write 0,0 W/N \"Hola\""), std::string::npos);
    }
}

TEST(Wait, FunctionsFromAnotherThreadRunAtTheNextWait)
{
    Fixture f;
    bool ran_on_gui = false;
    std::thread other([&] {
        // The call only queues the function. Were it to block until the function had run, the join
        // below would never return, as the GUI thread is not waiting for events yet.
        f.desktop.run_on_gui_thread([&] { ran_on_gui = std::this_thread::get_id() == f.desktop.gui_thread(); });
    });
    // Joining first makes sure the function is queued before the wait starts, so the result does
    // not depend on thread timing.
    other.join();
    f.desktop.wait(1);
    EXPECT_TRUE(ran_on_gui);
}

TEST(Controls, DestroyFromOwnCallbackIsDeferredAndHarmless)
{
    Fixture f;
    ControlId const panel = f.desktop.create(ControlKind::RaisedBox, no_control, { 0, 0, 200, 100 });
    ControlId const button = f.desktop.create(ControlKind::FaceButton, panel, { 5, 5, 0, 0 }, { .face = 113 });
    f.desktop.on_activate(button, [&] {
        // Destroys the parent of the button whose handler is running, so the button goes too, but
        // only after the handler has returned.
        f.desktop.destroy(panel);
        // Checked inside the handler: the button must not be gone yet. The same text is expected
        // in the transcript once dispatch has returned.
        EXPECT_FALSE(f.desktop.transcript().contains("destroy #" + std::to_string(button)));
        f.desktop.set_caption(button, "gone"); // does nothing
    });
    f.desktop.set_focus(button);
    f.script.then(steps::click_face(113));
    f.desktop.dispatch(f.desktop.wait());

    EXPECT_TRUE(f.desktop.transcript().contains("destroy #" + std::to_string(button)));
    EXPECT_FALSE(f.desktop.exists(button));
    EXPECT_FALSE(f.desktop.exists(panel));
    // The focus was on the destroyed button, so it falls back to the window instead of staying on
    // a dead id.
    EXPECT_TRUE(f.desktop.window_has_focus());
    // Queries on a dead id give no value, which callers can tell apart from a real parent or help
    // id.
    EXPECT_EQ(f.desktop.parent_of(button), std::nullopt);
    EXPECT_EQ(f.desktop.help_id_of(button), std::nullopt);
    // Calls and events on the dead id do nothing.
    f.desktop.show(button);
    f.desktop.dispatch(Event { events::activate, 0, 0, button });
    EXPECT_EQ(f.desktop.caption(button), "");
}

TEST(Controls, SizesGeometryAndIdsNeverReused)
{
    Fixture f;
    ControlId const panel = f.desktop.create(ControlKind::RaisedBox, no_control, { 20, 30, 300, 200 }, { .help_id = 7 });
    ControlId const button = f.desktop.create(ControlKind::FaceButton, panel, { 10, 5, 0, 0 }, { .face = 213 });
    // Position as given, size from the picture. The position is relative to the panel, not to the
    // window.
    EXPECT_EQ(f.desktop.rect(button), (Rect { 10, 5, 212, 36 }));
    EXPECT_EQ(f.desktop.parent_of(button), panel);
    EXPECT_EQ(f.desktop.pos_in_parent(button), (Point { 10, 5 }));
    EXPECT_EQ(f.desktop.help_id_of(panel), 7);
    Rect const window = f.desktop.rect(f.desktop.app_window());
    EXPECT_EQ(window, (Rect { 0, 0, 640, 480 })); // at 640x480 the screen, for layouts 480 high
    // Offsets add up along the chain of parents: the panel's 20,30, the button's 10,5, then the
    // point 1,1. Heights count up from the bottom edge, as the next check shows.
    EXPECT_EQ(f.desktop.absolute_position(button, { 1, 1 }), (Point { 20 + 10 + 1, 30 + 5 + 1 }));
    // From the window's top-left corner: 480 - (30 + 5 + 36).
    EXPECT_EQ(f.desktop.window_rect_top_left(button), (Rect { 30, 409, 212, 36 }));
    f.desktop.destroy(button);
    // The new control gets a larger id than the destroyed one, so an old id kept somewhere cannot
    // come to mean another control.
    EXPECT_GT(f.desktop.create(ControlKind::Label, panel, {}), button);
}

TEST(Controls, RadiosAreExclusiveWithinTheirGroup)
{
    Fixture f;
    auto radio = [&](std::string caption, bool group_start, bool checked) {
        return f.desktop.create(ControlKind::Radio, no_control, {}, { .caption = caption, .group_start = group_start, .checked = checked });
    };
    // Creation order decides the groups: a radio with group_start opens one and those after it
    // join it, giving A with B and C with D.
    ControlId const a = radio("A", true, true), b = radio("B", false, false), c = radio("C", true, true), d = radio("D", false, false);
    std::string selected;
    f.desktop.on_select(b, [&](std::string_view caption) { selected = caption; });
    f.script.then(steps::click_caption("B"));
    f.desktop.dispatch(f.desktop.wait());
    EXPECT_EQ(selected, "B");
    EXPECT_FALSE(f.desktop.checked(a));
    EXPECT_TRUE(f.desktop.checked(b));
    EXPECT_TRUE(f.desktop.checked(c)); // the other group keeps its choice
    // Setting the mark from code clears the rest of the group just as a click does.
    f.desktop.set_checked(d, true);
    EXPECT_FALSE(f.desktop.checked(c));
    EXPECT_TRUE(f.desktop.checked(b));
}

TEST(Controls, ListsMarkChooseAndShowTheChosenItem)
{
    Fixture f;
    // "dos" is in the list twice so that the index has to settle which one is meant.
    ControlId const fixed = f.desktop.create(ControlKind::FixedList, no_control, {}, { .items = { "uno", "dos", "dos" } });
    ControlId const editable = f.desktop.create(ControlKind::EditList, no_control, {}, { .items = { "Ana", "Luis" } });
    int picked = -1;
    f.desktop.on_item_chosen(editable, [&](int index) { picked = index; });
    f.desktop.set_focus(fixed);
    f.script.then(steps::press(key::down)).then(steps::choose("dos")).then(steps::choose("Luis"));
    Event marked = f.desktop.wait();
    // Moving the mark with the Down key is reported separately from choosing an item.
    EXPECT_EQ(marked.code, events::item_marked);
    Event chosen = f.desktop.wait();
    EXPECT_EQ(chosen.code, events::list_chosen); // reaches the wait
    // Indexes start at 0, and choosing by text takes the first match: 1, not 2.
    EXPECT_EQ(chosen.mp1, 1);
    EXPECT_EQ(f.desktop.text(fixed), "dos");
    // This list has a handler, so its choice goes through dispatch, unlike that of the fixed list.
    f.desktop.dispatch(f.desktop.wait());
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(f.desktop.text(editable), "Luis");
}

TEST(Menus, DisabledItemsAndSubmenusAndPopups)
{
    Fixture f;
    std::vector<std::string> calls;
    ControlId const menu = f.desktop.add_bar_menu(no_control, "Archivo", 0, [&](int item) { calls.push_back("menu " + std::to_string(item)); });
    ControlId const sub = f.desktop.create_menu(menu, "Sub", 0, [&](int item) { calls.push_back("sub " + std::to_string(item)); });
    f.desktop.add_menu_item(sub, "Uno");
    f.desktop.add_menu_item(menu, "Abrir");
    f.desktop.add_menu_item(menu, "Cerrar");
    f.desktop.add_submenu(menu, sub, "Mas");
    // Menu items are numbered from 1, so this turns off "Cerrar".
    f.desktop.set_item_enabled(menu, 2, false);
    f.desktop.set_item_checked(menu, 1, true);
    // The stored items are counted from 0, so item 1 is at index 0.
    EXPECT_TRUE(f.desktop.controls().find(menu)->menu_items[0].checked);
    // The first step picks the disabled item and yields no event. That is why three steps need
    // only two waits, and the first of them gives "sub 1".
    f.script.then(steps::menu(menu, 2)).then(steps::menu(sub, 1)).then(steps::menu(menu, 1));
    f.desktop.dispatch(f.desktop.wait());
    f.desktop.dispatch(f.desktop.wait());
    EXPECT_EQ(calls, (std::vector<std::string> { "sub 1", "menu 1" }));

    ControlId const button = f.desktop.create(ControlKind::FaceButton, no_control, { 0, 0, 0, 0 }, { .face = 122 });
    ControlId const popup = f.desktop.create_popup(button);
    f.desktop.add_menu_item(popup, "Uno", [&](int item) { calls.push_back("popup " + std::to_string(item)); });
    // The pop-up opens inside the handler and asks the operator itself, so the script's next step
    // is used up before dispatch returns.
    f.desktop.on_left_down(button, [&] { f.desktop.popup(popup, button); });
    Action abandon;
    abandon.kind = Action::Kind::Abandon;
    // The step acts only when the view shows this pop-up, so it cannot abandon anything else.
    f.script.then(steps::click_face(122)).then([&](const ScreenView& view) -> std::optional<Action> {
        if (view.popup != popup)
            return {};
        return abandon;
    });
    f.desktop.dispatch(f.desktop.wait()); // left down opens it
    EXPECT_EQ(calls.size(), 2u);          // abandoned: nothing ran
    // One click gives two events: the press, which opened the pop-up, and the activation, still to
    // come after the pop-up has closed.
    EXPECT_EQ(f.desktop.wait().code, events::activate);
}

TEST(Console, WritesClipAndColoursParse)
{
    Fixture f;
    f.desktop.write(0, 77, "abcd");
    // The row ends after column 78, so only "ab" fits and the rest is cut, not wrapped.
    EXPECT_EQ(f.desktop.console().row_text(0).substr(77), "ab");
    // The cursor moves by the whole length of the text, cut or not: 77 + 4 = 81.
    EXPECT_EQ(f.desktop.cursor_column(), 81);
    f.desktop.write(3, -2, "xyz");
    // Columns left of 0 are cut as well: "x" falls on -2, "y" on -1 and "z" on 0.
    EXPECT_EQ(f.desktop.console().row_text(3).substr(0, 2), "z ");
    f.desktop.write(27, 0, "below");
    EXPECT_FALSE(f.desktop.console().shows("below"));

    // The expected colour is foreground, then background. A plus adds 8 to the letter's number: W
    // is 7 and W+ is 15, GR+ is 14. No value means the pair cannot be read.
    struct Case {
        std::string_view pair;
        std::optional<CellColour> colour;
    } const cases[] {
        { "W+/B", CellColour { 15, 1 } }, { "N/W", CellColour { 0, 7 } }, { "GR+/N", CellColour { 14, 0 } },
        { "BG+/R", CellColour { 11, 4 } }, { "", CellColour { 7, 0 } }, { "Q/N", std::nullopt }, { "W/+", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_colour_pair(c.pair), c.colour) << c.pair;
    f.desktop.set_colour("W+/N+");
    f.desktop.set_colour("bad");
    // A pair that cannot be read leaves the colour as it was, and the current one is returned in
    // the spelling it was set with.
    EXPECT_EQ(f.desktop.current_colour(), "W+/N+");
}

TEST(Modal, BoxesDialogsClipboardAndPrograms)
{
    HeadlessOptions options;
    // Stands in for starting a real program and reports that the start failed.
    options.run_program = [](std::string_view, std::string_view) { return RunResult { false, 0, "no engine" }; };
    Fixture f(options);
    // Answers are used in order: one for the box, a path for the open dialog, and no path, meaning
    // cancelled, for the save dialog.
    f.script.then(steps::answer_box()).then(steps::answer_file("/tmp/x.txt")).then(steps::answer_file(std::nullopt));
    f.desktop.message_box("** ERROR 1 **");
    EXPECT_EQ(f.desktop.open_file_dialog("*.txt"), "/tmp/x.txt");
    EXPECT_EQ(f.desktop.save_file_dialog("*.txt"), std::nullopt);
    EXPECT_EQ(f.desktop.clipboard_text(), std::nullopt);
    EXPECT_FALSE(f.desktop.run_and_wait("/kolvam/vok", "101").started);
    // The command is recorded as program and arguments joined by a space, even though the start
    // failed.
    EXPECT_EQ(f.desktop.program_starts(), std::vector<std::string> { "/kolvam/vok 101" });
    EXPECT_EQ(f.desktop.boxes(), std::vector<std::string> { "** ERROR 1 **" });
    // A box nobody answers fails instead of hanging.
    EXPECT_THROW(f.desktop.message_box("again"), HeadlessFailure);
}

// What floats over the screen (a tip) must go before the user acts or anything modal holds
// the screen; the pointer moving and time passing leave it.
TEST(Modal, ClicksKeysMenusBoxesDialogsAndProgramsInterrupt)
{
    HeadlessOptions options;
    options.run_program = [](std::string_view, std::string_view) { return RunResult { true, 0, {} }; };
    Fixture f(options);
    int interruptions = 0;
    f.desktop.set_interruption_handler([&] { ++interruptions; });
    ControlId const button = f.desktop.create(ControlKind::FaceButton, no_control, { 10, 10, 0, 0 }, { .face = 102 });
    ControlId const popup = f.desktop.create_popup(button);
    f.desktop.add_menu_item(popup, "one");
    // The user does `step`, then the wait, box or dialog under way takes it.
    auto then = [&f](Step step, std::function<void()> run) {
        // Captures step and run by value, because the returned function outlives this call. The
        // step is queued only when the case runs; queued while the table is built, all the steps
        // would be in the script for the first case.
        return [&f, step, run] {
            f.script.then(step);
            run();
        };
    };
    auto wait = [&f] { f.desktop.wait(1); };
    // Can act without checking the view, since it is queued right before the pop-up opens and the
    // pop-up is the first to ask.
    Step const abandon = [](const ScreenView& view) -> std::optional<Action> {
        Action action;
        action.kind = Action::Kind::Abandon;
        action.target = view.popup;
        return action;
    };

    // Cases with interrupts false are the ones that must leave a tip standing; the two that start
    // programs need no step from the user.
    struct Case {
        const char* doing;
        std::function<void()> run;
        bool interrupts;
    } const cases[] {
        { "motion", then(steps::move_over_face(102, { 3, 3 }), wait), false },
        { "time", then(steps::pass_seconds(0.5), [&f] { f.desktop.wait(100); }), false },
        { "click", then(steps::click_face(102), wait), true },
        { "key", then(steps::press(key::enter), wait), true },
        { "pop-up", then(abandon, [&] { f.desktop.popup(popup, button); }), true },
        { "box", then(steps::answer_box(), [&f] { f.desktop.message_box("x"); }), true },
        { "question", then(steps::answer_box(), [&f] { f.desktop.question_box("x", "yes", "no"); }), true },
        { "open", then(steps::answer_file(std::nullopt), [&f] { f.desktop.open_file_dialog("*.txt"); }), true },
        { "save", then(steps::answer_file(std::nullopt), [&f] { f.desktop.save_file_dialog("*.txt"); }), true },
        { "program", [&f] { f.desktop.run_and_wait("/kolvam/vok", "101"); }, true },
        { "editor", [&f] { f.desktop.open_in_editor("/tmp/x.txt"); }, true },
    };
    for (const Case& c : cases) {
        // Reset for each case, and only tested for being above 0: how often one action interrupts
        // is left open.
        interruptions = 0;
        c.run();
        EXPECT_EQ(interruptions > 0, c.interrupts) << c.doing;
    }
}

TEST(Modal, PauseForKeyConsumesTheKey)
{
    Fixture f;
    f.script.then(steps::pass_seconds(0.3)).then(steps::press('x'));
    // The pause lasts until the key, not the full time: 0.3 s pass first, so the clock stands at
    // 30.
    EXPECT_EQ(f.desktop.pause_for_key(100), 'x');
    EXPECT_EQ(f.desktop.virtual_clock().now(), 30);
    // The key was taken by the first pause, so this one runs its full 100 and returns 0, at 30 +
    // 100 = 130.
    EXPECT_EQ(f.desktop.pause_for_key(100), 0);
    EXPECT_EQ(f.desktop.virtual_clock().now(), 130);
}

TEST(Clock, MidnightKeepsMonotonicTimeAndTurnsTheDate)
{
    // Starts ten seconds before midnight, given in hundredths since the start of the day; the date
    // is day, month, year.
    VirtualClock clock({ 31, 12, 2023 }, (23 * 3600 + 59 * 60 + 50) * 100);
    EXPECT_EQ(format_time_of_day(clock.time_of_day()), "23:59:50");
    // 2000 hundredths are 20 seconds: ten up to midnight and ten after it.
    clock.advance(2000);
    EXPECT_EQ(format_time_of_day(clock.time_of_day()), "00:00:10");
    EXPECT_EQ(clock.today(), (Date { 1, 1, 2024 }));
    // Counts from the clock's creation, not from midnight, so the change of day does not make it
    // jump back.
    EXPECT_EQ(clock.monotonic(), 2000);
    clock.set_advance_per_read(1);
    // The step is added after a read, so the first read still gives 2000 and only the second shows
    // 2001.
    EXPECT_EQ(clock.monotonic(), 2000);
    EXPECT_EQ(clock.monotonic(), 2001);
}

TEST(Pictures, SizesByNumber)
{
    struct Case {
        int number;
        int width;
        int height;
    } const cases[] {
        { 102, 84, 26 }, { 204, 62, 26 }, { 113, 212, 36 }, { 294, 293, 355 }, { 159, 85, 28 },
        { 2000, 526, 150 }, { 2400, 209, 100 }, { 121, 42, 42 }, { 146, 42, 42 }, { 264, 211, 35 }, { 999, 0, 0 },
    };
    // An unknown number such as 999 gives a size of 0 by 0 instead of failing.
    for (const auto& c : cases) {
        auto const info = picture_info(c.number);
        EXPECT_EQ(info.width, c.width) << c.number;
        EXPECT_EQ(info.height, c.height) << c.number;
    }
    EXPECT_EQ(screen_class({ 640, 480 }), 1);
    EXPECT_EQ(screen_class({ 800, 600 }), 2);
    EXPECT_EQ(screen_class({ 1024, 768 }), 3);
}

}

// An editor setting becomes words as a shell makes them, without expanding anything.
TEST(Programs, AnEditorSettingIsSplitIntoWordsAsAShellWould)
{
    struct Case {
        const char* setting;
        std::vector<std::string> words;
    } const cases[] = {
        { "xdg-open", { "xdg-open" } },
        { "  code   --wait ", { "code", "--wait" } },
        { "'/opt/my editor/run' -n", { "/opt/my editor/run", "-n" } },
        { "\"a \\\"b\\\" c\" d", { "a \"b\" c", "d" } },
        { "a\\ b 'it''s' \"\"", { "a b", "its", "" } },
        { "gedit $HOME `date` ;rm", { "gedit", "$HOME", "`date`", ";rm" } },
        { "'don\\t'", { "don\\t" } },
        { "", {} },
    };
    // Runs of blanks make no empty words, and quoted parts that touch join into one, so 'it''s'
    // gives its. Inside single quotes a backslash stays; elsewhere it protects the next character.
    // Variables, backquotes and semicolons remain plain text.
    for (const Case& c : cases)
        EXPECT_EQ(command_words(c.setting), c.words) << c.setting;
}

}
