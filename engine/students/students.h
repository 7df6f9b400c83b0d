#pragma once

// Rules every student screen shares: what a name may be, finding a student by name, adding one.

#include "platform/dbf/table.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Engine;

// A name a student may be registered with: not empty, not beginning with a blank, and
// without "@" (which at the start of the current-student file asks the launcher to end) or
// control characters.
bool is_valid_student_name(std::string_view name);

// Moves to the first record, from the top, whose name equals `name` (both trimmed; removed
// students too). Names are matched whole: "ANA" never finds "ANABEL". At the end when none does.
bool locate_student(vok::dbf::Table&, std::string_view name);

// The trimmed names of the active students from the current record to the end, in table
// order; the table is left at its end.
std::vector<std::string> active_student_names(vok::dbf::Table&);

// Appends a record that `fill` sets to the selected table, in one write, under the append lock
// (which is the new record's lock). A refused lock (its message shown) or a failed append
// (told in a message box) gives false and adds nothing; a field `fill` could not write as
// given is told too, and the record is kept with what its fields could hold.
bool append_locked(Engine&, const std::function<vok::Status(vok::dbf::Table&)>& fill);

enum class NewStudent { added, stored_meanwhile, not_added };

// As append_locked, for a student named `name`, which is looked up again under the lock: a
// name another machine stored since it was last looked up is that student, and nothing is
// added (the table is left on its record). An empty name is not looked up.
NewStudent append_new_student(Engine&, std::string_view name, const std::function<vok::Status(vok::dbf::Table&)>& fill);

}
