#pragma once

// The desktop every screen of both programs talks to: windows, the character-cell console,
// controls, menus, drawing, events, timers, dialogs, clipboard and program starts.
//
// `Desktop` holds the rules once (key delivery, posted keys, deferred destroy, focus, radio
// groups, spinner limits, timers run between events); a backend derives from it and supplies
// only input and output: it fetches raw input (`fetch_input`), shows what changed
// (`control_changed`, `console_changed`), and implements the modal services.
//
// Coordinates of controls are pixels from the lower-left corner of their parent.
// Texts are OEM (CP850) bytes; a backend converts where text reaches the screen.

#include "platform/base/clock.h"
#include "platform/base/status.h"
#include "platform/desktop/model.h"
#include "platform/desktop/pictures.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vok {

// Event codes as the screens compare them.
namespace key {
inline constexpr int backspace = 8;
inline constexpr int tab = 9;
inline constexpr int enter = 13;
inline constexpr int escape = 27;
inline constexpr int space = 32;
inline constexpr int plus = 43;
inline constexpr int minus = 45;
inline constexpr int up = 65574;
inline constexpr int down = 65576;
inline constexpr int left = 65573;
inline constexpr int right = 65575;
}

namespace events {
inline constexpr int none = 0;
inline constexpr int left_click = 1048589;  // on the console; mp1, mp2 the pixel
inline constexpr int right_click = 1048591;
inline constexpr int motion = 1048598;      // mp1, mp2: the position in the target
inline constexpr int unspecified = 1048626;
inline constexpr int close = 1048632;
inline constexpr int list_chosen = 1048850; // mp1: the 0-based item
// Events that only run callbacks: `dispatch` hands them to their target.
inline constexpr int keyboard = 1049001;    // mp1: the key code, for the target's key handler
inline constexpr int activate = 1049002;
inline constexpr int left_down = 1049003;
inline constexpr int radio = 1049004;
inline constexpr int check = 1049005;       // mp1: 1 checked, 0 not
inline constexpr int item_marked = 1049006; // mp1: the 0-based item
inline constexpr int item_picked = 1049007; // mp1: the 0-based item
inline constexpr int focus_lost = 1049008;
inline constexpr int spin = 1049009;        // mp1: the value
inline constexpr int menu = 1049010;        // mp1: the 1-based item
// A timer or worker body ran; no target. The loop tests its flags at once.
inline constexpr int timer = 1049011;
}

struct Event {
    int code { events::none };
    long mp1 { 0 };
    long mp2 { 0 };
    ControlId target { no_control };
    friend bool operator==(const Event&, const Event&) = default;
};

// Drawing inside a paint handler. Coordinates from the lower-left corner of the control.
class Painter {
public:
    virtual ~Painter() = default;
    virtual Size size() = 0;
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void set_area_colour(int colour) = 0;
    // A filled circle outlined in the area colour.
    virtual void disc(Point centre, int radius) = 0;
    // Filled with `colour` and outlined in the default line colour (black), from (x0, y0) to
    // (x1, y1) inclusive.
    virtual void box(Point from, Point to, int colour) = 0;
    virtual void text(Point at, std::string_view bytes) = 0;
    virtual Size text_extent(std::string_view bytes) = 0;
};

// Environment variables a started program gets in place of the starter's: a value sets one,
// none removes it.
struct EnvironmentSetting {
    std::string name;
    std::optional<std::string> value;
};
using Environment = std::vector<EnvironmentSetting>;

struct RunResult {
    bool started { false };
    int exit_code { 0 };
    std::string message; // why it did not start
    int error_number { 0 }; // the system's, when it did not start
};

// The screen class from the desktop size: 1 = 640x480, 2 = 800x600, 3 = anything else.
int screen_class(Size desktop);

// The engine window of each class: rows x columns of cells of width x height pixels.
struct ConsoleGeometry {
    int rows;
    int columns;
    Size cell;
};
ConsoleGeometry console_geometry(int screen_class);

