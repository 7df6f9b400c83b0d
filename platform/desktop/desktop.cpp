/*
 * Keeps the state of windows, controls, menus and a character console, and turns the platform's
 * raw input into events for the program. Setters change a control's state and mostly announce it
 * through changed(). Input goes from fetch_input through translate(), which updates controls and
 * either returns an event or queues one in m_pending; wait() hands events out one at a time, and
 * dispatch() runs the callback an event belongs to. Controls destroyed while their callbacks run
 * are held back until those return. Geometry, the last event snapshot and queued functions are
 * shared with other threads under m_shared_mutex. The end of the file starts external programs and
 * the text editor.
 */
#include "platform/desktop/desktop.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vok {

// Only the exact sizes 640 x 480 and 800 x 600 have classes of their own; any other size, smaller
// ones too, is class 3.
int screen_class(Size desktop)
{
    if (desktop == Size { 640, 480 })
        return 1;
    if (desktop == Size { 800, 600 })
        return 2;
    return 3;
}

// Rows, columns and cell size, picked so the grid fits the screen: class 1 gives 79 * 8 = 632 by
// 27 * 16 = 432 pixels, class 2 gives 72 * 11 = 792 by 29 * 20 = 580, the rest 73 * 14 = 1022 by
// 38 * 20 = 760.
ConsoleGeometry console_geometry(int screen_class)
{
    switch (screen_class) {
    case 1: return { 27, 79, { 8, 16 } };
    case 2: return { 29, 72, { 11, 20 } };
    default: return { 38, 73, { 14, 20 } };
    }
}

