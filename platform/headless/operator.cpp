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

Action ScriptOperator::operator()(const ScreenView& view)
{
    for (auto& reaction : m_reactions)
        if (auto action = reaction(view))
            return *action;
    while (m_next < m_steps.size()) {
        auto action = m_steps[m_next](view);
        if (!action)
            return Action::nothing();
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
    return m_closing % 2 == 1 ? Action::close() : Action::key(key::escape);
}

namespace steps {

namespace {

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
    auto const hundredths = static_cast<std::int64_t>(seconds * 100.0 + 0.5);
    return [hundredths](const ScreenView&) { return std::optional<Action>(Action::pass(hundredths)); };
}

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

Step wait_for_text(std::string text)
{
    return [text](const ScreenView& view) -> std::optional<Action> {
        if (!view.shows(text))
            return {};
        return Action::nothing();
    };
}

Step until_text(std::string text, std::int64_t limit)
{
    std::optional<std::int64_t> started;
    return [text, limit, started](const ScreenView& view) mutable -> std::optional<Action> {
        if (view.shows(text))
            return Action::nothing();
        if (!started)
            started = view.time;
        if (view.time - *started > limit)
            throw HeadlessFailure("\"" + text + "\" did not show within " + std::to_string(limit / 100)
                + " seconds.\nTranscript:\n" + view.transcript.text());
        if (view.timed)
            return {};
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

Step click_caption(std::string caption)
{
    return [caption](const ScreenView& view) -> std::optional<Action> {
        const ControlState* state = shown_control(view, [&caption](const ControlState& s) { return s.caption == caption; });
        if (!state)
            return {};
        return Action::click(state->id);
    };
}

Step answer_box()
{
    return [](const ScreenView& view) -> std::optional<Action> {
        if (!view.message_box)
            return {};
        return Action::answer();
    };
}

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

Step menu(ControlId menu, int item)
{
    return [menu, item](const ScreenView&) -> std::optional<Action> {
        Action action = of_kind(Action::Kind::Menu, menu);
        action.index = item;
        return action;
    };
}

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
    std::string const copy(text);
    char* end = nullptr;
    double const value = std::strtod(copy.c_str(), &end);
    if (*end != '\0' || !(value >= 0 && value <= 86400)) // NaN fails too
        return {};
    return value;
}

}

Status parse_operator_script(std::string_view script, ScriptOperator* result)
{
    ScriptOperator script_operator;
    int line_number = 0;
    std::size_t position = 0;
    while (position <= script.size()) {
        auto const end = std::min(script.find('\n', position), script.size());
        std::string_view line = script.substr(position, end - position);
        position = end + 1;
        ++line_number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        auto const trimmed = trim(line);
        if (trimmed.empty() || trimmed.front() == '#') {
            if (end == script.size())
                break;
            continue;
        }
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
        } else if (verb == "choose") {
            if (argument.empty())
                return bad("expected an entry");
            script_operator.then(steps::choose(argument));
        } else if (verb == "answer") {
            if (trim(rest) != "ok")
                return bad("expected answer ok");
            script_operator.then(steps::answer_box());
        } else if (verb == "file") {
            if (argument.empty())
                return bad("expected a path or cancel");
            script_operator.then(steps::answer_file(trim(rest) == "cancel" ? std::nullopt : std::optional<std::string>(argument)));
        } else if (verb == "clipboard") {
            script_operator.then(steps::set_clipboard(argument));
        } else if (verb == "close") {
            if (!rest.empty())
                return bad("close takes nothing");
            script_operator.then(steps::close());
        } else if (verb == "digits") {
            // A reaction for drills: the key once each time a digit comes up on the console.
            auto const code = parse_number(rest);
            if (!code || *code <= 0)
                return bad("expected a key code");
            auto showing = std::make_shared<bool>(false);
            script_operator.whenever([key = static_cast<int>(*code), showing](const ScreenView& view) -> std::optional<Action> {
                bool const shown = steps::console_shows_digit(view);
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

std::unique_ptr<Desktop> make_headless_desktop(Status* status)
{
    ScriptOperator script_operator;
    if (const char* path = std::getenv("VOK_OPERATOR"); path && *path) {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            *status = Status::not_found(std::string("Cannot read the operator script ") + path);
            return nullptr;
        }
        std::stringstream contents;
        contents << file.rdbuf();
        if (auto parsed = parse_operator_script(contents.str(), &script_operator); !parsed.is_ok()) {
            *status = Status::invalid(std::string(path) + ": " + parsed.message());
            return nullptr;
        }
    }
    script_operator.close_when_done();
    SystemClock system;
    HeadlessOptions options;
    options.start_date = system.today();
    options.start_time = system.time_of_day();
    options.echo_boxes = true;
    auto desktop = std::make_unique<HeadlessDesktop>(options);
    desktop->set_operator(std::move(script_operator));
    *status = Status::ok();
    return desktop;
}

}
