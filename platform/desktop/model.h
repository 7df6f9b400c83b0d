#pragma once

// The backend-independent state of the desktop: the character cells of the console and the
// properties of every control, window and menu. Both backends share it: the headless backend
// shows it to its operator as the screen, the FLTK backend mirrors it into widgets.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

// A control, window or menu. Ids are never reused; 0 is no control.
using ControlId = std::uint32_t;
inline constexpr ControlId no_control = 0;
// The desktop itself, parent of top-level windows and of the tip window.
inline constexpr ControlId desktop_control = 1;
// A control without a help link.
inline constexpr int no_help_id = -1;

struct Point {
    int x { 0 };
    int y { 0 };
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width { 0 };
    int height { 0 };
    friend bool operator==(const Size&, const Size&) = default;
};

// x, y: the lower-left corner, in pixels from the lower-left corner of the parent.
struct Rect {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The 16-colour palette of the controls.
namespace palette {
inline constexpr int white = 0;
inline constexpr int black = 1;
inline constexpr int blue = 2;
inline constexpr int red = 3;
inline constexpr int yellow = 7;
inline constexpr int dark_grey = 8;
inline constexpr int dark_blue = 9;
inline constexpr int dark_red = 10;
inline constexpr int pale_grey = 15;
inline constexpr int label_default = -2; // white
inline constexpr int disabled_look = -5; // parameter 12 of a disabled control

// What a palette colour looks like, 0xRRGGBB; white for -2 and anything unknown.
constexpr unsigned rgb(int colour)
{
    constexpr unsigned colours[16] = {
        0xFFFFFF, 0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00,
        0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xC0C0C0,
    };
    return colour < 0 || colour > 15 ? 0xFFFFFF : colours[colour];
}
// How light it looks: 0 (black) to 255 (white).
constexpr int lightness(int colour)
{
    unsigned const value = rgb(colour);
    return static_cast<int>((299 * (value >> 16) + 587 * ((value >> 8) & 0xFF) + 114 * (value & 0xFF)) / 1000);
}
}

// Placement options of labels and boxes.
namespace options {
inline constexpr int centre = 1;
inline constexpr int left_vcentre = 4;
inline constexpr int centre_both = 5;
inline constexpr int sunken = 6; // a label: right-aligned, centred vertically
inline constexpr int plain_static = 8;
inline constexpr int centre_lines = 16385;
inline constexpr int unsettled = 16389;
}

enum class ControlKind {
    Desktop,
    Window,       // a top-level window: the engine's cell window, the launcher's main window
    Dialog,       // a window owned by another
    DrawingArea,  // the client area of a window, parent of toolbars and panels
    Tip,          // the borderless tip window, parent the desktop
    Label,        // caption; without one it serves as a panel
    GroupFrame,
    RaisedBox,
    SunkenBox,
    Picture,      // a bitmap by face number
    FaceButton,   // a push button with a picture face
    TextButton,
    MultiLineText, // read-only, vertical scroll bar; unwrapped, its rows show whole
    Spinner,
    Radio,
    CheckBox,
    FixedList,    // drop-down list whose entry shows the chosen item
    EditList,     // drop-down list with an editable entry
    Entry,        // one-line entry
    MenuBar,
    Menu,         // a menu of the bar, a sub-menu or a pop-up menu
};

std::string_view kind_name(ControlKind);

// One colour pair of the console, each 0-15 (the letters N B G BG R RB GR W, + for bright).
struct CellColour {
    int foreground { 7 };
    int background { 0 };
    friend bool operator==(const CellColour&, const CellColour&) = default;
};

// "W+/B" and the like; an empty text is the default pair W/N. Nothing for a bad text.
std::optional<CellColour> parse_colour_pair(std::string_view);
std::string format_colour_pair(CellColour);

struct Cell {
    unsigned char byte { ' ' };
    CellColour colour;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The character cells of the engine window. Rows and columns count from 0 at the top left.
class ConsoleModel {
public:
    void resize(int rows, int columns, Size cell_size);
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    Size cell_size() const { return m_cell_size; }

    CellColour colour() const { return m_colour; }
    void set_colour(CellColour colour) { m_colour = colour; }

    void clear();
    // Rows top..bottom and columns left..right, both inclusive, clipped to the grid.
    void clear_rect(int top, int left, int bottom, int right);
    // A single-line frame on the border of the rectangle.
    void frame(int top, int left, int bottom, int right);
    // Clipped at every edge; the cursor ends after the last character written (clipped or not).
    void write(int row, int column, std::string_view bytes);

    void set_cursor(int row, int column);
    int cursor_row() const { return m_cursor_row; }
    int cursor_column() const { return m_cursor_column; }
    void set_cursor_visible(bool visible) { m_cursor_visible = visible; }
    bool cursor_visible() const { return m_cursor_visible; }

    const Cell& cell(int row, int column) const;
    // The bytes of one row.
    std::string row_text(int row) const;
    // Whether `text` stands anywhere on one row.
    bool shows(std::string_view text) const;

private:
    void put(int row, int column, unsigned char byte);

