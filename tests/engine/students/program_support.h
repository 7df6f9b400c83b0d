#pragma once

// Whole files for the tests that run the engine program.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace students_test {

inline std::string slurp(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

inline void write(const std::filesystem::path& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

}
