#pragma once

// A small data set that meets every rule of the data builder, written into a temporary
// folder; a test breaks one thing and looks for the problem named.

#include "support/temporary_folder.h"
#include "tools/problems.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vok::data::testing {

using test_support::TemporaryFolder;

class Fixture {
public:
    Fixture();

    // Sources by path below the data folder, UTF-8 with LF; the translation files are made
    // from `texts` when written.
    std::map<std::string, std::string> files;
    // Texts by language (1, 2) and index.
    std::map<int, std::map<int, std::string>> texts;

    void set_text(int index, const std::string& text); // in both languages
    void replace(const std::string& path, const std::string& from, const std::string& to);
    void remove_line(const std::string& path, const std::string& line);

    void write(const std::filesystem::path& folder) const;
    static std::string translation_file(int language, const std::map<int, std::string>&);
};

// Loads and checks the fixture written into a fresh folder.
Problems check_fixture(const Fixture&, bool complete = false);

bool has_error(const Problems&, const std::string& where, const std::string& message);
bool has_warning(const Problems&, const std::string& where, const std::string& message);

std::string read_bytes(const std::filesystem::path&);

// Runs a program; gives its exit code and, in `output`, what it wrote to both streams.
int run(std::vector<std::string> arguments, std::string* output);

}
