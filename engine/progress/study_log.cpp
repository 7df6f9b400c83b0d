#include "engine/progress/study_log.h"

#include "engine/common/time_of_day.h"
#include "engine/progress/progress.h"
#include "engine/shell/shell.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view results_file = "resulta.tx";

struct Description {
    std::string_view code;
    int text;
};

constexpr std::array<Description, 12> descriptions { {
    { "EJ4", 173 },
    { "EJ5", 174 },
    { "PR3", 175 },
    { "EJ3", 176 },
    { "EJ6", 177 },
    { "PR2", 178 },
    { "EV2", 179 },
    { "EJ2", 180 },
    { "EJ7", 181 },
    { "EJ8", 181 },
    { "PR1", 182 },
    { "EV1", 183 },
} };

std::string field(std::string_view value, int width)
{
    return vok::pad_right(vok::SUBSTR(vok::trim_right(value), 1, width), width + 1);
}

// A check's text with the follower that says what became of the result, in one box.
void show_check(Engine& engine, int text, int follower)
{
    auto const& aTa = engine.state.aTa;
    engine.desktop.message_box(std::string(vok::trim_right(aTa[text])) + "\r\n" + aTa[follower]);
}

struct Check {
    bool failed;
    int text;
    bool reject;
};

// The checks of a section code, in the order they run. The initial evaluation's "EV0" has
// its own check and texts and is not handled here.
std::vector<Check> checks_for(Engine& engine, std::string_view lesson, std::string_view section, double wpm, double score)
{
    EngineState const& state = engine.state;
    bool const course_lesson = vok::contains(lesson, state.aTa[57]);
    // Hits not above false alarms can leave a drill's score below 0: no better than 0.
    Check const zero { score <= 0, log_texts::zero_score, state.nPar2i };
    Check const minimum { course_lesson && score < state.nPar3, log_texts::below_minimum, state.nPar3i };

    std::vector<Check> checks;
    if (vok::contains(section, "EJ"))
        checks.push_back(zero);
    if (vok::contains(section, "PR")) {
        checks.push_back(zero);
        checks.push_back(minimum);
    }
    if (vok::contains(section, "EV")) {
        // The stored record's pace, not the buffer's: the drills store their best pace there.
        double pace = 0;
        if (vok::dbf::Table const* students = engine.tables.alias(aliases::students))
            pace = block_speed(students->number("ULT_TIEMPO"), students->number("ULT_BLOQUE"));
        // A record without a pace gives no ceiling; a ceiling of 0 would refuse every test.
        bool const too_fast = pace > 0 && wpm > pace * (1 + state.nPar4 / 100);
        checks.push_back({ too_fast, log_texts::speed_too_high, state.nPar4i });
        checks.push_back(zero);
        checks.push_back(minimum);
    }
    return checks;
}

// False when a check refused the result; every failed check up to then showed its message.
bool passes_checks(Engine& engine, std::string_view lesson, std::string_view section, double wpm, double score)
{
    EngineState const& state = engine.state;
    if (vok::contains(section, "EV0")) {
        if (wpm <= state.nPar1)
            return true;
        show_check(engine, 148, state.nPar1i ? 149 : 150);
        return !state.nPar1i;
    }
    for (Check const& check : checks_for(engine, lesson, section, wpm, score)) {
        if (!check.failed)
            continue;
        show_check(engine, check.text, check.reject ? log_texts::refused : log_texts::kept);
        if (check.reject)
            return false;
    }
    return true;
}

// A refused result leaves the log on the student's last record, as the rebuild's count knows
// it, or at its end: the log is never walked back to find it.
void stand_on_last_record(Engine& engine, vok::dbf::Table& log)
{
    EngineState::LogCount const* const count = count_log(engine);
    log.go_to(count ? count->last_record : 0);
}

}

std::string DESCRIP(const EngineState& state, std::string_view section_code)
{
    for (Description const& description : descriptions) {
        if (vok::begins_with(section_code, description.code))
            return state.aTa[description.text];
    }
    return " ";
}

