/*
 * Opens the run's tables, words file failures and ends the run on a fatal one. open_table hands a
 * failure to fatal_error, which shows the message and passes exit code 1 to end_run. The
 * file_problem overloads and record_problem only build text, leaving their caller to show it.
 */
#include "engine/shell/shell.h"

#include "engine/common/file_messages.h"
#include "platform/base/program_exit.h"

namespace engine {

void end_run(Engine& engine, int code)
{
    engine.desktop.reset_console();
    // Tables must close here, because control does not come back from end_program.
    engine.tables.close_all();
    vok::end_program(code);
}

void fatal_error(Engine& engine, std::string_view message)
{
    engine.desktop.message_box(message);
    end_run(engine, 1);
}

std::string in_use_message(std::string_view table_name)
{
    return "** PROBLEMAS CON EL ARCHIVO DE " + std::string(table_name) + ". REPORTAR AL SUPERVISOR. **";
}

std::string file_problem(const Engine& engine, int text, std::string_view path, const vok::Status& status)
{
    return vok::file_messages::problem(engine.state.aTa, engine.state.aTa[text], path, status);
}

std::string file_problem(Engine& engine, int text, const vok::dbf::Table& table, const vok::Status& status)
{
    return file_problem(engine, text, vok::file_messages::system_path(engine.files, table.path()), status);
}

std::string record_problem(Engine& engine, const vok::dbf::Table& table, const vok::Status& status)
{
    // ValueTooWide picks text 503, any other finding text 504.
    bool const cut = status.finding() == vok::Status::Finding::ValueTooWide;
    return file_problem(engine, cut ? file_texts::value_cut : file_texts::record_not_written, table, status);
}

void open_table(Engine& engine, int area, std::string_view path, std::string_view alias, std::string_view display_name)
{
    auto const mode = engine.state.lRed ? vok::dbf::OpenMode::Shared : vok::dbf::OpenMode::Exclusive;
    std::filesystem::path const native = engine.files.resolve(path);
    vok::Status const status = engine.tables.use(area, native, alias, mode);
    // fatal_error never returns, so each later test sees only what the earlier ones let through:
    // in use first, then refused writing in exclusive mode, then any other failure.
    if (status.is_in_use())
        fatal_error(engine, in_use_message(display_name));
    // Exclusive use opens for writing: a table it may only read is a folder to ask write access for.
    if (!status.is_ok() && mode == vok::dbf::OpenMode::Exclusive && vok::file_messages::write_refused(status))
        fatal_error(engine, vok::file_messages::not_writable(engine.state.aTa, path, native));
    if (!status.is_ok())
        fatal_error(engine, vok::file_messages::table_problem(engine.state.aTa, path, native, status));
}

}
