/*
 * Builds the simulated user of the headless desktop out of small steps, and reads it from a script
 * text and from environment variables. Each function in `steps` returns a closure that looks at a
 * ScreenView and gives an action, or nothing while its condition does not hold. ScriptOperator
 * holds these closures and picks one action per wait. parse_operator_script turns each script line
 * into a call of `then`, or of `whenever` for a reaction. make_headless_desktop reads the settings
 * first, then creates the desktop and hands it the finished operator.
 */
#include "platform/base/codepage.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/headless/headless.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vok {

ScriptOperator& ScriptOperator::then(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

// Reactions are asked in the order they were added, and the first that answers takes the wait.
ScriptOperator& ScriptOperator::whenever(Step reaction)
{
    m_reactions.push_back(std::move(reaction));
    return *this;
}

ScriptOperator& ScriptOperator::close_when_done(bool close)
{
    m_close_when_done = close;
    return *this;
}

// Gives one action per wait: from a reaction, else from the current step, else from the closing
// phase once the steps ran out. `m_next` only grows, so a finished step is not asked again.
Action ScriptOperator::operator()(const ScreenView& view)
{
    // A reaction's answer leaves `m_next` alone, so the current step is merely put off to a later
    // wait. A reaction that answers at every wait would keep the steps from ever running.
    for (auto& reaction : m_reactions)
        if (auto action = reaction(view))
            return *action;
    // A loop rather than a single look, because several satisfied waiting steps can be passed
    // within one wait. With "until A", "until B" and "key 13", and both texts on screen, one call
    // skips two steps and returns the key.
    while (m_next < m_steps.size()) {
        auto action = m_steps[m_next](view);
        // The step's condition does not hold yet. It stays current and is asked again at the next
        // wait; if this wait has no deadline, the Nothing returned here makes the run fail.
        if (!action)
            return Action::nothing();
        // Advance before returning, since the returned action counts as this step's completion.
        // Only `keep_step` holds the place, as until_text needs while it lets time pass.
        if (!action->keep_step)
            ++m_next;
        if (action->kind != Action::Kind::Nothing || action->keep_step)
            return *action;
        // A step that only waited for something: the next one acts at once.
    }
    if (!m_close_when_done)
        return Action::nothing();
    // A program that never ends on its own would loop here forever.
    if (++m_closing > 200)
        throw HeadlessFailure("The program did not end after the operator script ran out.");
    // `m_closing` starts at 0 and is already incremented here, so the first request is a close,
    // the second Esc, the third a close again. Esc gets its turn for states that a close request
    // does not end.
    return m_closing % 2 == 1 ? Action::close() : Action::key(key::escape);
}

namespace steps {

namespace {

// The other fields keep their defaults; callers fill in `text` or `index` as the kind needs.
Action of_kind(Action::Kind kind, ControlId target = no_control)
{
    Action action;
    action.kind = kind;
    action.target = target;
    return action;
}

// The first shown, enabled control that `matches`.
const ControlState* shown_control(const ScreenView& view, const std::function<bool(const ControlState&)>& matches)
{
    for (const ControlState* state : view.controls.controls())
        if (matches(*state) && state->enabled && view.controls.is_shown(state->id))
            return state;
    return nullptr;
}

}

// Has no condition: the key goes out at the first wait that reaches this step, whatever is on the
// screen. Put a waiting step before it if the program must be in a certain state.
Step press(int code)
{
    return [code](const ScreenView&) { return std::optional<Action>(Action::key(code)); };
}

Step type(std::string text)
{
    return [text](const ScreenView&) { return std::optional<Action>(Action::type(text)); };
}

Step pass_seconds(double seconds)
{
    // Rounds to the nearest hundredth. The added 0.5 matters because the cast cuts off: 0.29 *
    // 100.0 comes out just below 29 and would otherwise become 28.
    auto const hundredths = static_cast<std::int64_t>(seconds * 100.0 + 0.5);
    return [hundredths](const ScreenView&) { return std::optional<Action>(Action::pass(hundredths)); };
}

// Returns Nothing when the face is there, which ScriptOperator takes as done, moving on to the
// next step in the same wait. Until then it gives no action, so a blocking wait fails here instead
// of letting time pass.
Step wait_for_face(int face)
{
    return [face](const ScreenView& view) -> std::optional<Action> {
        if (!view.controls.visible_with_face(face))
            return {};
        return Action::nothing();
    };
}

Step wait_for_caption(std::string caption)
{
    return [caption](const ScreenView& view) -> std::optional<Action> {
        if (!view.controls.visible_with_caption(caption))
            return {};
        return Action::nothing();
    };
}

// Unlike until_text, this neither passes time nor has a limit, so it suits text that comes up
// during timed waits or is already there at the next blocking one.
Step wait_for_text(std::string text)
{
    return [text](const ScreenView& view) -> std::optional<Action> {
        if (!view.shows(text))
            return {};
        return Action::nothing();
    };
}

// The closure carries its own start time, so it must be `mutable`, and a copy of the step made
// after the first ask goes on from that same start.
Step until_text(std::string text, std::int64_t limit)
{
    std::optional<std::int64_t> started;
    return [text, limit, started](const ScreenView& view) mutable -> std::optional<Action> {
        if (view.shows(text))
            return Action::nothing();
        // The limit counts from the first wait that reaches this step, not from when the script
        // was built.
        if (!started)
            started = view.time;
        // Checked after the text, so a text that shows up late still passes. With a start at 500
        // and a limit of 60000, the step still waits at 60500 and fails at the first ask after it.
        // The text is held as OEM bytes and converted for the message.
        if (view.time - *started > limit)
            throw HeadlessFailure("\"" + oem_to_utf8(text) + "\" did not show within " + std::to_string(limit / 100)
                + " seconds.\nTranscript:\n" + view.transcript.utf8_text());
        // A timed wait ends by itself, so let it run out at its own deadline.
        if (view.timed)
            return {};
        // A blocking wait has no deadline to run to, so time is moved on in steps of a tenth of a
        // second. `keep_step` brings this same step back at the next ask.
        Action action = Action::pass(10);
        action.keep_step = true;
        return action;
    };
}

Step click_face(int face)
{
    return [face](const ScreenView& view) -> std::optional<Action> {
        const ControlState* state = shown_control(view, [face](const ControlState& s) { return s.face == face; });
        if (!state)
            return {};
        return Action::click(state->id);
    };
}

Step right_click_face(int face)
{
    return [face](const ScreenView& view) -> std::optional<Action> {
        const ControlState* state = shown_control(view, [face](const ControlState& s) { return s.face == face; });
        if (!state)
            return {};
        return Action::right_click(state->id);
    };
}

Step move_over_face(int face, Point point)
{
    return [face, point](const ScreenView& view) -> std::optional<Action> {
        const ControlState* state = shown_control(view, [face](const ControlState& s) { return s.face == face; });
        if (!state)
            return {};
        return Action::motion(state->id, point);
    };
}

// The ground is taken to be the first drawing area that is shown and enabled.
Step move_over_ground(Point point)
{
    return [point](const ScreenView& view) -> std::optional<Action> {
        const ControlState* state = shown_control(view, [](const ControlState& s) { return s.kind == ControlKind::DrawingArea; });
        if (!state)
            return {};
        return Action::motion(state->id, point);
    };
}

// The caption must match in full and byte for byte, so the text has to be in the controls' OEM
// encoding.
Step click_caption(std::string caption)
{
    return [caption](const ScreenView& view) -> std::optional<Action> {
        const ControlState* state = shown_control(view, [&caption](const ControlState& s) { return s.caption == caption; });
        if (!state)
            return {};
        return Action::click(state->id);
    };
}

Step answer_box(bool first)
{
    return [first](const ScreenView& view) -> std::optional<Action> {
        if (!view.message_box)
            return {};
        return Action::answer(first);
    };
}

// Entries are compared whole, and the first of equal entries is taken. The index is 0-based,
// unlike the item numbers of menu actions.
Step choose(std::string entry)
{
    return [entry](const ScreenView& view) -> std::optional<Action> {
        auto index_in = [&entry](const ControlState& state) {
            for (std::size_t i = 0; i < state.items.size(); ++i)
                if (state.items[i] == entry)
                    return static_cast<int>(i);
            return -1;
        };
        auto is_list = [](const ControlState& s) { return s.kind == ControlKind::FixedList || s.kind == ControlKind::EditList; };
        // The focused list goes first so that an entry found in several lists is chosen where the
        // user would be. Focus on another control, or on a list without the entry, falls through
        // to the search of all lists.
        const ControlState* list = view.controls.find(view.focus);
        if (!list || !is_list(*list) || index_in(*list) < 0)
            list = shown_control(view, [&](const ControlState& s) { return is_list(s) && index_in(s) >= 0; });
        if (!list)
            return {};
        Action action = of_kind(Action::Kind::Choose, list->id);
        action.index = index_in(*list);
        return action;
    };
}

// Covers both the open and the save dialog, and waits while neither is open. No path means cancel,
// which is different from an empty path.
Step answer_file(std::optional<std::string> path)
{
    return [path](const ScreenView& view) -> std::optional<Action> {
        if (view.dialog == DialogKind::None)
            return {};
        if (!path)
            return of_kind(Action::Kind::CancelFile);
        Action action = of_kind(Action::Kind::File);
        action.text = *path;
        return action;
    };
}

Step set_clipboard(std::string text)
{
    return [text](const ScreenView&) -> std::optional<Action> {
        Action action = of_kind(Action::Kind::Clipboard);
        action.text = text;
        return action;
    };
}

Step close()
{
    return [](const ScreenView&) { return std::optional<Action>(Action::close()); };
}

// Passes the menu and the 1-based item on without looking at the view; menu_item is the one that
// finds an item by its text and waits until it is enabled.
Step menu(ControlId menu, int item)
{
    return [menu, item](const ScreenView&) -> std::optional<Action> {
        Action action = of_kind(Action::Kind::Menu, menu);
        action.index = item;
        return action;
    };
}

Step menu_item(std::string text)
{
    return [text](const ScreenView& view) -> std::optional<Action> {
        // Gives the 1-based number of the item, so 0 is free to mean "not in this menu". Disabled
        // items and those that open a submenu do not count: the entry at position 2 of the vector
        // gives 3.
        auto item_of = [&text](const ControlState& menu) {
            for (std::size_t i = 0; i < menu.menu_items.size(); ++i) {
                const MenuItem& item = menu.menu_items[i];
                if (item.enabled && item.submenu == no_control && item.text == text)
                    return static_cast<int>(i) + 1;
            }
            return 0;
        };
        std::vector<const ControlState*> menus;
        // While a pop-up is open only its items are searched; the step then waits rather than
        // reach for an item of the same text in another menu. Without a pop-up all menus are
        // candidates, in the order of the model.
        if (const ControlState* open = view.controls.find(view.popup))
            menus.push_back(open);
        else
            for (const ControlState* state : view.controls.controls())
                if (state->kind == ControlKind::Menu)
                    menus.push_back(state);
        for (const ControlState* menu : menus) {
            if (int const item = item_of(*menu)) {
                Action action = of_kind(Action::Kind::Menu, menu->id);
                action.index = item;
                return action;
            }
        }
        return {};
    };
}

Step program_script(std::string path)
{
    return [path](const ScreenView&) -> std::optional<Action> {
        Action action = of_kind(Action::Kind::ProgramScript);
        action.text = path;
        return action;
    };
}

// Fires at every wait where the condition holds, not once per change. The action should therefore
// make the condition false, or the steps behind it get no turn.
Step whenever(std::function<bool(const ScreenView&)> condition, Action action)
{
    return [condition, action](const ScreenView& view) -> std::optional<Action> {
        if (!condition(view))
            return {};
        return action;
    };
}

bool console_shows_digit(const ScreenView& view)
{
    for (int row = 0; row < view.console.rows(); ++row)
        for (unsigned char c : view.console.row_text(row))
            if (std::isdigit(c))
                return true;
    return false;
}

}

// ---- The script language

namespace {

// The whole text must be one number that fits an int: "12a", "+5", an empty text and an overflow
// all give nothing. Negative numbers pass, so callers that need a positive one check for it
// themselves.
std::optional<int> parse_number(std::string_view text)
{
    text = trim(text);
    int value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size())
        return {};
    return value;
}

std::optional<double> parse_seconds(std::string_view text)
{
    text = trim(text);
    if (text.empty())
        return {};
    // strtod needs a terminating zero, which a view into the script does not have.
    std::string const copy(text);
    char* end = nullptr;
    double const value = std::strtod(copy.c_str(), &end);
    // When nothing could be read, `end` stays at the start of the non-empty text, so this test
    // catches that case as well as trailing characters.
    if (*end != '\0' || !(value >= 0 && value <= 86400)) // NaN fails too
        return {};
    return value;
}

}

