#include "launcher/advisor/advisor.h"

#include "engine/common/course_parts.h"
#include "engine/common/time_of_day.h"
#include "launcher/shell/shell.h"
#include "platform/base/text.h"

namespace launcher {

namespace {

const char* const log_in_use
    = "** PROBLEMAS CON EL ARCHIVO DE BITACORA INICIAL 3. REPORTAR AL SUPERVISOR. **";

// Thresholds: a last speed above this many words per minute, a launcher running longer than
// this many seconds.
constexpr double fast_speed = 1500;
constexpr int long_session = 3600;

// Calls whose advice is still to come beyond this many lose the oldest one's: a run inside the
// advice wait adds a call, and the old calls would only repeat, from the same progress, what
// the newer ones say.
constexpr std::size_t pending_calls_limit = 4;

namespace texts {
constexpr int welcome = 61;
constexpr int fast_little_practice = 62;
constexpr int fast_enough_practice = 63;
constexpr int lesson_half_done = 63; // + lesson: 64 to 68
constexpr int course_complete = 69;
constexpr int go_on = 70;
constexpr int fast_now_no_practice = 71;
constexpr int fast_now_enough_practice = 72;
constexpr int fast_now_some_practice = 73;
constexpr int rest_then_finish = 74;
constexpr int rest = 75;
constexpr int lesson_done = 75; // + lesson: 76 to 80

constexpr int sentence = 86;
constexpr std::array<int, 6> lesson_parts { 0, 87, 91, 93, 94, 95 };
constexpr std::array<int, 5> slot_parts { 0, 88, 89, 90, 92 };
constexpr int one_part = 96;
constexpr int last_joint = 97;
constexpr int several_parts = 98;
}

// Where the rules stand; rule 8 goes on in steps: the course complete, then lessons 1 to 5.
enum Place {
    rule_1,
    rule_2,
    rule_3,
    rule_4,
    rule_5,
    rule_6,
    rule_7,
    rule_8,
    rule_8_course,
    rule_8_lesson_1,
    rules_done = rule_8_lesson_1 + 5,
};

std::size_t at(int index)
{
    return static_cast<std::size_t>(index);
}

int first_in_progress(const LauncherState& state)
{
    for (int lesson = 1; lesson <= 5; ++lesson) {
        if (state.LE_INCO[at(lesson)])
            return lesson;
    }
    return 0;
}

bool all_complete(const LauncherState& state)
{
    for (int lesson = 1; lesson <= 5; ++lesson) {
        if (!state.LE_COMP[at(lesson)])
            return false;
    }
    return true;
}

// Replaces the first `mark`; nothing when there is none.
void replace_first(std::string& sentence, std::string_view mark, std::string_view by)
{
    if (std::size_t const found = sentence.find(mark); found != std::string::npos)
        sentence.replace(found, mark.size(), by);
}

// The first comma becomes a blank, or goes when a blank follows it already (the parts are
// written ", part"), so the sentence never holds two blanks there.
void blank_first_comma(std::string& sentence)
{
    std::size_t const comma = sentence.find(',');
    if (comma == std::string::npos)
        return;
    if (comma + 1 < sentence.size() && sentence[comma + 1] == ' ')
        sentence.erase(comma, 1);
    else
        sentence[comma] = ' ';
}

int running_seconds(Launcher& launcher)
{
    return vok::TIEMPO(launcher.state.TTT, vok::TIM(launcher.desktop.clock()));
}

// The innermost pending call's next advice on the bar; false, with the call dropped, when it
// has none left.
bool show_innermost(Launcher& launcher)
{
    LauncherState& state = launcher.state;
    int& place = state.advice_calls.back();
    if (std::optional<std::string> const text = next_advice(state, running_seconds(launcher), &place)) {
        DESP_AYUD(launcher, *text);
        return true;
    }
    state.advice_calls.pop_back();
    return false;
}

// After a close request: the next advice of the innermost call, or of the calls around it once
// it has none left. False when no call has any.
bool show_next_advice(Launcher& launcher)
{
    while (!launcher.state.advice_calls.empty()) {
        if (show_innermost(launcher))
            return true;
    }
    return false;
}

// The one advice wait: every event of the window is handed on, runs and their refreshes
// included; a close request moves the advice on, and the wait ends when none is left.
void advice_wait(Launcher& launcher)
{
    vok::Desktop& desktop = launcher.desktop;
    vok::Desktop::Loop const loop(desktop);
    launcher.state.advice_waiting = true;
    for (;;) {
        vok::Event const event = desktop.wait();
        desktop.dispatch(event);
        if (event.code == vok::events::close && !show_next_advice(launcher))
            break;
    }
    launcher.state.advice_waiting = false;
}

}

std::optional<std::string> next_advice(const LauncherState& state, int running, int* place)
{
    int const lesson = first_in_progress(state);
    bool const complete = all_complete(state);
    auto text = [&state](int index) { return std::optional<std::string>(state.aTa[index]); };
    while (*place < rules_done) {
        int const rule = (*place)++;
        switch (rule) {
        case rule_1:
            if (state.INICIO)
                return text(texts::welcome);
            break;
        case rule_2:
            // Rules 3 to 5 only when this one does not apply.
            if (state.EMPIEZA && state.ULTI_EVAL > fast_speed) {
                *place = rule_6;
                return text(state.TRABAJO_PR < state.TIEMPO_PR ? texts::fast_little_practice
                                                               : texts::fast_enough_practice);
            }
            break;
        case rule_3:
            if (state.EMPIEZA && lesson != 0)
                return text(texts::lesson_half_done + lesson);
            break;
        case rule_4:
            if (state.EMPIEZA && complete && lesson == 0)
                return text(texts::course_complete);
            break;
        case rule_5:
            if (state.EMPIEZA && lesson == 0 && !complete && !state.INICIO)
                return text(texts::go_on);
            break;
        case rule_6:
            // Rules 7 and 8 only when this one does not apply, even when it shows nothing.
            if (!state.EMPIEZA && state.ULTI_EVAL > fast_speed) {
                *place = rules_done;
                if (state.TRABAJO_PR == 0)
                    return text(texts::fast_now_no_practice);
                if (state.TRABAJO_PR > state.TIEMPO_PR)
                    return text(texts::fast_now_enough_practice);
                if (state.TRABAJO_PR < state.TIEMPO_PR)
                    return text(texts::fast_now_some_practice);
            }
            break;
        case rule_7:
            if (!state.EMPIEZA && lesson != 0)
                return running > long_session ? text(texts::rest_then_finish) : LECINCO(state);
            break;
        case rule_8:
            if (state.EMPIEZA || lesson != 0) {
                *place = rules_done;
            } else if (running > long_session) {
                *place = rules_done;
                return text(texts::rest);
            }
            break;
        case rule_8_course:
            if (complete)
                return text(texts::course_complete);
            break;
        default: {
            int const done = rule - rule_8_lesson_1 + 1;
            if (vok::contains(state.ULT_LEC, std::to_string(done)))
                return text(texts::lesson_done + done);
            break;
        }
        }
    }
    return std::nullopt;
}

std::string LECINCO(const LauncherState& state)
{
    std::string sentence = state.aTa[texts::sentence];
    int missing = 0;
    if (int const lesson = first_in_progress(state); lesson != 0) {
        sentence += state.aTa[texts::lesson_parts[at(lesson)]];
        // Level B ends a lesson before its evaluation: there it is never missing.
        int const slots = lesson == 1 || state.lNivelB ? vok::evaluation_slot - 1 : vok::evaluation_slot;
        for (int slot = 1; slot <= slots; ++slot) {
            if (state.EJ[at(lesson)][at(slot)] == 0) {
                ++missing;
                sentence += state.aTa[texts::slot_parts[at(slot)]];
            }
        }
    }
    // Each part begins with a comma: the first goes, the last becomes "and", and the sentence
    // says one part or several. A text without a mark is left as it is there.
    if (missing == 1) {
        blank_first_comma(sentence);
        replace_first(sentence, "xxx", state.aTa[texts::one_part]);
        replace_first(sentence, "@", "");
    } else {
        std::size_t const first = sentence.find(',');
        std::size_t const last = sentence.rfind(',');
        if (last != std::string::npos)
            sentence.replace(last, 1, state.aTa[texts::last_joint]);
        if (first != std::string::npos && first != last)
            blank_first_comma(sentence);
        replace_first(sentence, "xxx", state.aTa[texts::several_parts]);
        replace_first(sentence, "@", "s");
    }
    return sentence + ".";
}

void QUE_HACER(Launcher& launcher)
{
    LauncherState& state = launcher.state;
    vok::dbf::Table const& log
        = open_shared(launcher, state.cDirAct1 + "BITACORA.DBF", "BITACORA", log_in_use);
    // Nothing logged since start-up, by any student or machine.
    state.EMPIEZA = log.record_count() == state.ULT_REGI;
    launcher.tables.close_current();

    if (state.advice_waiting) {
        // A run started inside the advice wait: the wait goes on with this call's advice.
        if (state.advice_calls.size() >= pending_calls_limit)
            state.advice_calls.erase(state.advice_calls.begin());
        state.advice_calls.push_back(rule_1);
        show_innermost(launcher);
        return;
    }
    state.advice_calls.assign(1, rule_1);
    if (show_innermost(launcher))
        advice_wait(launcher);
}

}
