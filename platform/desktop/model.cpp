/*
 * Holds the desktop's state as plain data: a grid of coloured character cells and a tree of
 * controls. Writing to the grid goes through one bounds-checked routine that stamps the current
 * colour, so callers may pass positions off the edge. Controls sit in a map keyed by rising ids,
 * while a separate list for each parent keeps the stacking order. Adding a control fills both;
 * destroyed entries stay in both and are filtered out on reading. Questions about drawing,
 * visibility and covering walk down those lists or up the parent links, which end at the desktop,
 * its own parent.
 */
#include "platform/desktop/model.h"

#include <algorithm>
#include <array>

namespace vok {

std::string_view kind_name(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Desktop: return "desktop";
    case ControlKind::Window: return "window";
    case ControlKind::Dialog: return "dialog";
    case ControlKind::DrawingArea: return "drawing area";
    case ControlKind::Tip: return "tip";
    case ControlKind::Label: return "label";
    case ControlKind::GroupFrame: return "group frame";
    case ControlKind::RaisedBox: return "raised box";
    case ControlKind::SunkenBox: return "sunken box";
    case ControlKind::Picture: return "picture";
    case ControlKind::FaceButton: return "face button";
    case ControlKind::TextButton: return "text button";
    case ControlKind::MultiLineText: return "multi-line text";
    case ControlKind::Spinner: return "spinner";
    case ControlKind::Radio: return "radio";
    case ControlKind::CheckBox: return "check box";
    case ControlKind::FixedList: return "fixed list";
    case ControlKind::EditList: return "edit list";
    case ControlKind::Entry: return "entry";
    case ControlKind::MenuBar: return "menu bar";
    case ControlKind::Menu: return "menu";
    }
    // Reached for a value that is no enumerator. With no default label above, a compiler can warn
    // about a kind left out of the switch.
    return "control";
}

namespace {

struct ColourLetters {
    std::string_view letters;
    int colour;
};

// Each entry stands at the index equal to its colour: parsing searches the letters, but formatting
// indexes straight into the table, so the order must be kept.
constexpr std::array<ColourLetters, 8> colour_letters { {
    { "N", 0 }, { "B", 1 }, { "G", 2 }, { "BG", 3 }, { "R", 4 }, { "RB", 5 }, { "GR", 6 }, { "W", 7 },
} };

std::optional<int> parse_colour(std::string_view text)
{
    // A trailing '+' adds 8, so "W+" gives 7 + 8 = 15. It must be the very last character; a space
    // after it leaves the '+' among the letters and nothing matches.
    int bright = 0;
    if (!text.empty() && text.back() == '+') {
        bright = 8;
        text.remove_suffix(1);
    }
    std::string upper;
    for (char c : text) {
        if (c == ' ')
            continue;
        upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    // "GB" and "BR" are written too; the order of the letters does not matter.
    for (const auto& entry : colour_letters) {
        // Both sides are sorted before comparing, so "GB" becomes "BG" and yields 3. Empty text,
        // or a lone '+', matches no entry.
        std::string sorted_entry(entry.letters);
        std::string sorted_text = upper;
        std::sort(sorted_entry.begin(), sorted_entry.end());
        std::sort(sorted_text.begin(), sorted_text.end());
        if (sorted_entry == sorted_text)
            return entry.colour + bright;
    }
    return {};
}

}

std::optional<CellColour> parse_colour_pair(std::string_view pair)
{
    if (pair.empty())
        return CellColour {};
    auto const slash = pair.find('/');
    // Without a slash, substr(0, npos) takes the whole text as the foreground. "W+/B" splits at 2
    // into 15 and 1.
    auto const foreground = parse_colour(pair.substr(0, slash));
    if (!foreground)
        return {};
    if (slash == std::string_view::npos)
        return CellColour { *foreground, 0 };
    // A slash at the very end is no range error: substr at the text's length gives an empty view,
    // which parse_colour rejects, so "W/" yields nothing.
    auto const background = parse_colour(pair.substr(slash + 1));
    if (!background)
        return {};
    return CellColour { *foreground, *background };
}

std::string format_colour_pair(CellColour colour)
{
    // The low three bits pick the letters and bit 3 the '+': 15 is 8 + 7, hence "W+". Higher bits
    // are ignored. A background is always written, even when it is N.
    auto name = [](int value) {
        std::string text(colour_letters[static_cast<std::size_t>(value & 7)].letters);
        if (value & 8)
            text += '+';
        return text;
    };
    return name(colour.foreground) + "/" + name(colour.background);
}

void ConsoleModel::resize(int rows, int columns, Size cell_size)
{
    // Clamped before the multiplication below, as a negative count would turn into a huge size.
    // The old contents are dropped, not moved to the new shape.
    m_rows = std::max(rows, 0);
    m_columns = std::max(columns, 0);
    m_cell_size = cell_size;
    m_cells.assign(static_cast<std::size_t>(m_rows * m_columns), Cell { ' ', m_colour });
    m_cursor_row = 0;
    m_cursor_column = 0;
}

void ConsoleModel::clear()
{
    std::fill(m_cells.begin(), m_cells.end(), Cell { ' ', m_colour });
    m_cursor_row = 0;
    m_cursor_column = 0;
}

// An inverted rectangle, or one wholly outside the grid, clears nothing. Cleared cells take the
// current colour, and the cursor stays where it was.
void ConsoleModel::clear_rect(int top, int left, int bottom, int right)
{
    for (int row = std::max(top, 0); row <= std::min(bottom, m_rows - 1); ++row)
        for (int column = std::max(left, 0); column <= std::min(right, m_columns - 1); ++column)
            put(row, column, ' ');
}

void ConsoleModel::frame(int top, int left, int bottom, int right)
{
    // CP850 single-line box characters.
    constexpr unsigned char horizontal = 0xC4, vertical = 0xB3;
    constexpr unsigned char top_left = 0xDA, top_right = 0xBF, bottom_left = 0xC0, bottom_right = 0xD9;
    for (int column = left + 1; column < right; ++column) {
        put(top, column, horizontal);
        put(bottom, column, horizontal);
    }
    for (int row = top + 1; row < bottom; ++row) {
        put(row, left, vertical);
        put(row, right, vertical);
    }
    // The corners are left out of both loops and set here. On a frame one row high the bottom
    // corners overwrite the top ones.
    put(top, left, top_left);
    put(top, right, top_right);
    put(bottom, left, bottom_left);
    put(bottom, right, bottom_right);
}

void ConsoleModel::write(int row, int column, std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        put(row, column + static_cast<int>(i), static_cast<unsigned char>(bytes[i]));
    m_cursor_row = row;
    m_cursor_column = column + static_cast<int>(bytes.size());
}

// Not clamped: the position may lie outside the grid, as it may after a clipped write.
void ConsoleModel::set_cursor(int row, int column)
{
    m_cursor_row = row;
    m_cursor_column = column;
}

void ConsoleModel::put(int row, int column, unsigned char byte)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    // Cells are stored row by row: with 80 columns, row 2, column 5 is index 165.
    m_cells[static_cast<std::size_t>(row * m_columns + column)] = Cell { byte, m_colour };
}

