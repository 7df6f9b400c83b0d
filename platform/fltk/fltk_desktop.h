#pragma once

// The desktop users see, on FLTK 1.3. It keeps no rules of its own: the shared Desktop
// decides, this backend turns FLTK input into raw input and mirrors the model into widgets.

#include "platform/desktop/desktop.h"

#include <memory>

namespace vok {

// The one line shown when there is no display to open.
inline constexpr std::string_view no_display_message = "no display: set DISPLAY or run with VOK_DESKTOP=headless";

// Opens the display; without one, a status carrying `no_display_message`.
Status open_fltk_desktop(Clock&, std::unique_ptr<Desktop>* desktop);

// The size of the screen the windows go on; nothing without a display.
std::optional<Size> fltk_screen_size();

}
