/*
 * Exercises the scripted operator that takes a person's place at a HeadlessDesktop, from the text
 * of a script to the events a program receives. parse_operator_script fills a ScriptOperator,
 * set_operator hands it to the desktop, and the program's own calls, such as wait or question_box,
 * then draw the next action from it. Some tests give set_operator a lambda instead, which answers
 * from the ScreenView it is shown. Results are read from the returned events, the transcript and a
 * virtual clock that counts hundredths of a second. The process tests go through run_demo, which
 * passes the script and settings as environment variables and judges the exit code and the two
 * output streams.
 */
#include "platform/headless/headless.h"
#include "support/program.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vok {
namespace {

TEST(OperatorScript, BadLinesNameTheirNumber)
{
    struct Case {
        std::string_view script;
        std::string_view message;
    } const cases[] {
        { "wait 1\nfly away\n", "line 2: unknown action" },
        { "# comment\n\nkey enter\n", "line 3: expected a key code" },
        { "click face\n", "line 1: expected a face number" },
        { "rclick caption Ok\n", "line 1: expected face N" },
        { "wait -3", "line 1: expected a number of seconds" },
        { "answer maybe\r\n", "line 1: expected answer ok, yes or no" },
        { "close now\n", "line 1: close takes nothing" },
        { "menu\n", "line 1: expected a menu item" },
        { "engine \n", "line 1: expected the engine's operator script" },
        { "move face 111 3\n", "line 1: expected face N X Y or ground X Y" },
        { "move ground x 4\n", "line 1: expected face N X Y or ground X Y" },
        { "move caption Ok 1 2\n", "line 1: expected face N X Y or ground X Y" },
    };
    // Each case parses into a fresh ScriptOperator, so no steps or state of an earlier failed
    // parse can affect it.
    for (const auto& c : cases) {
        ScriptOperator parsed;
        Status const status = parse_operator_script(c.script, &parsed);
        EXPECT_FALSE(status.is_ok()) << c.script;
        EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
    }
    // The accepting side of the table above, one form of each verb at least. Arguments may hold
    // spaces, as in "type ab c" and the engine's script path, and a wait may be a fraction of a
    // second.
    ScriptOperator parsed;
    EXPECT_TRUE(parse_operator_script("# all verbs\nwait 0.5\nkey 13\ntype ab c\nclick face 111\nclick caption Aceptar\n"
                                      "rclick face 122\nchoose Ana\nanswer ok\nanswer yes\nanswer no\nfile /tmp/a.txt\nfile cancel\nclipboard hola\n"
                                      "close\nuntil Pulse\nmenu Ayuda\nengine /tmp/engine script.txt\nmove face 111 3 4\nmove ground 10 20\n",
        &parsed)
                    .is_ok());
}

TEST(OperatorScript, StepsRunInOrderEachWhenTheProgramNextWaits)
{
    HeadlessDesktop desktop;
    desktop.open_console_window("Test");
    ScriptOperator script;
    // "until Ready" holds back the steps below it, so the 7 is not typed before the timer has
    // written that word.
    ASSERT_TRUE(parse_operator_script("until Ready\ntype 7\nwait 2\nkey 27\n", &script).is_ok());
    desktop.set_operator(std::move(script));
    ControlId const entry = desktop.create(ControlKind::Entry, no_control, { 0, 0, 80, 20 }, { .max_length = 20 });
    // The script names no control for "type", so the entry needs the focus before the first wait.
    desktop.set_focus(entry);
    // 300 hundredths are 3 seconds. The callback runs while the loop below is waiting, so the text
    // appears in the middle of the script and not before it.
    desktop.start_timer(300, [&] { desktop.write(0, 0, "Ready"); });
    // Other events may come first, so the loop drops them until Escape, which is the script's "key
    // 27". As that is the last step, leaving the loop means the earlier steps have had their turn.
    Event event;
    do
        event = desktop.wait();
    while (event.code != key::escape);
    EXPECT_EQ(desktop.text(entry), "7");
    EXPECT_GE(desktop.virtual_clock().now(), 500); // Ready at 3 s, then 2 s passed
}

// A program may start before its caller first waits (the launcher's first-run registration):
// a script that names that program's own script first is followed all the same, and a step
// that is not such a name stays for the caller's next wait.
TEST(OperatorScript, AProgramStartedBeforeTheFirstWaitStillFollowsTheScriptNamedFirst)
{
    struct Case {
        std::string_view script;
        bool named;
    } const cases[] {
        { "engine /tmp/first.txt\nkey 27\n", true },
        { "key 27\nengine /tmp/later.txt\n", false },
    };
    for (const auto& c : cases) {
        HeadlessOptions options;
        // Programs really started, as the real programs do; served here all the same.
        options.start_programs = true;
        options.run_program = [](std::string_view, std::string_view) { return RunResult { true, 0, {} }; };
        HeadlessDesktop desktop(options);
        desktop.open_console_window("Test");
        ScriptOperator script;
        ASSERT_TRUE(parse_operator_script(c.script, &script).is_ok());
        desktop.set_operator(std::move(script));
        // No wait has been made on this desktop yet, which is the situation under test.
        desktop.run_and_wait("vok", "101");
        std::string const transcript = desktop.transcript().text();
        auto const named = transcript.find("next program follows /tmp/first.txt");
        EXPECT_EQ(named != std::string::npos, c.named) << transcript;
        if (c.named) {
            EXPECT_LT(named, transcript.find("start vok 101")) << transcript;
        }
        // Escape is still there in both cases. In the first, the engine line was used up by the
        // program's start; in the second, the key stands first, so the start must neither consume
        // it nor look past it to the engine line.
        EXPECT_EQ(desktop.wait().code, key::escape) << c.script;
    }
}

TEST(QuestionBox, IsYesOnlyForTheYesButtonOrEnter)
{
    // Closing the box and Escape both count as No, so a question that guards a removal is not
    // confirmed by dismissing it.
    struct Case {
        const char* name;
        Action action;
        bool yes;
    } const cases[] {
        { "yes", Action::answer(), true },
        { "no", Action::answer(false), false },
        { "Enter", Action::key(key::enter), true },
        { "Esc", Action::key(key::escape), false },
        { "close", Action::close(), false },
    };
    for (const auto& c : cases) {
        HeadlessDesktop desktop;
        desktop.open_console_window("Test");
        // Stays empty if the operator is never consulted, and the comparison with the question's
        // text then fails.
        std::optional<std::string> asked;
        desktop.set_operator([&](const ScreenView& view) {
            asked = view.message_box;
            return c.action;
        });
        EXPECT_EQ(desktop.question_box("Remove ANA?", "Yes", "No"), c.yes) << c.name;
        EXPECT_EQ(asked, "Remove ANA?") << c.name;
        EXPECT_TRUE(desktop.transcript().contains(c.yes ? "question answered Yes" : "question answered No")) << c.name;
    }
}

// Without the option, opening a file is just noted in the transcript and succeeds. With it, the
// callback receives the path and its status becomes the result of open_in_editor.
TEST(HeadlessEditor, IsRecordedAndRunByTheOptionWhenGiven)
{
    HeadlessDesktop recorded;
    EXPECT_TRUE(recorded.open_in_editor("/tmp/report.tx").is_ok());
    EXPECT_TRUE(recorded.transcript().contains("editor /tmp/report.tx"));

    HeadlessOptions options;
    // A string of its own, because the view passed to the callback need not outlive the call.
    std::string opened;
    options.editor = [&opened](std::string_view path) {
        opened = path;
        return Status::io_error("no editor");
    };
    HeadlessDesktop run { options };
    EXPECT_FALSE(run.open_in_editor("/tmp/report.tx").is_ok());
    EXPECT_EQ(opened, "/tmp/report.tx");
}

TEST(HeadlessTranscript, IsWrittenToTheFileOfTheOptionsAtTheEnd)
{
    // Declared before the desktop, so the folder still exists when the desktop's destructor writes
    // the transcript into it.
    test_support::TemporaryFolder const folder { "vok-headless-transcript" };
    HeadlessOptions options;
    options.transcript_file = (folder / "transcript.txt").string();
    {
        HeadlessDesktop desktop(options);
        desktop.open_console_window("Test");
        // The caption is split in two literals because a hex escape takes in as many hex digits as
        // follow: "\xa4a" would read the final a as part of the number. The byte a4 is the
        // course's single-byte ñ, which the transcript gives back as UTF-8.
        desktop.create(ControlKind::Label, no_control, { 1, 2, 30, 20 },
            { .caption = "Pi\xa4" "a", .text_colour = palette::dark_blue, .background = palette::pale_grey });
    }
    // Read after the inner block has closed, since the end of the desktop's life is what completes
    // the file.
    std::ifstream file(options.transcript_file, std::ios::binary);
    std::string const transcript { std::istreambuf_iterator<char>(file), {} };
    EXPECT_NE(transcript.find("label at 1,2 30x20 \"Piña\" text 9 background 15"), std::string::npos) << transcript;
}

TEST(OperatorScript, MovesReachTheWaitAsMotionOverTheirControl)
{
    HeadlessDesktop desktop;
    ControlId const window = desktop.create_window(ControlKind::Window, desktop_control, { 0, 0, 300, 200 });
    ControlId const ground = desktop.create(ControlKind::DrawingArea, window, { 0, 0, 300, 180 });
    // The button starts at 10,10 on the ground, so its own coordinates differ from the ground's.
    // The motion expected below is 5,6, just as scripted, which shows that a move is measured from
    // the control's corner.
    ControlId const button = desktop.create(ControlKind::FaceButton, ground, { 10, 10, 42, 42 }, { .face = 121 });
    ScriptOperator script;
    ASSERT_TRUE(parse_operator_script("move face 121 5 6\nmove ground 100 120\n", &script).is_ok());
    desktop.set_operator(std::move(script));
    EXPECT_EQ(desktop.wait(), (Event { events::motion, 5, 6, button }));
    // The point 100,120 lies outside the button, which ends at 52,52, so the event belongs to the
    // drawing area.
    EXPECT_EQ(desktop.wait(), (Event { events::motion, 100, 120, ground }));
}

TEST(OperatorSteps, ReactToTheConsole)
{
    HeadlessDesktop desktop;
    desktop.open_console_window("Test");
    ScriptOperator script;
    // A rule instead of a step in a sequence: it answers whenever its condition holds at a wait.
    // With no digit on the console the first wait times out with events::none; after the 7 is
    // written the next one gets Enter.
    script.whenever(steps::whenever(steps::console_shows_digit, Action::key(key::enter)));
    desktop.set_operator(std::move(script));
    EXPECT_EQ(desktop.wait(1).code, events::none);
    desktop.write(5, 5, "7");
    EXPECT_EQ(desktop.wait(1).code, key::enter);
}

// A key pressed late in a read arrives when that much of the wait has passed, at most at the
// wait's time-out; a blocking wait lets the whole delay pass.
TEST(OperatorSteps, AKeyCanArriveLateInItsRead)
{
    // The arrival is the smaller of the two times: time-out 5 with delay 3 gives 3, time-out 2
    // with delay 10 gives 2. Desktop::forever sets no bound, so a delay of 7 arrives at 7.
    struct Case {
        int timeout;
        std::int64_t after;
        std::int64_t arrives;
    } const cases[] { { 1, 1, 1 }, { 5, 3, 3 }, { 2, 10, 2 }, { Desktop::forever, 7, 7 }, { 1, 0, 0 } };
    for (const Case& c : cases) {
        // A new desktop starts its clock at 0, so the time read after one wait is the arrival
        // itself.
        HeadlessDesktop desktop;
        desktop.open_console_window("Test");
        desktop.set_operator([&c](const ScreenView&) { return Action::key(key::enter, c.after); });
        EXPECT_EQ(desktop.wait(c.timeout).code, key::enter) << c.timeout << " " << c.after;
        EXPECT_EQ(desktop.virtual_clock().now(), c.arrives) << c.timeout << " " << c.after;
        EXPECT_EQ(desktop.transcript().time_of("key 13"), c.arrives);
    }
}

// Runs the demo screen with `script` as its operator, in a folder of its own, with the variables
// of `environment` besides.
test_support::ProgramRun run_demo(std::string_view script, std::string_view name, std::vector<std::string> environment = {})
{
    // The folder lasts until this function returns, by which time the program has ended and its
    // exit code is known.
    test_support::TemporaryFolder const folder { "vok-headless-" + std::string(name) };
    auto const script_path = folder / "script.txt";
    // The temporary stream is closed at the end of this statement, so the script is completely on
    // disk before the program starts.
    std::ofstream(script_path, std::ios::binary) << script;
    environment.push_back("VOK_OPERATOR=" + script_path.string());
    return test_support::run_program({ { VOK_DEMO_SCREEN }, environment });
}

TEST(OperatorScript, DrivesATinyScreenInItsOwnProcess)
{
    auto const result = run_demo("# set the spinner, start, finish\nuntil Pulse Start\ntype 12\nclick face 111\n"
                                 "wait 1.5\nclick face 106\nanswer ok\n",
        "drive");
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_EQ(result.output, "label=Start 9 value=9 closes=0\n"); // 1, then 12 clamped to 9
    EXPECT_EQ(result.errors, "Fin Start 9\n");                      // boxes are echoed
}

TEST(OperatorScript, RunsOutIntoCloseRequestsAndReportsBadLines)
{
    // The script ends while the screen is still open. The operator then asks it to close, which
    // the program counts as closes=1, so a script that is too short ends the run and does not
    // leave it waiting.
    auto const closed = run_demo("until Pulse\n", "closed");
    EXPECT_EQ(closed.exit_code, 0) << closed.errors;
    EXPECT_EQ(closed.output, "label=Listo value=5 closes=1\n");

    auto const bad = run_demo("wait 1\nclick here\n", "bad");
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_NE(bad.errors.find("line 2"), std::string::npos) << bad.errors;
}

TEST(OperatorScript, DesktopSizeOfTheRealPrograms)
{
    // Both sides must be present and above zero, with nothing after them: "640x480x24" is refused,
    // not cut down to 640x480.
    const std::pair<const char*, std::optional<vok::Size>> cases[] = {
        { "800x600", vok::Size { 800, 600 } }, { "1024x768", vok::Size { 1024, 768 } }, { "640", std::nullopt },
        { "x480", std::nullopt }, { "640x", std::nullopt }, { "0x480", std::nullopt }, { "640x480x24", std::nullopt },
        { "-640x480", std::nullopt }, { "", std::nullopt },
    };
    for (const auto& [text, size] : cases)
        EXPECT_EQ(vok::parse_desktop_size(text), size) << text;

    // The script itself is valid, so the exit code 2 can come from the size alone, and the message
    // names the variable to correct.
    auto const bad = run_demo("until Pulse\n", "size", { "VOK_HEADLESS_SIZE=big" });
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_NE(bad.errors.find("VOK_HEADLESS_SIZE"), std::string::npos) << bad.errors;
}

TEST(OperatorScript, StartTimeOfTheRealPrograms)
{
    // Times are hundredths since midnight: 12:00:02.72 is 43202 seconds, times 100, plus 72, which
    // gives 4320272. The last valid time is 23:59:59.99. A fraction needs both digits, so ".5" is
    // refused, and a sign is refused even where the length would fit, as in "+1:00:00".
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        { "12:00:00", 4320000 }, { "00:00:00", 0 }, { "23:59:59.99", 8639999 }, { "12:00:02.72", 4320272 },
        { "24:00:00", std::nullopt }, { "12:60:00", std::nullopt }, { "12:00:60", std::nullopt },
        { "12:00", std::nullopt }, { "12:00:00.5", std::nullopt }, { "12-00-00", std::nullopt },
        { "+1:00:00", std::nullopt }, { "12:00:00.-1", std::nullopt }, { "", std::nullopt },
    };
    for (const auto& [text, time] : cases)
        EXPECT_EQ(vok::parse_time_of_day(text), time) << text;

    auto const bad = run_demo("until Pulse\n", "time", { "VOK_HEADLESS_TIME=noon" });
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_NE(bad.errors.find("VOK_HEADLESS_TIME"), std::string::npos) << bad.errors;
}

}
}