const Cell& ConsoleModel::cell(int row, int column) const
{
    // A shared blank in the default colours, so a position off the grid still yields a valid
    // reference.
    static const Cell outside {};
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return outside;
    return m_cells[static_cast<std::size_t>(row * m_columns + column)];
}

std::string ConsoleModel::row_text(int row) const
{
    std::string text;
    if (row < 0 || row >= m_rows)
        return text;
    for (int column = 0; column < m_columns; ++column)
        text += static_cast<char>(cell(row, column).byte);
    return text;
}

// Text running from one row into the next is not found. An empty text is found as soon as the grid
// has a row.
bool ConsoleModel::shows(std::string_view text) const
{
    for (int row = 0; row < m_rows; ++row)
        if (row_text(row).find(text) != std::string::npos)
            return true;
    return false;
}

ControlModel::ControlModel()
{
    // m_next starts at desktop_control, so this first add must get that id, making the desktop its
    // own parent.
    add(ControlKind::Desktop, desktop_control, {});
}

namespace {

// Edges may coincide, so a rectangle lies within itself.
bool lies_within(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width
        && inner.y + inner.height <= outer.y + outer.height;
}

// Strict comparisons: rectangles that merely touch do not overlap, such as one spanning x 0 to 10
// and one starting at x 10.
bool overlap(const Rect& one, const Rect& other)
{
    return one.x < other.x + other.width && other.x < one.x + one.width && one.y < other.y + other.height
        && other.y < one.y + one.height;
}

}

ControlState& ControlModel::add(ControlKind kind, ControlId parent, Rect rect, const ControlProps& props)
{
    ControlId const id = m_next++;
    // Map entries do not move when others are added, so the returned reference outlasts later
    // calls to add.
    ControlState& state = m_controls[id];
    // Assigns just the creation properties; handlers, menu items and the like keep their defaults.
    static_cast<ControlProps&>(state) = props;
    state.id = id;
    state.kind = kind;
    state.parent = parent;
    state.rect = rect;
    // The desktop stays out of its own stack; listed there, it would make append_drawn recurse
    // without end.
    if (id == parent)
        return state;
    std::vector<ControlId>& siblings = m_stacks[parent];
    auto place = siblings.end();
    if (props.clip_siblings) {
        // With siblings A, B, C and B the lowest within the new rectangle, the order becomes A,
        // new, B, C. If none lies within, the place is the end, on top. Rectangles are compared at
        // this moment; moving a control later does not restack it.
        place = std::find_if(siblings.begin(), siblings.end(), [&](ControlId sibling) {
            const ControlState* other = find(sibling);
            return other && !other->is_window() && lies_within(other->rect, rect);
        });
    }
    siblings.insert(place, id);
    return state;
}

