#pragma once

// Every program a test starts (the engine, the launcher, the data tool, xdotool...) goes
// through here: no shell, its environment said in one place, its standard output and error
// kept, so a failing test can say how the program ended and what it wrote.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace test_support {

struct Captured;

struct ProgramStart {
    ProgramStart(std::vector<std::string> arguments, std::vector<std::string> environment = {},
        std::optional<long> file_size_limit = std::nullopt)
        : arguments(std::move(arguments))
        , environment(std::move(environment))
        , file_size_limit(file_size_limit)
    {
    }
    // The program first; one without a slash is looked up on PATH.
    std::vector<std::string> arguments;
    // "NAME=value" sets a variable, "NAME" alone removes it. The rest comes from the test's own
    // environment, without its VOK_ variables: a program's settings are the test's choice alone.
    std::vector<std::string> environment;
    // The most bytes the program may write to a file (RLIMIT_FSIZE), when given.
    std::optional<long> file_size_limit;
};

class Program {
public:
    explicit Program(ProgramStart);
    // A program still running is asked to end (SIGTERM), then killed.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return m_process > 0; }
    // Whether it has ended, waiting for that up to `seconds`.
    bool ends_within(double seconds);
    // Waits for its end; its exit code, -1 when a signal ended it or it never started.
    int wait();
    int exit_code() const { return m_exit_code; }

    // What it wrote so far.
    std::string output() const;
    std::string errors() const;
    // How it stands or ended and its standard error, for a test's failure message.
    std::string report();

private:
    void note_end(int status);
    std::string m_name;
    pid_t m_process { -1 };
    bool m_running { false };
    int m_exit_code { -1 };
    std::string m_ending;
    std::shared_ptr<Captured> m_captured;
};

struct ProgramRun {
    int exit_code { -1 };
    std::string output;
    std::string errors;
    // As Program::report.
    std::string report;
};

// Starts the program and waits for its end.
ProgramRun run_program(ProgramStart);

}
