#include "platform/fltk/desktop_choice.h"

#include "platform/fltk/fltk_desktop.h"
#include "platform/headless/headless.h"

#include <cstdlib>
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

}
