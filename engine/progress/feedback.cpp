#include "engine/progress/feedback.h"

#include "engine/progress/progress.h"
#include "platform/base/text.h"

#include <optional>
#include <vector>

namespace engine {

// The feedback rules, all in this file. Texts (see data/len/unfixed-indices.md):
//
// Drill (the section code holds "EJ"):
//   410 speed 411 rate 412                       always
//   414 nPar3 415, and lRepite set               rate below nPar3: slow down and repeat
//   416                                          W2_ULT_TIY slower than the family's preset period
//   417                                          neither of the two above
// Comprehension check (any other code):
//   410 speed 413 grade                         always (411 between, as for drills)
//   418 nPar3 419, and lRepite set              grade below nPar3: repeat
//   420 evaluation 421                          speed above the last evaluation + nPar8 percent
//   422                                         neither of the two above
// Initial evaluation (the lesson name holds text 212), whatever the code:
//   423 speed 424 level 425                     reading level of the speed
//   426 or 427                                  grade at least nPar3, or below it
//
// "The last evaluation" is the speed of the student's last log record of an evaluation
// ("EV0", "EV1", "EV2"); without one there is no comparison.

namespace {

namespace texts {
constexpr int speed = 410;
constexpr int speed_joint = 411;
constexpr int hits = 412;
constexpr int comprehension = 413;
constexpr int low_hits = 414;
constexpr int low_hits_end = 415;
constexpr int slow_pace = 416;
constexpr int drill_well_done = 417;
constexpr int low_grade = 418;
constexpr int low_grade_end = 419;
constexpr int improvement = 420;
constexpr int improvement_end = 421;
constexpr int keep_practising = 422;
constexpr int initial_speed = 423;
constexpr int initial_level = 424;
constexpr int initial_level_end = 425;
constexpr int initial_good = 426;
constexpr int initial_low = 427;
}

// A figure as the sentences show it: rounded, without blanks.
std::string figure(double value)
{
    return std::string(vok::trim(vok::STR(value, 10)));
}

std::string join(const std::vector<std::string>& sentences)
{
    std::string text;
    for (std::string const& sentence : sentences) {
        std::string_view const trimmed = vok::trim(sentence);
        if (trimmed.empty())
            continue;
        if (!text.empty())
            text += ' ';
        text += trimmed;
    }
    return text;
}

// The speed of the student's last evaluation in the log, or nothing. The log keeps its place.
std::optional<double> last_evaluation(Engine& engine)
{
    vok::dbf::Table* const log = engine.tables.area(areas::log);
    if (!log)
        return std::nullopt;
    int64_t const place = log->record_number();
    std::optional<double> const speed = count_log(engine)->last_evaluation;
    log->go_to(place);
    return speed;
}

}

int reading_level(double wpm)
{
    constexpr double upper_bounds[] = { 250, 350, 450, 550, 650 };
    double const rounded = vok::INT(wpm + 0.5);
    int level = 1;
    for (double const bound : upper_bounds) {
        if (rounded <= bound)
            return level;
        ++level;
    }
    return level;
}

double family_period(const EngineState& state, std::string_view name)
{
    switch (lesson_family(name)) {
    case 1:
        return state.nPar5b;
    case 2:
        return state.nPar6b;
    case 3:
        return state.nPar7b;
    default:
        return 0;
    }
}

std::string MENSAJ(Engine& engine, std::string_view section_code, std::string_view lesson_name, double wpm, double rate, bool /*grade_flag*/)
{
    EngineState& state = engine.state;
    auto const& aTa = state.aTa;
    std::vector<std::string> sentences;

    if (vok::contains(lesson_name, aTa[212])) {
        sentences.push_back(aTa[texts::initial_speed] + figure(wpm) + aTa[texts::initial_level]
            + std::to_string(reading_level(wpm)) + aTa[texts::initial_level_end]);
        sentences.push_back(aTa[rate < state.nPar3 ? texts::initial_low : texts::initial_good]);
        return join(sentences);
    }

    bool const drill = vok::contains(section_code, "EJ");
    sentences.push_back(aTa[texts::speed] + figure(wpm) + aTa[texts::speed_joint] + figure(rate)
        + aTa[drill ? texts::hits : texts::comprehension]);
    bool advised = false;
    if (rate < state.nPar3) {
        int const start = drill ? texts::low_hits : texts::low_grade;
        int const end = drill ? texts::low_hits_end : texts::low_grade_end;
        sentences.push_back(aTa[start] + figure(state.nPar3) + aTa[end]);
        state.lRepite = true;
        advised = true;
    }
    if (drill) {
        double const preset = family_period(state, lesson_name);
        if (preset > 0 && state.W2_ULT_TIY > preset) {
            sentences.push_back(aTa[texts::slow_pace]);
            advised = true;
        }
        if (!advised)
            sentences.push_back(aTa[texts::drill_well_done]);
        return join(sentences);
    }
    if (std::optional<double> const evaluation = last_evaluation(engine);
        evaluation && *evaluation > 0 && wpm > *evaluation * (1 + state.nPar8 / 100)) {
        sentences.push_back(aTa[texts::improvement] + figure(*evaluation) + aTa[texts::improvement_end]);
        advised = true;
    }
    if (!advised)
        sentences.push_back(aTa[texts::keep_practising]);
    return join(sentences);
}

std::string CORE(Engine& engine)
{
    EngineState& state = engine.state;
    std::string note = "\r\n\r\n";
    if (!state.lRepite || !vok::contains(state.W1_LECCIOY, state.aTa[57]))
        return note + state.aTa[325];
    state.lRepite = false;

    vok::dbf::Table const* const sections = engine.tables.alias(aliases::sections);
    std::string const section = sections ? sections->text("SECCION") : std::string();
    int const lesson = sections ? lesson_of(sections->text("LECCION")) : 0;
    int const slot = part_slot(lesson, section);
    // A row outside the course's slots has no counter to judge.
    if (slot == 0)
        return note + state.aTa[325];
    if (state.EJ[lesson][slot] == state.nPar9)
        return note + state.aTa[336];
    bool const evaluation = vok::begins_with(section, "EV1") || vok::begins_with(section, "EV2");
    return note + state.aTa[evaluation ? 338 : 337];
}

}