namespace {

// Marks a control's callback as under way, so the control, if the callback destroys it, is freed
// after it; other controls destroyed meanwhile (a nested screen's) go at once.
class CallbackScope {
public:
    CallbackScope(std::vector<ControlId>& running, ControlId id, std::function<void()> on_exit)
        : m_running(running)
        , m_on_exit(std::move(on_exit))
    {
        // The list works as a stack: a callback that opens a nested screen has that screen's
        // callbacks pushed after its own, so a position in it tells how deep a callback lies.
        m_running.push_back(id);
    }
    ~CallbackScope()
    {
        // The pop must come before m_on_exit: the flush compares held positions with the size of
        // the list, and would still count this callback as running.
        m_running.pop_back();
        m_on_exit();
    }
    // A copy would pop the list a second time, so scopes cannot be copied.
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    std::vector<ControlId>& m_running;
    std::function<void()> m_on_exit;
};

// A destroyed control keeps its id and kind, not what its callbacks captured.
void let_go_of_callbacks(ControlState& state)
{
    // Callbacks can be cleared even while one of them runs, because dispatch() and
    // run_paint_handler() call a copy of the handler, not the one stored here.
    state.on_activate = {};
    state.on_key = {};
    state.on_left_down = {};
    state.on_paint = {};
    state.on_spin = {};
    state.on_select = {};
    state.on_check = {};
    state.on_item_marked = {};
    state.on_item_chosen = {};
    state.on_focus_lost = {};
    state.on_menu = {};
    // Menu items go too, since each may hold a handler of its own.
    state.menu_items.clear();
}

bool is_list(ControlKind kind) { return kind == ControlKind::FixedList || kind == ControlKind::EditList; }

// A click on any other kind, such as a picture, a menu or a window, leaves the focus where it was.
bool takes_focus_on_click(ControlKind kind)
{
    switch (kind) {
    case ControlKind::FaceButton:
    case ControlKind::TextButton:
    case ControlKind::Spinner:
    case ControlKind::Radio:
    case ControlKind::CheckBox:
    case ControlKind::FixedList:
    case ControlKind::EditList:
    case ControlKind::Entry:
        return true;
    default:
        return false;
    }
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}

Desktop::Desktop(Clock& clock, Size desktop_size)
    : m_clock(clock)
    , m_desktop_size(desktop_size)
    , m_gui_thread(std::this_thread::get_id())
{
    // The desktop control is in the model from the start. It gets the screen's size here because
    // window_rect_top_left() turns window positions over against its height.
    ControlState* desktop = m_model.find(desktop_control);
    desktop->rect = { 0, 0, desktop_size.width, desktop_size.height };
    update_geometry(*desktop);
}

Desktop::~Desktop() = default;

// Maps no_control to null without a lookup, so fields such as m_focus or a parent link can be
// passed in unchecked.
ControlState* Desktop::live(ControlId id) { return id == no_control ? nullptr : m_model.find(id); }
const ControlState* Desktop::live(ControlId id) const { return id == no_control ? nullptr : m_model.find(id); }

void Desktop::changed(ControlId id, std::string_view what) { control_changed(id, what); }

// Copies what other threads may ask for (parent, position, help id) out of the model. Whatever
// changes one of these must call this afterwards, or parent_of(), pos_in_parent() and help_id_of()
// keep giving the old values.
void Desktop::update_geometry(const ControlState& state)
{
    std::lock_guard lock(m_shared_mutex);
    m_geometry[state.id] = Geometry { state.parent, { state.rect.x, state.rect.y }, state.help_id };
}

// ---- Windows

ControlId Desktop::open_console_window(std::string_view title)
{
    auto const geometry = console_geometry(screen_class());
    // The window takes the size of the grid and is centred: on 800 x 600 it is 792 x 580, placed
    // at x = (800 - 792) / 2 = 4 and y = (600 - 580) / 2 = 10.
    int const width = geometry.columns * geometry.cell.width;
    int const height = geometry.rows * geometry.cell.height;
    Rect rect { (m_desktop_size.width - width) / 2, (m_desktop_size.height - height) / 2, width, height };
    // The screens of the smallest class are laid out on the whole 640 x 480 screen, taller than
    // the cells: there the window is the screen, as a full-screen program's, the cells at its
    // lower-left corner as everywhere.
    if (screen_class() == 1)
        rect = { 0, 0, m_desktop_size.width, m_desktop_size.height };
    ControlProps props;
    props.caption = std::string(title);
    // The grid gets its size before the window is created, so it is already right when the
    // window's create notice goes out.
    m_console.resize(geometry.rows, geometry.columns, geometry.cell);
    ControlId const window = create_window(ControlKind::Window, desktop_control, rect, props);
    set_app_window(window);
    console_changed("open " + std::to_string(geometry.rows) + "x" + std::to_string(geometry.columns));
    return window;
}

ControlId Desktop::create_window(ControlKind kind, ControlId owner, Rect rect, const ControlProps& props)
{
    // Windows lie directly on the desktop whoever owns them, so their positions are screen
    // positions. The owner is kept for dialogs only and ignored for other kinds.
    ControlId const id = create(kind, desktop_control, rect, props);
    if (ControlState* state = live(id); state && kind == ControlKind::Dialog)
        state->owner = owner;
    return id;
}

void Desktop::set_app_window(ControlId window)
{
    // An id that is not live leaves the earlier application window in place. That window is the
    // default parent of new controls and the target of console clicks and close requests.
    if (!live(window))
        return;
    m_app_window = window;
}

ControlId Desktop::owner_of(ControlId id) const
{
    const ControlState* state = live(id);
    return state ? state->owner : no_control;
}

// ---- Console

void Desktop::set_colour(std::string_view pair)
{
    auto const colour = parse_colour_pair(pair);
    // A pair that does not parse leaves the current colour as it was.
    if (!colour)
        return;
    m_console.set_colour(*colour);
}

std::string Desktop::current_colour() const { return format_colour_pair(m_console.colour()); }

void Desktop::clear()
{
    m_console.clear();
    console_changed("clear " + current_colour());
}

void Desktop::clear_rect(int top, int left, int bottom, int right)
{
    m_console.clear_rect(top, left, bottom, right);
    console_changed("clear " + std::to_string(top) + "," + std::to_string(left) + "-" + std::to_string(bottom) + ","
        + std::to_string(right) + " " + current_colour());
}

void Desktop::frame(int top, int left, int bottom, int right)
{
    m_console.frame(top, left, bottom, right);
    console_changed("frame " + std::to_string(top) + "," + std::to_string(left) + "-" + std::to_string(bottom) + ","
        + std::to_string(right) + " " + current_colour());
}

void Desktop::write(int row, int column, std::string_view bytes)
{
    m_console.write(row, column, bytes);
    console_changed("write " + std::to_string(row) + "," + std::to_string(column) + " " + current_colour() + " " + quoted(bytes));
}

void Desktop::set_cursor(int row, int column)
{
    // Moving the cursor leaves it as shown or hidden as it was.
    m_console.set_cursor(row, column);
    console_changed("cursor " + std::to_string(row) + "," + std::to_string(column));
}

void Desktop::hide_cursor()
{
    m_console.set_cursor_visible(false);
    console_changed("hide cursor");
}

void Desktop::reset_console()
{
    // The colour is reset first, so that the notice sent by clear() names the default colour.
    m_console.set_colour({});
    clear();
}

// ---- Controls

ControlId Desktop::create(ControlKind kind, ControlId parent, Rect rect, const ControlProps& props)
{
    // Without a parent a control goes on the application window, or on the desktop while there is
    // none. A parent that is given but no longer live creates nothing and yields no_control.
    if (parent == no_control)
        parent = m_app_window != no_control ? m_app_window : desktop_control;
    if (!live(parent))
        return no_control;
    // One zero side is enough for both to be taken from the picture: a face button asked for as 0
    // x 30 gets the picture's width and also its height, not 30.
    if ((kind == ControlKind::FaceButton || kind == ControlKind::Picture) && (rect.width == 0 || rect.height == 0)) {
        auto const picture = picture_info(props.face);
        rect.width = picture.width;
        rect.height = picture.height;
    }
    ControlState& state = m_model.add(kind, parent, rect, props);
    // std::clamp needs its lower bound not to exceed its upper one, so an inverted range collapses
    // onto its minimum: 5 to 2 becomes 5 to 5.
    state.maximum = std::max(props.minimum, props.maximum);
    if (kind == ControlKind::Spinner)
        state.value = std::clamp(props.value, state.minimum, state.maximum);
    ControlId const id = state.id;
    update_geometry(state);
    changed(id, "create");
    // Goes through select_radio() so that a radio created checked takes the mark from the others
    // of its group.
    if (kind == ControlKind::Radio && props.checked)
        select_radio(state);
    return id;
}

void Desktop::destroy(ControlId id)
{
    // The desktop itself cannot be destroyed; an id already gone is ignored, so destroying twice
    // does no harm.
    if (!live(id) || id == desktop_control)
        return;
    destroy_tree(id);
}

// Destroys a control after its children and returns the lowest position in m_running held by any
// callback of the subtree, or nothing if none is running. With m_running = [7, 12], destroying a
// window that contains both gives 7 the hold 0, 12 the hold 1 and the window the smaller, 0, so
// the window is not freed before its children. Children without a running callback are freed at
// once.
std::optional<std::size_t> Desktop::destroy_tree(ControlId id)
{
    std::optional<std::size_t> hold;
    for (ControlId child : m_model.children(id)) {
        if (auto const child_hold = destroy_tree(child))
            hold = std::min(hold.value_or(*child_hold), *child_hold);
    }
    ControlState* state = live(id);
    if (!state)
        return hold;
    state->destroyed = true;
    let_go_of_callbacks(*state);
    {
        // Other threads stop seeing the control here, even when its destroy notice is held back.
        std::lock_guard lock(m_shared_mutex);
        m_geometry.erase(id);
    }
    // The focus is dropped directly, not through set_focus(), so no focus_lost event is queued for
    // a control whose callbacks are already gone.
    if (m_focus == id) {
        m_focus = no_control;
        changed(no_control, "focus");
    }
    if (m_app_window == id)
        m_app_window = no_control;
    if (m_open_popup == id)
        m_open_popup = no_control;
    // Events still queued for the control must not reach the program once it is destroyed.
    std::erase_if(m_pending, [id](const Event& event) { return event.target == id; });
    // The search finds the outermost entry if the control has several callbacks under way, so it
    // is held until the last of them returns.
    if (auto const running = std::find(m_running.begin(), m_running.end(), id); running != m_running.end()) {
        auto const index = static_cast<std::size_t>(running - m_running.begin());
        hold = std::min(hold.value_or(index), index);
    }
    if (hold) {
        m_deferred_destroys.push_back(DeferredDestroy { id, *hold });
        return hold;
    }
    changed(id, "destroy");
    return {};
}

// Frees, in the order they were destroyed, the controls whose callbacks have all returned.
void Desktop::flush_deferred_destroys()
{
    // The ids are collected first and announced afterwards, so the list of held controls is
    // complete again before control_changed() runs any other code.
    std::vector<ControlId> ready;
    std::erase_if(m_deferred_destroys, [&](const DeferredDestroy& deferred) {
        // A hold is the position of a running callback, and that callback is over once the list is
        // no longer than that position. A hold of 1 stays while two callbacks run and is released
        // when one is left.
        if (deferred.hold < m_running.size())
            return false;
        ready.push_back(deferred.id);
        return true;
    });
    for (ControlId id : ready)
        changed(id, "destroy");
}

bool Desktop::exists(ControlId id) const { return live(id) != nullptr; }

void Desktop::show(ControlId id)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->visible = true;
    changed(id, "show");
    // Painted only after it is marked visible. A control with a paint handler is drawn anew each
    // time it is shown.
    if (state->on_paint)
        paint(id);
}

void Desktop::hide(ControlId id)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->visible = false;
    changed(id, "hide");
}

void Desktop::set_rect(ControlId id, Rect rect)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->rect = rect;
    update_geometry(*state);
    changed(id, "rect");
}

// Like the other getters, answers for an id that is not live with a neutral value, here an empty
// rectangle, elsewhere 0, false, empty text or -1 for the marked item, so callers need not check
// first.
Rect Desktop::rect(ControlId id) const
{
    const ControlState* state = live(id);
    return state ? state->rect : Rect {};
}

void Desktop::set_caption(ControlId id, std::string_view caption)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->caption = std::string(caption);
    changed(id, "caption");
}

std::string Desktop::caption(ControlId id) const
{
    const ControlState* state = live(id);
    return state ? state->caption : std::string();
}

void Desktop::set_face(ControlId id, int face)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->face = face;
    changed(id, "face");
    if (state->on_paint)
        paint(id);
}