// Raw input that a backend fetched, before the desktop's rules.
struct RawInput {
    enum class Kind {
        None,       // nothing came before the deadline
        Key,        // a key typed; `code`. The rule decides who gets it
        Text,       // an entry or list entry edited by the backend: `target`, `text`
        Click,      // a completed left click on `target` (a console click when no control)
        RightClick,
        LeftDown,   // left button pressed on `target`
        Motion,     // `point` in `target`
        Close,      // a close request of the window
        Mark,       // list `target`: item `index` marked
        Choose,     // list `target`: item `index` chosen
        Spin,       // spinner `target` set to `value`
        Focus,      // the user moved the focus to `target` (no_control: the window)
        Menu,       // menu `target`: item `index` (1-based)
        Wake,       // a function was queued from another thread; nothing else
        Placed,     // top-level window `target` now stands with its lower-left corner at
                    // `point` on the desktop (where the window manager put it)
    };
    Kind kind { Kind::None };
    ControlId target { no_control };
    int code { 0 };
    int index { 0 };
    int value { 0 };
    Point point;
    std::string text;
};

class Desktop {
public:
    Desktop(Clock&, Size desktop_size);
    virtual ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // A display to show on; a clear message when there is none.
    virtual Status start() { return Status::ok(); }

    Clock& clock() { return m_clock; }
    Size desktop_size() const { return m_desktop_size; }
    int screen_class() const { return vok::screen_class(m_desktop_size); }

    // ---- Windows
    // The engine's character-cell window, sized by screen class and centred; no minimise or
    // maximise. It becomes the application window, the default parent of controls.
    ControlId open_console_window(std::string_view title);
    // Any other window: parent desktop_control for top-level, or its owner for a dialog.
    ControlId create_window(ControlKind kind, ControlId owner, Rect, const ControlProps& = {});
    void set_app_window(ControlId);
    ControlId app_window() const { return m_app_window; }
    ControlId owner_of(ControlId) const;

    // ---- Console (the application window's character cells)
    const ConsoleModel& console() const { return m_console; }
    // "W+/B"; "" the default pair. A bad pair keeps the current one.
    void set_colour(std::string_view pair);
    std::string current_colour() const;
    void clear();
    void clear_rect(int top, int left, int bottom, int right);
    void frame(int top, int left, int bottom, int right);
    void write(int row, int column, std::string_view bytes);
    void set_cursor(int row, int column);
    int cursor_row() const { return m_console.cursor_row(); }
    int cursor_column() const { return m_console.cursor_column(); }
    void hide_cursor();
    // The default colour, cleared: at the end of a run or a fatal stop.
    void reset_console();

    // ---- Controls. Every call on a destroyed or unknown id does nothing.
    // Parent no_control: the application window.
    ControlId create(ControlKind, ControlId parent, Rect, const ControlProps& = {});
    // Frees the control and its children; from its own callback the backend frees it after
    // the callback returned. Focus on it goes to the window.
    void destroy(ControlId);
    bool exists(ControlId) const;
    void show(ControlId);
    void hide(ControlId);
    void set_rect(ControlId, Rect);
    Rect rect(ControlId) const;
    void set_caption(ControlId, std::string_view);
    std::string caption(ControlId) const;
    void set_face(ControlId, int face);
    int face(ControlId) const;
    void set_font(ControlId, std::string_view font);
    void set_text_colour(ControlId, int colour);
    void set_background(ControlId, int colour);
    void set_options(ControlId, int options);
    void enable(ControlId, bool enabled);
    bool enabled(ControlId) const;
    void set_help_id(ControlId, int help_id);
    void set_payload(ControlId, std::string_view payload);
    std::string payload(ControlId) const;
    void repaint(ControlId);

    // Focus: no_control gives it to the application window.
    void set_focus(ControlId);
    ControlId focused() const { return m_focus; }
    bool window_has_focus() const { return m_focus == no_control; }

