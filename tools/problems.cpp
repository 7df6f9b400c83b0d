/*
 * Collects errors and warnings in the order they are reported and turns them into printable text.
 * The errors are counted afresh from the list on each call, so records put in with add() count
 * too. Warnings alone leave has_errors() false, and an empty list gives an empty text.
 */
#include "tools/problems.h"

#include <algorithm>

namespace vok::data {

void Problems::error(std::string where, std::string message)
{
    m_list.push_back({ Severity::Error, std::move(where), std::move(message) });
}

void Problems::warning(std::string where, std::string message)
{
    m_list.push_back({ Severity::Warning, std::move(where), std::move(message) });
}

bool Problems::has_errors() const
{
    return error_count() > 0;
}

int Problems::error_count() const
{
    return static_cast<int>(std::count_if(m_list.begin(), m_list.end(),
        [](const Problem& problem) { return problem.severity == Severity::Error; }));
}

std::string Problems::text() const
{
    std::string result;
    for (const auto& problem : m_list) {
        result += problem.severity == Severity::Error ? "error: " : "warning: ";
        result += problem.where;
        result += ": ";
        result += problem.message;
        result += '\n';
    }
    return result;
}

}