int Desktop::face(ControlId id) const
{
    const ControlState* state = live(id);
    return state ? state->face : 0;
}

void Desktop::set_font(ControlId id, std::string_view font)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->font = std::string(font);
    changed(id, "font");
}

void Desktop::set_text_colour(ControlId id, int colour)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->text_colour = colour;
    changed(id, "colour");
}

void Desktop::set_background(ControlId id, int colour)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->background = colour;
    changed(id, "colour");
}

void Desktop::set_options(ControlId id, int value)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->options = value;
    changed(id, "options");
}

void Desktop::enable(ControlId id, bool enabled)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->enabled = enabled;
    changed(id, "enable");
}

bool Desktop::enabled(ControlId id) const
{
    const ControlState* state = live(id);
    return state && state->enabled;
}

void Desktop::set_help_id(ControlId id, int help_id)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->help_id = help_id;
    // The help id is read from other threads, so the shared copy has to follow; no change notice
    // is sent for it.
    update_geometry(*state);
}

void Desktop::set_payload(ControlId id, std::string_view payload)
{
    if (ControlState* state = live(id))
        state->payload = std::string(payload);
}

std::string Desktop::payload(ControlId id) const
{
    const ControlState* state = live(id);
    return state ? state->payload : std::string();
}

void Desktop::repaint(ControlId id)
{
    const ControlState* state = live(id);
    if (!state || !state->on_paint)
        return;
    paint(id);
}

void Desktop::run_paint_handler(ControlId id, Painter& painter)
{
    const ControlState* state = live(id);
    if (!state || !state->on_paint)
        return;
    // The handler is copied because it may destroy its own control, which clears on_paint while
    // the call is still running.
    auto handler = state->on_paint;
    CallbackScope scope(m_running, id, [this] { flush_deferred_destroys(); });
    handler(painter);
}

// Accepts no_control to take the focus from everything; an id that is not live is ignored.
void Desktop::set_focus(ControlId id)
{
    if (id != no_control && !live(id))
        return;
    // Setting the focus where it already is changes nothing, so it neither queues focus_lost nor
    // wipes the digits typed into a spinner.
    if (id == m_focus)
        return;
    // The loss is queued, not called from here: the handler runs when the program dispatches the
    // event, after the focus has moved.
    if (const ControlState* previous = live(m_focus); previous && previous->on_focus_lost)
        m_pending.push_back(Event { events::focus_lost, 0, 0, m_focus });
    m_focus = id;
    if (ControlState* state = live(id); state && state->kind == ControlKind::Spinner)
        state->text.clear(); // typing starts a new number
    changed(id, "focus");
}

// ---- Lists, entries, spinners, radios, check boxes

void Desktop::set_items(ControlId id, std::vector<std::string> items)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->items = std::move(items);
    // The old mark would point at an unrelated item in the new list. The text stays as it was.
    state->marked = -1;
    changed(id, "items");
}

void Desktop::add_item(ControlId id, std::string_view item)
{
    ControlState* state = live(id);
    if (!state)
        return;
    // Items are added at the end, so the marked index still means the same item.
    state->items.emplace_back(item);
    changed(id, "items");
}

std::vector<std::string> Desktop::items(ControlId id) const
{
    const ControlState* state = live(id);
    return state ? state->items : std::vector<std::string> {};
}

// An index of -1 takes the mark away but keeps the text; marking an item copies it into the text.
// Anything outside -1 to size - 1 is ignored.
void Desktop::mark_item(ControlId id, int index)
{
    ControlState* state = live(id);
    if (!state || index < -1 || index >= static_cast<int>(state->items.size()))
        return;
    state->marked = index;
    if (index >= 0)
        state->text = state->items[static_cast<std::size_t>(index)];
    changed(id, "items");
}

int Desktop::marked_item(ControlId id) const
{
    const ControlState* state = live(id);
    return state ? state->marked : -1;
}

void Desktop::set_text(ControlId id, std::string_view text)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->text = std::string(text);
    // The limit counts bytes, and 0 means none: with a maximum of 5, "abcdefg" is stored as
    // "abcde".
    if (state->max_length > 0 && static_cast<int>(state->text.size()) > state->max_length)
        state->text.resize(static_cast<std::size_t>(state->max_length));
    changed(id, "text");
}

std::string Desktop::text(ControlId id) const
{
    const ControlState* state = live(id);
    return state ? state->text : std::string();
}

void Desktop::set_value(ControlId id, int value)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->value = std::clamp(value, state->minimum, state->maximum);
    changed(id, "value");
}

int Desktop::value(ControlId id) const
{
    const ControlState* state = live(id);
    return state ? state->value : 0;
}

// The value is brought into the new range as well: a value of 40 becomes 20 in the range 1 to 20.
// A maximum below the minimum is raised to it.
void Desktop::set_range(ControlId id, int minimum, int maximum)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->minimum = minimum;
    state->maximum = std::max(minimum, maximum);
    state->value = std::clamp(state->value, state->minimum, state->maximum);
    changed(id, "value");
}

void Desktop::set_checked(ControlId id, bool checked)
{
    ControlState* state = live(id);
    if (!state)
        return;
    // Checking a radio has to uncheck the rest of its group; unchecking one touches that radio
    // alone and may leave the group with none checked. Neither queues an event, so the control's
    // callbacks do not run for changes the program makes itself.
    if (state->kind == ControlKind::Radio && checked) {
        select_radio(*state);
        return;
    }
    state->checked = checked;
    changed(id, "checked");
}

bool Desktop::checked(ControlId id) const
{
    const ControlState* state = live(id);
    return state && state->checked;
}

// A radio group: the sibling radios from the last group start before it to the next one.
void Desktop::select_radio(ControlState& chosen)
{
    // Numbers the groups in one pass over the siblings. Radios A, B, C, D with a group start on C
    // get 0, 0, 1, 1, so choosing D can uncheck C but leaves A and B alone. Siblings of other
    // kinds are skipped and do not end a group.
    int group = 0;
    int chosen_group = -1;
    std::vector<std::pair<ControlId, int>> radios;
    for (ControlId sibling : m_model.children(chosen.parent)) {
        const ControlState* state = live(sibling);
        if (!state || state->kind != ControlKind::Radio)
            continue;
        // A group start on the very first radio opens no new group, as group 0 is still empty.
        if (state->group_start && !radios.empty())
            ++group;
        radios.emplace_back(sibling, group);
        if (sibling == chosen.id)
            chosen_group = group;
    }
    // A second pass is needed because the chosen radio's group is known only once the first has
    // reached it.
    for (auto [sibling, sibling_group] : radios) {
        if (sibling_group != chosen_group)
            continue;
        ControlState* state = live(sibling);
        bool const now_checked = sibling == chosen.id;
        // Radios already in the right state send no notice.
        if (state->checked == now_checked)
            continue;
        state->checked = now_checked;
        changed(sibling, "checked");
    }
}

// ---- Callbacks

#define VOK_SET_CALLBACK(member)                      \
    do {                                              \
        if (ControlState* state = live(id))           \
            state->member = std::move(callback);      \
    } while (false)