// Builds into a local operator and assigns it only at the end, so `*result` is untouched when a
// line is bad. The assignment replaces all of `*result`, including its close_when_done setting.
// The first bad line ends the parse.
Status parse_operator_script(std::string_view script, ScriptOperator* result)
{
    ScriptOperator script_operator;
    int line_number = 0;
    std::size_t position = 0;
    while (position <= script.size()) {
        // The last line may lack a newline: `find` then gives npos, which min turns into the end
        // of the script.
        auto const end = std::min(script.find('\n', position), script.size());
        std::string_view line = script.substr(position, end - position);
        position = end + 1;
        ++line_number;
        // The script is read in binary mode, so files with CR LF line ends still carry the CR
        // here.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        auto const trimmed = trim(line);
        if (trimmed.empty() || trimmed.front() == '#') {
            if (end == script.size())
                break;
            continue;
        }
        // Splits at the first blank only. "type  ab" with two blanks types " ab", while blanks at
        // the end of the line are already trimmed away.
        auto const space = trimmed.find(' ');
        std::string_view const verb = trimmed.substr(0, space);
        // The argument keeps its inner blanks; texts are UTF-8 in the file, OEM inside.
        std::string_view const rest = space == std::string_view::npos ? std::string_view {} : trimmed.substr(space + 1);
        std::string const argument = utf8_to_oem(rest);
        auto bad = [&](std::string_view why) {
            return Status::invalid("Operator script, line " + std::to_string(line_number) + ": " + std::string(why) + ": "
                + std::string(trimmed));
        };
        if (verb == "wait") {
            auto const seconds = parse_seconds(rest);
            if (!seconds)
                return bad("expected a number of seconds");
            script_operator.then(steps::pass_seconds(*seconds));
        } else if (verb == "key") {
            auto const code = parse_number(rest);
            if (!code || *code <= 0)
                return bad("expected a key code");
            script_operator.then(steps::press(static_cast<int>(*code)));
        } else if (verb == "type") {
            if (argument.empty())
                return bad("expected a text");
            script_operator.then(steps::type(argument));
        } else if (verb == "click" || verb == "rclick") {
            // `by` is the first word and `what` all that follows it, so a caption may contain
            // blanks: "click caption Save as" looks for "Save as".
            auto const by = trim(rest).substr(0, trim(rest).find(' '));
            auto const what = trim(trim(rest).substr(by.size()));
            if (by == "face") {
                auto const face = parse_number(what);
                if (!face)
                    return bad("expected a face number");
                script_operator.then(verb == "click" ? steps::click_face(static_cast<int>(*face)) : steps::right_click_face(static_cast<int>(*face)));
            } else if (by == "caption" && verb == "click" && !what.empty()) {
                script_operator.then(steps::click_caption(utf8_to_oem(what)));
            } else {
                return bad(verb == "click" ? "expected face N or caption TEXT" : "expected face N");
            }
        } else if (verb == "move") {
            // move face N X Y, or move ground X Y: the point from the lower-left corner.
            std::vector<std::string> words;
            std::istringstream stream { std::string(rest) };
            for (std::string word; stream >> word;)
                words.push_back(word);
            bool const on_face = words.size() == 4 && words[0] == "face";
            bool const on_ground = words.size() == 3 && words[0] == "ground";
            std::optional<int> const face = on_face ? parse_number(words[1]) : std::nullopt;
            // Both forms end in X Y, so counting from the back serves both: "face 7 10 20" and
            // "ground 10 20" each give x 10 and y 20. The form is checked first, so `words` is not
            // indexed when it is too short.
            std::optional<int> const x = on_face || on_ground ? parse_number(words[words.size() - 2]) : std::nullopt;
            std::optional<int> const y = on_face || on_ground ? parse_number(words.back()) : std::nullopt;
            if (!x || !y || (on_face && !face))
                return bad("expected face N X Y or ground X Y");
            Point const point { *x, *y };
            script_operator.then(on_face ? steps::move_over_face(*face, point) : steps::move_over_ground(point));
        } else if (verb == "choose") {
            if (argument.empty())
                return bad("expected an entry");
            script_operator.then(steps::choose(argument));
        } else if (verb == "answer") {
            std::string_view const answer = trim(rest);
            if (answer != "ok" && answer != "yes" && answer != "no")
                return bad("expected answer ok, yes or no");
            // "ok" and "yes" both mean the first button of the box.
            script_operator.then(steps::answer_box(answer != "no"));
        } else if (verb == "file") {
            if (argument.empty())
                return bad("expected a path or cancel");
            script_operator.then(steps::answer_file(trim(rest) == "cancel" ? std::nullopt : std::optional<std::string>(argument)));
        } else if (verb == "clipboard") {
            // An empty argument is allowed here: "clipboard" alone makes the clipboard hold an
            // empty text.
            script_operator.then(steps::set_clipboard(argument));
        } else if (verb == "close") {
            if (!rest.empty())
                return bad("close takes nothing");
            script_operator.then(steps::close());
        } else if (verb == "menu") {
            if (argument.empty())
                return bad("expected a menu item");
            script_operator.then(steps::menu_item(argument));
        } else if (verb == "engine") {
            // Kept as written: a file name, not a text of the programs.
            if (trim(rest).empty())
                return bad("expected the engine's operator script");
            script_operator.then(steps::program_script(std::string(trim(rest))));
        } else if (verb == "digits") {
            // A reaction for drills: the key once each time a digit comes up on the console.
            auto const code = parse_number(rest);
            if (!code || *code <= 0)
                return bad("expected a key code");
            // On the heap and shared because a Step is a std::function, which copies its closure;
            // all copies then see one flag.
            auto showing = std::make_shared<bool>(false);
            script_operator.whenever([key = static_cast<int>(*code), showing](const ScreenView& view) -> std::optional<Action> {
                bool const shown = steps::console_shows_digit(view);
                // True only when a digit appears after an ask without one. A digit that stays for
                // three waits gives one key, and the console must be seen without digits before
                // the next key can follow.
                bool const fresh = shown && !*showing;
                *showing = shown;
                if (!fresh)
                    return std::nullopt;
                return Action::key(key);
            });
        } else if (verb == "until") {
            if (argument.empty())
                return bad("expected a text");
            script_operator.then(steps::until_text(argument));
        } else {
            return bad("unknown action");
        }
        if (end == script.size())
            break;
    }
    *result = std::move(script_operator);
    return Status::ok();
}

