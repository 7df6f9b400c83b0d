/*
 * Draws the numbered pictures (button faces, tool buttons, the levels panel, the logo) as shapes
 * and text with FLTK's drawing calls. Drawing by number looks up a PictureDescription and passes
 * it to the overload that clips to the rectangle and picks a routine by style. Faces and tools
 * hand their pictogram to draw_pictogram, which places shapes through Unit and colours them
 * through Ink. Captions are sized by face_layout and then caption_lines, and face_caption_size
 * takes the same path, so it reports the size an unpressed face is drawn at. FLTK keeps one
 * current colour, font and line style for all of this code, so a routine sets what it needs and
 * puts a changed line style back.
 */
#include "platform/fltk/fltk_headers.h"

#include "platform/base/codepage.h"
#include "platform/fltk/picture_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vok {

namespace {

// Colours of a face; a greyed face draws everything in greys.
class Ink {
public:
    explicit Ink(bool greyed)
        : m_greyed(greyed)
    {
    }

    // Sets FLTK's current colour, which stays in force until the next change, so one call can
    // serve several shapes. Shapes of a pictogram take their colour here and not from fl_color, or
    // they would stay coloured on a greyed face.
    void use(Fl_Color colour) const { fl_color(m_greyed ? grey_of(colour) : colour); }
    bool greyed() const { return m_greyed; }

private:
    static Fl_Color grey_of(Fl_Color colour)
    {
        // Fl::get_color splits both kinds of Fl_Color, palette index and packed RGB, into their
        // parts, so either kind can be greyed.
        unsigned char red = 0;
        unsigned char green = 0;
        unsigned char blue = 0;
        Fl::get_color(colour, red, green, blue);
        // Weighted brightness from 0 to 255; the weights add up to 100. The red (200, 30, 30)
        // gives 8100 / 100 = 81, and then 120 + 81 * 80 / 255 = 145. Black ends at 120 and white
        // at 200.
        const int light = (red * 30 + green * 59 + blue * 11) / 100;
        // Greys squeezed towards the middle, so a greyed face looks faint but legible.
        const auto grey = static_cast<unsigned char>(120 + light * 80 / 255);
        return fl_rgb_color(grey, grey, grey);
    }

    bool m_greyed;
};

// fl_rgb_color only packs its three numbers into a value, so these constants can be built before a
// display is open.
const Fl_Color face_ground = fl_rgb_color(236, 236, 232);
const Fl_Color face_light = fl_rgb_color(255, 255, 255);
const Fl_Color face_shadow = fl_rgb_color(128, 128, 128);
const Fl_Color face_dark = fl_rgb_color(64, 64, 64);
const Fl_Color caption_ink = fl_rgb_color(16, 16, 16);
// At 212 this ground is lighter than the 200 that Ink gives at most, so even white parts of a
// greyed pictogram stand out from it.
const Fl_Color greyed_ground = fl_rgb_color(212, 212, 212);
const Fl_Color greyed_border = fl_rgb_color(168, 168, 168);
const Fl_Color greyed_caption = fl_rgb_color(150, 150, 150);

const Fl_Color red = fl_rgb_color(200, 30, 30);
const Fl_Color green = fl_rgb_color(20, 140, 50);
const Fl_Color blue = fl_rgb_color(30, 80, 190);
const Fl_Color dark_blue = fl_rgb_color(16, 40, 96);
const Fl_Color orange = fl_rgb_color(220, 120, 20);
const Fl_Color yellow = fl_rgb_color(250, 210, 40);
const Fl_Color brown = fl_rgb_color(150, 100, 50);
const Fl_Color ink_black = fl_rgb_color(20, 20, 20);
const Fl_Color paper = fl_rgb_color(250, 250, 245);

// Drawing in the unit square of a pictogram: (0, 0) top left, (1, 1) bottom right.
class Unit {
public:
    Unit(int x, int y, int size)
        : m_x(x)
        , m_y(y)
        , m_size(size)
    {
    }

    // Fractions become pixels only here, rounded to the nearest: with a size of 24, 0.15 is 3.6
    // and lands 4 pixels from the left edge.
    int x(double fraction) const { return m_x + static_cast<int>(std::lround(fraction * m_size)); }
    int y(double fraction) const { return m_y + static_cast<int>(std::lround(fraction * m_size)); }
    // At least one pixel, so thin parts survive in small pictograms: 0.05 of a size of 8 rounds to
    // 0 and would vanish.
    int length(double fraction) const { return std::max(1, static_cast<int>(std::lround(fraction * m_size))); }
    int pen(double fraction) const { return std::max(1, static_cast<int>(std::lround(fraction * m_size))); }

