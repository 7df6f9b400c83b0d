#pragma once

// Install folders with the shipped data set, with the machine folder beside them as the
// launcher leaves it before it starts the engine, and the variables that name them to a program.

#include "platform/base/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

// The install folder "kolvam" and the machine folder "machine" below `root`.
inline vok::Folders folders_below(const std::filesystem::path& root)
{
    vok::Folders folders;
    folders.machine = root / "machine";
    folders.install = root / "kolvam";
    return folders;
}

// The variables that give a program the two folders, after `more`.
inline std::vector<std::string> folder_variables(const vok::Folders& folders, std::vector<std::string> more = {})
{
    more.push_back("VOK_INSTALL_DIR=" + folders.install.string());
    more.push_back("VOK_MACHINE_DIR=" + folders.machine.string());
    return more;
}

// The shipped data set in `install`: a copy of the one the build made with the data tool
// (target shipped_data), many times faster than building it again for every test.
inline ::testing::AssertionResult build_shipped_data(const std::filesystem::path& install)
{
    std::error_code error;
    std::filesystem::copy(VOK_SHIPPED_DATA, install, std::filesystem::copy_options::recursive, error);
    if (error)
        return ::testing::AssertionFailure() << "cannot copy the shipped data set " VOK_SHIPPED_DATA " to " << install
                                             << ": " << error.message();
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
