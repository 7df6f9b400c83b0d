#pragma once

// shapelib's tools (Debian package shapelib) as an independent reader and writer of tables.

#include "support/program.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

inline bool tool_exists(std::string_view name) { return std::filesystem::exists(std::filesystem::path("/usr/bin") / name); }

// Runs a tool of /usr/bin with arguments and gives its output; false when it failed.
inline bool run_tool(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    std::vector<std::string> program = arguments;
    program.front() = "/usr/bin/" + program.front();
    ProgramRun const ran = run_program({ program });
    if (output)
        *output = ran.output;
    return ran.exit_code == 0;
}

struct DumpedRecord {
    std::map<std::string, std::string> values; // without trailing blanks
    bool deleted { false };
};

// dbfdump -m -r: "Record: n", then "FIELD: value" lines, "(DELETED)" after a deleted record.
// Empty when dbfdump failed, with `ok` false.
inline std::vector<DumpedRecord> dbfdump(const std::filesystem::path& path, bool* ok = nullptr)
{
    std::string output;
    bool const ran = run_tool({ "dbfdump", "-m", "-r", path.string() }, &output);
    if (ok)
        *ok = ran;
    std::vector<DumpedRecord> records;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Record: ")) {
            records.emplace_back();
        } else if (line == "(DELETED)" && !records.empty()) {
            records.back().deleted = true;
        } else if (auto const colon = line.find(": "); colon != std::string::npos && !records.empty()) {
            std::string value = line.substr(colon + 2);
            value.erase(value.find_last_not_of(' ') + 1);
            records.back().values[line.substr(0, colon)] = value;
        }
    }
    return records;
}

}