    void rect(double left, double top, double width, double height) const
    {
        fl_rectf(x(left), y(top), length(width), length(height));
    }
    void frame(double left, double top, double width, double height) const
    {
        fl_rect(x(left), y(top), length(width), length(height));
    }
    void disc(double centre_x, double centre_y, double radius) const
    {
        // The diameter is rounded once and used for both sides of the box, which keeps the disc
        // round; rounding width and height from separate edges could make them differ by a pixel.
        const int diameter = length(radius * 2);
        fl_pie(x(centre_x - radius), y(centre_y - radius), diameter, diameter, 0, 360);
    }
    // Angles are in degrees, counter-clockwise from three o'clock, and `to` must not be less than
    // `from`. The ring is stroked in the line style in force, so the caller sets the width before
    // and resets it after, as arc_line does.
    void ring(double centre_x, double centre_y, double radius, double from = 0, double to = 360) const
    {
        const int diameter = length(radius * 2);
        fl_arc(x(centre_x - radius), y(centre_y - radius), diameter, diameter, from, to);
    }
    void triangle(double x0, double y0, double x1, double y1, double x2, double y2) const
    {
        fl_polygon(x(x0), y(y0), x(x1), y(y1), x(x2), y(y2));
    }
    void quad(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) const
    {
        // FLTK fills the corners in the order given, so they must run round the outline; swapping
        // two would make the shape cross itself.
        fl_polygon(x(x0), y(y0), x(x1), y(y1), x(x2), y(y2), x(x3), y(y3));
    }
    void line(double x0, double y0, double x1, double y1, double width) const
    {
        // FLTK asks for the line style to be set after the colour, so callers choose their ink
        // before a stroke. The style outlasts the call: without the reset to 0, later frames and
        // bevel lines would come out thick.
        fl_line_style(FL_SOLID | FL_CAP_ROUND | FL_JOIN_ROUND, pen(width));
        fl_line(x(x0), y(y0), x(x1), y(y1));
        fl_line_style(0);
    }
    void polyline(std::initializer_list<std::pair<double, double>> points, double width) const
    {
        fl_line_style(FL_SOLID | FL_CAP_ROUND | FL_JOIN_ROUND, pen(width));
        // The points form one path, so FLTK joins the strokes with the round join set above
        // instead of ending each one on its own.
        fl_begin_line();
        for (const auto& [px, py] : points)
            fl_vertex(x(px), y(py));
        fl_end_line();
        fl_line_style(0);
    }
    void arc_line(double centre_x, double centre_y, double radius, double from, double to, double width) const
    {
        fl_line_style(FL_SOLID | FL_CAP_ROUND, pen(width));
        ring(centre_x, centre_y, radius, from, to);
        fl_line_style(0);
    }

private:
    int m_x;
    int m_y;
    int m_size;
};

void draw_runner(const Unit& unit, const Ink& ink, double left, double top, double scale)
{
    // A stick figure in mid-stride, in a box of `scale` at (left, top).
    auto px = [&](double value) { return left + value * scale; };
    // The figure has its own unit square, mapped into the pictogram's. Lengths such as the pen and
    // the head's radius have no origin and are only multiplied by `scale`. The body and both legs
    // share the point (0.42, 0.58), so moving the hip means changing three strokes.
    auto py = [&](double value) { return top + value * scale; };
    const double pen = 0.09 * scale;
    ink.use(ink_black);
    unit.disc(px(0.62), py(0.12), 0.11 * scale);
    unit.polyline({ { px(0.55), py(0.28) }, { px(0.42), py(0.58) } }, pen);                      // body
    unit.polyline({ { px(0.25), py(0.42) }, { px(0.40), py(0.30) }, { px(0.55), py(0.30) }, { px(0.68), py(0.45) } }, pen * 0.8); // arms
    unit.polyline({ { px(0.42), py(0.58) }, { px(0.62), py(0.72) }, { px(0.58), py(0.95) } }, pen); // front leg
    unit.polyline({ { px(0.42), py(0.58) }, { px(0.30), py(0.78) }, { px(0.10), py(0.80) } }, pen); // back leg
}

// Fills in the current colour, so the caller picks the ink first. The head takes the last 45 per
// cent of the width.
void draw_arrow_right(const Unit& unit, double left, double top, double width, double height)
{
    const double shaft = height * 0.38;
    const double middle = top + height / 2;
    const double head = left + width * 0.55;
    // The shaft reaches 0.01 into the head so that rounding leaves no gap between the two shapes.
    unit.rect(left, middle - shaft / 2, head - left + 0.01, shaft);
    unit.triangle(head, top, left + width, middle, head, top + height);
}

void draw_arrow_left(const Unit& unit, double left, double top, double width, double height)
{
    const double shaft = height * 0.38;
    const double middle = top + height / 2;
    const double head = left + width * 0.45;
    unit.rect(head - 0.01, middle - shaft / 2, left + width - head + 0.01, shaft);
    unit.triangle(head, top, left, middle, head, top + height);
}

void draw_book(const Unit& unit, const Ink& ink, double top, double height)
{
    // An open book seen from the front: two pages meeting at the spine.
    const double bottom = top + height;
    // The brown cover goes down first and the pages over it. It shows below them, at the outer
    // edges and in the 0.02 gap at the spine.
    ink.use(brown);
    unit.quad(0.02, top + 0.06, 0.5, top + 0.12, 0.5, bottom + 0.04, 0.02, bottom - 0.02);
    unit.quad(0.5, top + 0.12, 0.98, top + 0.06, 0.98, bottom - 0.02, 0.5, bottom + 0.04);
    ink.use(paper);
    unit.quad(0.06, top, 0.49, top + 0.06, 0.49, bottom, 0.06, bottom - 0.06);
    unit.quad(0.51, top + 0.06, 0.94, top, 0.94, bottom - 0.06, 0.51, bottom);
    ink.use(face_shadow);
    for (int line = 1; line <= 3; ++line) {
        // Dividing by 4.5 puts the three lines at about 0.22, 0.44 and 0.67 of the height, clear
        // of the lower edge. Each line drops by 0.03 towards the spine to follow the slope of its
        // page.
        const double y = top + height * line / 4.5;
        unit.line(0.12, y + 0.02, 0.43, y + 0.05, 0.025);
        unit.line(0.57, y + 0.05, 0.88, y + 0.02, 0.025);
    }
}

void draw_eye(const Unit& unit, const Ink& ink, Fl_Color white, bool speed_lines)
{
    // The almond of the eye, its iris and pupil, and three speed lines trailing to the left.
    if (speed_lines) {
        ink.use(yellow);
        unit.line(0.0, 0.36, 0.22, 0.36, 0.05);
        unit.line(0.0, 0.50, 0.26, 0.50, 0.05);
        unit.line(0.0, 0.64, 0.22, 0.64, 0.05);
    }
    // With speed lines the eye starts at 0.30, just past the longest line, which ends at 0.26 plus
    // a round cap of 0.025. The iris and pupil are placed from the middle of what is left: 0.63
    // here, 0.51 without the lines.
    const double left = speed_lines ? 0.30 : 0.06;
    const double right = 0.96;
    const double middle = (left + right) / 2;
    const double half = (right - left) / 2;
    ink.use(white);
    fl_begin_polygon();
    // The first loop runs along the upper edge from left to right, the second along the lower edge
    // from right to left. Together they make one convex outline, which fl_begin_polygon needs.
    for (int step = 0; step <= 32; ++step) {
        const double angle = M_PI * step / 32;
        fl_vertex(unit.x(middle - half * std::cos(angle)), unit.y(0.5 - 0.24 * std::sin(angle)));
    }
    for (int step = 0; step <= 32; ++step) {
        const double angle = M_PI * step / 32;
        fl_vertex(unit.x(middle + half * std::cos(angle)), unit.y(0.5 + 0.24 * std::sin(angle)));
    }
    fl_end_polygon();
    ink.use(blue);
    unit.disc(middle, 0.5, 0.18);
    ink.use(ink_black);
    unit.disc(middle, 0.5, 0.09);
    ink.use(white);
    unit.disc(middle + 0.06, 0.44, 0.035);
}

// Paints only the shapes, in a square of `size` at (x, y), over the ground the caller has filled.
// Later shapes cover earlier ones, so the order within a case matters. `digit` counts only for
// Pictogram::Digit.
void draw_pictogram(Pictogram pictogram, int digit, int x, int y, int size, const Ink& ink)
{
    const Unit unit(x, y, size);
    switch (pictogram) {
    case Pictogram::Blank:
        return;
    case Pictogram::Stop:
        ink.use(red);
        unit.rect(0.15, 0.15, 0.7, 0.7);
        return;
    case Pictogram::Clock:
        ink.use(paper);
        unit.disc(0.5, 0.5, 0.44);
        ink.use(blue);
        // `ring` takes no width, so the pen is set here and reset after it. The outline follows
        // the disc, whose fill would otherwise cover its inner half.
        fl_line_style(FL_SOLID, unit.pen(0.08));
        unit.ring(0.5, 0.5, 0.44);
        fl_line_style(0);
        ink.use(ink_black);
        unit.line(0.5, 0.5, 0.5, 0.2, 0.08);
        unit.line(0.5, 0.5, 0.72, 0.6, 0.08);
        return;
    case Pictogram::Faster:
        ink.use(green);
        unit.triangle(0.5, 0.05, 0.9, 0.45, 0.1, 0.45);
        unit.triangle(0.5, 0.5, 0.9, 0.9, 0.1, 0.9);
        return;
    case Pictogram::Slower:
        ink.use(orange);
        unit.triangle(0.1, 0.1, 0.9, 0.1, 0.5, 0.5);
        unit.triangle(0.1, 0.55, 0.9, 0.55, 0.5, 0.95);
        return;
    case Pictogram::Finish:
        ink.use(ink_black);
        unit.line(0.15, 0.05, 0.15, 0.95, 0.08);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                // Three rows of four cells of 0.18 by 0.16 fill exactly the 0.72 by 0.48 frame
                // drawn after them. An even sum of row and column gives black, so the cell at the
                // top of the pole is black.
                ink.use((row + column) % 2 ? paper : ink_black);
                unit.rect(0.2 + column * 0.18, 0.08 + row * 0.16, 0.18, 0.16);
            }
        }
        ink.use(ink_black);
        unit.frame(0.2, 0.08, 0.72, 0.48);
        return;
    case Pictogram::Repeat:
        ink.use(blue);
        unit.arc_line(0.5, 0.52, 0.34, 60, 340, 0.12);
        unit.triangle(0.62, 0.02, 0.95, 0.22, 0.62, 0.40);
        return;
    case Pictogram::Enter:
        ink.use(brown);
        unit.rect(0.58, 0.05, 0.34, 0.9);
        ink.use(paper);
        unit.rect(0.64, 0.12, 0.22, 0.76);
        ink.use(green);
        draw_arrow_right(unit, 0.02, 0.28, 0.7, 0.44);
        return;
    case Pictogram::Skip:
        ink.use(face_dark);
        unit.rect(0.44, 0.45, 0.12, 0.5);
        ink.use(blue);
        unit.arc_line(0.48, 0.72, 0.36, 20, 160, 0.1);
        unit.triangle(0.70, 0.44, 0.98, 0.44, 0.86, 0.72);
        return;
    case Pictogram::Continue:
        ink.use(green);
        draw_arrow_right(unit, 0.05, 0.15, 0.9, 0.7);
        return;
    case Pictogram::Start:
        ink.use(green);
        unit.triangle(0.2, 0.08, 0.92, 0.5, 0.2, 0.92);
        return;
    case Pictogram::Print:
        ink.use(paper);
        unit.rect(0.25, 0.05, 0.5, 0.35);
        ink.use(face_dark);
        unit.frame(0.25, 0.05, 0.5, 0.35);
        // The body starts at 0.35 and covers the foot of the upper sheet, which reaches 0.40. The
        // lower sheet is drawn after the body and lies over it.
        unit.rect(0.05, 0.35, 0.9, 0.38);
        ink.use(paper);
        unit.rect(0.25, 0.6, 0.5, 0.35);
        ink.use(face_dark);
        unit.frame(0.25, 0.6, 0.5, 0.35);
        ink.use(green);
        unit.rect(0.78, 0.42, 0.08, 0.08);
        return;
    case Pictogram::Restore:
        ink.use(blue);
        // The end angle must be above the start, so an arc that passes three o'clock counts on
        // beyond 360: from 200 to 520 is a sweep of 320 degrees that ends at 160.
        unit.arc_line(0.5, 0.52, 0.34, 200, 520, 0.12);
        unit.triangle(0.38, 0.02, 0.05, 0.22, 0.38, 0.40);
        return;
    case Pictogram::Advice:
        ink.use(yellow);
        unit.disc(0.5, 0.38, 0.32);
        ink.use(orange);
        fl_line_style(FL_SOLID, unit.pen(0.05));
        unit.ring(0.5, 0.38, 0.32);
        fl_line_style(0);
        ink.use(face_shadow);
        unit.rect(0.36, 0.68, 0.28, 0.2);
        ink.use(face_dark);
        unit.line(0.36, 0.74, 0.64, 0.74, 0.04);
        unit.line(0.36, 0.82, 0.64, 0.82, 0.04);
        return;
    case Pictogram::Previous:
        ink.use(blue);
        draw_arrow_left(unit, 0.05, 0.15, 0.9, 0.7);
        return;
    case Pictogram::Return:
        ink.use(blue);
        unit.polyline({ { 0.85, 0.1 }, { 0.85, 0.62 }, { 0.35, 0.62 } }, 0.14);
        unit.triangle(0.38, 0.34, 0.05, 0.62, 0.38, 0.90);
        return;
    case Pictogram::Students:
        ink.use(blue);
        unit.disc(0.34, 0.28, 0.14);
        unit.quad(0.10, 0.92, 0.14, 0.52, 0.54, 0.52, 0.58, 0.92);
        ink.use(green);
        unit.disc(0.68, 0.34, 0.13);
        unit.quad(0.46, 0.95, 0.50, 0.58, 0.86, 0.58, 0.90, 0.95);
        return;
    case Pictogram::Digit: {
        // Greyed, the plate is made from face_shadow, which Ink turns into grey 160; blue would
        // become the darker 144. The digit on it is grey 198.
        ink.use(ink.greyed() ? face_shadow : blue);
        fl_rectf(unit.x(0.08), unit.y(0.08), unit.length(0.84), unit.length(0.84));
        ink.use(paper);
        fl_font(FL_HELVETICA_BOLD, std::max(8, unit.length(0.72)));
        // One character is made from the number, so `digit` has to be 0 to 9; 10 would give the
        // character after '9'.
        const std::string text(1, static_cast<char>('0' + digit));
        fl_draw(text.c_str(), unit.x(0.08), unit.y(0.08), unit.length(0.84), unit.length(0.84), FL_ALIGN_CENTER, nullptr, 0);
        return;
    }
    case Pictogram::Column:
        ink.use(brown);
        unit.rect(0.04, 0.1, 0.1, 0.86);
        unit.rect(0.86, 0.1, 0.1, 0.86);
        draw_runner(unit, ink, 0.2, 0.1, 0.62);
        return;
    case Pictogram::Centre:
        // The ring is stroked before the runner, so the figure stays on top where the two meet.
        ink.use(red);
        unit.arc_line(0.5, 0.5, 0.45, 0, 360, 0.07);
        draw_runner(unit, ink, 0.2, 0.18, 0.6);
        return;
    case Pictogram::Page:
        draw_book(unit, ink, 0.62, 0.3);
        draw_runner(unit, ink, 0.22, 0.0, 0.56);
        return;
    case Pictogram::Results:
        ink.use(brown);
        unit.rect(0.14, 0.08, 0.72, 0.88);
        ink.use(paper);
        unit.rect(0.22, 0.18, 0.56, 0.72);
        ink.use(face_dark);
        unit.rect(0.36, 0.02, 0.28, 0.12);
        ink.use(blue);
        for (int line = 0; line < 5; ++line)
            unit.line(0.28, 0.3 + line * 0.12, 0.72, 0.3 + line * 0.12, 0.04);
        return;
    case Pictogram::Quit:
        ink.use(red);
        unit.triangle(0.08, 0.40, 0.32, 0.08, 0.56, 0.40);
        // The shaft starts at 0.38, a little above the arrow head's base at 0.40, so the two
        // shapes overlap and no seam shows. The green arrow does the same at 0.56 and 0.58.
        unit.rect(0.23, 0.38, 0.18, 0.56);
        ink.use(green);
        unit.triangle(0.44, 0.58, 0.68, 0.26, 0.92, 0.58);
        unit.rect(0.59, 0.56, 0.18, 0.38);
        return;
    case Pictogram::Help:
        draw_book(unit, ink, 0.45, 0.45);
        ink.use(blue);
        fl_font(FL_HELVETICA_BOLD, std::max(8, unit.length(0.55)));
        fl_draw("?", unit.x(0.2), unit.y(0.0), unit.length(0.6), unit.length(0.5), FL_ALIGN_CENTER, nullptr, 0);
        return;
    case Pictogram::Eye:
        draw_eye(unit, ink, paper, true);
        return;
    }
}

