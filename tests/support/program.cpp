/*
 * Runs a child program by fork and execve, collects what it writes, and tells how it ended. The
 * constructor prepares path, arguments and environment, then gives the read ends of two pipes to a
 * detached thread in drain, which fills a Captured that the thread and the Program share under its
 * mutex. The program's end is noticed when ends_within or wait reaps it with waitpid; note_end
 * then records the exit code and wording and gives the last output a moment to arrive.
 */
#include "support/program.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace test_support {

// What the program writes, read from its pipes by a thread of its own, so a program that writes
// much never blocks on a test that is busy elsewhere. Pipes rather than files: a file size
// limit would cut files, not pipes.
struct Captured {
    std::mutex mutex;
    std::condition_variable drained;
    std::string output;
    std::string errors;
    // Set when drain has finished with both pipes, which may be later than the program's own end.
    bool done { false };
};

namespace {

// Both pipes to their ends; the program's children may keep them open after it ended.
void drain(const std::shared_ptr<Captured>& captured, int output, int errors)
{
    pollfd ends[2] { { output, POLLIN, 0 }, { errors, POLLIN, 0 } };
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        if (::poll(ends, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (pollfd& end : ends) {
            // Any event leads to a read, not POLLIN alone: a closed write end can show as POLLHUP,
            // and the read returning 0 is what ends this pipe.
            if (end.fd < 0 || end.revents == 0)
                continue;
            ssize_t const count = ::read(end.fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count > 0) {
                // Held for the append alone, never during poll or read, so output() and errors()
                // can copy while the program is silent.
                std::lock_guard const lock(captured->mutex);
                (&end == &ends[0] ? captured->output : captured->errors).append(buffer, static_cast<size_t>(count));
                continue;
            }
            ::close(end.fd);
            // poll ignores a negative descriptor, so the finished pipe drops out while the other
            // keeps its place in the array.
            end.fd = -1;
            --open;
        }
    }
    // A descriptor is still open here only when poll failed for a reason other than EINTR.
    for (pollfd const& end : ends) {
        if (end.fd >= 0)
            ::close(end.fd);
    }
    std::lock_guard const lock(captured->mutex);
    captured->done = true;
    captured->drained.notify_all();
}

// execve does not search PATH, so the search is done here. When no folder has the program, the
// bare name comes back and execve takes it relative to the current folder.
std::string path_of(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return program;
    char const* const path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        size_t const colon = folders.find(':');
        std::filesystem::path const candidate = std::filesystem::path(folders.substr(0, colon)) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        // With "/usr/bin:/bin" the colon is at 8, so 9 characters go and "/bin" is left; without a
        // colon everything goes and the loop ends.
        folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
    }
    return program;
}

std::string name_of(std::string_view variable) { return std::string(variable.substr(0, variable.find('='))); }

std::vector<std::string> environment_for(const std::vector<std::string>& changes)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        std::string_view const entry = *variable;
        // Dropped before the changes are applied, so a test can still set a VOK_ variable itself.
        if (!entry.starts_with("VOK_"))
            environment.emplace_back(entry);
    }
    for (const std::string& change : changes) {
        std::string const name = name_of(change);
        // Removing first keeps a name from standing twice, and makes the later of two changes to
        // one name win.
        std::erase_if(environment, [&name](const std::string& entry) { return name_of(entry) == name; });
        if (change.find('=') != std::string::npos)
            environment.push_back(change);
    }
    return environment;
}

// The pointers lead into `texts`, which must outlive them unchanged. The closing null is how
// execve finds the end of the list.
std::vector<char*> pointers_to(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void close_both(int ends[2])
{
    ::close(ends[0]);
    ::close(ends[1]);
}

}