double block_speed(double period_tenths, double block_width)
{
    return vok::divide(60, period_tenths / 10) * (block_width / 5);
}

std::string_view file_name_of(std::string_view path)
{
    size_t const separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string ResultsLine::format() const
{
    std::string line;
    line += field(lesson, 15);
    line += field(part, 15);
    line += field(vok::STR(wpm, 4), 4);
    line += field(vok::STR(score, 3), 3);
    line += field(vok::STR(wpm * score / 100, 4), 4);
    line += field(vok::format_date(date), 11);
    line += field(start_time, 8);
    line += field(vok::STR(minutes, 2), 2);
    line += field(student, 20);
    line += "\r\n";
    return line;
}

bool BITACOR(Engine& engine, std::string_view start_time, double start_period, std::string_view student,
    std::string_view course, std::string_view lesson, std::string_view section, double wpm, double score)
{
    EngineState& state = engine.state;
    state.ULT_LEC = lesson;
    state.ULT_EJ = section;

    engine.tables.select(areas::log);
    vok::dbf::Table* const log = engine.tables.current();
    if (!log)
        return false;
    if (!passes_checks(engine, lesson, section, wpm, score)) {
        stand_on_last_record(engine, *log);
        return false;
    }

    // The lock is taken on the record the append will write.
    log->go_to(log->record_count() + 1);
    if (!FLOQUEA(engine)) {
        stand_on_last_record(engine, *log);
        return false;
    }
    vok::Clock& clock = engine.desktop.clock();
    vok::Date const today = clock.today();
    std::string const end_time = TIM(engine);
    // A value too wide for its field is kept as the field can hold it; the record is stored
    // all the same, and the first such refusal is reported once.
    vok::Status refused;
    vok::Status const appended = engine.tables.append([&](vok::dbf::Table& record) {
        vok::Status const statuses[] = {
            record.set_date("FECHA", today),
            record.set_text("HORA_INI", start_time),
            record.set_text("HORA_FIN", end_time),
            record.set_text("ALUMNO", student),
            record.set_text("CURSO", course),
            record.set_text("LECCION", lesson),
            record.set_text("PARTE", section),
            record.set_number("PPM", wpm),
            record.set_number("LAPSO_INI", start_period * 10),
            record.set_number("LAPSO_FIN", state.TIEMPO * 10),
            record.set_text("TEXTO", state.UltTextoSel),
            record.set_number("PALABRAS", state.UltPalabraSel),
            record.set_number("PUNTAJE", score),
        };
        auto const failed = std::find_if(std::begin(statuses), std::end(statuses), [](const vok::Status& status) { return !status.is_ok(); });
        if (failed != std::end(statuses))
            refused = *failed;
        return vok::Status::ok();
    });
    UNLOQUEA(engine);
    if (!appended.is_ok()) {
        stand_on_last_record(engine, *log);
        engine.desktop.message_box(file_problem(engine, file_texts::record_not_added, *log, appended));
        return false;
    }
    if (!refused.is_ok())
        engine.desktop.message_box(record_problem(engine, *log, refused));

    bool const own_text = vok::contains(lesson, state.aTa[161]);
    std::string const part = own_text ? std::string(file_name_of(vok::trim_right(state.UltTextoSel))) : DESCRIP(state, section);
    ResultsLine const line {
        .lesson = lesson,
        .part = part,
        .wpm = wpm,
        .score = score,
        .date = today,
        .start_time = start_time,
        .minutes = static_cast<int>(vok::INT(vok::TIEMPO(start_time, end_time) / 60.0)),
        .student = student,
    };
    // The log record is stored whatever becomes of the results line.
    std::string const results_path = state.cDirAct + std::string(results_file);
    if (vok::Status const appended = engine.files.append_file(results_path, line.format()); !appended.is_ok())
        engine.desktop.message_box(file_problem(engine, file_texts::not_appended, results_path, appended));
    return true;
}

}