// The largest bold size, up to `largest`, at which `text` fits in `width`; 0 when none from 7 up does.
int fitting_size(const std::string& text, int width, int largest)
{
    // Counting down makes the first size that fits the largest one. The last size tried stays set
    // as FLTK's font, so callers set their own font before they draw or measure again.
    for (int size = largest; size >= 7; --size) {
        fl_font(FL_HELVETICA_BOLD, size);
        if (fl_width(text.c_str()) <= width)
            return size;
    }
    return 0;
}

// The caption in one line when it fits at a legible size, else in two lines split at a blank.
struct CaptionLines {
    // UTF-8, with a line break in place of the first blank when the caption is split.
    std::string text;
    int size;
};

// The largest size a face's caption takes in a face of that height.
int caption_largest(int height) { return std::clamp(height * 11 / 20, 8, 16); }

CaptionLines caption_lines(const std::string& text, int width, int height, int largest)
{
    int size = fitting_size(text, width, largest);
    const auto blank = text.find(' ');
    // One line is kept from size 9 up. A caption without a blank cannot be split, so it stays on
    // one line at 7 or more even if it is too wide, and draw_caption clips it.
    if (size >= 9 || blank == std::string::npos)
        return { text, std::max(size, 7) };
    std::string two_lines = text;
    two_lines[blank] = '\n';
    // The longer part decides the size for both lines. It is chosen by its count of bytes, not by
    // pixels: in "Go back now" the blank is at 2 with 8 bytes after it, so "back now" is measured.
    // On a tie the second part is taken.
    const std::string longer = blank > text.size() - blank - 1 ? text.substr(0, blank) : text.substr(blank + 1);
    // Half the height less one caps each line: a face 24 high starts at 11 at most. The loop below
    // then shrinks the type until two line heights fit in 18 pixels, but never under 7. It sets
    // the font before each test because fl_height reads the current font.
    size = std::max(7, std::min(fitting_size(longer, width, largest), height / 2 - 1));
    // Both lines stand clear of the bevel.
    for (fl_font(FL_HELVETICA_BOLD, size); size > 7 && 2 * fl_height() > height - 6; fl_font(FL_HELVETICA_BOLD, size))
        --size;
    return { two_lines, size };
}