// In each of these setters a new callback replaces the earlier one, an empty one removes it, and
// one given for a control that is not live is dropped.
void Desktop::on_activate(ControlId id, std::function<void()> callback) { VOK_SET_CALLBACK(on_activate); }
void Desktop::on_key(ControlId id, std::function<void(int)> callback) { VOK_SET_CALLBACK(on_key); }
void Desktop::on_left_down(ControlId id, std::function<void()> callback) { VOK_SET_CALLBACK(on_left_down); }
void Desktop::on_spin(ControlId id, std::function<void(int)> callback) { VOK_SET_CALLBACK(on_spin); }
void Desktop::on_select(ControlId id, std::function<void(std::string_view)> callback) { VOK_SET_CALLBACK(on_select); }
void Desktop::on_check(ControlId id, std::function<void(bool)> callback) { VOK_SET_CALLBACK(on_check); }
void Desktop::on_item_marked(ControlId id, std::function<void(int)> callback) { VOK_SET_CALLBACK(on_item_marked); }
void Desktop::on_item_chosen(ControlId id, std::function<void(int)> callback) { VOK_SET_CALLBACK(on_item_chosen); }
void Desktop::on_focus_lost(ControlId id, std::function<void()> callback) { VOK_SET_CALLBACK(on_focus_lost); }

#undef VOK_SET_CALLBACK

void Desktop::on_paint(ControlId id, std::function<void(Painter&)> callback)
{
    ControlState* state = live(id);
    if (!state)
        return;
    state->on_paint = std::move(callback);
    // Paints straight away, so a handler set on an existing control shows its picture without
    // waiting for the next show() or repaint().
    paint(id);
}

// ---- Read from other threads

std::optional<ControlId> Desktop::parent_of(ControlId id) const
{
    // These three read only the copy kept by update_geometry(), not the model, which belongs to
    // the GUI thread. A destroyed control gives an empty result.
    std::lock_guard lock(m_shared_mutex);
    auto it = m_geometry.find(id);
    if (it == m_geometry.end())
        return {};
    return it->second.parent;
}

std::optional<Point> Desktop::pos_in_parent(ControlId id) const
{
    std::lock_guard lock(m_shared_mutex);
    auto it = m_geometry.find(id);
    if (it == m_geometry.end())
        return {};
    return it->second.position;
}

std::optional<int> Desktop::help_id_of(ControlId id) const
{
    std::lock_guard lock(m_shared_mutex);
    auto it = m_geometry.find(id);
    if (it == m_geometry.end())
        return {};
    return it->second.help_id;
}

// Climbs the parents up to, but not including, the desktop. The point (3, 4) in a control at (10,
// 20) of a window at (100, 50) comes out as (113, 74). If the id is not live, the point is
// returned unchanged.
Point Desktop::absolute_position(ControlId id, Point point) const
{
    // With every origin at the lower-left corner, positions simply add up.
    for (const ControlState* state = live(id); state && state->id != desktop_control; state = live(state->parent)) {
        point.x += state->rect.x;
        point.y += state->rect.y;
    }
    return point;
}

// Turns a position measured from the lower-left corner into one measured from the upper-left,
// within the containing window, or within the desktop for a window itself. A control 30 high at y
// = 20 in a window 400 high gets y = 400 - (20 + 30) = 350.
Rect Desktop::window_rect_top_left(ControlId id) const
{
    const ControlState* state = live(id);
    if (!state)
        return {};
    Rect result = state->rect;
    const ControlState* container = live(state->parent);
    if (state->is_window() || !container)
        container = m_model.find(desktop_control);
    else {
        // Adds the offsets of the controls in between, so the result is relative to the window
        // even for a control nested in another. The loop ends on the window or desktop whose
        // height is used below.
        while (container && !container->is_window() && container->id != desktop_control) {
            result.x += container->rect.x;
            result.y += container->rect.y;
            container = live(container->parent);
        }
    }
    int const container_height = container ? container->rect.height : m_desktop_size.height;
    result.y = container_height - (result.y + result.height);
    return result;
}

// ---- Menus

ControlId Desktop::create_menu(ControlId owner, std::string_view title, int help_id, std::function<void(int)> handler)
{
    ControlProps props;
    props.caption = std::string(title);
    props.help_id = help_id;
    // The owner becomes the menu's parent, so the menu is destroyed along with it. If the owner is
    // not live, no menu is made and the handler is dropped.
    ControlId const menu = create(ControlKind::Menu, owner, {}, props);
    if (ControlState* state = live(menu))
        state->on_menu = std::move(handler);
    return menu;
}

ControlId Desktop::add_bar_menu(ControlId window, std::string_view title, int help_id, std::function<void(int)> handler)
{
    if (window == no_control)
        window = m_app_window;
    if (!live(window))
        return no_control;
    ControlId bar = no_control;
    // Looks for a menu bar the window already has, so that all its menus share one and only the
    // first call creates it.
    for (ControlId child : m_model.children(window))
        if (live(child)->kind == ControlKind::MenuBar)
            bar = child;
    // Where the window shows it, so a point on it (a tip's place) is where the user sees it.
    if (bar == no_control) {
        Rect const frame = live(window)->rect;
        bar = create(ControlKind::MenuBar, window, { 0, frame.height - menu_bar_height, frame.width, menu_bar_height });
    }
    return create_menu(bar, title, help_id, std::move(handler));
}

void Desktop::add_menu_item(ControlId menu, std::string_view text, std::function<void(int)> own_handler)
{
    ControlState* state = live(menu);
    if (!state || state->kind != ControlKind::Menu)
        return;
    // Items are numbered from 1 in the order they are added, and submenus count too. That number
    // is what handlers receive and what set_item_checked() and set_item_enabled() expect.
    state->menu_items.push_back(MenuItem { std::string(text), no_control, false, true, std::move(own_handler) });
    changed(menu, "menu");
}

void Desktop::add_submenu(ControlId menu, ControlId submenu, std::string_view text)
{
    ControlState* state = live(menu);
    if (!state || state->kind != ControlKind::Menu || !live(submenu))
        return;
    // The entry that opens a submenu takes a number but cannot itself be chosen; translate() drops
    // it.
    state->menu_items.push_back(MenuItem { std::string(text), submenu, false, true, {} });
    changed(menu, "menu");
}

void Desktop::set_item_checked(ControlId menu, int item, bool checked)
{
    ControlState* state = live(menu);
    if (!state || item < 1 || item > static_cast<int>(state->menu_items.size()))
        return;
    state->menu_items[static_cast<std::size_t>(item - 1)].checked = checked;
    changed(menu, "menu");
}

void Desktop::set_item_enabled(ControlId menu, int item, bool enabled)
{
    ControlState* state = live(menu);
    if (!state || item < 1 || item > static_cast<int>(state->menu_items.size()))
        return;
    state->menu_items[static_cast<std::size_t>(item - 1)].enabled = enabled;
    changed(menu, "menu");
}

ControlId Desktop::create_popup(ControlId control)
{
    if (!live(control))
        return no_control;
    // A popup has no handler for the menu as a whole, so a choice has an effect only through the
    // item's own handler.
    return create_menu(control, "", 0, {});
}

