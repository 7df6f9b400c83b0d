#pragma once

// Small window routines of the launcher: centring a box, closing owned windows, and the
// three-line text panel on the main window.

#include "launcher/shell/launcher_state.h"

#include <array>
#include <string>
#include <string_view>

namespace launcher {

// The position that centres a box of `size` in one of `reference`: half the difference,
// truncated toward zero, so a box larger than the reference gets zero or less.
vok::Point CENTERPOS(vok::Size size, vok::Size reference);

// Makes no window.
void CREATEOWNEDWINDOW(Launcher&, vok::ControlId window);
// Closes the window, then gives the input focus to its owner.
void CLOSEOWNEDWINDOW(Launcher&, vok::ControlId window);
// Hides the window, then destroys it.
void CLOSEWINDOW(Launcher&, vok::ControlId window);

// The second and third text, joined by a blank, cut into three lines of words: each line
// takes words until it reaches 55 characters (its last word may pass them); what does not fit
// in three lines is not shown.
std::array<std::string, 3> three_lines(std::string_view second, std::string_view third);
// Shows those lines in a sunken box on the main window's drawing area (oXbp24 to oXbp27). The
// first text is not used. A second call replaces the panel of the first.
void DESP_LET4(Launcher&, std::string_view first, std::string_view second, std::string_view third);

}