void draw_caption(const std::string& text, int x, int y, int width, int height, int largest, Fl_Color colour)
{
    // This measures with trial fonts, so the font has to be set again from the result before
    // drawing.
    const CaptionLines lines = caption_lines(text, width, height, largest);
    fl_color(colour);
    fl_font(FL_HELVETICA_BOLD, lines.size);
    // The last argument turns off FLTK's @ symbols, so a caption with an @ in it shows as written.
    // FL_ALIGN_CLIP cuts off what is still too wide at the smallest size.
    fl_draw(lines.text.c_str(), x, y, width, height, FL_ALIGN_CENTER | FL_ALIGN_CLIP, nullptr, 0);
}

// Where a face's pictogram and caption go.
struct FaceLayout {
    int icon;       // the pictogram's side; 0: none
    int caption_x;  // from the face's left edge
    int largest;    // the caption's largest size
};

// A caption is read at a glance from this size on.
constexpr int glance_size = 10;

// Splits a face between pictogram and caption. At 100 by 24 the pictogram is min(14, 16) = 14
// wide, the caption starts at 5 + 14 + 2 = 21, and 100 - 3 - 21 = 76 pixels are left for it. Calls
// to fitting_size change FLTK's current font.
FaceLayout face_layout(const std::string& caption, int width, int height)
{
    const int icon = std::max(8, std::min(height - 10, width / 6));
    const int caption_x = 5 + icon + 2;
    // A height of 24 gives 13. Under a height of 19 this is below glance_size, so the test that
    // follows cannot hold and the pictogram stays.
    const int largest = caption_largest(height);
    // A face too narrow to hold its caption at a glance beside the pictogram gives the
    // caption its whole width: the words say what the button does. Such captions all take
    // the one size, so neighbouring faces (Faster, Slower) look alike.
    if (fitting_size(caption, width - 3 - caption_x, largest) < glance_size && fitting_size(caption, width - 6, largest) >= glance_size)
        return { 0, 3, glance_size };
    // Also the way out for a caption that misses the glance size even over the whole width;
    // caption_lines then shrinks or splits it beside the pictogram.
    return { icon, caption_x, largest };
}

