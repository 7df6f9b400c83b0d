#include "engine/shell/shell.h"

#include "engine/common/file_messages.h"
#include "engine/common/course_parts.h"
#include "engine/common/request_file.h"
#include "engine/common/student_file.h"
#include "platform/base/lines.h"
#include "platform/base/program_exit.h"

#include <algorithm>
#include <cstdio>

namespace engine {

using vok::dbf::Table;

int language_from_choice(std::string_view contents)
{
    return vok::begins_with(contents, "2") ? 2 : 1;
}

std::optional<int> action_from_request(std::string_view contents)
{
    if (contents.size() < 8)
        return std::nullopt;
    std::string_view const code = contents.substr(5, 3);
    if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
}

bool network_mode_from(const std::optional<std::string>& contents)
{
    return contents.has_value() && !(contents->size() >= 1 && (*contents)[0] == '1');
}

std::string normalised_student_name(std::string_view contents) { return vok::student_file::normalised(contents); }

namespace {

std::optional<std::string> read_optional(Engine& engine, std::string_view path)
{
    std::string contents;
    if (!engine.files.read_file(path, &contents).is_ok())
        return std::nullopt;
    return contents;
}

std::string language_digit(const EngineState& state) { return std::to_string(state.nLenguaAct); }

void open_tables(Engine& engine)
{
    EngineState& state = engine.state;
    std::string const digit = language_digit(state);
    std::string const language_folder = state.cDirAct1 + "len\\";

    // Colour table: its values are not used, but a missing or busy one is reported.
    open_table(engine, areas::colours, state.cDirAct1 + "COLORES1.DBF", aliases::colours, "COLORES1");
    engine.tables.current()->go_top();

    open_table(engine, areas::lessons, language_folder + "VOKIONES" + digit + ".DBF", aliases::lessons, "VOKIONES");
    open_table(engine, areas::students, state.cDirAct1 + "ALUMNOS.DBF", aliases::students, "ALUMNOS");
    open_table(engine, areas::phrases, state.cDirAct + "FRAZAR.DBF", aliases::phrases, "FRASES AL AZAR");
    open_table(engine, areas::courses, state.cDirAct1 + "CURSOS.DBF", aliases::courses, "CURSOS");
    open_table(engine, areas::log, state.cDirAct1 + "BITACORA.DBF", aliases::log, "BITACORA");
    // The current student is chosen later and may change during the run, so the filter reads
    // the name at every access. It tests every record of the log, so it reads the name in
    // place, from a field found once. Nothing walks the log before the student is known.
    Table& log = *engine.tables.current();
    int const name_field = log.field_index("ALUMNO").value_or(-1);
    log.set_filter([&state, name_field](const Table& record) {
        return vok::names_student(record.text_view(name_field), state.UltAlumno);
    });
    open_table(engine, areas::sections, language_folder + "AYUDAS" + digit + ".DBF", aliases::sections, "AYUDAS");
}

}

void choose_current_student(Engine& engine)
{
    EngineState& state = engine.state;
    engine.tables.select(areas::students);
    Table* students = engine.tables.current();
    state.UltAlumno = " ";
    if (!students)
        return;
    // Only the student the launcher shows: never a classmate in place of a removed one.
    std::optional<std::string> const file = read_optional(engine, state.cDirAct + std::string(vok::student_file::name));
    if (file && vok::student_file::locate_current_student(*students, *file))
        state.UltAlumno = normalised_student_name(*file);
}

void MAIN(Engine& engine)
{
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;

    // The window for the screen class; the preset start values are the state's own.
    state.TAMAN = desktop.screen_class();
    desktop.open_console_window("Vok");
    // No screen of the engine types on the console: its cursor mark would only sit in a corner.
    desktop.hide_cursor();

    state.nLenguaAct = language_from_choice(read_optional(engine, state.cDirAct + "lengua.tx").value_or("1"));
    if (!vok::load_translations(engine.files, state.nLenguaAct, &state.aTa).is_ok())
        fatal_error(engine, vok::file_messages::translations_unusable(state.nLenguaAct));

    state.lRed = network_mode_from(read_optional(engine, state.cDirAct1 + "red.tx"));
    std::string const request_file = state.cDirAct1 + "Ctl\\Secuen.cia";
    if (auto request = read_optional(engine, request_file))
        state.action = action_from_request(*request);
    // The code is read: another launcher may now write the file.
    vok::release_request_lock(engine.files.resolve(request_file));

    // Help topics and the welcome text.
    state.bien = read_optional(engine, state.cDirAct1 + "len\\Bienveni" + language_digit(state) + ".tx").value_or("");
    if (engine.hooks.CARGAAYU)
        engine.hooks.CARGAAYU(engine);

    open_tables(engine);

    choose_current_student(engine);
    ALUX_AW(engine);

    // The lesson buffer from lesson record 1, before the preset rewrites the lesson records:
    // W1_LAPSOY holds the period as it stood before the preset.
    engine.tables.select(areas::lessons);
    engine.tables.current()->go_top();
    VOKX_AW(engine);
    if (state.W2_ULT_TIY == 0)
        state.W2_ULT_TIY = state.W1_LAPSOY;
    state.TIEMPO = std::min(state.W1_LAPSOY, state.W2_ULT_TIY) / 10;

    if (engine.hooks.PCARGA)
        engine.hooks.PCARGA(engine, state.W2_EDAD_Y);
    if (engine.hooks.CHECA_ESTADO)
        engine.hooks.CHECA_ESTADO(engine);

    MENUDISPATCHER(engine, state.action);
}

int run(Engine& engine)
{
    if (vok::Status const started = engine.desktop.start(); !started.is_ok()) {
        std::fprintf(stderr, "%s\n", started.message().c_str());
        return 1;
    }
    try {
        MAIN(engine);
    } catch (const vok::ProgramExit& exit) {
        return exit.code;
    }
}

int run(vok::Desktop& desktop, const vok::Folders& folders, Hooks hooks)
{
    vok::RealFileSystem files(folders);
    Engine engine(desktop, files);
    engine.hooks = std::move(hooks);
    return run(engine);
}

}