    // Lists, entries, spinners, radios, check boxes.
    void set_items(ControlId, std::vector<std::string> items);
    void add_item(ControlId, std::string_view item);
    std::vector<std::string> items(ControlId) const;
    // Marks item `index` (0-based; -1 none); a fixed list's entry shows it.
    void mark_item(ControlId, int index);
    int marked_item(ControlId) const;
    void set_text(ControlId, std::string_view); // entry or list entry; multi-line text: set_caption
    std::string text(ControlId) const;
    void set_value(ControlId, int value);       // clamped to the range
    int value(ControlId) const;
    void set_range(ControlId, int minimum, int maximum);
    void set_checked(ControlId, bool checked);  // a radio unchecks its group
    bool checked(ControlId) const;

    // Callbacks; see ControlState for what each one gets.
    void on_activate(ControlId, std::function<void()>);
    void on_key(ControlId, std::function<void(int code)>);
    void on_left_down(ControlId, std::function<void()>);
    void on_paint(ControlId, std::function<void(Painter&)>);
    // The text box of `bytes` as a paint handler of the control would measure it
    // (Painter::text_extent), for sizing a control to its text before it is painted.
    virtual Size text_extent(ControlId, std::string_view bytes) = 0;
    void on_spin(ControlId, std::function<void(int value)>);
    void on_select(ControlId, std::function<void(std::string_view caption)>);
    void on_check(ControlId, std::function<void(bool checked)>);
    void on_item_marked(ControlId, std::function<void(int index)>);
    void on_item_chosen(ControlId, std::function<void(int index)>);
    void on_focus_lost(ControlId, std::function<void()>);

    // Safe from any thread; nothing after destroy.
    std::optional<ControlId> parent_of(ControlId) const;
    std::optional<Point> pos_in_parent(ControlId) const;
    std::optional<int> help_id_of(ControlId) const;
    // A point of a control in absolute desktop coordinates (lower-left), up the parent chain.
    Point absolute_position(ControlId, Point in_control) const;
    // The same point in a backend's terms: from the top-left corner of the control's window.
    Rect window_rect_top_left(ControlId) const;

    // ---- Menus
    // The menu bar's strip along the top of its window.
    static constexpr int menu_bar_height = 24;
    // The menu bar of a window, and its menus: one handler given the 1-based item number.
    ControlId create_menu(ControlId owner, std::string_view title, int help_id, std::function<void(int item)> handler);
    // A menu on `owner`'s menu bar (the bar is made with the first one).
    ControlId add_bar_menu(ControlId window, std::string_view title, int help_id, std::function<void(int item)> handler);
    void add_menu_item(ControlId menu, std::string_view text, std::function<void(int item)> own_handler = {});
    // A sub-menu as an item; its choice calls only its own handler.
    void add_submenu(ControlId menu, ControlId submenu, std::string_view text);
    void set_item_checked(ControlId menu, int item, bool checked);
    void set_item_enabled(ControlId menu, int item, bool enabled);
    // A pop-up menu belongs to a control (its parent), untitled.
    ControlId create_popup(ControlId control);
    // Modal until a choice (runs the item's handler) or an abandon (runs nothing).
    // The menu opens at (x, y) of `at`, from its lower-left corner.
    void popup(ControlId menu, ControlId at, Point position = {});
    ControlId open_popup() const { return m_open_popup; }

    // ---- Events
    static constexpr int forever = -1;
    // The next event, or events::none after `timeout` hundredths (forever: block).
    Event wait(int timeout = forever);
    // Runs the target's callbacks for callback events; nothing for the rest.
    void dispatch(const Event&);
    // The key reaches the wait it was posted for (the innermost open loop), once; never a key
    // handler; dropped when that loop ends.
    void post_key(int code);
    // The posted key the next wait of the current loop returns first, if any (posted keys come
    // before any other input).
    std::optional<int> next_posted_key() const;
    // The last event the current wait returned.
    Event last_event() const { return m_last_event; }
    // The GUI thread's last fetched event, readable from any thread.
    Event last_event_snapshot() const;
    std::thread::id gui_thread() const { return m_gui_thread; }