std::vector<ControlId> ControlModel::stack(ControlId parent) const
{
    std::vector<ControlId> result;
    auto const found = m_stacks.find(parent);
    if (found == m_stacks.end())
        return result;
    for (ControlId id : found->second)
        if (find(id))
            result.push_back(id);
    return result;
}

void ControlModel::append_drawn(ControlId parent, std::vector<ControlId>* order) const
{
    for (ControlId id : stack(parent)) {
        // Skipping a window skips its whole subtree too. Hidden controls are not filtered out
        // here.
        if (find(id)->is_window())
            continue;
        order->push_back(id);
        append_drawn(id, order);
    }
}

std::vector<ControlId> ControlModel::drawing_order(ControlId window) const
{
    std::vector<ControlId> order;
    append_drawn(window, &order);
    return order;
}

std::vector<ControlId> ControlModel::covering(ControlId id) const
{
    std::vector<ControlId> result;
    const ControlState* level = find(id);
    if (!level || !is_shown(id))
        return result;
    // The control's area in the coordinates of the level's parent.
    Rect area = level->rect;
    // Climbs one parent at a time, collecting covers at each level, nearest first. It stops at a
    // window, whose own siblings are not looked at, so asking about a window gives an empty list.
    while (level && !level->is_window() && level->id != desktop_control) {
        std::vector<ControlId> const siblings = stack(level->parent);
        auto above = std::find(siblings.begin(), siblings.end(), level->id);
        if (above == siblings.end())
            break;
        for (++above; above < siblings.end(); ++above) {
            const ControlState* sibling = find(*above);
            // What is laid on the control (smaller, within it) is its content, not a cover.
            bool const laid_on = lies_within(sibling->rect, area) && sibling->rect != area;
            if (!sibling->is_window() && is_shown(*above) && overlap(sibling->rect, area) && !laid_on)
                result.push_back(*above);
        }
        level = find(level->parent);
        if (level) {
            // Moves the area into the coordinates of the next parent up: a button at 10, 5 in a
            // panel at 100, 50 becomes 110, 55, comparable with the panel's siblings.
            area.x += level->rect.x;
            area.y += level->rect.y;
        }
    }
    return result;
}

ControlState* ControlModel::find(ControlId id)
{
    auto it = m_controls.find(id);
    if (it == m_controls.end() || it->second.destroyed)
        return nullptr;
    return &it->second;
}

const ControlState* ControlModel::find(ControlId id) const
{
    auto it = m_controls.find(id);
    if (it == m_controls.end() || it->second.destroyed)
        return nullptr;
    return &it->second;
}

const ControlState* ControlModel::find_any(ControlId id) const
{
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : &it->second;
}

std::vector<const ControlState*> ControlModel::controls() const
{
    std::vector<const ControlState*> result;
    // The map runs in id order, and ids only rise, which gives creation order.
    for (const auto& [id, state] : m_controls)
        if (!state.destroyed)
            result.push_back(&state);
    return result;
}

// Creation order, unlike stack, which gives the drawing order. The id test keeps the desktop from
// being its own child.
std::vector<ControlId> ControlModel::children(ControlId parent) const
{
    std::vector<ControlId> result;
    for (const auto& [id, state] : m_controls)
        if (!state.destroyed && state.parent == parent && id != parent)
            result.push_back(id);
    return result;
}

bool ControlModel::is_shown(ControlId id) const
{
    // A destroyed control or ancestor ends the walk with null, so whatever hangs below it counts
    // as not shown.
    for (const ControlState* state = find(id); state; state = find(state->parent)) {
        if (!state->visible)
            return false;
        // The desktop is its own parent, so without this stop the loop would never end.
        if (state->kind == ControlKind::Desktop || state->parent == state->id)
            return true;
    }
    return false;
}

const ControlState* ControlModel::visible_with_face(int face) const
{
    // Lowest id first. Face 0 is the default, which the desktop also has from its creation.
    for (const auto& [id, state] : m_controls)
        if (!state.destroyed && state.face == face && is_shown(id))
            return &state;
    return nullptr;
}

const ControlState* ControlModel::visible_with_caption(std::string_view caption) const
{
    for (const auto& [id, state] : m_controls)
        if (!state.destroyed && state.caption == caption && is_shown(id))
            return &state;
    return nullptr;
}

}
