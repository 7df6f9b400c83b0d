#include "engine/common/student_file.h"

#include "platform/base/lines.h"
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
    return std::string(trim_right(SUBSTR(content, 2, name_width)));
}

}