void draw_bevel(int x, int y, int width, int height, bool pressed)
{
    fl_color(face_ground);
    fl_rectf(x, y, width, height);
    // Pressing swaps light and dark, so the raised edge looks sunken.
    const Fl_Color top_left = pressed ? face_dark : face_light;
    const Fl_Color bottom_right = pressed ? face_light : face_dark;
    fl_color(top_left);
    // fl_xyline and fl_yxline paint both end pixels, hence the - 1. The bottom and right lines
    // come second and so own the corners they share with the top and left ones.
    fl_xyline(x, y, x + width - 1);
    fl_yxline(x, y, y + height - 1);
    fl_color(bottom_right);
    fl_xyline(x, y + height - 1, x + width - 1);
    fl_yxline(x + width - 1, y, y + height - 1);
    fl_color(pressed ? face_light : face_shadow);
    fl_xyline(x + 1, y + height - 2, x + width - 2);
    fl_yxline(x + width - 2, y + 1, y + height - 2);
}

void draw_face(const PictureDescription& picture, int x, int y, int width, int height, FaceState state)
{
    // A face is greyed by its own style or because its control is disabled; either way it gets a
    // flat ground and border instead of the bevel.
    const bool greyed = picture.style == PictureStyle::GreyedFace || !state.enabled;
    const Ink ink(greyed);
    if (greyed) {
        fl_color(greyed_ground);
        fl_rectf(x, y, width, height);
        fl_color(greyed_border);
        fl_rect(x, y, width, height);
    } else {
        draw_bevel(x, y, width, height, state.pressed);
    }
    // A pressed face moves its pictogram and caption one pixel right and down, along with the
    // sunken bevel.
    const int shift = state.pressed ? 1 : 0;
    const std::string caption = oem_to_utf8(picture.caption);
    const FaceLayout layout = face_layout(caption, width, height);
    if (layout.icon > 0)
        draw_pictogram(picture.pictogram, picture.digit, x + 5 + shift, y + (height - layout.icon) / 2 + shift, layout.icon, ink);
    const int text_x = x + layout.caption_x + shift;
    draw_caption(caption, text_x, y + shift, x + width - 3 - text_x, height, layout.largest, greyed ? greyed_caption : caption_ink);
    // Drawn last to lie over the caption, and three pixels in to stay clear of the two-pixel
    // bevel. A greyed face shows no focus.
    if (state.focused && !greyed) {
        fl_color(face_dark);
        fl_line_style(FL_DOT);
        fl_rect(x + 3, y + 3, width - 6, height - 6);
        fl_line_style(0);
    }
}

