#pragma once

// The engine window's character cells, drawn from the console model. Include fltk_headers.h first.
//
// A redraw after a write paints only the cells that changed since the last drawing (and the
// controls over them), so a short exposure costs a few cells, not the whole window.
//
// The type is set solid: the console face at the largest size whose height fits the cell,
// widened or narrowed to the cell's width, so a word reads as printed at every cell size
// rather than as letters spaced apart.

#include "platform/desktop/model.h"

#include <functional>
#include <string>
#include <vector>

namespace vok {

class CellGrid final : public Fl_Widget {
public:
    // `on_click` gets the button (1 left, 3 right) and the pixel from the lower-left corner.
    CellGrid(const ConsoleModel&, int x, int y, std::function<void(int button, Point)> on_click);
    ~CellGrid() override;
    CellGrid(const CellGrid&) = delete;
    CellGrid& operator=(const CellGrid&) = delete;

    // Cells or cursor changed: draws what differs at the next flush.
    void cells_changed();
    // The font size fitted to the cell, and how much it is widened, for tests and the benchmark.
    int font_size() const { return m_font_size; }
    double widening() const { return m_widening; }

    void draw() override;
    int handle(int event) override;

private:
    void fit_font();
    const XftColor& colour(int console_colour);
    void draw_cell(int row, int column, const Cell&, bool cursor);
    void redraw_controls_over(int top, int left, int bottom, int right);

    const ConsoleModel& m_console;
    std::function<void(int, Point)> m_on_click;
    int m_font_size { 0 };
    double m_widening { 1.0 };
    int m_baseline { 0 };
    int m_glyph_left { 0 };
    XftFont* m_font { nullptr };
    XftDraw* m_draw { nullptr };
    XftColor m_colours[16] {};
    bool m_colour_made[16] {};
    std::vector<Cell> m_drawn;
    int m_drawn_rows { 0 };
    int m_drawn_columns { 0 };
    int m_drawn_cursor { -1 };
    std::vector<std::string> m_glyphs; // UTF-8 of every OEM byte
};

}
