#include "engine/common/launcher_advice.h"

#include "platform/base/text.h"

namespace launcher {

AdviceLines advice_lines(std::string_view text)
{
    std::string_view const rest = vok::trim_right(text);
    std::size_t position = 0;
    AdviceLines lines;
    for (std::string& line : lines) {
        line = " ";
        // Once the text is used up a line would only take blanks, which the trim drops.
        while (line.size() < advice_line_limit && position < rest.size()) {
            std::size_t end = rest.find(' ', position);
            if (end == std::string_view::npos)
                end = rest.size();
            line.append(rest.substr(position, end - position));
            line += ' ';
            position = end + 1;
        }
        line = vok::trim(line);
    }
    return lines;
}

}