void draw_tool(const PictureDescription& picture, int x, int y, int width, int height, FaceState state)
{
    const bool greyed = picture.style == PictureStyle::GreyedTool || !state.enabled;
    if (greyed) {
        fl_color(greyed_ground);
        fl_rectf(x, y, width, height);
        fl_color(greyed_border);
        fl_rect(x, y, width, height);
    } else {
        draw_bevel(x, y, width, height, state.pressed);
    }
    // An eighth of the shorter side, at least 3. At 32 by 28 the margin is 3 and the pictogram 28
    // - 6 = 22, centred at offsets 5 and 3.
    const int margin = std::max(3, std::min(width, height) / 8);
    const int size = std::min(width, height) - 2 * margin;
    const int shift = state.pressed ? 1 : 0;
    draw_pictogram(picture.pictogram, picture.digit, x + (width - size) / 2 + shift, y + (height - size) / 2 + shift, size,
        Ink(greyed));
}

void draw_levels_panel(const PictureDescription& picture, int x, int y, int width, int height)
{
    // The chart stands in the upper part; the screens put their figure lines and advice below it.
    fl_color(FL_WHITE);
    fl_rectf(x, y, width, height);
    fl_color(dark_blue);
    fl_rect(x, y, width, height);
    fl_rect(x + 1, y + 1, width - 2, height - 2);

    // The panel is laid out on a grid of 293 by 355 and scaled to the rectangle, each direction by
    // its own factor. The font sizes below are fixed and do not scale.
    const double scale_y = height / 355.0;
    const double scale_x = width / 293.0;
    auto at_x = [&](int value) { return x + static_cast<int>(std::lround(value * scale_x)); };
    auto at_y = [&](int value) { return y + static_cast<int>(std::lround(value * scale_y)); };

    fl_color(dark_blue);
    // Widths and heights are differences of two scaled edges, not scaled lengths, so shapes that
    // share a grid line meet exactly after rounding.
    fl_rectf(at_x(2), at_y(2), at_x(291) - at_x(2), at_y(30) - at_y(2));
    fl_color(FL_WHITE);
    fl_font(FL_HELVETICA_BOLD, 15);
    fl_draw(oem_to_utf8(picture.caption).c_str(), at_x(2), at_y(2), at_x(291) - at_x(2), at_y(30) - at_y(2), FL_ALIGN_CENTER, nullptr, 0);
    fl_color(caption_ink);
    fl_font(FL_HELVETICA, 11);
    fl_draw(oem_to_utf8(picture.unit).c_str(), at_x(2), at_y(32), at_x(291) - at_x(2), at_y(48) - at_y(32), FL_ALIGN_CENTER, nullptr, 0);

    // One colour for each entry of reading_levels, picked by the same index; a seventh level would
    // read past the end, so extend both together.
    const Fl_Color bars[] = {
        fl_rgb_color(210, 50, 40), fl_rgb_color(235, 120, 30), fl_rgb_color(240, 190, 30),
        fl_rgb_color(170, 200, 40), fl_rgb_color(80, 170, 60), fl_rgb_color(20, 130, 70),
    };
    const std::string above = oem_to_utf8(picture.above);
    for (size_t index = 0; index < reading_levels.size(); ++index) {
        const auto& level = reading_levels[index];
        // Rows are 24 grid units apart from 54 on. The sixth starts at 174 and its bar ends at
        // 190, above the closing line at 203.
        const int top = 54 + static_cast<int>(index) * 24;
        // A `highest` of 0 marks the open-ended level. Its label is the "above" text and the
        // number just under its lowest value, so a lowest of 401 would read as above 400.
        const std::string label = level.highest == 0
            ? above + " " + std::to_string(level.lowest - 1)
            : std::to_string(level.lowest) + " - " + std::to_string(level.highest);
        fl_color(caption_ink);
        fl_font(FL_HELVETICA_BOLD, 11);
        fl_draw(std::to_string(index + 1).c_str(), at_x(8), at_y(top), at_x(22) - at_x(8), at_y(top + 18) - at_y(top), FL_ALIGN_CENTER, nullptr, 0);
        fl_font(FL_HELVETICA, 11);
        fl_draw(label.c_str(), at_x(24), at_y(top), at_x(104) - at_x(24), at_y(top + 18) - at_y(top), FL_ALIGN_RIGHT, nullptr, 0);
        fl_color(bars[index]);
        // Each level adds 28 units. The sixth bar is 168 long and ends at 280, just inside the
        // closing line's end at 283.
        const int length = 28 * static_cast<int>(index + 1);
        fl_rectf(at_x(112), at_y(top + 2), at_x(112 + length) - at_x(112), at_y(top + 16) - at_y(top + 2));
    }
    fl_color(face_shadow);
    fl_xyline(at_x(10), at_y(203), at_x(283));
}

