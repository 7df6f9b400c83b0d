/*
 * Stands in for a real desktop: an operator callback supplies the user's actions, a virtual clock
 * supplies time, and a transcript takes down what happens. fetch_input() shows the operator a
 * ScreenView, turns the Action it returns into a RawInput and moves the clock by the time that
 * passes, so no real waiting takes place there. Boxes and file dialogs put the same question
 * through modal_answer(), which accepts only the actions that can close them. Both share the held
 * action, the pending program script, the clipboard and the clock. A wait that can get nowhere
 * ends in fail(), which throws with the transcript attached. Times are in hundredths of a second,
 * 8640000 to a day.
 */
#include "platform/headless/headless.h"

#include "platform/base/codepage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vok {

// ---- Virtual clock

VirtualClock::VirtualClock(Date start_date, std::int64_t start_time)
    : m_start_date(start_date)
    , m_start_time(std::clamp<std::int64_t>(start_time, 0, 8639999))
{
}

// Zero and negative amounts are ignored, so the clock can't run backwards whatever an operator
// passes in.
void VirtualClock::advance(std::int64_t hundredths)
{
    if (hundredths > 0)
        m_elapsed += hundredths;
}

std::int64_t VirtualClock::monotonic()
{
    // The value is taken before the per-read step is added, so the first read gives the current
    // time and the step shows only in the next one. With a step above zero, code that polls the
    // clock in a loop still sees time move.
    auto const now = m_elapsed;
    advance(m_per_read);
    return now;
}

std::int64_t VirtualClock::time_of_day()
{
    // Wraps at midnight: a start of 8639999 with 1 elapsed gives 0, while today() moves on to the
    // next day from the same sum.
    auto const now = (m_start_time + m_elapsed) % 8640000;
    advance(m_per_read);
    return now;
}

namespace {

// Century years are leap years only when divisible by 400: 2000 is one, 1900 isn't.
bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int month, int year)
{
    static constexpr int days[] { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month == 2 && is_leap(year))
        return 29;
    // The clamp keeps the index inside the table even if the start date holds a month outside 1 to
    // 12.
    return days[std::clamp(month, 1, 12) - 1];
}

}

Date VirtualClock::today()
{
    // Works from the start date on each call and leaves the clock alone, unlike the two reads
    // above, which add the per-read step.
    Date date = m_start_date;
    // The quotient is the number of midnights passed. A start time of 8600000 with 50000 elapsed
    // makes 8650000, which is one day; the same elapsed time from a start of 0 is none.
    for (auto days = (m_start_time + m_elapsed) / 8640000; days > 0; --days) {
        // One step per day, so the length of the month is looked up afresh after each rollover.
        // From 28 February one step gives 29 February in 2000 but falls through to 1 March in
        // 1999.
        if (++date.day <= days_in_month(date.month, date.year))
            continue;
        date.day = 1;
        if (++date.month > 12) {
            date.month = 1;
            ++date.year;
        }
    }
    return date;
}

// ---- Transcript

std::optional<std::int64_t> Transcript::time_of(std::string_view text, std::int64_t from) const
{
    // Returns the first match in recording order. The text may be any part of an entry, and an
    // entry at exactly the time given counts.
    for (const auto& entry : m_entries)
        if (entry.time >= from && entry.text.find(text) != std::string::npos)
            return entry.time;
    return {};
}

std::string Transcript::line(const TranscriptEntry& entry)
{
    char stamp[32];
    // Seconds and two-digit hundredths: a time of 1234 prints as [12.34] and 205 as [2.05]. The
    // casts match the argument type that %lld requires.
    std::snprintf(stamp, sizeof stamp, "[%lld.%02lld] ", static_cast<long long>(entry.time / 100),
        static_cast<long long>(entry.time % 100));
    return stamp + entry.text + "\n";
}

std::string Transcript::text() const
{
    std::string result;
    for (const auto& entry : m_entries)
        result += line(entry);
    return result;
}

