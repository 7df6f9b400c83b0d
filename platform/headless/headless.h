#pragma once

// The desktop without a display: a virtual clock, a simulated user (the operator) asked at
// every wait, and a transcript of everything shown with its virtual time.

#include "platform/base/clock.h"
#include "platform/desktop/desktop.h"

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

// Moves only when told: at waits and pauses of the headless desktop.
class VirtualClock final : public Clock {
public:
    // `start_time` in hundredths since midnight.
    VirtualClock(Date start_date, std::int64_t start_time);

    std::int64_t time_of_day() override;
    Date today() override;
    std::int64_t monotonic() override;
    void pause(int hundredths) override { advance(hundredths); }

    void advance(std::int64_t hundredths);
    // Every reading also moves the clock by this much (0: readings between waits are equal).
    void set_advance_per_read(int hundredths) { m_per_read = hundredths; }
    std::int64_t now() const { return m_elapsed; }

private:
    Date m_start_date;
    std::int64_t m_start_time;
    std::int64_t m_elapsed { 0 };
    int m_per_read { 0 };
};

struct TranscriptEntry {
    std::int64_t time { 0 }; // virtual hundredths since the start
    std::string text;
};

class Transcript {
public:
    void add(std::int64_t time, std::string text) { m_entries.push_back({ time, std::move(text) }); }
    const std::vector<TranscriptEntry>& entries() const { return m_entries; }
    // The time of the first entry at or after `from` that contains `text`.
    std::optional<std::int64_t> time_of(std::string_view text, std::int64_t from = 0) const;
    bool contains(std::string_view text) const { return time_of(text).has_value(); }
    // One line an entry: "[12.34] write 3,10 W+/B "text"". Texts are OEM bytes, as shown.
    std::string text() const;
    // The same as UTF-8, for people and files.
    std::string utf8_text() const;
    static std::string line(const TranscriptEntry&);

private:
    std::vector<TranscriptEntry> m_entries;
};

enum class DialogKind { None, Open, SaveAs };

// What the operator sees at a wait. Read-only.
struct ScreenView {
    const ConsoleModel& console;
    const ControlModel& controls;
    const Transcript& transcript;
    ControlId focus;
    ControlId popup;                        // the open pop-up menu
    std::optional<std::string> message_box; // the open box's text
    DialogKind dialog;
    bool timed;                             // the wait has a deadline
    std::int64_t time;                      // virtual hundredths since the start
    std::int64_t time_of_day;
    Date today;
    Size desktop;

    // Text on the console or in the caption or text of a shown control.
    bool shows(std::string_view text) const;
};

struct Action {
    enum class Kind {
        Nothing,     // no action: a timed wait runs out, a blocking one fails
        Pass,        // let `hundredths` pass
        Key,         // `code` to the focus or the window, `hundredths` into a timed wait
        Type,        // the characters of `text`
        Click,       // `target`, or the console at `point` when no target
        RightClick,
        LeftDown,
        Motion,
        Mark,        // list `target`, item `index`
        Choose,
        Spin,        // spinner `target` to `value`
        Focus,
        Text,        // set entry `target` to `text`
        Menu,        // menu `target`, item `index` (1-based); also a pop-up choice
        Abandon,     // the open pop-up menu
        Answer,      // the open message box
        File,        // the open file dialog: `text`
        CancelFile,
        Clipboard,   // the clipboard now holds `text`
        Close,
        ProgramScript, // the next program started follows the operator script `text`
    };
    Kind kind { Kind::Nothing };
    ControlId target { no_control };
    int code { 0 };
    int index { 0 };
    int value { 0 };
    Point point;
    std::string text;
    std::int64_t hundredths { 0 };
    // A step that returns this action stays the current step.
    bool keep_step { false };

    static Action nothing() { return {}; }
    static Action pass(std::int64_t hundredths);
    // A key pressed `after` hundredths into the wait (a timed wait's time-out comes first), as
    // a real key that arrives at the end of a read rather than at its start.
    static Action key(int code, std::int64_t after = 0);
    static Action type(std::string_view text);
    static Action click(ControlId target);
    static Action right_click(ControlId target);
    static Action click_console(Point point, bool right = false);
    // The box's first button (OK, yes); answer(false) the second (no).
    static Action answer(bool first = true);
    // The mouse moved to `point` of `target` (from its lower-left corner).
    static Action motion(ControlId target, Point point);
    static Action close();
};