// Blocks in an input loop of its own until an item is chosen or the menu is abandoned, then runs
// the choice's handler before returning. Input that neither chooses nor abandons, such as other
// keys, is dropped while the menu is open.
void Desktop::popup(ControlId menu, ControlId at, Point position)
{
    ControlState* state = live(menu);
    if (!state || state->kind != ControlKind::Menu || !live(at))
        return;
    interrupted();
    (void)position;
    m_open_popup = menu;
    changed(menu, "popup");
    std::optional<int> choice;
    for (;;) {
        RawInput const raw = fetch_input(std::nullopt);
        if (raw.kind == RawInput::Kind::Menu && raw.target == menu) {
            // translate() checks the item's number and state as it does for bar menus; a refused
            // choice leaves the popup open.
            if (!translate(raw))
                continue; // a greyed item cannot be chosen
            choice = raw.index;
            break;
        }
        // A close request abandons the menu and still reaches the wait.
        if (raw.kind == RawInput::Kind::Close)
            m_pending.push_back(Event { events::close, 0, 0, m_app_window });
        bool const abandon = raw.kind == RawInput::Kind::Close || raw.kind == RawInput::Kind::Click
            || raw.kind == RawInput::Kind::RightClick || (raw.kind == RawInput::Kind::Key && raw.code == key::escape);
        // The menu may have been destroyed while input was being fetched, which ends the loop as
        // well.
        if (abandon || !live(menu))
            break;
    }
    // Cleared before the handler runs, so that a handler opening another popup does not have its
    // entry wiped on return.
    m_open_popup = no_control;
    changed(menu, "popdown");
    if (choice)
        dispatch(Event { events::menu, *choice, 0, menu });
}

// ---- Modal services

void Desktop::interrupted()
{
    // Runs before each modal service and popup, and before translate() acts on user input. The
    // handler may change or destroy controls, so callers look up what they need afterwards.
    if (m_interruption_handler)
        m_interruption_handler();
}

void Desktop::message_box(std::string_view text)
{
    interrupted();
    show_message_box(text);
}

bool Desktop::question_box(std::string_view text, std::string_view yes, std::string_view no)
{
    interrupted();
    return show_question_box(text, yes, no);
}

std::optional<std::string> Desktop::open_file_dialog(std::string_view pattern)
{
    interrupted();
    return show_open_file_dialog(pattern);
}

std::optional<std::string> Desktop::save_file_dialog(std::string_view pattern)
{
    interrupted();
    return show_save_file_dialog(pattern);
}

RunResult Desktop::run_and_wait(std::string_view program, std::string_view argument, const Environment& environment)
{
    interrupted();
    return run_program_and_wait(program, argument, environment);
}

Status Desktop::open_in_editor(std::string_view path)
{
    interrupted();
    return run_editor_and_wait(path);
}

// ---- Events

Desktop::Loop::Loop(Desktop& desktop)
    : m_desktop(desktop)
    , m_id(desktop.m_next_loop++)
{
    m_desktop.m_loops.push_back(m_id);
}

Desktop::Loop::~Loop()
{
    // Removed by id, not from the end, so the entry erased is the right one even if loops do not
    // end in reverse order.
    std::erase(m_desktop.m_loops, m_id);
    // Keys posted to this loop and not yet read go with it; otherwise they would stay queued under
    // an id that no later loop has.
    std::erase_if(m_desktop.m_posted, [this](const PostedKey& posted) { return posted.loop == m_id; });
}

void Desktop::post_key(int code)
{
    // The key is tied to the loop current at the time of posting, so a nested screen does not read
    // a key meant for the one beneath it.
    m_posted.push_back(PostedKey { code, current_loop() });
    note("post key " + std::to_string(code));
}

std::vector<Desktop::PostedKey>::const_iterator Desktop::next_posted() const
{
    auto const loop = current_loop();
    // Takes the oldest key for the current loop, or one tagged 0, which any loop may read. With
    // key 13 posted to loop 2 and then 27 to loop 1, loop 1 gets 27 and 13 stays queued.
    return std::find_if(m_posted.begin(), m_posted.end(),
        [loop](const PostedKey& key) { return key.loop == loop || key.loop == 0; });
}

// Only looks: the key stays queued until wait() takes it.
std::optional<int> Desktop::next_posted_key() const
{
    auto const posted = next_posted();
    if (posted == m_posted.end())
        return std::nullopt;
    return posted->code;
}

void Desktop::remember(const Event& event)
{
    // Two copies are kept: this one without the mutex, and the snapshot under it for
    // last_event_snapshot(), which other threads may call.
    m_last_event = event;
    std::lock_guard lock(m_shared_mutex);
    m_snapshot = event;
}

Event Desktop::last_event_snapshot() const
{
    std::lock_guard lock(m_shared_mutex);
    return m_snapshot;
}

// Returns the next event. Each turn runs the functions queued by other threads, then looks for
// posted keys, queued events and a due timer, in that order, before it blocks for input. An empty
// event means the time ran out.
Event Desktop::wait(int timeout)
{
    std::optional<std::int64_t> deadline;
    // A negative timeout waits without limit. With 0 the queues and a due timer are still looked
    // at, but no input is fetched.
    if (timeout >= 0)
        deadline = m_clock.monotonic() + timeout;
    for (;;) {
        // Done on each turn because a wake-up from run_on_gui_thread() yields no event: the loop
        // comes round and runs the function here.
        run_gui_functions();
        if (auto const posted = next_posted(); posted != m_posted.end()) {
            Event const event { posted->code, 0, 0, no_control };
            m_posted.erase(posted);
            remember(event);
            return event;
        }
        while (!m_pending.empty()) {
            Event const event = m_pending.front();
            m_pending.pop_front();
            // The target may have been destroyed since the event was queued. Events without a
            // target pass.
            if (event.target != no_control && !live(event.target))
                continue;
            remember(event);
            return event;
        }
        auto const now = m_clock.monotonic();
        bool ran = false;
        // At most one timer runs per wait, and the wait then returns, so the caller gets control
        // back between ticks.
        run_due_timer(now, &ran);
        if (ran) {
            // The tick is this wait's own event; the snapshot keeps the last input, which is
            // what a timer or worker body (the tooltip poller) reads.
            m_last_event = Event { events::timer, 0, 0, no_control };
            return m_last_event;
        }
        // Checked after the timers, so a tick due at the very moment of the deadline still runs
        // and is returned instead of the timeout.
        if (deadline && now >= *deadline) {
            m_last_event = {};
            return {};
        }
        auto until = deadline;
        // Blocks only until whichever comes first: with a deadline at 500 and a timer due at 120,
        // the fetch ends by 120 and the next turn runs the timer.
        if (auto const due = next_timer_due(); due && (!until || *due < *until))
            until = due;
        RawInput const raw = [&] {
            // The flag is set only for a fetch without a deadline, even if a timer will cut it
            // short. The small guard clears it on every way out, an exception included.
            m_blocking_fetch = !deadline;
            struct Reset {
                bool& flag;
                ~Reset() { flag = false; }
            } const reset { m_blocking_fetch };
            return fetch_input(until);
        }();
        // No event here does not mean nothing happened: a click on a button or a digit in a
        // spinner queues its event, which the next turn takes from m_pending.
        if (auto event = translate(raw)) {
            if (event->target != no_control && !live(event->target))
                continue;
            remember(*event);
            return *event;
        }
    }
}