void draw_logo(const PictureDescription& picture, int x, int y, int width, int height)
{
    fl_color(fl_rgb_color(picture.ground.red, picture.ground.green, picture.ground.blue));
    fl_rectf(x, y, width, height);
    // The eye takes four fifths of the height but no more than a third of the width, which keeps
    // room for the name. At 300 by 60 it is 48 wide and the name starts at 15 + 48 + 10 = 73.
    const int mark = std::min(height * 4 / 5, width / 3);
    const int mark_x = x + width / 20;
    draw_pictogram(Pictogram::Eye, 0, mark_x, y + (height - mark) / 2, mark, Ink(false));
    const int text_x = mark_x + mark + width / 30;
    const std::string name = oem_to_utf8(picture.caption);
    int size = height / 2;
    fl_font(FL_HELVETICA_BOLD, size);
    // The name starts at half the height and shrinks until it fits with a twentieth of the width
    // free at the right, or until size 8. In the example above it has 300 - 73 - 15 = 212 pixels.
    while (size > 8 && fl_width(name.c_str()) > x + width - text_x - width / 20) {
        --size;
        fl_font(FL_HELVETICA_BOLD, size);
    }
    fl_color(FL_WHITE);
    fl_draw(name.c_str(), text_x, y, x + width - text_x, height, FL_ALIGN_LEFT, nullptr, 0);
    fl_color(yellow);
    // Placed two pixels below half the type size from the middle: 30 + 15 + 2 = 47 in a logo 60
    // high. Its width is measured in the font still set from the name, so no other font may be set
    // in between.
    const int underline = y + height / 2 + size / 2 + 2;
    fl_rectf(text_x, underline, static_cast<int>(fl_width(name.c_str())), std::max(2, height / 30));
}

