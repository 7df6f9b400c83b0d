#pragma once

// Results files as the study log writer leaves them, for the results window's tests.

#include "engine/progress/study_log.h"
#include "platform/base/codepage.h"

#include <string>
#include <vector>

namespace students_test {

// One result; texts in UTF-8.
struct Result {
    std::string lesson;
    std::string part;
    double wpm;
    double score;
    vok::Date date;
    std::string start;
    std::string student { "ANA" };
};

// The results line of a result, as the log writer appends it (91 columns, CR LF; OEM).
inline std::string results_line(const Result& result)
{
    std::string const lesson = vok::utf8_to_oem(result.lesson);
    std::string const part = vok::utf8_to_oem(result.part);
    engine::ResultsLine const line { .lesson = lesson,
        .part = part,
        .wpm = result.wpm,
        .score = result.score,
        .date = result.date,
        .start_time = result.start,
        .minutes = 5,
        .student = result.student };
    return line.format();
}

inline std::string results_file(const std::vector<Result>& results)
{
    std::string file;
    for (const Result& result : results)
        file += results_line(result);
    return file;
}

// The lines of a text, without their CR LF.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t position = 0; position < text.size();) {
        std::size_t end = text.find("\r\n", position);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(position, end - position));
        position = end + 2;
    }
    return lines;
}

}
