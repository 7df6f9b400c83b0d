/*
 * Paints the console's character cells as one widget, repainting only those that differ from what
 * it last drew. The console model is only read; a change in it shows once cells_changed has marked
 * the widget and the toolkit calls draw. The first draw also fits the font. Each draw compares the
 * cells with remembered copies and hands the differing ones to draw_cell, which turns frame bytes
 * into lines and sends other text through Xft. Controls over repainted cells are then marked for
 * drawing, and clicks leave through the callback.
 */
#include "platform/fltk/fltk_headers.h"

#include "platform/base/codepage.h"
#include "platform/fltk/cell_grid.h"
#include "platform/fltk/look.h"

#include <algorithm>
#include <optional>

namespace vok {

namespace {

// Line-drawing bytes of the single-line frame, drawn as lines so they join across cells:
// which of the four arms (up, down, left, right) each one has.
struct Arms {
    bool up;
    bool down;
    bool left;
    bool right;
};

// An empty result sends the byte down the glyph path of draw_cell. For example, 0xDA has the arms
// down and right, a top-left corner.
std::optional<Arms> line_arms(unsigned char byte)
{
    switch (byte) {
    case 0xB3: return Arms { true, true, false, false };
    case 0xC4: return Arms { false, false, true, true };
    case 0xDA: return Arms { false, true, false, true };
    case 0xBF: return Arms { false, true, true, false };
    case 0xC0: return Arms { true, false, false, true };
    case 0xD9: return Arms { true, false, true, false };
    case 0xC3: return Arms { true, true, false, true };
    case 0xB4: return Arms { true, true, true, false };
    case 0xC2: return Arms { false, true, true, true };
    case 0xC1: return Arms { true, false, true, true };
    case 0xC5: return Arms { true, true, true, true };
    default: return std::nullopt;
    }
}

}

// The console is held by reference, so it must outlive the widget. The pixel size is taken from it
// once, here.
CellGrid::CellGrid(const ConsoleModel& console, int x, int y, std::function<void(int, Point)> on_click)
    : Fl_Widget(x, y, console.columns() * console.cell_size().width, console.rows() * console.cell_size().height)
    , m_console(console)
    , m_on_click(std::move(on_click))
{
    m_glyphs.reserve(256);
    for (int byte = 0; byte < 256; ++byte) {
        const char text[1] = { static_cast<char>(byte) };
        // The index in m_glyphs is the byte itself, so all 256 entries must exist. Control bytes
        // become a space and never reach the font.
        m_glyphs.push_back(byte < 32 ? std::string(" ") : oem_to_utf8(std::string_view(text, 1)));
    }
}

CellGrid::~CellGrid()
{
    for (int index = 0; index < 16; ++index) {
        // Only colours that were really allocated may be freed.
        if (m_colour_made[index])
            XftColorFree(fl_display, fl_visual->visual, fl_colormap, &m_colours[index]);
    }
    if (m_draw)
        XftDrawDestroy(m_draw);
    if (m_font)
        XftFontClose(fl_display, m_font);
}

namespace {

// The caller owns the returned face and must close it; null means that none could be opened.
XftFont* open_console_face(const char* family, int size, const XftMatrix* widening)
{
    if (widening) {
        return XftFontOpen(fl_display, fl_screen, XFT_FAMILY, XftTypeString, family, XFT_PIXEL_SIZE, XftTypeDouble,
            static_cast<double>(size), XFT_MATRIX, XftTypeMatrix, widening, nullptr);
    }
    return XftFontOpen(fl_display, fl_screen, XFT_FAMILY, XftTypeString, family, XFT_PIXEL_SIZE, XftTypeDouble,
        static_cast<double>(size), nullptr);
}

// One letter stands for the whole face, which holds only because the face is monospaced.
int advance_of(XftFont* font)
{
    XGlyphInfo glyph {};
    XftTextExtentsUtf8(fl_display, font, reinterpret_cast<const FcChar8*>("M"), 1, &glyph);
    return glyph.xOff;
}

}

// Works in two passes: the upright face settles the size and gives its natural advance, then the
// same size is opened again with a matrix that stretches it sideways to the cell width.
void CellGrid::fit_font()
{
    const Size cell = m_console.cell_size();
    // The toolkit's mono face, which the backend points at the face with Courier New's widths;
    // its name starts with the style letter.
    const char* name = Fl::get_font(FL_COURIER);
    const char* family = name && *name ? name + 1 : "mono";
    // Size 6 is the floor, taken without measuring when nothing larger fits. A cell 16 high tries
    // 32 down to 7 first.
    m_font_size = 6;
    for (int size = cell.height * 2; size > 6; --size) {
        XftFont* font = open_console_face(family, size, nullptr);
        if (!font)
            continue;
        const bool fits = font->ascent + font->descent <= cell.height;
        XftFontClose(fl_display, font);
        if (fits) {
            m_font_size = size;
            break;
        }
    }
    XftFont* upright = open_console_face(family, m_font_size, nullptr);
    // The lower bound of 1 keeps the division below from dividing by zero.
    const int advance = upright ? std::max(1, advance_of(upright)) : cell.width;
    if (upright)
        XftFontClose(fl_display, upright);
    // A cell 10 wide with an advance of 8 gives 1.25; an advance of 12 would narrow the type to
    // about 0.83.
    m_widening = static_cast<double>(cell.width) / advance;
    XftMatrix widening;
    XftMatrixInit(&widening);
    XftMatrixScale(&widening, m_widening, 1.0);
    m_font = open_console_face(family, m_font_size, &widening);
    if (!m_font)
        return;
    // Centres the line of type in the cell: height 16, ascent 11 and descent 3 give 2 / 2 + 11 =
    // 12 pixels below the cell's top.
    m_baseline = (cell.height - (m_font->ascent + m_font->descent)) / 2 + m_font->ascent;
    m_glyph_left = (cell.width - advance_of(m_font)) / 2;
}

const XftColor& CellGrid::colour(int console)
{
    // The mask keeps any number inside the 16 entries.
    const int index = console & 15;
    if (!m_colour_made[index]) {
        uchar red = 0;
        uchar green = 0;
        uchar blue = 0;
        Fl::get_color(console_colour(index), red, green, blue);
        // Multiplying by 257 spreads 8 bits over the full 16-bit range: 255 becomes 65535.
        const XRenderColor wanted { static_cast<unsigned short>(red * 257), static_cast<unsigned short>(green * 257),
            static_cast<unsigned short>(blue * 257), 0xFFFF };
        // The flag is set only on success, so a failed allocation is tried again at the next use
        // and is not freed by the destructor.
        m_colour_made[index] = XftColorAllocValue(fl_display, fl_visual->visual, fl_colormap, &wanted, &m_colours[index]) != 0;
    }
    return m_colours[index];
}

void CellGrid::cells_changed()
{
    // This bit alone means a partial repaint; draw takes any other damage bit as a call to repaint
    // everything.
    damage(FL_DAMAGE_USER1);
}

void CellGrid::draw_cell(int row, int column, const Cell& cell, bool cursor)
{
    const Size size = m_console.cell_size();
    const int left = x() + column * size.width;
    const int top = y() + row * size.height;
    // Filling the background first wipes the old glyph and cursor bar.
    fl_color(console_colour(cell.colour.background));
    fl_rectf(left, top, size.width, size.height);
    fl_color(console_colour(cell.colour.foreground));
    if (auto arms = line_arms(cell.byte)) {
        // All arms meet at this point and run to the cell's edge. With left 40 and width 8, the
        // right arm goes from 44 to 47 and the next cell's left arm starts at 48.
        const int middle_x = left + size.width / 2;
        const int middle_y = top + size.height / 2;
        if (arms->up)
            fl_yxline(middle_x, top, middle_y);
        if (arms->down)
            fl_yxline(middle_x, middle_y, top + size.height - 1);
        if (arms->left)
            fl_xyline(left, middle_y, middle_x);
        if (arms->right)
            fl_xyline(middle_x, middle_y, left + size.width - 1);
    } else if (cell.byte != ' ' && m_font) {
        const std::string& glyph = m_glyphs[cell.byte];
        XftDrawStringUtf8(m_draw, &colour(cell.colour.foreground), m_font, left + m_glyph_left, top + m_baseline,
            reinterpret_cast<const FcChar8*>(glyph.data()), static_cast<int>(glyph.size()));
    }
    // The bar takes the foreground colour set above, as the Xft call carries its own colour.
    if (cursor)
        fl_rectf(left, top + size.height - 2, size.width, 2);
}

void CellGrid::draw()
{
    // Zero means not fitted yet; fit_font leaves at least 6, so it runs once.
    if (m_font_size == 0)
        fit_font();
    // The window's drawable (its back buffer while it draws) and the toolkit's clip.
    if (!m_draw)
        m_draw = XftDrawCreate(fl_display, fl_window, fl_visual->visual, fl_colormap);
    else
        XftDrawChange(m_draw, fl_window);
    const int rows = m_console.rows();
    const int columns = m_console.columns();
    // The position is a flat cell index, with -1 for a hidden cursor: row 2, column 5 of 80
    // columns is 165.
    const int cursor = m_console.cursor_visible() ? m_console.cursor_row() * columns + m_console.cursor_column() : -1;
    const bool everything = (damage() & ~FL_DAMAGE_USER1) != 0 || rows != m_drawn_rows || columns != m_drawn_columns;
    if (everything) {
        m_drawn.assign(static_cast<size_t>(rows * columns), Cell {});
        m_drawn_rows = rows;
        m_drawn_columns = columns;
    }
    // The bounds start inside out, so the first painted cell sets all four, and bottom stays -1
    // when nothing is painted.
    int top = rows;
    int left = columns;
    int bottom = -1;
    int right = -1;
    fl_push_clip(x(), y(), w(), h());
    // Xft does not follow the toolkit's clip by itself, so the region is handed over after the
    // push.
    XftDrawSetClip(m_draw, fl_clip_region());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int index = row * columns + column;
            const Cell& cell = m_console.cell(row, column);
            const bool cursor_here = index == cursor;
            // When the cursor moves from 165 to 166, both cells must be painted though their
            // contents are equal: one loses the bar, the other gains it.
            const bool cursor_moved = index == cursor || index == m_drawn_cursor;
            if (!everything && cell == m_drawn[static_cast<size_t>(index)] && !(cursor_moved && cursor != m_drawn_cursor))
                continue;
            draw_cell(row, column, cell, cursor_here);
            m_drawn[static_cast<size_t>(index)] = cell;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, column);
            right = std::max(right, column);
        }
    }
    fl_pop_clip();
    // Stored only after the loop, which still needs the old position.
    m_drawn_cursor = cursor;
    if (!everything && bottom >= 0)
        redraw_controls_over(top, left, bottom, right);
}

