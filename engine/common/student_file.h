#pragma once

// The current-student file "UltAlumno.tx" of the per-machine folder: the only way the engine
// tells the launcher who the current student is. It holds, with no line end, either the
// student's NOM as stored (plain form) or "@" and the NOM (exit-request form: the engine asks
// the launcher to end). Only a leading "@" is the mark, so any stored name reads alike.

#include <string>
#include <string_view>

namespace vok::dbf {
class Table;
}

namespace vok::student_file {

inline constexpr std::string_view name = "UltAlumno.tx";
inline constexpr char exit_mark = '@';

std::string plain_form(std::string_view NOM);
std::string exit_request_form(std::string_view NOM);

// The content as every reader takes it: each line break (CR LF, CR or LF) one blank, trailing
// blanks removed.
std::string normalised(std::string_view contents);

// The engine asks the launcher to end: the normalised content begins with the mark.
bool asks_to_end(std::string_view contents);

// The name an exit request carries: up to 20 characters after the mark, without trailing
// blanks (the plain form the launcher writes back); the normalised content when it has no mark.
std::string requested_name(std::string_view contents);

// A student record that is not removed (its STATUS does not begin with "*").
bool is_active(const dbf::Table& students);

// The current student of both programs: the active record whose trimmed NOM equals the name the
// file's contents hold, made current in `students`. False, at the end of the table, when the
// contents name no such student (empty, beginning with a blank, an exit request, an unknown
// or a removed student).
bool locate_current_student(dbf::Table& students, std::string_view contents);

}