// Splits at the first lower-case 'x' and takes no blanks. "800x600" gives 800 by 600; "800x" and
// "800x600x2" give nothing, as the second part is not one whole number.
std::optional<Size> parse_desktop_size(std::string_view text)
{
    auto const separator = text.find('x');
    if (separator == std::string_view::npos)
        return std::nullopt;
    auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 100000)
            return std::nullopt;
        return value;
    };
    auto const width = number(text.substr(0, separator));
    auto const height = number(text.substr(separator + 1));
    if (!width || !height)
        return std::nullopt;
    return Size { *width, *height };
}

std::optional<std::int64_t> parse_time_of_day(std::string_view text)
{
    // Wants exactly two characters, so "7" is refused and must be written "07". The range check
    // also turns away a negative such as "-5", which from_chars would accept.
    auto number = [](std::string_view digits, int limit) -> std::optional<int> {
        int value = 0;
        auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.size() != 2 || error != std::errc() || end != digits.data() + digits.size() || value < 0 || value > limit)
            return std::nullopt;
        return value;
    };
    // The length check has to come first: the separators below are read at fixed positions.
    if (text.size() != 8 && text.size() != 11)
        return std::nullopt;
    if (text[2] != ':' || text[5] != ':' || (text.size() == 11 && text[8] != '.'))
        return std::nullopt;
    auto const hours = number(text.substr(0, 2), 23);
    auto const minutes = number(text.substr(3, 2), 59);
    auto const seconds = number(text.substr(6, 2), 59);
    auto const hundredths = text.size() == 11 ? number(text.substr(9, 2), 99) : std::optional<int>(0);
    if (!hours || !minutes || !seconds || !hundredths)
        return std::nullopt;
    // "01:02:03.04" gives (62 * 60 + 3) * 100 + 4 = 372304.
    return ((*hours * 60 + *minutes) * 60 + *seconds) * std::int64_t { 100 } + *hundredths;
}