// A crossed box with the picture's number in it, so an unknown number can be seen and read on the
// screen.
void draw_unknown(int number, int x, int y, int width, int height)
{
    fl_color(greyed_ground);
    fl_rectf(x, y, width, height);
    fl_color(red);
    fl_rect(x, y, width, height);
    fl_line(x, y, x + width - 1, y + height - 1);
    fl_font(FL_HELVETICA, 10);
    fl_color(caption_ink);
    fl_draw(std::to_string(number).c_str(), x, y, width, height, FL_ALIGN_CENTER, nullptr, 0);
}

}

void draw_picture(const PictureDescription& picture, int x, int y, int width, int height, FaceState state)
{
    // Leaves before the clip is pushed, so push and pop stay paired. A return added inside the
    // switch would leave this clip on FLTK's stack and cut off whatever is drawn next.
    if (width <= 0 || height <= 0)
        return;
    fl_push_clip(x, y, width, height);
    switch (picture.style) {
    case PictureStyle::Face:
    case PictureStyle::GreyedFace:
        draw_face(picture, x, y, width, height, state);
        break;
    case PictureStyle::Tool:
    case PictureStyle::GreyedTool:
        draw_tool(picture, x, y, width, height, state);
        break;
    // This style and the ones after it ignore `state`: they look the same pressed, focused or
    // disabled.
    case PictureStyle::LevelsPanel:
        draw_levels_panel(picture, x, y, width, height);
        break;
    case PictureStyle::Logo:
        draw_logo(picture, x, y, width, height);
        break;
    case PictureStyle::Icon:
        fl_color(fl_rgb_color(picture.ground.red, picture.ground.green, picture.ground.blue));
        fl_rectf(x, y, width, height);
        // The eye fills a square of the shorter side from the top-left corner, without a margin;
        // the rest keeps the ground colour.
        draw_pictogram(Pictogram::Eye, 0, x, y, std::min(width, height), Ink(false));
        break;
    case PictureStyle::Plain:
        fl_color(fl_rgb_color(picture.ground.red, picture.ground.green, picture.ground.blue));
        fl_rectf(x, y, width, height);
        break;
    }
    fl_pop_clip();
}

void draw_picture(int number, int x, int y, int width, int height, FaceState state)
{
    const auto picture = find_picture(number);
    if (!picture) {
        fl_push_clip(x, y, width, height);
        draw_unknown(number, x, y, width, height);
        fl_pop_clip();
        return;
    }
    draw_picture(*picture, x, y, width, height, state);
}

// Repeats draw_face's sizing without drawing, so a change to the margins there has to be made here
// too. It measures as for a face whatever the picture's style, and leaves FLTK's current font
// changed.
int face_caption_size(const PictureDescription& picture, int width, int height)
{
    const std::string caption = oem_to_utf8(picture.caption);
    const FaceLayout layout = face_layout(caption, width, height);
    return caption_lines(caption, width - 3 - layout.caption_x, height, layout.largest).size;
}

}
