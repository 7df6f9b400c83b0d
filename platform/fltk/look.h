#pragma once

// How the system's colours and fonts look on FLTK. Include fltk_headers.h first.

#include "platform/desktop/model.h"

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

// Points the toolkit's sans, serif and mono faces (plain, bold, italic and both) at the free
// faces with the advance widths of Arial, Times New Roman and Courier New, so captions laid out
// for those take the room they were given; where one is not installed the toolkit's own face
// stays. Every face the backend draws in goes through here, once the display is open.
void use_metric_compatible_faces();
// The family each toolkit face draws in, as the font system resolves it.
std::string face_family(Fl_Font);

// The smallest size a caption shrinks to before it is cut: still easy to read.
int legible_floor(int size);

// A caption as drawn: its font, shrunk (down to the legible floor) until the text fits its
// area, and the text, cut with an ellipsis only where even the floor does not fit.
struct FittedCaption {
    FontChoice font;
    std::string text;  // UTF-8, as drawn
    bool whole { true };
    Size extent;       // what the drawn text measures
};

// Where a control's caption goes inside a box of `size` when drawn at `font_size`, and how:
// labels keep a pixel clear (three at a sunken label's right), push buttons their bevel, check
// boxes and radios the room of their mark.
struct CaptionPlace {
    Rect area;         // from the box's top-left corner
    Fl_Align align;
    bool wrap;
};
CaptionPlace caption_place(ControlKind, int options, Size size, int font_size);

// `text` (UTF-8) of a control of `kind` in a box of `size`, as its widget draws it, at `largest`
// points at most. Needs the display.
FittedCaption fit_caption(ControlKind, int options, FontChoice font, std::string_view text, Size size, int largest = 1000);

// The height of a closed drop-down list, in pixels: one entry row.
inline constexpr int drop_down_row_height = 24;

// A control's caption as its widget draws it in the control's rectangle: of a label, a push
// button, a check box or a radio its caption; of a drop-down list its rows (and the entry's
// text), all at the size the widest fits at, `text` then the first row that does not fit.
// Controls of one fit group (the siblings with its `fit_group`) all take the smallest size any
// of them needs. Nothing to fit for other kinds. Needs the display.
FittedCaption fit_control(const ControlModel&, const ControlState&);

// Where the fitted caption stands in its control, from the control's top-left corner: the text's
// box as drawn, the closed field of a drop-down list.
Rect caption_box(const ControlState&, const FittedCaption&);

// Screen text: OEM bytes to UTF-8, CR LF to one line break.
std::string screen_text(std::string_view bytes);

// A message box's text as the box shows it: OEM bytes to UTF-8, lines broken by the
// project's wrapping rule at `message_box_columns`, so a long text stays on the screen.
inline constexpr int message_box_columns = 64;
std::string message_box_text(std::string_view bytes);

}