    // One screen's event loop, so keys posted in it never reach a later loop.
    class Loop {
    public:
        explicit Loop(Desktop&);
        ~Loop();
        Loop(const Loop&) = delete;
        Loop& operator=(const Loop&) = delete;

    private:
        Desktop& m_desktop;
        std::uint64_t m_id;
    };

    // ---- Timers, workers, pauses
    // A periodic body run on the GUI thread between events of the current wait, every
    // `interval` hundredths; after it ran the wait returns events::timer. Returns its id.
    int start_timer(int interval, std::function<void()> body);
    // Stops it (also from its own body; a tick under way finishes).
    void stop_timer(int timer);
    // A thread of the system: start once, then the body every `interval` hundredths while it
    // returns true, then end; all on the GUI thread between events.
    int start_worker(std::function<void()> start, std::function<bool()> body, std::function<void()> end, int interval);
    // Runs `function` on the GUI thread at its next wait; safe from any thread.
    void run_on_gui_thread(std::function<void()> function);
    // Waits up to `hundredths`; a key typed meanwhile ends it and is consumed: its code, else 0.
    int pause_for_key(int hundredths);

    // ---- Modal services. Each first tells the interruption handler.
    void message_box(std::string_view text);
    // A question with two buttons; true only for `yes` (Enter takes it). Esc or a close is no.
    bool question_box(std::string_view text, std::string_view yes, std::string_view no);
    // A path, or nothing when cancelled or refused.
    std::optional<std::string> open_file_dialog(std::string_view pattern);
    std::optional<std::string> save_file_dialog(std::string_view pattern);
    // Nothing when the clipboard holds no text.
    virtual std::optional<std::string> clipboard_text() = 0;
    // Starts a program with one argument, no shell, and waits for its end without handling
    // events. Input that came meanwhile is dropped.
    RunResult run_and_wait(std::string_view program, std::string_view argument, const Environment& environment = {});
    // Opens the file in the text editor and waits for it.
    Status open_in_editor(std::string_view path);

    // Run on the GUI thread when the user clicks, types or chooses, and just before anything
    // modal begins (a menu or pop-up opens, a box, a dialog, a program or the editor runs):
    // what floats over the screen, a tip, goes then. One handler; empty: none.
    void set_interruption_handler(std::function<void()> handler) { m_interruption_handler = std::move(handler); }

    // The model both backends show.
    const ControlModel& controls() const { return m_model; }

protected:
    // The modal services as the backend shows them.
    virtual void show_message_box(std::string_view text) = 0;
    virtual bool show_question_box(std::string_view text, std::string_view yes, std::string_view no) = 0;
    virtual std::optional<std::string> show_open_file_dialog(std::string_view pattern) = 0;
    virtual std::optional<std::string> show_save_file_dialog(std::string_view pattern) = 0;
    virtual RunResult run_program_and_wait(std::string_view program, std::string_view argument, const Environment&) = 0;
    virtual Status run_editor_and_wait(std::string_view path) = 0;
    // A backend that opens a menu of its own (a menu bar's) says so first.
    void interrupted();

    // Waits for raw input until the monotonic time `deadline` (nothing: block) and returns it.
    virtual RawInput fetch_input(std::optional<std::int64_t> deadline) = 0;
    // A backend mirrors changes here. `what` names the property ("create", "destroy",
    // "show", "hide", "caption", "face", "rect", "enable", "focus", "items", "text", "value",
    // "checked", "font", "colour", "options", "menu", "popup", "popdown"); for "focus" the id is
    // the newly focused control (no_control: the window).
    virtual void control_changed(ControlId, std::string_view what) = 0;
    // After a console write, clear or frame; `what` describes it for a transcript.
    virtual void console_changed(std::string_view what) = 0;
    // Paint handlers draw through the backend's painter.
    virtual void paint(ControlId) = 0;
    // A key or event the desktop noted (posted keys, timer ticks) for a transcript.
    virtual void note(std::string_view) { }