// Writes `*status` on every return, so it must not be null. Variables that are unset and those set
// to an empty text are treated alike. All settings are checked before the desktop is made, so an
// error returns null without creating one.
std::unique_ptr<Desktop> make_headless_desktop(Status* status)
{
    ScriptOperator script_operator;
    if (const char* path = std::getenv("VOK_OPERATOR"); path && *path) {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            *status = Status::not_found(std::string("Cannot read the operator script ") + path);
            return nullptr;
        }
        // An empty file leaves `contents` empty, which parses as a script without steps and so
        // closes at once, as with no script at all.
        std::stringstream contents;
        contents << file.rdbuf();
        if (auto parsed = parse_operator_script(contents.str(), &script_operator); !parsed.is_ok()) {
            *status = Status::invalid(std::string(path) + ": " + parsed.message());
            return nullptr;
        }
    }
    // Must come after the parse, which replaces the whole operator and with it this setting. With
    // no script there are no steps, so the closing starts at the first wait.
    script_operator.close_when_done();
    SystemClock system;
    HeadlessOptions options;
    if (const char* size = std::getenv("VOK_HEADLESS_SIZE"); size && *size) {
        std::optional<Size> const parsed = parse_desktop_size(size);
        if (!parsed) {
            *status = Status::invalid(std::string("VOK_HEADLESS_SIZE: expected WIDTHxHEIGHT, such as 800x600: ") + size);
            return nullptr;
        }
        options.desktop = *parsed;
    }
    options.start_date = system.today();
    options.start_time = system.time_of_day();
    // A fixed time of day makes a run repeatable: the drills draw their targets from the clock.
    if (const char* time = std::getenv("VOK_HEADLESS_TIME"); time && *time) {
        std::optional<std::int64_t> const parsed = parse_time_of_day(time);
        if (!parsed) {
            *status = Status::invalid(std::string("VOK_HEADLESS_TIME: expected HH:MM:SS or HH:MM:SS.hh, such as 12:00:00: ") + time);
            return nullptr;
        }
        options.start_time = *parsed;
    }
    options.echo_boxes = true;
    options.start_programs = true;
    if (const char* editor = std::getenv("VOK_EDITOR"); editor && *editor)
        options.editor = run_editor;
    if (const char* transcript = std::getenv("VOK_TRANSCRIPT"); transcript && *transcript)
        options.transcript_file = transcript;
    auto desktop = std::make_unique<HeadlessDesktop>(options);
    desktop->set_operator(std::move(script_operator));
    *status = Status::ok();
    return desktop;
}

}