// Applies one raw input to the controls and returns the event to hand out now, if any. The
// control's state is changed before the event is returned or queued, so handlers see the new
// value.
std::optional<Event> Desktop::translate(const RawInput& raw)
{
    using Kind = RawInput::Kind;
    // Wake-ups, pointer motion and window moves are not counted as the user doing something.
    if (raw.kind != Kind::None && raw.kind != Kind::Wake && raw.kind != Kind::Motion && raw.kind != Kind::Placed)
        interrupted();
    // Looked up only now, since the interruption handler may have destroyed the control.
    ControlState* target = live(raw.target);
    switch (raw.kind) {
    case Kind::None:
    case Kind::Wake:
        return {};
    case Kind::Key:
        return deliver_key(raw.code);
    case Kind::Close:
        return Event { events::close, 0, 0, m_app_window };
    case Kind::Motion:
        return Event { events::motion, raw.point.x, raw.point.y, raw.target };
    case Kind::Focus:
        set_focus(target ? target->id : no_control);
        return {};
    case Kind::Placed:
        // Positions on the desktop (a tip beside the pointer) follow where the window is.
        if (target && target->is_window() && (target->rect.x != raw.point.x || target->rect.y != raw.point.y)) {
            // Written directly instead of through set_rect(), so no "rect" notice goes back for a
            // move the platform itself reported.
            target->rect.x = raw.point.x;
            target->rect.y = raw.point.y;
            update_geometry(*target);
        }
        return {};
    default:
        break;
    }
    // Clicks on the application window's bare surface, or on nothing known, count as console
    // clicks and are reported for that window.
    bool const on_console = !target || target->id == m_app_window;
    if (raw.kind == Kind::Click && on_console)
        return Event { events::left_click, raw.point.x, raw.point.y, m_app_window };
    if (raw.kind == Kind::RightClick && on_console)
        return Event { events::right_click, raw.point.x, raw.point.y, m_app_window };
    // From here on, input for a disabled or hidden control is dropped.
    if (!target || !target->enabled || !m_model.is_shown(target->id))
        return {};
    ControlId const id = target->id;
    switch (raw.kind) {
    case Kind::RightClick:
        return Event { events::right_click, raw.point.x, raw.point.y, id };
    case Kind::LeftDown:
        if (!target->on_left_down)
            return {};
        return Event { events::left_down, raw.point.x, raw.point.y, id };
    case Kind::Click: {
        // The focus moves before the click is queued, so the focus_lost event of the control being
        // left comes out ahead of the activate event. A field's leaving check therefore runs
        // before the button's action.
        if (takes_focus_on_click(target->kind))
            set_focus(id);
        switch (target->kind) {
        case ControlKind::FaceButton:
        case ControlKind::TextButton:
            // With both handlers set, left_down is queued first and activate after it.
            if (target->on_left_down)
                m_pending.push_back(Event { events::left_down, raw.point.x, raw.point.y, id });
            m_pending.push_back(Event { events::activate, 0, 0, id });
            return {};
        case ControlKind::Radio:
            select_radio(*target);
            // Queued even if this radio was already the chosen one.
            m_pending.push_back(Event { events::radio, 0, 0, id });
            return {};
        case ControlKind::CheckBox:
            target->checked = !target->checked;
            changed(id, "checked");
            m_pending.push_back(Event { events::check, target->checked ? 1 : 0, 0, id });
            return {};
        // A click only moves the focus here; new marks, text and values arrive as input kinds of
        // their own.
        case ControlKind::FixedList:
        case ControlKind::EditList:
        case ControlKind::Entry:
        case ControlKind::Spinner:
            return {};
        default:
            return Event { events::left_click, raw.point.x, raw.point.y, id };
        }
    }
    case Kind::Text:
        if ((target->kind != ControlKind::Entry && target->kind != ControlKind::EditList) || target->read_only)
            return {};
        set_text(id, raw.text);
        return {};
    case Kind::Mark:
    case Kind::Choose: {
        if (!is_list(target->kind) || raw.index < 0 || raw.index >= static_cast<int>(target->items.size()))
            return {};
        mark_item(id, raw.index);
        if (raw.kind == Kind::Mark)
            return Event { events::item_marked, raw.index, 0, id };
        // Choosing in a fixed list gives list_chosen, which dispatch() has no callback for, so the
        // code calling wait() must handle it. An edit list gives item_picked, which runs
        // on_item_chosen.
        if (target->kind == ControlKind::FixedList)
            return Event { events::list_chosen, raw.index, 0, id };
        return Event { events::item_picked, raw.index, 0, id };
    }
    case Kind::Spin:
        if (target->kind != ControlKind::Spinner)
            return {};
        set_value(id, raw.value);
        // Reports the value after clamping, not the one received: 50 in a range of 1 to 10 is
        // reported as 10.
        return Event { events::spin, target->value, 0, id };
    case Kind::Menu: {
        if (target->kind != ControlKind::Menu || raw.index < 1 || raw.index > static_cast<int>(target->menu_items.size()))
            return {};
        const MenuItem& item = target->menu_items[static_cast<std::size_t>(raw.index - 1)];
        if (!item.enabled || item.submenu != no_control)
            return {};
        return Event { events::menu, raw.index, 0, id };
    }
    default:
        return {};
    }
}

// The window a control lies on (itself for a window); no_control for none.
ControlId Desktop::window_of(ControlId id) const
{
    const ControlState* state = live(id);
    while (state && !state->is_window())
        state = live(state->parent);
    return state ? state->id : no_control;
}

// Tab moves the focus to the next tab stop of the same window, in creation order, wrapping
// round; false when that window has none, and the key goes on as any other.
bool Desktop::focus_next_tab_stop()
{
    // With nothing focused, the application window's tab stops are used.
    ControlId const window = m_focus == no_control ? m_app_window : window_of(m_focus);
    std::vector<ControlId> stops;
    for (const ControlState* state : m_model.controls()) {
        if (state->tab_stop && state->enabled && m_model.is_shown(state->id) && window_of(state->id) == window)
            stops.push_back(state->id);
    }
    if (stops.empty())
        return false;
    // Finds the first stop with an id above the focused one, which needs the stops in ascending
    // order of id. With stops 4, 7 and 9, focus 7 goes to 9, 9 wraps to 4, and 5, not a stop
    // itself, goes to 7.
    auto next = std::upper_bound(stops.begin(), stops.end(), m_focus);
    set_focus(next == stops.end() ? stops.front() : *next);
    return true;
}

// Offers a key to the tab order, then to the focused control's own handler, then to the built-in
// editing. What none of them takes becomes an event whose code is the key itself.
std::optional<Event> Desktop::deliver_key(int code)
{
    if (code == key::tab && focus_next_tab_stop())
        return {};
    ControlState* focus = live(m_focus);
    // A control with a key handler gets no built-in editing: the handler sees each key that the
    // tab order did not take.
    if (focus && focus->on_key)
        return Event { events::keyboard, code, 0, focus->id };
    if (focus && edit_with_key(*focus, code))
        return {};
    return Event { code, 0, 0, focus ? focus->id : no_control };
}

