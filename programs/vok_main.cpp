// The lesson engine: one action per run, chosen by the launcher.

#include "engine/shell/shell.h"
#include "platform/fltk/desktop_choice.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <exception>

int main()
{
    std::unique_ptr<vok::Desktop> desktop;
    if (vok::Status const status = vok::make_desktop(&desktop); !status.is_ok()) {
        std::fprintf(stderr, "%s\n", status.message().c_str());
        return 2;
    }
    try {
        return engine::run(*desktop, vok::Folders::from_environment(vok::default_install_folder()));
    } catch (const std::exception& failure) {
        // A headless run whose operator script ran out of answers, or a failure of the desktop.
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
