/*
 * Builds and reads the text that names the current student, and finds that student's record. The
 * readers first bring the contents to one normalised form, so a line end after the name makes no
 * difference, and then look at the first character for the exit mark.
 */
#include "engine/common/student_file.h"

#include "engine/common/course_parts.h"
#include "platform/base/lines.h"
#include "platform/dbf/table.h"
#include "platform/base/text.h"

namespace vok::student_file {

namespace {
constexpr int name_width = 20;
}

std::string plain_form(std::string_view NOM)
{
    return std::string(NOM);
}

std::string exit_request_form(std::string_view NOM)
{
    return exit_mark + std::string(NOM);
}

std::string normalised(std::string_view contents)
{
    return std::string(trim_right(breaks_to_blanks(contents)));
}

bool asks_to_end(std::string_view contents)
{
    std::string const content = normalised(contents);
    return !content.empty() && content.front() == exit_mark;
}

std::string requested_name(std::string_view contents)
{
    std::string const content = normalised(contents);
    if (!asks_to_end(content))
        return content;
    // Starts at the second character to skip the mark: "@ANA" gives "ANA".
    return std::string(trim_right(SUBSTR(content, 2, name_width)));
}

bool is_active(const dbf::Table& students)
{
    return !begins_with(students.text_view("STATUS"), "*");
}

bool locate_current_student(dbf::Table& students, std::string_view contents)
{
    std::string const name = normalised(contents);
    // No stored name is empty or begins with a blank; an exit request names nobody either.
    if (name.empty() || name.front() == ' ' || asks_to_end(name)) {
        students.go_to(0);
        return false;
    }
    // The active test is part of the search, so a removed record of the same name is passed over
    // and the search goes on.
    return students.locate([&name](const dbf::Table& record) {
        return is_active(record) && names_student(record.text_view("NOM"), name);
    });
}

}
