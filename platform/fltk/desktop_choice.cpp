#include "platform/fltk/desktop_choice.h"

#include "platform/fltk/fltk_desktop.h"
#include "platform/headless/headless.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

namespace vok {

Status make_desktop(std::unique_ptr<Desktop>* desktop)
{
    char const* const choice = std::getenv("VOK_DESKTOP");
    if (choice && std::string_view(choice) == "headless") {
        Status status;
        *desktop = make_headless_desktop(&status);
        return status;
    }
    if (choice && *choice && std::string_view(choice) != "fltk")
        return Status::invalid("VOK_DESKTOP must be fltk or headless, not " + std::string(choice));
    // The system clock holds no state, so one serves every desktop of the process.
    static SystemClock clock;
    return open_fltk_desktop(clock, desktop);
}

int run_on_desktop(const std::function<int(Desktop&, const Folders&)>& program)
{
    // A write past the file-size limit then fails with EFBIG and is reported as any failed
    // write, instead of ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    std::unique_ptr<Desktop> desktop;
    if (Status const status = make_desktop(&desktop); !status.is_ok()) {
        std::fprintf(stderr, "%s\n", status.message().c_str());
        return 2;
    }
    try {
        return program(*desktop, Folders::from_environment(default_install_folder()));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}

}