    int m_rows { 0 };
    int m_columns { 0 };
    Size m_cell_size;
    CellColour m_colour;
    int m_cursor_row { 0 };
    int m_cursor_column { 0 };
    bool m_cursor_visible { true };
    std::vector<Cell> m_cells;
};

class Painter;

struct MenuItem {
    std::string text;
    ControlId submenu { no_control };
    bool checked { false };
    bool enabled { true };
    // A pop-up item's own handler, given the 1-based item number; else the menu's handler.
    std::function<void(int)> handler;
};

// What a filled disc painted on a control looked like, for tests of paint handlers.
struct PaintedDisc {
    int colour { 0 };
    Point centre;
    int radius { 0 };
};

// Everything a control may be created with; the kind decides what applies.
struct ControlProps {
    std::string caption {};
    int face { 0 };
    std::string font {};
    std::optional<int> text_colour {};
    std::optional<int> background {};
    int options { 0 };
    bool visible { true };
    bool enabled { true };
    bool tab_stop { false };
    bool group_start { false };
    int keyboard_group { 0 };
    // Siblings with the same group (not 0) draw their captions at one size, the smallest any
    // of them needs, so none stands out from the others.
    int fit_group { 0 };
    bool clip_siblings { false };
    bool clip_parent { false };
    bool clip_children { false };
    bool pre_select { false };
    bool wrap { true };
    // An unwrapped text's title row, drawn above its rows in their face, over their columns.
    std::string header {};
    // The help link's id (0 to 9999), which a tooltip turns into a hint key; none by default.
    int help_id { no_help_id };
    std::vector<std::string> items {};
    int max_length { 0 };
    bool read_only { false };
    int value { 0 };
    int minimum { 0 };
    int maximum { 0 };
    bool checked { false };
};

// The state of a control: what it was created with, as it has changed since, and the rest.
struct ControlState : ControlProps {
    ControlId id { no_control };
    ControlKind kind { ControlKind::Label };
    ControlId parent { no_control };
    Rect rect;
    bool destroyed { false };

    std::string payload;     // a colour index or a help text, as the screen wants
    ControlId owner { no_control }; // a dialog's owner

    // Lists: the marked item (-1 none) and the entry text.
    int marked { -1 };
    std::string text;        // entry text of an entry or a list
    // Menus.
    std::vector<MenuItem> menu_items;
    std::optional<PaintedDisc> disc;

    std::function<void()> on_activate;
    std::function<void(int code)> on_key;
    std::function<void()> on_left_down;
    std::function<void(Painter&)> on_paint;
    std::function<void(int value)> on_spin;           // a key in the spinner or the end of a spin
    std::function<void(std::string_view caption)> on_select; // radio selected
    std::function<void(bool checked)> on_check;
    std::function<void(int index)> on_item_marked;     // list: an item marked (0-based)
    std::function<void(int index)> on_item_chosen;     // list: an item picked (0-based)
    std::function<void()> on_focus_lost;
    std::function<void(int item)> on_menu;             // menu: 1-based item number

    bool is_window() const
    {
        return kind == ControlKind::Window || kind == ControlKind::Dialog || kind == ControlKind::Tip;
    }
};

// Every control ever created, destroyed ones kept as destroyed so their ids stay dead.
class ControlModel {
public:
    // Holds the desktop as desktop_control.
    ControlModel();
    // A new control goes on top of its siblings; one that clips its siblings goes beneath the
    // lowest sibling lying within its rectangle, so the controls laid on it stay in sight
    // (a bar made after the boxes on it does not hide them).
    ControlState& add(ControlKind, ControlId parent, Rect, const ControlProps& = {});
    // Nothing for an unknown or destroyed id.
    ControlState* find(ControlId);
    const ControlState* find(ControlId) const;
    // Also destroyed controls.
    const ControlState* find_any(ControlId) const;

    // Live controls in creation order.
    std::vector<const ControlState*> controls() const;
    std::vector<ControlId> children(ControlId parent) const;
    // Live children from the bottom of the stack to its top.
    std::vector<ControlId> stack(ControlId parent) const;
    // A window's controls as drawn, bottom first, each before its own children; windows in it
    // are not among them.
    std::vector<ControlId> drawing_order(ControlId window) const;
    // The shown controls of the same window drawn over part of this one: its siblings above it,
    // and those above each of its parents, but for what is laid on it (smaller and within it).
    // Nothing for a control not shown.
    std::vector<ControlId> covering(ControlId) const;
    // Shown and covered by nothing: what the user can see of it is all of it.
    bool is_in_sight(ControlId id) const { return is_shown(id) && covering(id).empty(); }

    // The first visible control (itself and all its parents shown) with that face or caption.
    const ControlState* visible_with_face(int face) const;
    const ControlState* visible_with_caption(std::string_view caption) const;
    bool is_shown(ControlId) const;

private:
    void append_drawn(ControlId parent, std::vector<ControlId>* order) const;

    std::map<ControlId, ControlState> m_controls;
    // Each parent's children, bottom first; destroyed ones are skipped when read.
    std::map<ControlId, std::vector<ControlId>> m_stacks;
    ControlId m_next { desktop_control };
};

}
