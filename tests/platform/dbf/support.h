/*
 * Shared helpers for the DBF tests: a sample table layout, raw access to file bytes, and child
 * processes with pipes to keep them in step. A Signal has to be made before spawn, so that both
 * processes inherit its pipe.
 */
#pragma once

#include "platform/dbf/table.h"
#include "platform/dbf/table_set.h"
#include "support/file_bytes.h"
#include "support/temporary_folder.h"

#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vok::dbf::testing {

// Students-like layout with one field of every type.
inline Schema sample_schema()
{
    // A record takes 36 bytes: one for the deletion flag and 20 + 1 + 5 + 8 + 1 for the fields.
    // Tests rely on that length.
    return Schema { "ALUMNOS",
        {
            { "NOM", FieldType::Character, 20, 0 },
            { "EDAD", FieldType::Numeric, 1, 0 },
            { "ULT_TIEMPO", FieldType::Numeric, 5, 1 },
            { "FEC_INICIO", FieldType::Date, 8, 0 },
            { "ACTIVO", FieldType::Logical, 1, 0 },
        } };
}

inline std::string pad(std::string_view text, size_t width)
{
    std::string padded(text);
    // Cuts text that is longer than width as well as filling up shorter text.
    padded.resize(width, ' ');
    return padded;
}

inline std::string read_bytes(const std::filesystem::path& path) { return test_support::file_bytes(path); }
inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) { test_support::put_file_bytes(path, bytes); }

// Runs `body` in a child process; its result becomes the exit code (0 for true).
inline pid_t spawn(const std::function<bool()>& body)
{
    pid_t const child = ::fork();
    // _exit leaves at once, so destructors and exit handlers copied from the parent do not run in
    // the child.
    if (child == 0)
        ::_exit(body() ? 0 : 1);
    return child;
}

inline bool child_succeeded(pid_t child)
{
    // Blocks until the child has ended. A child killed by a signal counts as failed, since it has
    // no exit code.
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A pipe that one process waits on until the other says it is ready.
class Signal {
public:
    Signal() { m_ok = ::pipe(m_ends) == 0; }
    ~Signal()
    {
        ::close(m_ends[0]);
        ::close(m_ends[1]);
    }
    void raise() const
    {
        char const byte = 1;
        [[maybe_unused]] auto written = ::write(m_ends[1], &byte, 1);
    }
    bool wait() const
    {
        char byte = 0;
        // Takes one byte, so each raise frees one wait, and a raise that comes first is kept in
        // the pipe.
        return ::read(m_ends[0], &byte, 1) == 1;
    }
    bool ok() const { return m_ok; }

private:
    int m_ends[2] { -1, -1 };
    bool m_ok { false };
};

}
