#pragma once

// What the data builder found wrong with the sources: each problem names the file (and the
// line, text index or record) and says what breaks.

#include <string>
#include <vector>

namespace vok::data {

enum class Severity { Warning, Error };

struct Problem {
    Severity severity { Severity::Error };
    // "len/traduc1.tx:57", "len/VOKIONES2.csv record 4", "text 129 (Spanish)".
    std::string where;
    std::string message;
};

class Problems {
public:
    void error(std::string where, std::string message);
    void warning(std::string where, std::string message);
    void add(Problem problem) { m_list.push_back(std::move(problem)); }

    const std::vector<Problem>& list() const { return m_list; }
    bool has_errors() const;
    int error_count() const;
    // One line a problem: "error: where: message".
    std::string text() const;

private:
    std::vector<Problem> m_list;
};

}
