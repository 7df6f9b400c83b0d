#pragma once

// The engine's writes of the current-student file "UltAlumno.tx" (its forms: see
// engine/common/student_file.h).

#include "engine/shell/engine_state.h"

#include <string_view>

namespace engine {

enum class StudentFileForm {
    plain, // the student's NOM as stored: the student on whom the system works
    exit_request, // "@" and the NOM: the launcher is asked to end
};

// Writes the file in one of its forms. A failed write is reported (text 516 and the file's own
// error) and gives false.
bool write_student_file(Engine&, StudentFileForm, std::string_view NOM);

}