// Asked at every wait; answers with one action.
using Operator = std::function<Action(const ScreenView&)>;

// The test failed to drive the program: nothing to do at a blocking wait, or a bad script.
class HeadlessFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HeadlessOptions {
    Size desktop { 640, 480 };
    Date start_date { 1, 1, 2024 };
    std::int64_t start_time { 12 * 360000 }; // hundredths since midnight
    // A blocking wait with an operator that only lets time pass fails after this long.
    std::int64_t idle_limit { 3600 * 100 };
    bool no_display { false };
    bool refuse_file_dialogs { false };
    std::optional<std::string> clipboard;
    bool echo_boxes { false }; // message box texts also to standard error
    // Program starts: recorded, then served here; without it they succeed with exit code 0.
    std::function<RunResult(std::string_view program, std::string_view argument)> run_program;
    // Without `run_program`: program starts really start the program, headless, with the
    // operator script the operator named for it (none: it closes at once).
    bool start_programs { false };
    // The transcript is also written here as it grows, as UTF-8; a started program writes its
    // own beside it ("NAME-1.txt" for "NAME.txt", and so on).
    std::string transcript_file;
    Status editor_status;
    // The text editor: recorded, then run here; without it only recorded, with `editor_status`.
    std::function<Status(std::string_view path)> editor;
};

class HeadlessDesktop;

namespace headless_detail {
struct ClockHolder {
    explicit ClockHolder(const HeadlessOptions& options)
        : m_virtual_clock(options.start_date, options.start_time)
    {
    }
    VirtualClock m_virtual_clock;
};
}

class HeadlessDesktop final : private headless_detail::ClockHolder, public Desktop {
public:
    explicit HeadlessDesktop(HeadlessOptions = {});

    Status start() override;

    void set_operator(Operator);
    VirtualClock& virtual_clock() { return m_virtual_clock; }
    const Transcript& transcript() const { return m_transcript; }
    ScreenView view() const;
    // The program starts in order: "PROGRAM ARGUMENT".
    const std::vector<std::string>& program_starts() const { return m_program_starts; }
    // Every box shown, in order.
    const std::vector<std::string>& boxes() const { return m_boxes; }
    // The operator script the next program started is to follow; empty when none was named.
    const std::string& next_program_script() const { return m_program_script; }
    std::optional<std::string> clipboard() const { return m_clipboard; }

    std::optional<std::string> clipboard_text() override;
    Size text_extent(ControlId, std::string_view bytes) override;

protected:
    void show_message_box(std::string_view text) override;
    bool show_question_box(std::string_view text, std::string_view yes, std::string_view no) override;
    std::optional<std::string> show_open_file_dialog(std::string_view pattern) override;
    std::optional<std::string> show_save_file_dialog(std::string_view pattern) override;
    RunResult run_program_and_wait(std::string_view program, std::string_view argument, const Environment& environment) override;
    Status run_editor_and_wait(std::string_view path) override;
    RawInput fetch_input(std::optional<std::int64_t> deadline) override;
    void control_changed(ControlId, std::string_view what) override;
    void console_changed(std::string_view what) override;
    void paint(ControlId) override;
    void note(std::string_view) override;

private:
    void record(std::string text);
    Action ask(bool timed);
    void take_leading_program_script();
    [[noreturn]] void fail(std::string_view why) const;
    std::optional<std::string> run_dialog(DialogKind, std::string_view pattern);
    // Runs a modal box or dialog until the operator answers it.
    Action modal_answer(std::function<bool(const Action&)> answers);
    RunResult start_program(std::string_view program, std::string_view argument, const Environment&);

