#include "launcher/advisor/advisor.h"

#include "engine/common/course_parts.h"
#include "engine/common/file_messages.h"
#include "engine/common/student_file.h"
#include "engine/common/time_of_day.h"
#include "launcher/shell/shell.h"
#include "platform/base/text.h"

namespace launcher {

using vok::dbf::Table;

namespace {

const char* const log_in_use
    = "** PROBLEMAS CON EL ARCHIVO DE BITACORA INICIAL 2. REPORTAR AL SUPERVISOR. **";

namespace texts {
constexpr int first_practice_course = 35; // 35 to 37: centre, column and page courses
constexpr int lesson_marker = 57;
constexpr int student_not_written = 630;
constexpr int student_not_read = 789;
}

// Practice-course time counts only after a speed above this, in words per minute.
constexpr double practice_speed = 800;

std::size_t at(int index)
{
    return static_cast<std::size_t>(index);
}

bool is_complete(const LauncherState& state, const std::array<int, 5>& counters, int lesson)
{
    bool const drills_and_practice = counters[1] > 0 && counters[2] > 0 && counters[3] > 0;
    if (lesson == 1)
        return drills_and_practice;
    return drills_and_practice && (counters[vok::evaluation_slot] > 0 || state.lNivelB);
}

bool is_practice_course(const LauncherState& state, std::string_view course)
{
    std::string_view const trimmed = vok::trim(course);
    for (int text = texts::first_practice_course; text < texts::first_practice_course + 3; ++text) {
        // A text missing from the translation file names no course.
        if (!state.aTa[text].empty() && vok::begins_with(trimmed, state.aTa[text]))
            return true;
    }
    return false;
}

// The log's fields the count reads, found once per count.
struct LogFields {
    int lesson;
    int section;
    int course;
    int speed;
    int start;
    int end;

    explicit LogFields(const Table& log)
        : lesson(log.field_index("LECCION").value_or(-1))
        , section(log.field_index("PARTE").value_or(-1))
        , course(log.field_index("CURSO").value_or(-1))
        , speed(log.field_index("PPM").value_or(-1))
        , start(log.field_index("HORA_INI").value_or(-1))
        , end(log.field_index("HORA_FIN").value_or(-1))
    {
    }
};

void count_record(const LauncherState& state, LauncherState::LogCount& count, const Table& log, const LogFields& fields)
{
    count.counted = true;
    std::string const lesson_name = log.text(fields.lesson);
    std::string const& marker = state.aTa[texts::lesson_marker];
    if (!marker.empty() && vok::contains(lesson_name, marker))
        count.ULT_LEC = lesson_name;
    // Any record with a speed, not only an evaluation, sets the last speed.
    double const speed = log.number(fields.speed);
    if (speed > 0) {
        count.ULTI_EVAL = speed;
        count.TRABAJO_PR = 0;
    }
    std::string const section = log.text(fields.section);
    if (vok::begins_with(section, "EV0")) {
        ++count.EV_INI;
        return;
    }
    if (int const lesson = vok::lesson_of(lesson_name); lesson != 0) {
        if (int const slot = vok::part_slot(lesson, section); slot != 0) {
            ++count.EJ[at(lesson)][at(slot)];
            // An evaluation sets the last speed even at 0.
            if (slot == vok::evaluation_slot)
                count.ULTI_EVAL = speed;
        }
        return;
    }
    if (is_practice_course(state, log.text(fields.course)) && count.ULTI_EVAL > practice_speed)
        count.TRABAJO_PR += vok::TIEMPO(log.text(fields.start), log.text(fields.end));
}

}

void count_progress(LauncherState& state, Table& log)
{
    LauncherState::LogCount& count = state.log_count;
    if (count.student != state.UltAlumno)
        count = { .student = state.UltAlumno };
    LogFields const fields(log);
    if (!vok::resume_count(log, count.looked_at))
        count = { .student = state.UltAlumno };
    if (!count.named) {
        // The first record (blank at the end of an empty log) only names the last lesson.
        count.ULT_LEC = log.text(fields.lesson);
        count.named = !log.at_end();
        if (count.named)
            log.skip();
    }
    for (; !log.at_end(); log.skip())
        count_record(state, count, log, fields);
    vok::note_counted(log, &count.looked_at);

    state.EJ = count.EJ;
    state.EV_INI = count.EV_INI;
    state.ULT_LEC = count.ULT_LEC;
    state.ULTI_EVAL = count.ULTI_EVAL;
    state.TRABAJO_PR = count.TRABAJO_PR;
    state.INICIO = !count.counted;
    state.LE_COMP = {};
    state.LE_INCO = {};
    // A lesson once complete stays so as its counters only grow: the counters at the end
    // tell it, whenever its records came.
    for (int lesson = 1; lesson <= 5; ++lesson) {
        auto const& counters = state.EJ[at(lesson)];
        bool const started = counters[1] > 0 || counters[2] > 0 || counters[3] > 0 || counters[4] > 0;
        state.LE_COMP[at(lesson)] = is_complete(state, counters, lesson);
        state.LE_INCO[at(lesson)] = started && !state.LE_COMP[at(lesson)];
    }
}

bool CHECA_ESTADO(Launcher& launcher)
{
    LauncherState& state = launcher.state;
    remove_advice(launcher);

    // The current-student file is the engine's one way of asking the launcher to end.
    std::string const file = state.cDirAct + std::string(vok::student_file::name);
    if (!launcher.files.exists(file))
        APPQUIT(launcher);
    std::string contents;
    if (vok::Status const read = launcher.files.read_file(file, &contents); !read.is_ok())
        quit_sequence(launcher, vok::file_messages::problem(state.aTa, state.aTa[texts::student_not_read], file, read));
    state.UltAlumno = vok::student_file::normalised(contents);
    if (vok::student_file::asks_to_end(contents)) {
        state.UltAlumno = vok::student_file::requested_name(contents);
        // The next start then finds the plain name.
        vok::Status const written
            = launcher.files.write_file(file, vok::student_file::plain_form(state.UltAlumno));
        if (!written.is_ok())
            launcher.desktop.message_box(vok::file_messages::problem(state.aTa, state.aTa[texts::student_not_written], file, written));
        APPQUIT(launcher);
    }

    Table& log = open_shared(launcher, state.cDirAct1 + "BITACORA.DBF", "bitacora", log_in_use);
    if (!vok::begins_with(state.UltAlumno, " ")) {
        int const name_field = log.field_index("ALUMNO").value_or(-1);
        log.set_filter([name = state.UltAlumno, name_field](const Table& record) {
            return vok::names_student(record.text_view(name_field), name);
        });
    }
    count_progress(state, log);
    launcher.tables.close_current();
    return true;
}

}