// The keys a control without a key handler edits with; the rest reach the wait.
bool Desktop::edit_with_key(ControlState& state, int code)
{
    bool const printable = code >= 32 && code <= 255 && code != 127;
    bool const vertical = code == key::up || code == key::down;
    switch (state.kind) {
    case ControlKind::Entry:
    case ControlKind::EditList:
        // With items present, Up and Down leave the switch and move the mark below. In an empty
        // edit list they are not editing keys and reach the wait.
        if (state.kind == ControlKind::EditList && vertical && !state.items.empty())
            break;
        // A read-only control passes its keys on to the wait. Left and Right are taken but change
        // nothing, as text is edited only at its end.
        if (state.read_only || !(printable || code == key::backspace || code == key::left || code == key::right))
            return false;
        // Backspace in an empty text and a character beyond the maximum length are swallowed; they
        // do not turn up as events.
        if (code == key::backspace && !state.text.empty())
            state.text.pop_back();
        else if (printable && (state.max_length == 0 || static_cast<int>(state.text.size()) < state.max_length))
            state.text += static_cast<char>(code);
        changed(state.id, "text");
        return true;
    case ControlKind::FixedList:
        if (!vertical || state.items.empty())
            return false;
        break;
    case ControlKind::Spinner: {
        // Digits typed one after another make one number, clamped as it is typed.
        int value = state.value;
        if (code >= '0' && code <= '9') {
            // Six digits at most, so std::stoi always stays within int. In a range of 1 to 50,
            // typing 7 gives 7 and then 5 gives 75, clamped to 50, while the text keeps "75" for
            // the next digit.
            if (state.text.size() < 6)
                state.text += static_cast<char>(code);
            value = std::stoi(state.text);
        } else if (code == key::up || code == key::down) {
            // An arrow ends the typed number, so the next digit starts a new one.
            state.text.clear();
            value += code == key::up ? 1 : -1;
        } else {
            return false;
        }
        set_value(state.id, value);
        m_pending.push_back(Event { events::spin, state.value, 0, state.id });
        return true;
    }
    default:
        return false;
    }
    // Up and Down move the mark in a list.
    int const last = static_cast<int>(state.items.size()) - 1;
    // Lists reaching this point are not empty, so last is at least 0. With nothing marked (-1),
    // both Down (0) and Up (-2, clamped to 0) mark the first item; at either end the mark stays
    // put but the event is still queued.
    int const marked = std::clamp(state.marked + (code == key::down ? 1 : -1), 0, last);
    mark_item(state.id, marked);
    m_pending.push_back(Event { events::item_marked, marked, 0, state.id });
    return true;
}

// Runs the callback for an event returned by wait(). Events whose target is gone, and codes
// without a callback, such as plain keys, do nothing.
void Desktop::dispatch(const Event& event)
{
    ControlState* target = live(event.target);
    if (!target)
        return;
    // While this scope lives, a callback may destroy its own control or the whole window; the
    // destroy notices for them go out when it returns.
    CallbackScope scope(m_running, target->id, [this] { flush_deferred_destroys(); });
    int const value = static_cast<int>(event.mp1);
    switch (event.code) {
    case events::keyboard:
        // Here and in the cases below the handler is copied before the call, because destroying
        // the control from inside it empties the stored one.
        if (auto handler = target->on_key)
            handler(value);
        return;
    case events::activate:
        if (auto handler = target->on_activate)
            handler();
        return;
    case events::left_down:
        if (auto handler = target->on_left_down)
            handler();
        return;
    case events::radio:
        if (auto handler = target->on_select) {
            // The handler receives a view of the text, so it gets one of a local copy that stays
            // valid if it changes the caption.
            std::string const caption = target->caption;
            handler(caption);
        }
        return;
    case events::check:
        if (auto handler = target->on_check)
            handler(value != 0);
        return;
    case events::item_marked:
        if (auto handler = target->on_item_marked)
            handler(value);
        return;
    case events::item_picked:
        if (auto handler = target->on_item_chosen)
            handler(value);
        return;
    case events::focus_lost:
        if (auto handler = target->on_focus_lost)
            handler();
        return;
    case events::spin:
        if (auto handler = target->on_spin)
            handler(value);
        return;
    case events::menu: {
        if (value < 1 || value > static_cast<int>(target->menu_items.size()))
            return;
        // An item's own handler takes precedence; the menu's handler serves the items that have
        // none.
        auto handler = target->menu_items[static_cast<std::size_t>(value - 1)].handler;
        if (!handler)
            handler = target->on_menu;
        if (handler)
            handler(value);
        return;
    }
    default:
        return;
    }
}

// ---- Timers, workers, pauses

int Desktop::start_timer(int interval, std::function<void()> body)
{
    // Returns 0 and starts nothing for an interval that is not positive; the catch-up loop in
    // run_due_timer() would not end with one. The first tick comes one full interval from now.
    if (interval <= 0)
        return 0;
    int const id = m_next_timer++;
    m_timers.push_back(Timer { id, interval, m_clock.monotonic() + interval, std::move(body), {}, {}, {} });
    note("timer " + std::to_string(id) + " start " + std::to_string(interval));
    return id;
}

void Desktop::stop_timer(int timer)
{
    for (Timer& entry : m_timers) {
        if (entry.id != timer || entry.stopped)
            continue;
        // Only marked here and erased at the next run_due_timer(), since this may be called from a
        // timer's body while the list is in use.
        entry.stopped = true;
        note("timer " + std::to_string(timer) + " stop");
    }
}

// A worker shares the timers' list and ids, so stop_timer() stops it too, but then its end
// function is not run. It is due at once, and its interval is raised to at least 1.
int Desktop::start_worker(std::function<void()> start, std::function<bool()> body, std::function<void()> end, int interval)
{
    int const id = m_next_timer++;
    Timer timer { id, std::max(interval, 1), m_clock.monotonic(), {}, std::move(start), std::move(body), std::move(end) };
    m_timers.push_back(std::move(timer));
    return id;
}

std::optional<std::int64_t> Desktop::next_timer_due() const
{
    std::optional<std::int64_t> due;
    for (const Timer& timer : m_timers)
        if (!timer.stopped && (!due || timer.due < *due))
            due = timer.due;
    return due;
}

// Runs the earliest due timer, if any, and sets ran. A timer due at 100 with interval 30, found at
// 175, ticks once and is next due at 190. The new time is set before the body runs, so a wait()
// inside the body does not run the same tick again.
void Desktop::run_due_timer(std::int64_t now, bool* ran)
{
    std::erase_if(m_timers, [](const Timer& timer) { return timer.stopped; });
    auto due = std::min_element(m_timers.begin(), m_timers.end(),
        [](const Timer& left, const Timer& right) { return left.due < right.due; });
    if (due == m_timers.end() || due->due > now)
        return;
    // Kept because callbacks may add or erase timers, after which the iterator no longer holds;
    // the entry is looked up again by this id.
    int const id = due->id;
    // Ticks missed while the thread was blocked are skipped, not run in a burst.
    while (due->due <= now)
        due->due += due->interval;
    *ran = true;
    if (due->body) {
        note("timer " + std::to_string(id) + " tick");
        auto body = due->body; // the body may start or stop timers
        body();
        return;
    }
    if (!due->started) {
        // Set before the call, so a start function that itself waits is not started a second time.
        due->started = true;
        if (auto start = due->start)
            start();
    }
    auto find = [this, id] { return std::find_if(m_timers.begin(), m_timers.end(), [id](const Timer& t) { return t.id == id; }); };
    auto worker = find();
    if (worker == m_timers.end() || !worker->step)
        return;
    auto step = worker->step;
    // A step that returns true has more to do and is called again at the next due time; false
    // finishes the worker.
    if (step())
        return;
    worker = find();
    if (worker == m_timers.end())
        return;
    // Marked before the end function runs, so that a wait() inside it does not step the worker
    // again.
    worker->stopped = true;
    if (auto end = worker->end)
        end();
}