    HeadlessOptions m_options;
    Operator m_operator;
    Transcript m_transcript;
    std::vector<std::string> m_program_starts;
    std::vector<std::string> m_boxes;
    std::optional<std::string> m_open_box;
    DialogKind m_dialog { DialogKind::None };
    std::optional<std::string> m_clipboard;
    std::vector<RawInput> m_typed;
    std::int64_t m_idle_until { 0 };
    std::int64_t m_idle_since { -1 };
    std::string m_program_script;
    std::optional<Action> m_held_action; // asked for before a program started, not yet used
    int m_programs_started { 0 };
    std::unique_ptr<std::ofstream> m_transcript_file;
};

// ---- Operators built from steps

// A step answers once its condition holds; nothing while it waits for it.
using Step = std::function<std::optional<Action>(const ScreenView&)>;

// Steps done in order, one action a wait, with reactions checked first at every wait.
class ScriptOperator {
public:
    ScriptOperator& then(Step);
    ScriptOperator& whenever(Step reaction);
    // When the steps ran out: close requests and Esc, alternately (scripts of real runs).
    ScriptOperator& close_when_done(bool close = true);
    bool done() const { return m_next >= m_steps.size(); }
    Action operator()(const ScreenView&);

private:
    std::vector<Step> m_steps;
    std::vector<Step> m_reactions;
    std::size_t m_next { 0 };
    bool m_close_when_done { false };
    int m_closing { 0 };
};

namespace steps {
Step press(int code);
Step type(std::string text);
Step pass_seconds(double seconds);
Step wait_for_face(int face);
Step wait_for_caption(std::string caption);
Step wait_for_text(std::string text);  // console or a control
// Waits up to `limit` virtual hundredths for the text, letting time pass; fails after.
Step until_text(std::string text, std::int64_t limit = 60000);
Step click_face(int face);
Step right_click_face(int face);
// The mouse to `point` of the first shown control with the face, or of the bare ground (the
// first shown drawing area).
Step move_over_face(int face, Point point);
Step move_over_ground(Point point);
Step click_caption(std::string caption);
Step answer_box(bool first = true); // OK or yes; false: no
Step choose(std::string entry);       // in the focused list, else the first shown list with it
Step answer_file(std::optional<std::string> path); // nothing: cancel
Step set_clipboard(std::string text);
Step close();
Step menu(ControlId menu, int item);
// The enabled menu item `text`: of the open pop-up menu, else of any menu.
Step menu_item(std::string text);
// The next program started follows the operator script at `path`.
Step program_script(std::string path);
// Reaction: `action` whenever `condition` holds.
Step whenever(std::function<bool(const ScreenView&)> condition, Action action);
bool console_shows_digit(const ScreenView&);
}

// The operator script language of VOK_OPERATOR: one action a line ("wait SECONDS", "key CODE",
// "type TEXT", "click face N", "click caption TEXT", "rclick face N", "choose ENTRY",
// "answer ok", "file PATH" or "file cancel", "clipboard TEXT", "close", "until TEXT",
// "menu ITEM" for a menu or pop-up item, and "engine FILE": the next program started follows
// the script FILE). A bad line gives an error naming its number.
Status parse_operator_script(std::string_view script, ScriptOperator* result);

// A desktop size written "WIDTHxHEIGHT" ("800x600"); nothing for anything else.
std::optional<Size> parse_desktop_size(std::string_view);

// A time of day written "HH:MM:SS" or "HH:MM:SS.hh", in hundredths since midnight; nothing for
// anything else.
std::optional<std::int64_t> parse_time_of_day(std::string_view);

// For runs of the real programs: the operator from the file named by VOK_OPERATOR (none: close
// at once), the desktop size VOK_HEADLESS_SIZE (default 640x480), message boxes echoed to
// standard error, the system's date and time as the start (VOK_HEADLESS_TIME, HH:MM:SS or
// HH:MM:SS.hh, sets the time of day instead), the transcript written to the file
// named by VOK_TRANSCRIPT (if any), programs really started. The text editor is started
// (run_editor) only when VOK_EDITOR names one; else only recorded. Nothing and an error for a
// script that cannot be read or parsed, a size or a time that is not one.
std::unique_ptr<Desktop> make_headless_desktop(Status* status);

}