void CellGrid::redraw_controls_over(int top, int left, int bottom, int right)
{
    // The controls stand over the cells; a partial repaint of the cells must not hide them.
    // They come after the grid among the window's children, so this same flush draws them.
    Fl_Group* group = parent();
    if (!group)
        return;
    // The area is the bounding box of the painted cells, so a control between two distant changes
    // is redrawn too.
    const Size size = m_console.cell_size();
    const int area_x = x() + left * size.width;
    const int area_y = y() + top * size.height;
    const int area_w = (right - left + 1) * size.width;
    const int area_h = (bottom - top + 1) * size.height;
    for (int index = group->find(this) + 1; index < group->children(); ++index) {
        Fl_Widget* control = group->child(index);
        if (!control->visible())
            continue;
        // The comparisons are strict: a control that merely touches the area's edge does not
        // count.
        const bool overlaps = control->x() < area_x + area_w && area_x < control->x() + control->w()
            && control->y() < area_y + area_h && area_y < control->y() + control->h();
        if (overlaps)
            control->damage(FL_DAMAGE_ALL);
    }
}

int CellGrid::handle(int event)
{
    if (event != FL_PUSH)
        return Fl_Widget::handle(event);
    const int button = Fl::event_button();
    // Returning 0 leaves other buttons unclaimed, so the toolkit may offer the event elsewhere.
    if (button != FL_LEFT_MOUSE && button != FL_RIGHT_MOUSE)
        return 0;
    // The system's click events carry the pixel from the lower-left corner of the window.
    m_on_click(button, Point { Fl::event_x() - x(), y() + h() - 1 - Fl::event_y() });
    return 1;
}

}