void Desktop::run_on_gui_thread(std::function<void()> function)
{
    {
        std::lock_guard lock(m_shared_mutex);
        m_gui_functions.push_back(std::move(function));
    }
    // Wakes the GUI thread after the function is queued and the mutex released; a wake-up sent
    // earlier could find the queue still empty.
    wake();
}

void Desktop::run_gui_functions()
{
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard lock(m_shared_mutex);
        // The functions are taken out under the mutex and run without it, since they may take it
        // again, for example by moving a control. Functions queued meanwhile wait for the next
        // call.
        functions.swap(m_gui_functions);
    }
    for (auto& function : functions)
        function();
}

// Returns the first key pressed, or 0 when the time is up. The key goes straight to the caller: it
// passes neither translate() nor the focused control. A negative time counts as 0 and fetches
// nothing.
int Desktop::pause_for_key(int hundredths)
{
    auto const deadline = m_clock.monotonic() + std::max(hundredths, 0);
    while (m_clock.monotonic() < deadline) {
        RawInput const raw = fetch_input(deadline);
        if (raw.kind == RawInput::Kind::Key)
            return raw.code;
        // Other input is dropped, but a close request must still reach the screen's wait.
        if (raw.kind == RawInput::Kind::Close)
            m_pending.push_back(Event { events::close, 0, 0, m_app_window });
    }
    return 0;
}

// ---- Programs

RunResult spawn_and_wait(std::string_view program, std::string_view argument, const Environment& environment)
{
    std::vector<std::string> words { std::string(program) };
    // The argument is passed as a single word, spaces included; an empty one is left out, not
    // passed as an empty word.
    if (!argument.empty())
        words.emplace_back(argument);
    return spawn_and_wait(std::move(words), environment);
}

RunResult spawn_and_wait(std::vector<std::string> words, const Environment& environment)
{
    if (words.empty())
        return RunResult { false, 0, "Cannot start a program without a name", ENOENT };
    // This reference and the argv pointers point into words, which must not change until the
    // program has been started.
    std::string const& program_text = words.front();
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The inherited variables without those the settings name, then the settings' values.
    auto const named = [&environment](std::string_view variable) {
        return std::any_of(environment.begin(), environment.end(), [variable](const EnvironmentSetting& setting) {
            // The name must be followed directly by '=': a setting for PATH replaces "PATH=/bin"
            // but leaves "PATHEXT=x" alone. The size is compared first so the index stays within
            // the variable.
            return variable.size() > setting.name.size() && variable.starts_with(setting.name) && variable[setting.name.size()] == '=';
        });
    };
    // All strings are built before any pointer to them is taken, as a growing vector would move
    // them. A setting without a value adds nothing, so the variable is simply missing for the
    // program.
    std::vector<std::string> added;
    for (const EnvironmentSetting& setting : environment)
        if (setting.value)
            added.push_back(setting.name + "=" + *setting.value);
    std::vector<char*> envp;
    for (char** variable = environ; *variable; ++variable)
        if (!named(*variable))
            envp.push_back(*variable);
    for (std::string& variable : added)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    // The program is looked up on PATH unless its name contains a slash. The error number is the
    // return value; errno is not used.
    int const error = posix_spawnp(&child, program_text.c_str(), nullptr, nullptr, argv.data(), envp.data());
    if (error != 0)
        return RunResult { false, 0, "Cannot start " + program_text + ": " + std::strerror(error), error };
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        // A signal arriving here interrupts the wait without the program having ended, so it is
        // tried again. On any other error the result says started, with exit code -1.
        if (errno != EINTR)
            return RunResult { true, -1, "Lost track of " + program_text + ": " + std::strerror(errno) };
    }
    if (WIFEXITED(status))
        return RunResult { true, WEXITSTATUS(status), {} };
    // Death by a signal is reported as shells do, as 128 plus its number: signal 9 gives 137.
    return RunResult { true, 128 + WTERMSIG(status), program_text + " ended by signal " + std::to_string(WTERMSIG(status)) };
}

// Splits a command into words by shell-like quoting rules, without expanding variables or
// patterns: edit -w "my file" gives edit, -w and my file.
std::vector<std::string> command_words(std::string_view command)
{
    std::vector<std::string> words;
    std::string word;
    // Kept apart from the word's length, so that an empty pair of quotes still gives an empty
    // word.
    bool in_word = false;
    char quote = 0;
    for (std::size_t at = 0; at < command.size(); ++at) {
        char const c = command[at];
        // Between single quotes a backslash is an ordinary character, so this comes before the
        // escape handling.
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                word += c;
            continue;
        }
        if (c == '\\' && at + 1 < command.size() && (quote == 0 || std::string_view("\"\\$`").find(command[at + 1]) != std::string_view::npos)) {
            word += command[++at];
            in_word = true;
            continue;
        }
        if (quote == '"') {
            if (c == '"')
                quote = 0;
            else
                word += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            in_word = true;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (in_word)
                words.push_back(std::move(word));
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    // The last word has no blank after it. A quote left open ends with the command, so "abc
    // without its closing quote still gives abc.
    if (in_word)
        words.push_back(std::move(word));
    return words;
}

Status run_editor(std::string_view path)
{
    std::vector<std::string> words;
    for (const char* variable : { "VOK_EDITOR", "VISUAL" }) {
        // The first variable that is set and not empty decides. If it holds only blanks, it yields
        // no words and the default below is used; the next variable is not tried.
        if (const char* value = std::getenv(variable); value && *value) {
            words = command_words(value);
            break;
        }
    }
    if (words.empty())
        words = { "xdg-open" };
    // Copied because the words are moved into the call, while the messages below still need the
    // name.
    std::string const editor = words.front();
    // Added after splitting, so a path with spaces or quotes stays one word.
    words.emplace_back(path);
    auto const result = spawn_and_wait(std::move(words));
    if (!result.started)
        return Status::io_error(result.message + " (to open " + std::string(path) + ")").with_error_number(result.error_number).with_subject(editor);
    // Covers an editor ended by a signal or lost track of as well, since their codes, 128 and up
    // or -1, are not 0 either.
    if (result.exit_code != 0)
        return Status::io_error("The text editor " + editor + " failed on " + std::string(path) + " (exit code "
            + std::to_string(result.exit_code) + ")")
            .with_finding(Status::Finding::ProgramFailed)
            .with_subject(editor);
    return Status::ok();
}

}