    // Runs a control's paint handler with a painter; backends call it from `paint`, or from
    // their own redraw.
    void run_paint_handler(ControlId, Painter&);
    // A live control's state, for a backend's own records (a painted disc).
    ControlState* mutable_control(ControlId id) { return live(id); }
    // Wakes a blocked `fetch_input` after run_on_gui_thread; the backend's business.
    virtual void wake() { }
    // Whether the `fetch_input` under way serves a wait without a time-out: its deadline, if
    // any, is then only the next timer's.
    bool blocking_wait() const { return m_blocking_fetch; }


private:
    struct Timer {
        int id;
        int interval;
        std::int64_t due;
        std::function<void()> body;
        std::function<void()> start;
        std::function<bool()> step;
        std::function<void()> end;
        bool started { false };
        bool stopped { false };
    };
    struct PostedKey {
        int code;
        std::uint64_t loop;
    };

    ControlState* live(ControlId);
    const ControlState* live(ControlId) const;
    void changed(ControlId, std::string_view what);
    std::optional<std::size_t> destroy_tree(ControlId);
    void update_geometry(const ControlState&);
    std::optional<Event> translate(const RawInput&);
    std::optional<Event> deliver_key(int code);
    ControlId window_of(ControlId) const;
    bool focus_next_tab_stop();
    bool edit_with_key(ControlState&, int code);
    void select_radio(ControlState&);
    void run_due_timer(std::int64_t now, bool* ran);
    std::optional<std::int64_t> next_timer_due() const;
    void run_gui_functions();
    void flush_deferred_destroys();
    void remember(const Event&);
    std::uint64_t current_loop() const { return m_loops.empty() ? 0 : m_loops.back(); }
    std::vector<PostedKey>::const_iterator next_posted() const;

    Clock& m_clock;
    Size m_desktop_size;
    ControlModel m_model;
    ConsoleModel m_console;
    ControlId m_app_window { no_control };
    ControlId m_focus { no_control };
    ControlId m_open_popup { no_control };

    std::deque<Event> m_pending;
    std::vector<PostedKey> m_posted;
    std::vector<std::uint64_t> m_loops;
    std::uint64_t m_next_loop { 1 };
    Event m_last_event;
    std::thread::id m_gui_thread;

    std::vector<Timer> m_timers;
    int m_next_timer { 1 };
    bool m_blocking_fetch { false };
    // Controls whose callbacks are under way, outermost first. A destroyed control among them,
    // or a parent of one, leaves the screen when the callback at index `hold` returned.
    std::vector<ControlId> m_running;
    struct DeferredDestroy {
        ControlId id;
        std::size_t hold;
    };
    std::vector<DeferredDestroy> m_deferred_destroys;

    mutable std::mutex m_shared_mutex; // guards what other threads read
    struct Geometry {
        ControlId parent;
        Point position;
        int help_id;
    };
    std::map<ControlId, Geometry> m_geometry;
    Event m_snapshot;
    std::vector<std::function<void()>> m_gui_functions;
    std::function<void()> m_interruption_handler;

    friend class Loop;
};

// Starts `program` with one argument, without a shell, and waits for it: for both backends.
// The program inherits this process's environment with `environment` applied.
RunResult spawn_and_wait(std::string_view program, std::string_view argument, const Environment& environment = {});
// The same with the program's name and its arguments as `words`.
RunResult spawn_and_wait(std::vector<std::string> words, const Environment& environment = {});
// A command split into words as a shell splits it, without expanding anything: blanks part
// words; quotes ('...' and "...") and a backslash keep blanks and quotes in a word.
std::vector<std::string> command_words(std::string_view command);
// $VOK_EDITOR, else $VISUAL, else xdg-open, with the path as its last argument. The editor's
// variable may hold arguments ("code --wait"). A failure names the program as its subject.
Status run_editor(std::string_view path);

}
