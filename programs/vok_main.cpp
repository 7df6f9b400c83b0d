// The lesson engine: one action per run, chosen by the launcher.

#include "engine/shell/shell.h"
#include "platform/fltk/desktop_choice.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <exception>
#include <system_error>

namespace {

// The install folder when $VOK_INSTALL_DIR does not say: the folder of the program when it
// lies in one (the staged copy), else the staged folder beside it, else the installed one.
std::filesystem::path default_install_folder()
{
    std::error_code error;
    std::filesystem::path const program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path(error);
    std::filesystem::path const folder = program.parent_path();
    for (const auto& candidate : { folder, folder / "kolvam", folder.parent_path() / "share" / "kolvam" }) {
        if (std::filesystem::is_directory(candidate / "len", error))
            return candidate;
    }
    return folder;
}

}

int main()
{
    std::unique_ptr<vok::Desktop> desktop;
    if (vok::Status const status = vok::make_desktop(&desktop); !status.is_ok()) {
        std::fprintf(stderr, "%s\n", status.message().c_str());
        return 2;
    }
    try {
        return engine::run(*desktop, vok::Folders::from_environment(default_install_folder()));
    } catch (const std::exception& failure) {
        // A headless run whose operator script ran out of answers, or a failure of the desktop.
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
