#pragma once

// shapelib's tools (Debian package shapelib) as an independent reader and writer of tables.

#include <filesystem>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace test_support {

inline bool tool_exists(std::string_view name) { return std::filesystem::exists(std::filesystem::path("/usr/bin") / name); }

// Runs a tool of /usr/bin with arguments (no shell) and gives its output; false when it failed.
inline bool run_tool(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    std::vector<char*> argv;
    for (auto const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::string const program = "/usr/bin/" + arguments.front();
    pid_t child = 0;
    int const spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(count));
    ::close(ends[0]);
    if (spawned != 0)
        return false;
    if (output)
        *output = text;
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
