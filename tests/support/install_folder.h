#pragma once

// Install folders built from the shipped data set by the data tool, with the machine folder
// beside them as the launcher leaves it before it starts the engine.

#include "platform/base/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

// The install folder "kolvam" and the machine folder "machine" below `root`.
inline vok::Folders folders_below(const std::filesystem::path& root)
{
    vok::Folders folders;
    folders.machine = root / "machine";
    folders.install = root / "kolvam";
    return folders;
}

// The data tool builds the shipped data set into `install`; what the tool says is dropped.
inline ::testing::AssertionResult build_shipped_data(const std::filesystem::path& install)
{
    std::string const command = std::string("'") + VOK_DATA_TOOL + "' '" + VOK_SOURCE_DIR + "/data' '"
        + install.string() + "' >/dev/null 2>&1";
    int const status = std::system(command.c_str());
    if (status != 0)
        return ::testing::AssertionFailure() << command << " ended with status " << status;
    return ::testing::AssertionSuccess();
}

// The shipped data set built into `folders.install`, and `folders.machine` made with the
// launcher's start-up copy of the phrases table.
inline ::testing::AssertionResult build_install_folder(const vok::Folders& folders)
{
    if (auto built = build_shipped_data(folders.install); !built)
        return built;
    std::error_code error;
    std::filesystem::create_directories(folders.machine, error);
    if (!error)
        std::filesystem::copy_file(folders.install / "FRAZAR.DBF", folders.machine / "FRAZAR.DBF", error);
    if (error)
        return ::testing::AssertionFailure()
            << "cannot prepare " << folders.machine << ": " << error.message();
    return ::testing::AssertionSuccess();
}

}
