/*
 * Builds the chosen form of the current-student file and writes it under cDirAct; a failed write
 * is shown to the user here, so a caller that gets false has no need to report it again.
 */
#include "engine/students/student_file.h"

#include "engine/common/file_messages.h"
#include "engine/common/student_file.h"

namespace engine {

namespace {
constexpr int not_recorded = 516;
}

bool write_student_file(Engine& engine, StudentFileForm form, std::string_view NOM)
{
    namespace file = vok::student_file;
    std::string const contents
        = form == StudentFileForm::plain ? file::plain_form(NOM) : file::exit_request_form(NOM);
    std::string const path = engine.state.cDirAct + std::string(file::name);
    vok::Status const written = engine.files.write_file(path, contents);
    if (written.is_ok())
        return true;
    engine.desktop.message_box(vok::file_messages::problem(engine.state.aTa, engine.state.aTa[not_recorded], path, written));
    return false;
}

}
