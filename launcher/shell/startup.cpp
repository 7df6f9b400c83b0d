#include "launcher/shell/shell.h"

#include "engine/common/file_messages.h"
#include "engine/common/student_file.h"
#include "engine/common/time_of_day.h"
#include "platform/base/lines.h"
#include "platform/base/program_exit.h"
#include "platform/base/text.h"

#include <cstdio>

namespace launcher {

using vok::dbf::OpenMode;
using vok::dbf::Table;

namespace {

const char* const students_first_in_use = "** PROBLEMAS CON EL ARCHIVO DE ALUMNOS INICIAL 1. REPORTAR AL SUPERVISOR. **";
const char* const students_after_registration_in_use = "** PROBLEMAS CON EL ARCHIVO DE ALUMNOS 2. REPORTAR AL SUPERVISOR. **";
namespace texts {
constexpr int choice_not_written = 620;
}

const char* const log_in_use = "** PROBLEMAS CON EL ARCHIVO DE BITACORA INICIAL. REPORTAR AL SUPERVISOR. **";

std::optional<std::string> read_optional(Launcher& launcher, std::string_view path)
{
    std::string contents;
    if (!launcher.files.read_file(path, &contents).is_ok())
        return std::nullopt;
    return contents;
}

// The current-student file as the system reads it: line breaks as blanks, trailing blanks off.
std::optional<std::string> current_student_file(Launcher& launcher)
{
    auto const contents = read_optional(launcher, launcher.state.cDirAct + "UltAlumno.tx");
    if (!contents)
        return std::nullopt;
    return std::string(vok::trim_right(vok::breaks_to_blanks(*contents)));
}

}

Table& open_shared(Launcher& launcher, std::string_view path, std::string_view alias, std::string_view in_use)
{
    std::filesystem::path const native = launcher.files.resolve(path);
    vok::Status const status = launcher.tables.use(1, native, alias, OpenMode::Shared);
    if (status.is_in_use())
        quit_sequence(launcher, in_use);
    if (!status.is_ok())
        quit_sequence(launcher, vok::file_messages::table_problem(launcher.state.aTa, path, native, status));
    return *launcher.tables.current();
}

void APPQUIT(Launcher& launcher)
{
    launcher.tables.close_all();
    vok::end_program(0);
}

void quit_sequence(Launcher& launcher, std::string_view message)
{
    launcher.desktop.message_box(message);
    launcher.tables.close_all();
    vok::end_program(1);
}

void read_practice_lessons(Launcher& launcher, Table& lessons)
{
    LauncherState& state = launcher.state;
    std::string const& centre = state.aTa[35];
    std::string const& column = state.aTa[36];
    std::string const& page = state.aTa[37];
    std::size_t centres = 0;
    std::size_t columns = 0;
    std::size_t pages = 0;
    // More records of a course than its list holds are left out.
    auto add = [&lessons](auto& list, std::size_t& count) {
        if (count + 1 < list.size())
            list[++count] = lessons.text("LECCION");
    };
    for (lessons.go_top(); !lessons.at_end(); lessons.skip()) {
        std::string const course = lessons.text("CURSO");
        // An empty course name (a text missing from the translation file) names no course.
        if (!centre.empty() && vok::begins_with(course, centre))
            add(state.Centr, centres);
        else if (!column.empty() && vok::begins_with(course, column))
            add(state.Colum, columns);
        else if (!page.empty() && vok::begins_with(course, page))
            add(state.Pagin, pages);
    }
}

bool needs_registration(Launcher& launcher)
{
    auto const contents = read_optional(launcher, launcher.state.cDirAct + std::string(vok::student_file::name));
    if (!contents)
        return true;
    Table& students = open_shared(launcher, launcher.state.cDirAct1 + "ALUMNOS.DBF", "alumnos", students_first_in_use);
    // The engine's rule: an unknown or removed student is no current student.
    bool const found = vok::student_file::locate_current_student(students, *contents);
    double const evaluation = found ? students.number("EV_INICIAL") : 0;
    launcher.tables.close_current();
    return evaluation == 0;
}

bool registration_left_student(Launcher& launcher)
{
    auto const name = current_student_file(launcher);
    // Only a leading "@" is the exit mark: a name may hold one elsewhere.
    if (!name || vok::trim(*name).empty() || vok::begins_with(*name, "@"))
        return false;
    Table& students
        = open_shared(launcher, launcher.state.cDirAct1 + "ALUMNOS.DBF", "alumnos", students_after_registration_in_use);
    bool const active = students.locate(vok::student_file::is_active);
    launcher.tables.close_current();
    return active;
}

void MAIN(Launcher& launcher)
{
    LauncherState& state = launcher.state;
    vok::Desktop& desktop = launcher.desktop;

    // The engine opens these per-machine copies; a failed copy leaves the one there, which
    // the engine then reports if it cannot use it.
    launcher.files.copy_file(state.cDirAct1 + "FRAZAR.DBF", state.cDirAct + "FRAZAR.DBF");
    launcher.files.copy_file(state.cDirAct1 + "TEMP.DBF", state.cDirAct + "TEMP.DBF");
    state.lNivelB = launcher.files.exists(state.cDirAct + "lNivelB.tx");

    vok::Size const screen = desktop.desktop_size();
    state.TAMANO = screen.width == 640 && screen.height == 480 ? 1 : 2;
    state.Q = 50;
    build_main_window(launcher);

    LanguageChoice const language = LENGUA(launcher);
    state.nLenguaAct = language.language;
    state.cLenguaAct = vok::language_letter(state.nLenguaAct);
    // Tips in the language chosen (the tooltip table has one record a language).
    state.nLangID = state.nLenguaAct;
    if (!vok::load_translations(launcher.files, state.nLenguaAct, &state.aTa).is_ok())
        quit_sequence(launcher, vok::file_messages::translations_unusable(state.nLenguaAct));
    // Said once the texts are there: the engine would otherwise go on in the other language.
    if (!language.written.is_ok())
        desktop.message_box(vok::file_messages::problem(state.aTa, state.aTa[texts::choice_not_written], state.cDirAct + "lengua.tx", language.written));
    if (launcher.hooks.start_tooltips)
        launcher.hooks.start_tooltips(launcher);
    state.TTT = vok::TIM(desktop.clock());

    {
        std::string const path = state.cDirAct1 + "len\\VOKIONES" + std::to_string(state.nLenguaAct) + ".DBF";
        read_practice_lessons(launcher, open_shared(launcher, path, "VOKIONES", state.aTa[34]));
        launcher.tables.close_current();
    }

    if (needs_registration(launcher)) {
        // Nothing to go on when the request cannot be written or the engine not started.
        if (!RUSH(launcher, 101) || !registration_left_student(launcher))
            APPQUIT(launcher);
    }

    Table& log = open_shared(launcher, state.cDirAct1 + "BITACORA.DBF", "bitacora", log_in_use);
    // Every lesson stores its results here: a log this machine may only read ends the launcher
    // before the student starts work that would be lost.
    if (!log.writable())
        quit_sequence(launcher, vok::file_messages::not_writable(state.aTa, state.cDirAct1 + "BITACORA.DBF", log.path()));
    state.ULT_REGI = log.record_count();
    state.TIEMPO_PR = 1800;
    launcher.tables.close_current();

    if (launcher.hooks.CHECA_ESTADO)
        launcher.hooks.CHECA_ESTADO(launcher);
    CREATEMENUSYSTEM(launcher);
    build_toolbar(launcher);
    if (launcher.hooks.CONFITEC)
        launcher.hooks.CONFITEC(launcher);
    if (launcher.hooks.QUE_HACER)
        launcher.hooks.QUE_HACER(launcher);
    main_event_loop(launcher);
}

int run(Launcher& launcher)
{
    if (vok::Status const started = launcher.desktop.start(); !started.is_ok()) {
        std::fprintf(stderr, "%s\n", started.message().c_str());
        return 1;
    }
    try {
        MAIN(launcher);
    } catch (const vok::ProgramExit& exit) {
        launcher.tables.close_all();
        return exit.code;
    }
    launcher.tables.close_all();
    return 0;
}

int run(vok::Desktop& desktop, const vok::Folders& folders, Hooks hooks)
{
    vok::RealFileSystem files(folders);
    Launcher launcher(desktop, files);
    launcher.hooks = std::move(hooks);
    return run(launcher);
}

}
