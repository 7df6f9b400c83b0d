#pragma once

// Builds a ready install folder from its sources: checks everything first and writes nothing
// when a check fails, so a broken source never reaches the install folder.

#include "tools/checks.h"
#include "tools/problems.h"

#include <filesystem>

namespace vok::data {

// Loads and checks `source`; when no error is found, writes every table (DBF, through the
// schemas) and every text file (in its code page, CR LF) below `destination`.
Problems build_install_folder(
    const std::filesystem::path& source, const std::filesystem::path& destination, const CheckOptions&);

// Writes a checked data set below `destination`.
void write_install_folder(const DataSet&, const std::filesystem::path& destination, Problems&);

}