Program::Program(ProgramStart start)
{
    if (start.arguments.empty())
        return;
    m_name = start.arguments.front();
    // Everything the child needs is made before the fork: after it, only system calls.
    std::string const path = path_of(start.arguments.front());
    std::vector<std::string> environment = environment_for(start.environment);
    std::vector<char*> const arguments = pointers_to(start.arguments);
    std::vector<char*> const variables = pointers_to(environment);
    int output[2];
    int errors[2];
    // O_CLOEXEC closes these descriptors at execve, while the dup2 copies at 1 and 2 stay open. A
    // write end inherited by another program would keep drain from seeing the end.
    if (::pipe2(output, O_CLOEXEC) != 0)
        return;
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        close_both(output);
        return;
    }
    // Reading standard input gives end of file at once, so the program cannot wait for a terminal.
    int const nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_t const child = ::fork();
    if (child == 0) {
        if (start.file_size_limit) {
            // The limit survives execve; with soft and hard limit equal, an unprivileged program
            // cannot raise it again.
            rlimit const limit { static_cast<rlim_t>(*start.file_size_limit), static_cast<rlim_t>(*start.file_size_limit) };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::dup2(nothing, 0);
        ::dup2(output[1], 1);
        ::dup2(errors[1], 2);
        ::execve(path.c_str(), arguments.data(), variables.data());
        // Reached only when execve failed. The fork did succeed, so started() is true and the
        // failure shows as exit status 127 with this message in errors().
        char const message[] = "the program could not be started\n";
        [[maybe_unused]] ssize_t const written = ::write(2, message, sizeof message - 1);
        ::_exit(127);
    }
    ::close(nothing);
    ::close(output[1]);
    ::close(errors[1]);
    if (child < 0) {
        ::close(output[0]);
        ::close(errors[0]);
        return;
    }
    m_process = child;
    m_running = true;
    m_captured = std::make_shared<Captured>();
    // The thread owns both read ends and its own share of Captured, so it may outlive this
    // Program.
    std::thread(drain, m_captured, output[0], errors[0]).detach();
}

Program::~Program()
{
    // A child that ended but was not reaped keeps its process id, so the signals below cannot
    // reach a stranger.
    if (!m_running)
        return;
    ::kill(m_process, SIGTERM);
    if (ends_within(5))
        return;
    ::kill(m_process, SIGKILL);
    wait();
}

void Program::note_end(int status)
{
    m_running = false;
    if (WIFEXITED(status)) {
        m_exit_code = WEXITSTATUS(status);
        m_ending = "ended with exit status " + std::to_string(m_exit_code);
    } else if (WIFSIGNALED(status)) {
        m_ending = "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    }
    // What it wrote before it ended, unless its own children hold the pipes open.
    std::unique_lock lock(m_captured->mutex);
    // The time limit matters when grandchildren hold the pipes; if drain is already done, this
    // returns at once.
    m_captured->drained.wait_for(lock, std::chrono::seconds(2), [this] { return m_captured->done; });
}

bool Program::ends_within(double seconds)
{
    if (!m_running)
        return true;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        int status = 0;
        pid_t const ended = ::waitpid(m_process, &status, WNOHANG);
        if (ended == m_process) {
            note_end(status);
            return true;
        }
        // There is no child left to wait for, so this counts as ended and the exit code stays -1.
        if (ended < 0 && errno != EINTR) {
            m_running = false;
            m_ending = "could not be waited for";
            return true;
        }
        // Checked after waitpid, so `seconds` of 0 still looks once.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int Program::wait()
{
    while (m_running) {
        int status = 0;
        pid_t const ended = ::waitpid(m_process, &status, 0);
        if (ended == m_process)
            note_end(status);
        else if (errno != EINTR)
            m_running = false;
    }
    return m_exit_code;
}

std::string Program::output() const
{
    if (!m_captured)
        return {};
    std::lock_guard const lock(m_captured->mutex);
    return m_captured->output;
}

std::string Program::errors() const
{
    if (!m_captured)
        return {};
    std::lock_guard const lock(m_captured->mutex);
    return m_captured->errors;
}

std::string Program::report()
{
    if (!started())
        return m_name + " could not be started";
    // Picks up an end nobody has waited for yet; errors() is read afterwards so that it includes
    // the last output.
    ends_within(0);
    std::string const said = errors();
    return m_name + " " + (m_running ? "is still running" : m_ending)
        + (said.empty() ? "; it wrote nothing to standard error" : "; its standard error:\n" + said);
}

ProgramRun run_program(ProgramStart start)
{
    Program program(std::move(start));
    program.wait();
    return { program.exit_code(), program.output(), program.errors(), program.report() };
}

}
