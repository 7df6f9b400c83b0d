#pragma once

#include "platform/base/files.h"
#include "platform/desktop/desktop.h"

#include <functional>
#include <memory>

namespace vok {

// The desktop a program runs on, chosen by VOK_DESKTOP: "headless" (actions from the
// VOK_OPERATOR script), otherwise the FLTK windows. A status says why none could be made.
Status make_desktop(std::unique_ptr<Desktop>* desktop);

// A program's main: SIGXFSZ ignored (a write past the file-size limit fails), the desktop made,
// `program` run on it with the folders of the environment.
// Its exit code; 2 when no desktop could be made, 1 after a failure that ended it (a headless
// run whose operator script ran out of answers, a failure of the desktop), said on stderr.
int run_on_desktop(const std::function<int(Desktop&, const Folders&)>& program);

}