// Entries stay in the OEM code page in memory and are converted only on the way out, so searches
// in time_of() must use OEM bytes too.
std::string Transcript::utf8_text() const { return oem_to_utf8(text()); }

bool ScreenView::shows(std::string_view text) const
{
    if (console.shows(text))
        return true;
    // Looks at captions and texts of controls that are shown; a match on a hidden control doesn't
    // count, since a user couldn't see it.
    for (const ControlState* state : controls.controls()) {
        if (!controls.is_shown(state->id))
            continue;
        if (state->caption.find(text) != std::string::npos || state->text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// ---- Actions

Action Action::pass(std::int64_t hundredths)
{
    Action action;
    action.kind = Kind::Pass;
    action.hundredths = hundredths;
    return action;
}

Action Action::key(int code, std::int64_t after)
{
    Action action;
    action.kind = Kind::Key;
    action.code = code;
    action.hundredths = after;
    return action;
}

Action Action::type(std::string_view text)
{
    Action action;
    action.kind = Kind::Type;
    action.text = std::string(text);
    return action;
}

Action Action::click(ControlId target)
{
    Action action;
    action.kind = Kind::Click;
    action.target = target;
    return action;
}

Action Action::motion(ControlId target, Point point)
{
    Action action;
    action.kind = Kind::Motion;
    action.target = target;
    action.point = point;
    return action;
}

Action Action::right_click(ControlId target)
{
    // Built from click(), so it differs from a left click in its kind alone.
    Action action = click(target);
    action.kind = Kind::RightClick;
    return action;
}

Action Action::click_console(Point point, bool right)
{
    // The target keeps its default; the place is given by the point instead.
    Action action;
    action.kind = right ? Kind::RightClick : Kind::Click;
    action.point = point;
    return action;
}

Action Action::answer(bool first)
{
    Action action;
    action.kind = Kind::Answer;
    // Index 0 is the first button, which show_question_box() takes as yes.
    action.index = first ? 0 : 1;
    return action;
}

Action Action::close()
{
    Action action;
    action.kind = Kind::Close;
    return action;
}

// ---- The headless desktop

HeadlessDesktop::HeadlessDesktop(HeadlessOptions options)
    : ClockHolder(options)
    , Desktop(m_virtual_clock, options.desktop)
    , m_options(std::move(options))
    , m_clipboard(m_options.clipboard)
{
    // Opening empties an earlier transcript of the same name. A failure to open isn't reported
    // here, as a constructor has no status to return; start() checks the stream.
    if (!m_options.transcript_file.empty())
        m_transcript_file = std::make_unique<std::ofstream>(m_options.transcript_file, std::ios::binary | std::ios::trunc);
}

Status HeadlessDesktop::start()
{
    if (m_options.no_display)
        return Status::io_error("No display: cannot open a window (DISPLAY is not set).");
    if (m_transcript_file && !*m_transcript_file)
        return Status::io_error("Cannot write the transcript " + m_options.transcript_file);
    return Status::ok();
}

void HeadlessDesktop::set_operator(Operator op) { m_operator = std::move(op); }

ScreenView HeadlessDesktop::view() const
{
    // The cast is needed because today() is not a const method, although it changes nothing in the
    // clock.
    auto& clock = const_cast<VirtualClock&>(m_virtual_clock);
    return ScreenView {
        console(), controls(), m_transcript, focused(), open_popup(), m_open_box, m_dialog, false,
        clock.now(), (m_options.start_time + clock.now()) % 8640000, clock.today(), desktop_size(),
    };
}

void HeadlessDesktop::record(std::string text)
{
    m_transcript.add(m_virtual_clock.now(), std::move(text));
    // Line by line, so a run that hangs or crashes leaves what it did so far.
    if (m_transcript_file && *m_transcript_file)
        *m_transcript_file << oem_to_utf8(Transcript::line(m_transcript.entries().back())) << std::flush;
}

void HeadlessDesktop::note(std::string_view text) { record(std::string(text)); }

void HeadlessDesktop::fail(std::string_view why) const
{
    // Throws, so the code after a call to fail() doesn't run; callers rely on this instead of
    // returning. The transcript goes into the message so that a failed run explains itself.
    throw HeadlessFailure(std::string(why) + "\nTranscript:\n" + m_transcript.utf8_text());
}

Action HeadlessDesktop::ask(bool timed)
{
    // An action that take_leading_program_script() read too early is handed out first, and once
    // only, which keeps the operator's order intact.
    if (m_held_action) {
        Action const held = *m_held_action;
        m_held_action.reset();
        return held;
    }
    // Without an operator the answer is Nothing: a wait with a deadline runs to it, and one
    // without a deadline fails.
    if (!m_operator)
        return Action::nothing();
    ScreenView current = view();
    current.timed = timed;
    return m_operator(current);
}

RawInput HeadlessDesktop::fetch_input(std::optional<std::int64_t> deadline)
{
    using Kind = Action::Kind;
    // Keys left over from a Type action go out one per call, ahead of the deadline check and
    // without asking the operator or moving the clock. They aren't recorded again, since the whole
    // text was recorded when it arrived.
    if (!m_typed.empty()) {
        RawInput raw = m_typed.front();
        m_typed.erase(m_typed.begin());
        return raw;
    }
    // A blocking wait whose deadline is only a timer's still needs the operator to act some time;
    // idle time counts from the first blocking wait since the operator last acted.
    bool const blocking = !deadline || blocking_wait();
    if (!blocking)
        m_idle_since = -1;
    // Measures idle time across calls, because each stretch of passing time returns to the caller.
    // The start of the stretch is passed in, so the time just spent is counted as well.
    auto count_idle = [this, blocking](std::int64_t since) {
        if (!blocking)
            return;
        if (m_idle_since < 0)
            m_idle_since = since;
        if (m_virtual_clock.now() - m_idle_since > m_options.idle_limit)
            fail("A blocking wait got nothing but passing time for too long.");
    };
    // Goes round again for actions that give the program no input, such as a clipboard change. The
    // deadline is tested before the operator is asked, so an expired wait doesn't use up an
    // action.
    for (;;) {
        auto const now = m_virtual_clock.now();
        if (deadline && *deadline <= now)
            return {};
        // A Pass may outlast one wait. At time 100 with a deadline of 150, a Pass of 200 sets the
        // end to 300: this call moves to 150 and returns empty, and later calls use up the rest
        // before the operator is asked again. A wait without a deadline also returns empty here,
        // so callers must expect that.
        if (m_idle_until > now) {
            auto const until = deadline ? std::min(*deadline, m_idle_until) : m_idle_until;
            m_virtual_clock.advance(until - now);
            count_idle(now);
            return {};
        }
        Action const action = ask(!blocking);
        // Anything but Nothing and Pass counts as the operator acting, which restarts the idle
        // count.
        if (action.kind != Kind::Nothing && action.kind != Kind::Pass)
            m_idle_since = -1;
        RawInput raw;
        raw.target = action.target;
        raw.point = action.point;
        raw.code = action.code;
        raw.index = action.index;
        raw.value = action.value;
        raw.text = action.text;
        switch (action.kind) {
        case Kind::Nothing:
            if (!deadline)
                fail("A blocking wait has nothing to deliver and the operator nothing to do.");
            // The amount is above zero, since an expired deadline has already returned above.
            m_virtual_clock.advance(*deadline - now);
            count_idle(now);
            return {};
        case Kind::Pass:
            // At least 1, so the test at the top of the loop sees time to pass; with 0 the
            // operator would be asked again at the same instant.
            m_idle_until = now + std::max<std::int64_t>(action.hundredths, 1);
            continue;
        case Kind::Clipboard:
            m_clipboard = action.text;
            record("clipboard set \"" + action.text + "\"");
            continue;
        case Kind::ProgramScript:
            m_program_script = action.text;
            record("next program follows " + action.text);
            continue;
        case Kind::Key:
            // The delay before a key is cut off at the deadline, but the key is still delivered:
            // with 50 left and a delay of 80, the clock moves 50 and the key is returned.
            if (action.hundredths > 0)
                m_virtual_clock.advance(
                    deadline ? std::min(action.hundredths, *deadline - now) : action.hundredths);
            record("key " + std::to_string(action.code));
            raw.kind = RawInput::Kind::Key;
            return raw;
        case Kind::Type:
            record("type \"" + action.text + "\"");
            // Read as unsigned char so that bytes above 127 give positive codes: 0xE9 becomes 233,
            // not a negative number.
            for (unsigned char c : action.text) {
                RawInput typed;
                typed.kind = RawInput::Kind::Key;
                typed.code = c;
                m_typed.push_back(typed);
            }
            // An empty text makes no keys, so the operator is asked again; front() on an empty
            // queue would be undefined.
            if (m_typed.empty())
                continue;
            raw = m_typed.front();
            m_typed.erase(m_typed.begin());
            return raw;
        case Kind::Click:
            raw.kind = RawInput::Kind::Click;
            break;
        case Kind::RightClick:
            raw.kind = RawInput::Kind::RightClick;
            break;
        case Kind::LeftDown:
            raw.kind = RawInput::Kind::LeftDown;
            break;
        case Kind::Motion:
            raw.kind = RawInput::Kind::Motion;
            break;
        case Kind::Mark:
            raw.kind = RawInput::Kind::Mark;
            break;
        case Kind::Choose:
            raw.kind = RawInput::Kind::Choose;
            break;
        case Kind::Spin:
            raw.kind = RawInput::Kind::Spin;
            break;
        case Kind::Focus:
            raw.kind = RawInput::Kind::Focus;
            break;
        case Kind::Text:
            raw.kind = RawInput::Kind::Text;
            break;
        case Kind::Menu:
            raw.kind = RawInput::Kind::Menu;
            break;
        case Kind::Abandon:
            // Abandon reaches the program as an Escape key, though the transcript lists it as
            // input.
            raw.kind = RawInput::Kind::Key;
            raw.code = key::escape;
            break;
        case Kind::Close:
            raw.kind = RawInput::Kind::Close;
            break;
        case Kind::Answer:
        case Kind::File:
        case Kind::CancelFile:
            // Nothing of that kind is open: an operator bug, shown in the transcript.
            record("operator answered no open box or dialog");
            continue;
        }
        // The coordinates are written only when no control is the target, because then the point
        // alone says where it happened.
        record(std::string(action.kind == Kind::Click ? "click" : "input") + " #" + std::to_string(action.target)
            + (action.target == no_control ? " at " + std::to_string(action.point.x) + "," + std::to_string(action.point.y) : ""));
        return raw;
    }
}

Action HeadlessDesktop::modal_answer(std::function<bool(const Action&)> answers)
{
    // Counted afresh for each box or dialog, separately from the idle time kept by fetch_input().
    std::int64_t passed = 0;
    int ignored = 0;
    for (;;) {
        Action const action = ask(false);
        // The caller's test comes first, so a kind that it accepts is never treated as a stray
        // action below.
        if (answers(action))
            return action;
        if (action.kind == Action::Kind::Pass) {
            m_virtual_clock.advance(action.hundredths);
            passed += std::max<std::int64_t>(action.hundredths, 0);
            if (passed > m_options.idle_limit)
                fail("A modal box or dialog is open and the operator only lets time pass.");
            continue;
        }
        if (action.kind == Action::Kind::Clipboard) {
            m_clipboard = action.text;
            continue;
        }
        if (action.kind == Action::Kind::ProgramScript) {
            m_program_script = action.text;
            continue;
        }
        if (action.kind == Action::Kind::Nothing)
            fail("A modal box or dialog is open and the operator does not answer it.");
        // Clicks and keys elsewhere do nothing while it is open, as for a user.
        record("operator action ignored: a box or dialog is open");
        // A hundred stray actions are put up with; the next one ends the run, so an operator stuck
        // on the wrong thing can't loop for ever.
        if (++ignored > 100)
            fail("A modal box or dialog is open and the operator keeps doing something else.");
    }
}

void HeadlessDesktop::show_message_box(std::string_view text)
{
    record("box \"" + std::string(text) + "\"");
    m_boxes.emplace_back(text);
    if (m_options.echo_boxes)
        std::fprintf(stderr, "%s\n", oem_to_utf8(text).c_str()); // read by people and scripts
    // Set before the operator is asked, because view() passes it on and the operator can tell from
    // it that a box is open. It is cleared once the answer is in.
    m_open_box = std::string(text);
    modal_answer([](const Action& action) {
        return action.kind == Action::Kind::Answer || action.kind == Action::Kind::Close
            || (action.kind == Action::Kind::Key && (action.code == key::enter || action.code == key::escape));
    });
    m_open_box.reset();
    record("box closed");
}

bool HeadlessDesktop::show_question_box(std::string_view text, std::string_view yes, std::string_view no)
{
    record("question \"" + std::string(text) + "\" " + std::string(yes) + "/" + std::string(no));
    m_boxes.emplace_back(text);
    if (m_options.echo_boxes)
        std::fprintf(stderr, "%s\n", oem_to_utf8(text).c_str());
    m_open_box = std::string(text);
    Action const action = modal_answer([](const Action& action) {
        return action.kind == Action::Kind::Answer || action.kind == Action::Kind::Close
            || (action.kind == Action::Kind::Key && (action.code == key::enter || action.code == key::escape));
    });
    m_open_box.reset();
    // Yes needs the first button or Enter. The second button, Escape and closing the box all mean
    // no.
    bool const answered_yes = (action.kind == Action::Kind::Answer && action.index == 0)
        || (action.kind == Action::Kind::Key && action.code == key::enter);
    record(answered_yes ? "question answered " + std::string(yes) : "question answered " + std::string(no));
    return answered_yes;
}

std::optional<std::string> HeadlessDesktop::run_dialog(DialogKind kind, std::string_view pattern)
{
    std::string const name = kind == DialogKind::Open ? "open dialog" : "save dialog";
    record(name + " " + std::string(pattern));
    // A refused dialog gives the caller the same empty result as a cancelled one; the difference
    // shows only in the transcript, and the operator isn't asked.
    if (m_options.refuse_file_dialogs) {
        record(name + " refused");
        return {};
    }
    // Lets the operator see through view() which dialog is waiting; it goes back to None before
    // the result is handled.
    m_dialog = kind;
    Action const action = modal_answer([](const Action& action) {
        return action.kind == Action::Kind::File || action.kind == Action::Kind::CancelFile
            || action.kind == Action::Kind::Close || (action.kind == Action::Kind::Key && action.code == key::escape);
    });
    m_dialog = DialogKind::None;
    // Cancel, close and Escape all end here. With File, the operator's text is returned as it
    // stands, with no check that such a file exists.
    if (action.kind != Action::Kind::File) {
        record(name + " cancelled");
        return {};
    }
    record(name + " \"" + action.text + "\"");
    return action.text;
}

std::optional<std::string> HeadlessDesktop::show_open_file_dialog(std::string_view pattern) { return run_dialog(DialogKind::Open, pattern); }
std::optional<std::string> HeadlessDesktop::show_save_file_dialog(std::string_view pattern) { return run_dialog(DialogKind::SaveAs, pattern); }

std::optional<std::string> HeadlessDesktop::clipboard_text()
{
    record(m_clipboard ? "clipboard read" : "clipboard read: no text");
    return m_clipboard;
}

// A program really started can start before the operator is next asked for input (the
// launcher's first-run registration comes straight after the language chooser), so a script
// naming it comes first. Programs served in the process keep the operator's order as it is.
void HeadlessDesktop::take_leading_program_script()
{
    // Looks ahead only when a real program will need a script and none is set. An action already
    // held also stops it, since there is room for just one and reading another would overwrite it.
    if (!m_options.start_programs || !m_program_script.empty() || m_held_action)
        return;
    Action const action = ask(false);
    if (action.kind == Action::Kind::ProgramScript) {
        m_program_script = action.text;
        record("next program follows " + action.text);
    } else if (action.kind != Action::Kind::Nothing) {
        m_held_action = action; // for the next wait, after the program
    }
}

RunResult HeadlessDesktop::run_program_and_wait(std::string_view program, std::string_view argument, const Environment& environment)
{
    // Must come before the start is recorded and the program run, as start_program() reads the
    // script it may set.
    take_leading_program_script();
    std::string const start = std::string(program) + " " + std::string(argument);
    m_program_starts.push_back(start);
    record("start " + start);
    // With neither a run_program hook nor start_programs set, this stands as the result: the
    // program counts as started and ended with code 0. The hook wins if both are set.
    RunResult result { true, 0, {} };
    if (m_options.run_program)
        result = m_options.run_program(program, argument);
    else if (m_options.start_programs)
        result = start_program(program, argument, environment);
    // A script serves one program only; the next start needs a new one.
    m_program_script.clear();
    record(result.started ? "ended " + std::to_string(result.exit_code) : "not started: " + result.message);
    return result;
}

RunResult HeadlessDesktop::start_program(std::string_view program, std::string_view argument, const Environment& environment)
{
    // A copy, so the additions reach the started program without changing the caller's
    // environment.
    Environment settings = environment;
    settings.push_back({ "VOK_DESKTOP", "headless" });
    // With no script the entry carries no value at all, which is distinct from an empty string.
    settings.push_back({ "VOK_OPERATOR", m_program_script.empty() ? std::nullopt : std::optional(m_program_script) });
    std::optional<std::string> transcript;
    // Raised before use, so the first program is number 1. It counts on even when no transcript is
    // written.
    ++m_programs_started;
    if (!m_options.transcript_file.empty()) {
        std::filesystem::path const own(m_options.transcript_file);
        // Each started program gets its own file beside this one's, so they don't overwrite each
        // other: run.txt leads to run-1.txt, then run-2.txt.
        std::string const name = own.stem().string() + "-" + std::to_string(m_programs_started) + own.extension().string();
        transcript = (own.parent_path() / name).string();
        record("its transcript: " + *transcript);
    }
    settings.push_back({ "VOK_TRANSCRIPT", transcript });
    return spawn_and_wait(program, argument, settings);
}

Status HeadlessDesktop::run_editor_and_wait(std::string_view path)
{
    record("editor " + std::string(path));
    // The hook, if set, decides the result; otherwise the fixed status from the options is
    // returned and no editor runs.
    if (m_options.editor)
        return m_options.editor(path);
    return m_options.editor_status;
}

void HeadlessDesktop::control_changed(ControlId id, std::string_view what)
{
    // The control may not be found, in which case only the event and the number are recorded.
    const ControlState* state = controls().find_any(id);
    std::string line = std::string(what) + " #" + std::to_string(id);
    if (!state) {
        record(line);
        return;
    }
    line += " " + std::string(kind_name(state->kind));
    // A creation lists the place and size, then only what is set, to keep lines short. The colours
    // are optionals, so colour 0 is written, while face 0 means no face and is left out. An event
    // not named in this chain records just its name, number and kind. Transcript::time_of()
    // searches these lines by their text, so a change of wording can break a search.
    if (what == "create") {
        line += " at " + std::to_string(state->rect.x) + "," + std::to_string(state->rect.y) + " "
            + std::to_string(state->rect.width) + "x" + std::to_string(state->rect.height);
        if (state->face)
            line += " face " + std::to_string(state->face);
        if (!state->caption.empty())
            line += " \"" + state->caption + "\"";
        if (!state->header.empty())
            line += " header \"" + state->header + "\"";
        if (state->text_colour)
            line += " text " + std::to_string(*state->text_colour);
        if (state->background)
            line += " background " + std::to_string(*state->background);
        if (!state->visible)
            line += " hidden";
    } else if (what == "caption") {
        line += " \"" + state->caption + "\"";
    } else if (what == "face") {
        line += " face " + std::to_string(state->face);
    } else if (what == "text") {
        line += " \"" + state->text + "\"";
    } else if (what == "value") {
        line += " " + std::to_string(state->value);
    } else if (what == "checked") {
        line += state->checked ? " on" : " off";
    } else if (what == "enable") {
        line += state->enabled ? " on" : " off";
    } else if (what == "items") {
        line += " marked " + std::to_string(state->marked);
    } else if (what == "rect") {
        line += " " + std::to_string(state->rect.x) + "," + std::to_string(state->rect.y) + " "
            + std::to_string(state->rect.width) + "x" + std::to_string(state->rect.height);
    }
    record(line);
}

void HeadlessDesktop::console_changed(std::string_view what) { record(std::string(what)); }

namespace {

// A fixed-width estimate of a small sans-serif font.
Size estimated_extent(std::string_view bytes) { return { static_cast<int>(bytes.size()) * 6, 13 }; }

// Records what a paint handler draws; a disc is kept on the control for tests.
class RecordingPainter final : public Painter {
public:
    // Keeps a reference to the control's state, so a painter must not outlive the control.
    RecordingPainter(ControlState& state, std::function<void(std::string)> record)
        : m_state(state)
        , m_record(std::move(record))
    {
    }

    Size size() override { return { m_state.rect.width, m_state.rect.height }; }
    // Saves the area colour alone, the one piece of drawing state here. An unset colour is saved
    // as unset.
    void save() override { m_saved.push_back(m_colour); }
    void restore() override
    {
        // A restore without a matching save is ignored, as back() on an empty vector would be
        // undefined.
        if (m_saved.empty())
            return;
        m_colour = m_saved.back();
        m_saved.pop_back();
    }
    void set_area_colour(int colour) override { m_colour = colour; }
    void disc(Point centre, int radius) override
    {
        // A later disc replaces the earlier one, so the control holds the last one painted. A
        // colour of -1 means that none was set.
        m_state.disc = PaintedDisc { m_colour.value_or(-1), centre, radius };
        m_record("disc #" + std::to_string(m_state.id) + " colour " + std::to_string(m_colour.value_or(-1)) + " at "
            + std::to_string(centre.x) + "," + std::to_string(centre.y) + " radius " + std::to_string(radius));
    }
    void box(Point from, Point to, int colour) override
    {
        m_record("box #" + std::to_string(m_state.id) + " " + std::to_string(from.x) + "," + std::to_string(from.y) + "-"
            + std::to_string(to.x) + "," + std::to_string(to.y) + " colour " + std::to_string(colour));
    }
    void text(Point at, std::string_view bytes) override
    {
        m_record("text #" + std::to_string(m_state.id) + " " + std::to_string(at.x) + "," + std::to_string(at.y) + " \""
            + std::string(bytes) + "\"");
    }
    // Uses the same estimate as HeadlessDesktop::text_extent(), so measurements agree inside and
    // outside a paint handler: 5 bytes give 30 by 13.
    Size text_extent(std::string_view bytes) override { return estimated_extent(bytes); }

private:
    ControlState& m_state;
    std::function<void(std::string)> m_record;
    std::optional<int> m_colour;
    std::vector<std::optional<int>> m_saved;
};

}

void HeadlessDesktop::paint(ControlId id)
{
    ControlState* state = mutable_control(id);
    // A control that is missing or has no paint handler leaves no trace in the transcript.
    if (!state || !state->on_paint)
        return;
    // Lives for this one call; the handler's drawing goes through record() and so gets the clock's
    // time like other entries.
    RecordingPainter painter(*state, [this](std::string text) { record(std::move(text)); });
    run_paint_handler(id, painter);
}

Size HeadlessDesktop::text_extent(ControlId, std::string_view bytes) { return estimated_extent(bytes); }

}
