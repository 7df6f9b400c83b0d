#pragma once

// How the system's colours and fonts look on FLTK. Include fltk_headers.h first.

#include <string>
#include <string_view>

namespace vok {

// The 16 console colours in their xBase order: N B G BG R RB GR W, then the bright ones.
Fl_Color console_colour(int colour);

// The 16-colour palette of the controls: 0 white, 1 black, 2 blue, 3 red, 7 yellow,
// 8 dark grey, 9 dark blue, 10 dark red, 15 pale grey, ...; -2 (the label default) is white.
Fl_Color palette_colour(int colour);

struct FontChoice {
    Fl_Font face { FL_HELVETICA };
    int size { 12 };
    friend bool operator==(const FontChoice&, const FontChoice&) = default;
};

// "10.Arial", "12.Arial Bold", "12.Times New Roman Bold", "7.Small", "8.Courier": points at
// 96 dots an inch; an empty or unreadable text gives the small default font.
FontChoice parse_font(std::string_view);

// `font`, made smaller (down to 6 pixels) until `text` (UTF-8; wrapped at `width` when
// `wrap`) fits `height`, so a caption stays whole inside its control. Needs the display.
FontChoice fit_font(FontChoice font, const char* text, int width, int height, bool wrap);

// A message box's text as the box shows it: OEM bytes to UTF-8, lines broken by the
// project's wrapping rule at `message_box_columns`, so a long text stays on the screen.
inline constexpr int message_box_columns = 64;
std::string message_box_text(std::string_view bytes);

}
