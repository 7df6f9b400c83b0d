#pragma once

// A fresh folder per test, removed with everything in it at the end, so tests can run in
// parallel and leave nothing behind.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace test_support {

class TemporaryFolder {
public:
    // `prefix` starts the folder's name, so a folder left by a crashed test says whose it is.
    explicit TemporaryFolder(std::string_view prefix = "vok-test")
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error(
                "cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

}
