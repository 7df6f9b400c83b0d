#pragma once

// What the benchmarks share: a folder of their own, a tool timed on files for a ratio, a
// school's install folder with a large log, and ratios reported beside their goals.

#include "engine/common/schemas.h"
#include "engine/shell/shell.h"
#include "platform/base/codepage.h"
#include "platform/base/files.h"
#include "platform/dbf/table.h"
#include "platform/headless/headless.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench_support {

using Clock = std::chrono::steady_clock;

// A fresh temporary folder, removed with everything in it at the end.
class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vok-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Runs a tool with its output thrown away, `environment` ("NAME=value") added to the bench's;
// the seconds from its start to its end, or -1.
inline double run_tool(const std::string& tool, const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {})
{
    std::vector<char*> envp;
    for (char** variable = environ; *variable; ++variable)
        envp.push_back(*variable);
    for (auto const& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv { const_cast<char*>(tool.c_str()) };
    for (auto const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    auto const start = Clock::now();
    pid_t child = 0;
    int const spawned = posix_spawn(&child, tool.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of `runs` timings of the tool on the files.
inline double best_of(int runs, const std::string& tool, const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {})
{
    double best = -1;
    for (int run = 0; run < runs; ++run) {
        double const seconds = run_tool(tool, arguments, environment);
        if (seconds >= 0 && (best < 0 || seconds < best))
            best = seconds;
    }
    return best;
}

// Every table of a folder and its subfolders, for cat to read as the reference.
inline std::vector<std::string> tables_below(const std::filesystem::path& folder)
{
    std::vector<std::string> tables;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::toupper(c); });
        if (entry.is_regular_file() && extension == ".DBF")
            tables.push_back(entry.path().string());
    }
    return tables;
}

// Our time divided by a reference's as the counter `name`, beside its goal (`name_goal`) and
// whether it is met (`name_met`, 1 or 0), so a run shows each figure against what it must reach.
inline void report_ratio(benchmark::State& state, const std::string& name, double seconds, double reference_seconds, double goal)
{
    if (reference_seconds <= 0)
        return;
    double const ratio = seconds / reference_seconds;
    state.counters[name] = ratio;
    state.counters[name + "_goal"] = goal;
    state.counters[name + "_met"] = ratio <= goal ? 1 : 0;
}

// The build's install folder copied, with a machine folder beside it holding its phrases table,
// and empty students and log tables: the copied folder may hold a developer's own.
struct InstallCopy {
    Folder root;
    vok::Folders folders;
    bool copied { false };

    InstallCopy()
    {
        namespace fs = std::filesystem;
        folders.install = root.path() / "kolvam";
        folders.machine = root.path() / "machine";
        std::error_code error;
        fs::copy(fs::path(VOK_BINARY_DIR) / "kolvam", folders.install, fs::copy_options::recursive, error);
        fs::create_directories(folders.machine, error);
        fs::copy_file(folders.install / "FRAZAR.DBF", folders.machine / "FRAZAR.DBF", error);
        copied = !error && vok::dbf::create_table(folders.install / "ALUMNOS.DBF", vok::schemas::ALUMNOS()).is_ok()
            && vok::dbf::create_table(folders.install / "BITACORA.DBF", vok::schemas::BITACORA()).is_ok();
    }
};

struct FirstScreen { };

// One engine start (the launch request's action) to its first screen, in this process; the
// seconds it took, or -1 when it ended before one.
inline double start_to_first_screen(const vok::Folders& folders)
{
    vok::HeadlessDesktop desktop;
    bool shown = false;
    desktop.set_operator([&shown](const vok::ScreenView&) -> vok::Action {
        shown = true;
        throw FirstScreen {};
    });
    auto const start = Clock::now();
    try {
        engine::run(desktop, folders);
    } catch (const FirstScreen&) {
    }
    double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return shown ? seconds : -1;
}

// A school's install folder, copied from the build's, with `student_count` students and a log
// of `log_records` lesson 4 records, students taking turns; its machine folder names student 8.
// `cat_seconds`: cat of every table of the install folder, the best of five.
class School {
    // First, so the folders are there for the members after it.
    InstallCopy m_copy;

public:
    School(int student_count, int log_records)
    {
        namespace fs = std::filesystem;
        if (!m_copy.copied)
            return;
        std::ofstream(folders.machine / "UltAlumno.tx", std::ios::binary) << student_name(7);
        std::ofstream(folders.machine / "lengua.tx", std::ios::binary) << "1";
        set_action(204);
        std::unique_ptr<vok::dbf::Table> students;
        if (!vok::dbf::Table::open(folders.install / "ALUMNOS.DBF", vok::dbf::OpenMode::Exclusive, &students).is_ok())
            return;
        for (int index = 0; index < student_count; ++index) {
            students->append_blank();
            for (auto const& [field, value] : { std::pair { "NOM", student_name(index) }, { "STATUS", std::string(" ") },
                     { "COL_LETRAS", std::string("W+") }, { "COL_FONDO", std::string("B") },
                     { "COL_RESAL", std::string("GR+") }, { "ULT_CURSO", std::string("Curso completo") } })
                students->set_text(field, value);
            for (auto const& [field, value] : { std::pair { "EDAD", 2.0 }, { "EV_INICIAL", 180.0 },
                     { "ULT_TIEMPO", 9.0 }, { "ULT_BLOQUE", 20.0 } })
                students->set_number(field, value);
        }
        students.reset();
        std::unique_ptr<vok::dbf::Table> log;
        if (!vok::dbf::Table::open(folders.install / "BITACORA.DBF", vok::dbf::OpenMode::Exclusive, &log).is_ok())
            return;
        for (int index = 0; index < log_records; ++index) {
            log->append([&](vok::dbf::Table& record) {
                fill_log_record(record, index, student_name(index % student_count));
                return vok::Status::ok();
            });
        }
        log.reset();
        log_bytes = static_cast<double>(fs::file_size(folders.install / "BITACORA.DBF"));
        table_count = static_cast<int>(tables_below(folders.install).size());
        cat_seconds = best_of(5, "/bin/cat", tables_below(folders.install));
    }

    static std::string student_name(int index)
    {
        std::string number = std::to_string(index + 1);
        return "ALUMNO" + std::string(3 - std::min<std::size_t>(3, number.size()), '0') + number;
    }

    // One log record of a lesson 4 section.
    static void fill_log_record(vok::dbf::Table& log, int index, const std::string& student)
    {
        static char const* const sections[] = { "EJ2", "EJ7", "PR1", "EV1" };
        log.set_date("FECHA", { 1 + index % 28, 1 + index % 12, 2024 });
        log.set_text("HORA_INI", "10:00:00");
        log.set_text("HORA_FIN", "10:05:00");
        log.set_text("ALUMNO", student);
        log.set_text("CURSO", "Curso completo");
        log.set_text("LECCION", vok::utf8_to_oem("Lección 4"));
        log.set_text("PARTE", sections[index % 4]);
        log.set_number("PPM", 150 + index % 300);
        log.set_number("PUNTAJE", 80);
    }

    // The launch request's action code for the next engine run.
    void set_action(int action) const
    {
        std::ofstream(folders.install / "CTL" / "SECUEN.CIA", std::ios::binary) << "KOLVA" << action << "000";
    }

    // Network mode (the network mode file says so) or single-user mode (no such file).
    void set_network(bool network) const
    {
        std::error_code ignored;
        if (network)
            std::ofstream(folders.install / "red.tx", std::ios::binary) << "0";
        else
            std::filesystem::remove(folders.install / "red.tx", ignored);
    }

    bool ready() const { return cat_seconds > 0; }

    const vok::Folders& folders { m_copy.folders };
    double cat_seconds { -1 };
    double log_bytes { 0 };
    int table_count { 0 };
};

// One school per size for the whole bench run: building a large log takes a while.
inline const School& school_of(int student_count, int log_records)
{
    static std::map<std::pair<int, int>, std::unique_ptr<School>> schools;
    std::unique_ptr<School>& school = schools[{ student_count, log_records }];
    if (!school)
        school = std::make_unique<School>(student_count, log_records);
    return *school;
}

}
