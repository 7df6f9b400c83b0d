#pragma once

#include "platform/desktop/desktop.h"

#include <memory>

namespace vok {

// The desktop a program runs on, chosen by VOK_DESKTOP: "headless" (actions from the
// VOK_OPERATOR script), otherwise the FLTK windows. A status says why none could be made.
Status make_desktop(std::unique_ptr<Desktop>* desktop);

}
