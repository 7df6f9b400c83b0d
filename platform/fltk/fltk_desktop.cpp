#include "platform/fltk/fltk_headers.h"

#include <FL/Fl_Image_Surface.H>

#include "platform/base/codepage.h"
#include "platform/fltk/cell_grid.h"
#include "platform/fltk/fltk_desktop.h"
#include "platform/fltk/look.h"
#include "platform/fltk/picture_painter.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>

namespace vok {

namespace {

class FltkDesktop;

// The system's code of the key of the current FLTK event; 0 for a key it has none for.
int key_code()
{
    switch (Fl::event_key()) {
    case FL_Enter:
    case FL_KP_Enter:
        return key::enter;
    case FL_Escape:
        return key::escape;
    case FL_Up:
        return key::up;
    case FL_Down:
        return key::down;
    case FL_Left:
        return key::left;
    case FL_Right:
        return key::right;
    case FL_BackSpace:
        return key::backspace;
    case FL_Tab:
        return key::tab;
    default:
        break;
    }
    const std::string text = utf8_to_oem(std::string_view(Fl::event_text(), static_cast<size_t>(Fl::event_length())));
    if (text.size() != 1)
        return 0;
    return static_cast<unsigned char>(text[0]);
}

// Raw input of one kind, for one target, with the one value it carries.
using Kind = RawInput::Kind;

RawInput raw_input(Kind kind, ControlId target = no_control)
{
    RawInput input;
    input.kind = kind;
    input.target = target;
    return input;
}

RawInput raw_at(Kind kind, ControlId target, Point point)
{
    RawInput input = raw_input(kind, target);
    input.point = point;
    return input;
}

RawInput raw_key(int code)
{
    RawInput input = raw_input(Kind::Key);
    input.code = code;
    return input;
}

RawInput raw_index(Kind kind, ControlId target, int index)
{
    RawInput input = raw_input(kind, target);
    input.index = index;
    return input;
}

RawInput raw_value(Kind kind, ControlId target, int value)
{
    RawInput input = raw_input(kind, target);
    input.value = value;
    return input;
}

// What every widget of a control may ask of the backend.
class Host {
public:
    virtual ~Host() = default;
    virtual void push(RawInput) = 0;
    virtual void paint_control(ControlId, Fl_Widget&) = 0;
    virtual const ControlState* state(ControlId) const = 0;
    // The control's caption as drawn, fitted with its fit group.
    virtual FittedCaption fitted(const ControlState&) const = 0;
    // A top-level window's top-left corner on the screen, and its height.
    virtual void window_placed(ControlId, int left, int top, int height) = 0;
};

// The font paint handlers draw and measure in.
void use_paint_font() { fl_font(FL_HELVETICA, 12); }

Size paint_font_extent(std::string_view bytes)
{
    use_paint_font();
    int width = 0;
    int height = 0;
    fl_measure(screen_text(bytes).c_str(), width, height, 0);
    return { width, height };
}

// Drawing for paint handlers, from the lower-left corner of the control.
class WidgetPainter final : public Painter {
public:
    explicit WidgetPainter(Fl_Widget& widget)
        : m_widget(widget)
    {
        use_paint_font();
    }

    Size size() override { return { m_widget.w(), m_widget.h() }; }
    void save() override { m_saved.push_back(m_area); }
    void restore() override
    {
        if (m_saved.empty())
            return;
        m_area = m_saved.back();
        m_saved.pop_back();
    }
    void set_area_colour(int colour) override { m_area = palette_colour(colour); }
    void disc(Point centre, int radius) override
    {
        if (radius <= 0)
            return;
        fl_color(m_area);
        const int left = m_widget.x() + centre.x - radius;
        const int top = screen_y(centre.y) - radius;
        fl_pie(left, top, radius * 2, radius * 2, 0, 360);
        fl_arc(left, top, radius * 2, radius * 2, 0, 360);
    }
    void box(Point from, Point to, int colour) override
    {
        fl_color(palette_colour(colour));
        const int left = m_widget.x() + std::min(from.x, to.x);
        const int top = screen_y(std::max(from.y, to.y));
        const int width = std::abs(to.x - from.x) + 1;
        const int height = std::abs(to.y - from.y) + 1;
        fl_rectf(left, top, width, height);
        fl_color(FL_BLACK);
        fl_rect(left, top, width, height);
    }
    void text(Point at, std::string_view bytes) override
    {
        fl_color(FL_BLACK);
        fl_draw(screen_text(bytes).c_str(), m_widget.x() + at.x, screen_y(at.y) - fl_descent());
    }
    Size text_extent(std::string_view bytes) override { return paint_font_extent(bytes); }

private:
    int screen_y(int y) const { return m_widget.y() + m_widget.h() - 1 - y; }

    Fl_Widget& m_widget;
    Fl_Color m_area { FL_BLACK };
    std::vector<Fl_Color> m_saved;
};

// A control's caption, fitted to the control and drawn in the current colour.
void draw_caption(const Fl_Widget& widget, const Host& host, const ControlState& state)
{
    const Size size { widget.w(), widget.h() };
    const FittedCaption fitted = host.fitted(state);
    const CaptionPlace place = caption_place(state.kind, state.options, size, fitted.font.size);
    fl_font(fitted.font.face, fitted.font.size);
    fl_push_clip(widget.x(), widget.y(), widget.w(), widget.h());
    fl_draw(fitted.text.c_str(), widget.x() + place.area.x, widget.y() + place.area.y, place.area.width, place.area.height,
        place.align, nullptr, 0);
    fl_pop_clip();
}

// Labels, boxes and frames: drawn from the model at every redraw.
class StaticWidget final : public Fl_Widget {
public:
    StaticWidget(Host& host, ControlId id)
        : Fl_Widget(0, 0, 1, 1)
        , m_host(host)
        , m_id(id)
    {
    }

    void draw() override
    {
        const ControlState* state = m_host.state(m_id);
        if (!state)
            return;
        switch (state->kind) {
        case ControlKind::GroupFrame:
            fl_draw_box(FL_ENGRAVED_FRAME, x(), y(), w(), h(), FL_GRAY);
            break;
        case ControlKind::RaisedBox:
            fl_draw_box(FL_UP_BOX, x(), y(), w(), h(), state->background ? palette_colour(*state->background) : FL_GRAY);
            break;
        case ControlKind::SunkenBox:
            fl_draw_box(FL_DOWN_BOX, x(), y(), w(), h(), state->background ? palette_colour(*state->background) : FL_WHITE);
            break;
        case ControlKind::Picture:
            draw_picture(state->face, x(), y(), w(), h());
            break;
        case ControlKind::Tip:
        case ControlKind::Label:
        default:
            draw_label_text(*state);
            break;
        }
    }

private:
    void draw_label_text(const ControlState& state)
    {
        if (state.background) {
            fl_color(palette_colour(*state.background));
            fl_rectf(x(), y(), w(), h());
        }
        if (!state.caption.empty()) {
            fl_color(state.text_colour ? palette_colour(*state.text_colour) : FL_BLACK);
            draw_caption(*this, m_host, state);
        }
        if (state.on_paint)
            m_host.paint_control(m_id, *this);
    }

    Host& m_host;
    ControlId m_id;
};

// Face and text buttons: a completed click activates, every key goes to the desktop's rule.
class ButtonWidget final : public Fl_Widget {
public:
    ButtonWidget(Host& host, ControlId id)
        : Fl_Widget(0, 0, 1, 1)
        , m_host(host)
        , m_id(id)
    {
    }

    int handle(int event) override
    {
        switch (event) {
        case FL_PUSH:
            if (Fl::event_button() == FL_RIGHT_MOUSE) {
                m_host.push(raw_at(Kind::RightClick, m_id, point()));
                return 1;
            }
            // The desktop runs the left-button-down handler from the completed click.
            m_pressed = true;
            redraw();
            return 1;
        case FL_DRAG: {
            const bool inside = Fl::event_inside(this);
            if (inside != m_pressed) {
                m_pressed = inside;
                redraw();
            }
            return 1;
        }
        case FL_RELEASE:
            if (m_pressed && Fl::event_button() == FL_LEFT_MOUSE)
                m_host.push(raw_at(Kind::Click, m_id, point()));
            m_pressed = false;
            redraw();
            return 1;
        case FL_FOCUS:
        case FL_UNFOCUS:
            redraw();
            return 1;
        default:
            return Fl_Widget::handle(event);
        }
    }

    void draw() override
    {
        const ControlState* state = m_host.state(m_id);
        if (!state)
            return;
        const FaceState face { m_pressed, Fl::focus() == this, active_r() != 0 };
        if (state->kind == ControlKind::FaceButton) {
            draw_picture(state->face, x(), y(), w(), h(), face);
        } else {
            fl_draw_box(m_pressed ? FL_DOWN_BOX : FL_UP_BOX, x(), y(), w(), h(), FL_GRAY);
            fl_color(face.enabled ? FL_BLACK : fl_inactive(FL_BLACK));
            draw_caption(*this, m_host, *state);
            if (face.focused) {
                fl_line_style(FL_DOT);
                fl_rect(x() + 3, y() + 3, w() - 6, h() - 6);
                fl_line_style(0);
            }
        }
        if (state->on_paint)
            m_host.paint_control(m_id, *this);
    }

private:
    Point point() const { return { Fl::event_x() - x(), y() + h() - 1 - Fl::event_y() }; }

    Host& m_host;
    ControlId m_id;
    bool m_pressed { false };
};

// An unwrapped text keeps its rows whole: its type shrinks, down to a legible floor, until the
// longest row fits; past the floor the rows scroll sideways. Its title row stands in a strip
// above them, in their face, and scrolls sideways with them, so each title stays over its
// column.
class RowsDisplay final : public Fl_Text_Display {
public:
    static constexpr int smallest_size = 8;

    RowsDisplay()
        : Fl_Text_Display(0, 0, 1, 1)
    {
    }

    // The face and largest size of the rows, and the title row; the text is the buffer's.
    void set_look(Fl_Font face, int size, std::string header)
    {
        textfont(face);
        m_size = size;
        m_header = std::move(header);
        resize(x(), y(), w(), h());
        redraw();
    }

    // The widget keeps the whole rectangle; the text and its scroll bars lie below the strip.
    void resize(int X, int Y, int W, int H) override
    {
        textsize(fitting_size(W));
        m_strip = std::min(strip_height(), std::max(0, H - 2));
        Fl_Text_Display::resize(X, Y + m_strip, W, H - m_strip);
        Fl_Widget::resize(X, Y, W, H);
    }

    void draw() override
    {
        Fl_Text_Display::draw();
        const int strip = m_strip;
        if (strip == 0)
            return;
        const int left = x() + Fl::box_dx(box());
        const int top = y() + Fl::box_dy(box());
        const int width = w() - Fl::box_dw(box());
        fl_push_clip(left, top, width, strip);
        fl_color(palette_colour(palette::pale_grey));
        fl_rectf(left, top, width, strip);
        fl_font(textfont(), textsize());
        fl_color(palette_colour(palette::dark_blue));
        fl_draw(m_header.c_str(), text_area.x - mHorizOffset, top + strip - 2 - fl_descent());
        fl_pop_clip();
    }

private:
    // Fl_Text_Display's own space either side of its text.
    static constexpr int side_margin = 3;

    // The largest size up to the rows' own at which every row fits a widget `width` wide.
    int fitting_size(int width) const
    {
        const int room = width - Fl::box_dw(box()) - 2 * side_margin - Fl::scrollbar_size();
        char* const text = buffer() ? buffer()->text() : nullptr;
        const std::string rows = text ? text : "";
        std::free(text);
        int size = m_size;
        for (; size > smallest_size; --size) {
            fl_font(textfont(), size);
            double widest = fl_width(m_header.c_str());
            for (size_t start = 0; start < rows.size();) {
                size_t end = rows.find('\n', start);
                if (end == std::string::npos)
                    end = rows.size();
                widest = std::max(widest, fl_width(rows.c_str() + start, static_cast<int>(end - start)));
                start = end + 1;
            }
            if (widest <= room)
                break;
        }
        return size;
    }

    int strip_height() const
    {
        if (m_header.empty())
            return 0;
        fl_font(textfont(), textsize());
        return fl_height() + 4;
    }

    int m_size { 12 };
    std::string m_header;
    int m_strip { 0 };
};

// Radio buttons and check boxes: the desktop decides their state; a click only asks.
template<typename Base>
class ChoiceWidget final : public Base {
public:
    ChoiceWidget(Host& host, ControlId id)
        : Base(0, 0, 1, 1)
        , m_host(host)
        , m_id(id)
    {
    }

    int handle(int event) override
    {
        if (event == FL_PUSH)
            return 1;
        if (event == FL_RELEASE) {
            if (Fl::event_inside(this))
                m_host.push(raw_input(Kind::Click, m_id));
            return 1;
        }
        return Base::handle(event);
    }

    void draw() override
    {
        // The toolkit draws the mark and the label; the label's size and text are fitted first.
        if (const ControlState* state = m_host.state(m_id)) {
            const FittedCaption fitted = m_host.fitted(*state);
            m_label = fitted.text;
            this->label(m_label.c_str());
            this->labelfont(fitted.font.face);
            this->labelsize(fitted.font.size);
        }
        Base::draw();
    }

private:
    Host& m_host;
    ControlId m_id;
    std::string m_label;
};

// A top-level window of the desktop: close requests reach the desktop's wait.
class HostWindow final : public Fl_Double_Window {
public:
    HostWindow(Host& host, ControlId id, int x, int y, int w, int h)
        : Fl_Double_Window(x, y, w, h)
        , m_host(host)
        , m_id(id)
    {
        callback([](Fl_Widget*, void* data) { static_cast<HostWindow*>(data)->close_requested(); }, this);
    }

    Host& host() { return m_host; }
    ControlId id() const { return m_id; }

    // Also where the window manager or the X server put the window, which may not be where
    // it was asked to stand.
    void resize(int x, int y, int w, int h) override
    {
        const bool moved = x != this->x() || y != this->y() || h != this->h();
        Fl_Double_Window::resize(x, y, w, h);
        if (moved)
            m_host.window_placed(m_id, x, y, h);
    }

private:
    void close_requested()
    {
        // Esc is a key for the screens, never a close; only the window manager's close comes here.
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
            return;
        m_host.push(raw_input(Kind::Close, m_id));
    }

    Host& m_host;
    ControlId m_id;
};

// Receives the clipboard's text for clipboard_text().
class ClipboardReceiver final : public Fl_Widget {
public:
    ClipboardReceiver()
        : Fl_Widget(0, 0, 1, 1)
    {
    }
    int handle(int event) override
    {
        if (event != FL_PASTE)
            return Fl_Widget::handle(event);
        received = true;
        text.assign(Fl::event_text(), static_cast<size_t>(Fl::event_length()));
        return 1;
    }
    void draw() override { }

    bool received { false };
    std::string text;
};

struct Mirror {
    ControlKind kind { ControlKind::Label };
    Fl_Widget* widget { nullptr };        // owned by its window, or the window itself
    std::unique_ptr<HostWindow> window;   // top-level windows
    std::unique_ptr<Fl_Text_Buffer> buffer;
    std::deque<std::string> labels;       // menu texts the FLTK menu points at
};

class FltkDesktop final : public Desktop, public Host {
public:
    FltkDesktop(Clock& clock, Size size)
        : Desktop(clock, size)
    {
        Fl::lock(); // lets other threads wake the GUI thread with Fl::awake
        Fl::event_dispatch(&FltkDesktop::dispatch_hook);
        use_metric_compatible_faces();
        render_icon();
    }

    ~FltkDesktop() override
    {
        Fl::event_dispatch(nullptr);
        // Widgets FLTK still holds for deletion go first, then the windows with their
        // children, and only then the text buffers the displays among them point at.
        Fl::do_widget_deletion();
        for (auto& [id, mirror] : m_mirrors) {
            if (mirror.window)
                mirror.window->hide();
            mirror.window.reset();
        }
        m_mirrors.clear();
        m_retired_buffers.clear();
        Fl_Window::default_icon(nullptr);
    }

    // ---- Modal services

    void show_message_box(std::string_view text) override
    {
        // Our own box rather than fl_message, so it opens centred over the window it belongs
        // to (without a window manager fl_message opens at the screen's corner).
        const std::string shown = message_box_text(text);
        fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
        int text_width = 0;
        int text_height = 0;
        fl_measure(shown.c_str(), text_width, text_height, 0);
        constexpr int margin = 16;
        constexpr int button_width = 80;
        constexpr int button_height = 26;
        const int width = std::max(text_width, button_width) + 2 * margin;
        const int height = text_height + button_height + 3 * margin;
        Fl_Double_Window box(width, height, "Kolvam");
        Fl_Box message(margin, margin, text_width, text_height);
        message.label(shown.c_str());
        message.align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE);
        // One "OK", understood in both languages of the course.
        Fl_Return_Button ok((width - button_width) / 2, height - margin - button_height, button_width, button_height, "OK");
        ok.callback([](Fl_Widget* button, void*) { button->window()->hide(); });
        box.end();
        box.set_modal();
        const Point corner = centred_over_owner({ width, height });
        box.position(corner.x, corner.y);
        box.show();
        while (box.shown())
            Fl::wait();
        redraw_everything();
    }

    bool show_question_box(std::string_view text, std::string_view yes, std::string_view no) override
    {
        fl_message_title("Kolvam");
        fl_message_hotspot(0);
        std::string const yes_caption = oem_to_utf8(yes);
        std::string const no_caption = oem_to_utf8(no);
        // Button 0 takes Esc and a close, button 1 Enter.
        int const chosen = fl_choice("%s", no_caption.c_str(), yes_caption.c_str(), nullptr, message_box_text(text).c_str());
        redraw_everything();
        return chosen == 1;
    }

    std::optional<std::string> show_open_file_dialog(std::string_view pattern) override
    {
        return file_dialog(Fl_Native_File_Chooser::BROWSE_FILE, pattern);
    }

    std::optional<std::string> show_save_file_dialog(std::string_view pattern) override
    {
        return file_dialog(Fl_Native_File_Chooser::BROWSE_SAVE_FILE, pattern);
    }

    std::optional<std::string> clipboard_text() override
    {
        ClipboardReceiver receiver;
        Fl::paste(receiver, 1);
        // The text comes as an event from the owner of the clipboard; a second is plenty.
        for (int tries = 0; tries < 100 && !receiver.received; ++tries)
            Fl::wait(0.01);
        if (!receiver.received || receiver.text.empty())
            return std::nullopt;
        return utf8_to_oem(receiver.text);
    }

    RunResult run_program_and_wait(std::string_view program, std::string_view argument, const Environment& environment) override
    {
        Fl::flush();
        auto result = spawn_and_wait(program, argument, environment);
        after_child();
        return result;
    }

    Status run_editor_and_wait(std::string_view path) override
    {
        Fl::flush();
        auto status = run_editor(path);
        after_child();
        return status;
    }

    Size text_extent(ControlId, std::string_view bytes) override { return paint_font_extent(bytes); }

    int grid_font_size() const { return m_grid ? m_grid->font_size() : 0; }

protected:
    RawInput fetch_input(std::optional<std::int64_t> deadline) override
    {
        // Between events no FLTK callback runs, so the widgets retired since the last wait can
        // go now, and with them the text buffers their displays pointed at.
        if (!m_retired_buffers.empty()) {
            Fl::do_widget_deletion();
            m_retired_buffers.clear();
        }
        for (;;) {
            if (!m_input.empty()) {
                RawInput input = std::move(m_input.front());
                m_input.pop_front();
                return input;
            }
            if (m_woken.exchange(false))
                return raw_input(Kind::Wake, no_control);
            if (!deadline) {
                Fl::wait(1.0);
                continue;
            }
            const std::int64_t now = clock().monotonic();
            if (now >= *deadline)
                return {};
            Fl::wait(static_cast<double>(*deadline - now) / 100.0);
        }
    }

    void control_changed(ControlId id, std::string_view what) override
    {
        if (what == "create")
            return create_widget(id);
        if (what == "destroy")
            return destroy_widget(id);
        if (what == "focus")
            return apply_focus();
        if (what == "show" || what == "hide" || what == "rect")
            return apply_layout();
        if (what == "popup")
            return run_popup(id);
        if (what == "popdown")
            return;
        if (what == "menu")
            return rebuild_menus(id);
        apply(id);
        // A new caption may change the size its whole fit group draws at.
        if (const ControlState* state = controls().find(id); state && state->fit_group != 0 && what == "caption") {
            for (ControlId sibling : controls().children(state->parent))
                if (const ControlState* other = controls().find(sibling); other && other->fit_group == state->fit_group && sibling != id)
                    redraw_control(sibling);
        }
    }

    void console_changed(std::string_view what) override
    {
        if (what.starts_with("open"))
            attach_grid();
        if (m_grid)
            m_grid->cells_changed();
    }

    void paint(ControlId id) override
    {
        redraw_control(id);
    }

    void wake() override
    {
        m_woken = true;
        Fl::awake();
    }

private:
    // ---- Host
    void push(RawInput input) override { m_input.push_back(std::move(input)); }
    void paint_control(ControlId id, Fl_Widget& widget) override
    {
        WidgetPainter painter(widget);
        run_paint_handler(id, painter);
    }
    const ControlState* state(ControlId id) const override { return controls().find(id); }
    FittedCaption fitted(const ControlState& state) const override { return fit_control(controls(), state); }
    void window_placed(ControlId id, int left, int top, int height) override
    {
        push(raw_at(Kind::Placed, id, { left, desktop_size().height - (top + height) }));
    }

    Mirror* find_mirror(ControlId id)
    {
        auto found = m_mirrors.find(id);
        return found == m_mirrors.end() ? nullptr : &found->second;
    }

    // The id of the top-level window a control stands in.
    ControlId window_of(ControlId id) const
    {
        for (const ControlState* state = controls().find(id); state; state = controls().find(state->parent)) {
            if (state->is_window())
                return state->id;
        }
        return no_control;
    }

    HostWindow* host_window_of(ControlId id)
    {
        Mirror* mirror = find_mirror(window_of(id));
        return mirror ? mirror->window.get() : nullptr;
    }

    // ---- Creating and destroying

    void create_widget(ControlId id)
    {
        const ControlState* state = controls().find(id);
        if (!state)
            return;
        Mirror mirror;
        mirror.kind = state->kind;
        if (state->is_window()) {
            const Rect rect = window_rect_top_left(id);
            auto window = std::make_unique<HostWindow>(*this, id, rect.x, rect.y, std::max(rect.width, 1), std::max(rect.height, 1));
            window->end();
            window->color(state->kind == ControlKind::Tip ? fl_rgb_color(255, 255, 225) : FL_BLACK);
            window->size_range(window->w(), window->h(), window->w(), window->h());
            window->xclass("kolvam");
            if (state->kind == ControlKind::Tip) {
                window->border(0);
                window->set_override();
                window->begin();
                auto face = std::make_unique<StaticWidget>(*this, id);
                face->resize(0, 0, window->w(), window->h());
                window->add(face.release());
                window->end();
            } else {
                // A window as large as the screen is the screen, without a frame.
                if (rect.x == 0 && rect.y == 0 && Size { rect.width, rect.height } == desktop_size())
                    window->border(0);
                window->label(strdup_label(mirror, screen_text(state->caption)));
                if (m_icon)
                    window->icon(m_icon.get());
            }
            mirror.widget = window.get();
            mirror.window = std::move(window);
            m_mirrors[id] = std::move(mirror);
            apply_layout();
            return;
        }
        HostWindow* window = host_window_of(id);
        if (!window)
            return;
        auto widget = make_widget(*state, mirror);
        if (!widget)
            return;
        mirror.widget = widget.get();
        window->add(widget.release());
        m_mirrors[id] = std::move(mirror);
        restack(window_of(id), id);
        apply(id);
        apply_layout();
    }

    // The window's widgets in the model's drawing order, after the cell grid. The widgets over
    // a new one placed beneath them are drawn again after it.
    void restack(ControlId window_id, ControlId created)
    {
        Mirror* window_mirror = find_mirror(window_id);
        if (!window_mirror || !window_mirror->window)
            return;
        Fl_Window& window = *window_mirror->window;
        int index = m_grid && m_grid_window == window_id ? 1 : 0;
        bool above_created = false;
        for (ControlId id : controls().drawing_order(window_id)) {
            Mirror* mirror = find_mirror(id);
            if (!mirror || !mirror->widget || mirror->window)
                continue;
            window.insert(*mirror->widget, index++);
            if (above_created)
                mirror->widget->redraw();
            above_created = above_created || id == created;
        }
    }

    std::unique_ptr<Fl_Widget> make_widget(const ControlState& state, Mirror& mirror)
    {
        switch (state.kind) {
        case ControlKind::FaceButton:
        case ControlKind::TextButton:
            return std::make_unique<ButtonWidget>(*this, state.id);
        case ControlKind::MultiLineText: {
            std::unique_ptr<Fl_Text_Display> display = state.wrap ? std::make_unique<Fl_Text_Display>(0, 0, 1, 1)
                                                                   : std::make_unique<RowsDisplay>();
            mirror.buffer = std::make_unique<Fl_Text_Buffer>();
            display->buffer(mirror.buffer.get());
            display->scrollbar_align(FL_ALIGN_RIGHT);
            display->box(FL_DOWN_BOX);
            return display;
        }
        case ControlKind::Spinner: {
            auto spinner = std::make_unique<Fl_Spinner>(0, 0, 1, 1);
            spinner->callback([](Fl_Widget* widget, void* data) {
                auto* self = static_cast<FltkDesktop*>(data);
                self->push_spin(*static_cast<Fl_Spinner*>(widget));
            }, this);
            return spinner;
        }
        case ControlKind::Radio:
            return std::make_unique<ChoiceWidget<Fl_Round_Button>>(*this, state.id);
        case ControlKind::CheckBox:
            return std::make_unique<ChoiceWidget<Fl_Check_Button>>(*this, state.id);
        case ControlKind::FixedList: {
            auto choice = std::make_unique<Fl_Choice>(0, 0, 1, 1);
            choice->callback([](Fl_Widget* widget, void* data) {
                static_cast<FltkDesktop*>(data)->push_choice(widget, static_cast<Fl_Choice*>(widget)->value());
            }, this);
            return choice;
        }
        case ControlKind::EditList: {
            auto choice = std::make_unique<Fl_Input_Choice>(0, 0, 1, 1);
            choice->callback([](Fl_Widget* widget, void* data) {
                auto* list = static_cast<Fl_Input_Choice*>(widget);
                if (list->menubutton()->changed())
                    static_cast<FltkDesktop*>(data)->push_choice(widget, list->menubutton()->value());
            }, this);
            return choice;
        }
        case ControlKind::Entry:
            return std::make_unique<Fl_Input>(0, 0, 1, 1);
        case ControlKind::MenuBar:
            return std::make_unique<Fl_Menu_Bar>(0, 0, 1, 1);
        case ControlKind::Menu:
        case ControlKind::Desktop:
        case ControlKind::DrawingArea:
        case ControlKind::Window:
        case ControlKind::Dialog:
        case ControlKind::Tip:
            if (state.kind != ControlKind::DrawingArea)
                return nullptr;
            [[fallthrough]];
        default:
            return std::make_unique<StaticWidget>(*this, state.id);
        }
    }

    const char* strdup_label(Mirror& mirror, std::string text)
    {
        mirror.labels.push_back(std::move(text));
        return mirror.labels.back().c_str();
    }

    void destroy_widget(ControlId id)
    {
        auto found = m_mirrors.find(id);
        if (found == m_mirrors.end())
            return;
        Mirror mirror = std::move(found->second);
        m_mirrors.erase(found);
        if (m_grid_window == id) {
            m_grid = nullptr;
            m_grid_window = no_control;
        }
        if (mirror.window) {
            mirror.window->hide();
            // FLTK frees a window safely only outside its own event handling.
            Fl::delete_widget(mirror.window.release());
            return;
        }
        if (!mirror.widget)
            return;
        if (Fl::focus() == mirror.widget)
            Fl::focus(nullptr);
        if (Fl_Group* group = mirror.widget->parent()) {
            group->remove(mirror.widget);
            group->redraw();
        }
        Fl::delete_widget(mirror.widget);
        // The text buffer outlives the display, which FLTK deletes later.
        if (mirror.buffer)
            m_retired_buffers.push_back(std::move(mirror.buffer));
    }

    // ---- Mirroring the model

    void apply_layout()
    {
        for (auto& [id, mirror] : m_mirrors) {
            const ControlState* state = controls().find(id);
            if (!state || !mirror.widget)
                continue;
            Rect rect = window_rect_top_left(id);
            // A drop-down list's rectangle holds its open list too; closed it is one row high.
            if (state->kind == ControlKind::FixedList || state->kind == ControlKind::EditList)
                rect.height = std::min(rect.height, drop_down_row_height);
            const bool shown = controls().is_shown(id) && state->kind != ControlKind::Menu;
            if (mirror.window) {
                // X has no window of no size: a tip with an empty text stays out of sight.
                const bool has_size = rect.width > 0 && rect.height > 0;
                if (rect.x != mirror.window->x() || rect.y != mirror.window->y() || rect.width != mirror.window->w()
                    || rect.height != mirror.window->h()) {
                    mirror.window->size_range(1, 1);
                    mirror.window->resize(rect.x, rect.y, std::max(rect.width, 1), std::max(rect.height, 1));
                    mirror.window->size_range(mirror.window->w(), mirror.window->h(), mirror.window->w(), mirror.window->h());
                    if (mirror.window->children() > 0 && state->kind == ControlKind::Tip)
                        mirror.window->child(0)->resize(0, 0, mirror.window->w(), mirror.window->h());
                }
                if (shown && has_size && !mirror.window->shown()) {
                    mirror.window->show();
                    if (state->kind == ControlKind::Window)
                        offer_only_move_and_close(*mirror.window);
                }
                else if (!(shown && has_size) && mirror.window->shown())
                    mirror.window->hide();
                continue;
            }
            if (state->kind == ControlKind::MenuBar) {
                if (Fl_Window* window = mirror.widget->window())
                    mirror.widget->resize(0, 0, window->w(), menu_bar_height);
            } else if (rect.x != mirror.widget->x() || rect.y != mirror.widget->y() || rect.width != mirror.widget->w()
                || rect.height != mirror.widget->h()) {
                mirror.widget->resize(rect.x, rect.y, rect.width, rect.height);
                if (Fl_Group* group = mirror.widget->parent())
                    group->redraw();
            }
            if (shown && !mirror.widget->visible())
                mirror.widget->show();
            else if (!shown && mirror.widget->visible()) {
                mirror.widget->hide();
                if (Fl_Group* group = mirror.widget->parent())
                    group->redraw();
            }
        }
    }

    void apply(ControlId id)
    {
        Mirror* mirror = find_mirror(id);
        const ControlState* state = controls().find(id);
        if (!mirror || !state || !mirror->widget)
            return;
        Fl_Widget& widget = *mirror->widget;
        if (state->enabled)
            widget.activate();
        else
            widget.deactivate();
        const FontChoice font = parse_font(state->font);
        switch (state->kind) {
        case ControlKind::Window:
        case ControlKind::Dialog:
            mirror->labels.clear();
            widget.label(strdup_label(*mirror, screen_text(state->caption)));
            break;
        case ControlKind::MultiLineText: {
            auto& display = static_cast<Fl_Text_Display&>(widget);
            display.textfont(font.face);
            display.textsize(font.size);
            display.wrap_mode(state->wrap ? Fl_Text_Display::WRAP_AT_BOUNDS : Fl_Text_Display::WRAP_NONE, 0);
            const std::string text = screen_text(state->caption);
            char* current = mirror->buffer->text();
            if (text != current)
                mirror->buffer->text(text.c_str());
            std::free(current);
            if (auto* rows = dynamic_cast<RowsDisplay*>(&display))
                rows->set_look(font.face, font.size, screen_text(state->header));
            break;
        }
        case ControlKind::Spinner: {
            auto& spinner = static_cast<Fl_Spinner&>(widget);
            spinner.range(state->minimum, state->maximum);
            spinner.step(1);
            spinner.value(state->value);
            spinner.textsize(font.size);
            break;
        }
        case ControlKind::Radio:
        case ControlKind::CheckBox: {
            auto& button = static_cast<Fl_Button&>(widget);
            button.value(state->checked ? 1 : 0);
            if (state->background) {
                // Without a box of its own the button would not show its ground.
                button.box(FL_FLAT_BOX);
                button.color(palette_colour(*state->background));
            }
            break;
        }
        case ControlKind::FixedList:
        case ControlKind::EditList: {
            Fl_Menu_* menu = state->kind == ControlKind::FixedList ? static_cast<Fl_Menu_*>(&static_cast<Fl_Choice&>(widget))
                                                                    : static_cast<Fl_Input_Choice&>(widget).menubutton();
            menu->clear();
            for (const auto& item : state->items) {
                // Menu texts treat '/', '&' and '_' as markup; the item stays as it is.
                const int index = menu->add("x");
                menu->replace(index, screen_text(item).c_str());
            }
            const FontChoice rows = fit_control(controls(), *state).font;
            if (state->kind == ControlKind::FixedList) {
                auto& choice = static_cast<Fl_Choice&>(widget);
                if (state->marked >= 0 && state->marked < choice.size() - 1)
                    choice.value(state->marked);
                choice.textfont(rows.face);
                choice.textsize(rows.size);
            } else {
                auto& list = static_cast<Fl_Input_Choice&>(widget);
                const std::string text = screen_text(state->text);
                if (text != list.value())
                    list.value(text.c_str());
                list.textfont(rows.face);
                list.textsize(rows.size);
            }
            break;
        }
        case ControlKind::Entry: {
            auto& input = static_cast<Fl_Input&>(widget);
            const std::string text = screen_text(state->text);
            if (text != input.value()) {
                input.value(text.c_str());
                input.position(input.size());
            }
            input.readonly(state->read_only ? 1 : 0);
            input.textsize(font.size);
            if (state->max_length > 0)
                input.maximum_size(state->max_length);
            break;
        }
        default:
            break;
        }
        redraw_control(id);
    }

    void redraw_control(ControlId id)
    {
        Mirror* mirror = find_mirror(id);
        const ControlState* state = controls().find(id);
        if (!mirror || !state || !mirror->widget)
            return;
        Fl_Widget& widget = *mirror->widget;
        // A see-through control shows what stands behind it (cells, a panel): its whole area
        // is drawn anew, or its old caption would stay under the new one.
        const bool boxless = state->kind == ControlKind::Label || state->kind == ControlKind::Radio || state->kind == ControlKind::CheckBox;
        const bool see_through = (boxless && !state->background) || state->kind == ControlKind::GroupFrame;
        Fl_Window* window = widget.window();
        if (see_through && window && !mirror->window)
            window->damage(FL_DAMAGE_ALL, widget.x(), widget.y(), widget.w(), widget.h());
        else
            widget.redraw();
    }

    void apply_focus()
    {
        const ControlId focus = focused();
        Mirror* mirror = focus == no_control ? nullptr : find_mirror(focus);
        if (mirror && mirror->widget && mirror->widget->visible()) {
            Fl::focus(mirror->widget);
            mirror->widget->redraw();
            return;
        }
        Fl_Widget* previous = Fl::focus();
        if (Mirror* window = find_mirror(app_window()); window && window->window)
            Fl::focus(window->window.get());
        if (previous)
            previous->redraw();
    }

    // ---- Menus

    void rebuild_menus(ControlId menu)
    {
        // A change of any menu of a bar rebuilds the bar it hangs on; a pop-up menu hangs on none
        // (the desktop, at the top of every chain, is its own parent).
        ControlId bar = no_control;
        for (const ControlState* state = controls().find(menu); state && state->id != desktop_control;
             state = controls().find(state->parent)) {
            if (state->kind == ControlKind::MenuBar) {
                bar = state->id;
                break;
            }
        }
        Mirror* mirror = find_mirror(bar);
        if (!mirror || !mirror->widget)
            return;
        std::deque<std::string> labels;
        std::vector<Fl_Menu_Item> items;
        for (ControlId child : controls().children(bar)) {
            const ControlState* state = controls().find(child);
            if (!state || state->kind != ControlKind::Menu)
                continue;
            labels.push_back(screen_text(state->caption));
            items.push_back(Fl_Menu_Item { labels.back().c_str(), 0, nullptr, nullptr, FL_SUBMENU, 0, 0, 0, 0 });
            add_menu_items(*state, labels, items);
            items.push_back(Fl_Menu_Item {});
        }
        items.push_back(Fl_Menu_Item {});
        auto& bar_widget = static_cast<Fl_Menu_Bar&>(*mirror->widget);
        bar_widget.copy(items.data());
        mirror->labels = std::move(labels);
        bar_widget.redraw();
    }

    // A menu item's choice as raw input: the menu and the 1-based item.
    struct ItemTarget {
        FltkDesktop* desktop;
        ControlId menu;
        int item;
    };

    void add_menu_items(const ControlState& menu, std::deque<std::string>& labels, std::vector<Fl_Menu_Item>& items)
    {
        int number = 0;
        for (const auto& item : menu.menu_items) {
            ++number;
            labels.push_back(screen_text(item.text));
            int flags = item.enabled ? 0 : FL_MENU_INACTIVE;
            if (item.checked)
                flags |= FL_MENU_TOGGLE | FL_MENU_VALUE;
            if (item.submenu != no_control) {
                items.push_back(Fl_Menu_Item { labels.back().c_str(), 0, nullptr, nullptr, flags | FL_SUBMENU, 0, 0, 0, 0 });
                if (const ControlState* submenu = controls().find(item.submenu))
                    add_menu_items(*submenu, labels, items);
                items.push_back(Fl_Menu_Item {});
                continue;
            }
            m_item_targets.push_back(ItemTarget { this, menu.id, number });
            items.push_back(Fl_Menu_Item { labels.back().c_str(), 0, &FltkDesktop::menu_chosen, &m_item_targets.back(), flags, 0, 0, 0, 0 });
        }
    }

    static void menu_chosen(Fl_Widget*, void* data)
    {
        const auto* target = static_cast<const ItemTarget*>(data);
        target->desktop->push(raw_index(Kind::Menu, target->menu, target->item));
    }

    void run_popup(ControlId menu)
    {
        const ControlState* state = controls().find(menu);
        Mirror* owner = state ? find_mirror(state->parent) : nullptr;
        if (!state || !owner || !owner->widget) {
            push(raw_key(key::escape));
            return;
        }
        std::deque<std::string> labels;
        std::vector<Fl_Menu_Item> items;
        add_menu_items(*state, labels, items);
        items.push_back(Fl_Menu_Item {});
        // The menu opens at the lower-left corner of its control.
        const Fl_Widget& at = *owner->widget;
        const Fl_Menu_Item* chosen = items.front().popup(at.x(), at.y() + at.h());
        if (chosen && chosen->callback())
            chosen->do_callback(nullptr);
        else
            push(raw_key(key::escape)); // abandoned
    }

    // ---- Input

    void push_spin(Fl_Spinner& spinner)
    {
        for (auto& [id, mirror] : m_mirrors) {
            if (mirror.widget == &spinner)
                push(raw_value(Kind::Spin, id, static_cast<int>(spinner.value())));
        }
    }

    void push_choice(Fl_Widget* widget, int index)
    {
        for (auto& [id, mirror] : m_mirrors) {
            if (mirror.widget == widget)
                push(raw_index(Kind::Choose, id, index));
        }
    }

    // The topmost shown control under a window point (FLTK coordinates), and its mirror.
    std::pair<ControlId, Fl_Widget*> control_at(ControlId window, int x, int y)
    {
        std::vector<ControlId> const order = controls().drawing_order(window);
        for (auto id = order.rbegin(); id != order.rend(); ++id) {
            Mirror* mirror = find_mirror(*id);
            if (!mirror || mirror->window || !mirror->widget || !mirror->widget->visible())
                continue;
            const Fl_Widget& w = *mirror->widget;
            if (x >= w.x() && y >= w.y() && x < w.x() + w.w() && y < w.y() + w.h())
                return { *id, mirror->widget };
        }
        return { no_control, nullptr };
    }

    int handle_window_event(HostWindow& window, int event)
    {
        switch (event) {
        case FL_KEYBOARD: {
            // Every key goes to the desktop's delivery rule; no widget edits or moves focus itself.
            if (const int code = key_code())
                push(raw_key(code));
            return 1;
        }
        case FL_SHORTCUT:
        case FL_KEYUP:
            return 1;
        case FL_MOVE: {
            auto [id, widget] = control_at(window.id(), Fl::event_x(), Fl::event_y());
            Point point { Fl::event_x(), window.h() - 1 - Fl::event_y() };
            if (widget)
                point = { Fl::event_x() - widget->x(), widget->y() + widget->h() - 1 - Fl::event_y() };
            push(raw_at(Kind::Motion, id == no_control ? window.id() : id, point));
            break;
        }
        case FL_PUSH: {
            // Controls that edit natively take the focus through the desktop, which owns it.
            auto [id, widget] = control_at(window.id(), Fl::event_x(), Fl::event_y());
            const ControlState* state = controls().find(id);
            // A menu bar opens its menu inside this event, before anything reaches the wait.
            if (state && state->kind == ControlKind::MenuBar)
                interrupted();
            if (state && (state->kind == ControlKind::Entry || state->kind == ControlKind::EditList
                    || state->kind == ControlKind::Spinner || state->kind == ControlKind::FixedList))
                push(raw_input(Kind::Focus, id));
            break;
        }
        default:
            break;
        }
        return Fl::handle_(event, &window);
    }

    static int dispatch_hook(int event, Fl_Window* window)
    {
        auto* host_window = dynamic_cast<HostWindow*>(window);
        // Message boxes and file dialogs keep FLTK's own handling.
        if (!host_window || Fl::modal())
            return Fl::handle_(event, window);
        return static_cast<FltkDesktop&>(host_window->host()).handle_window_event(*host_window, event);
    }

    // ---- The cell grid

    void attach_grid()
    {
        Mirror* mirror = find_mirror(app_window());
        if (!mirror || !mirror->window || m_grid)
            return;
        // The cells stand at the window's lower-left corner, where the controls' coordinates start.
        const int grid_top = mirror->window->h() - console().rows() * console().cell_size().height;
        auto grid = std::make_unique<CellGrid>(console(), 0, std::max(grid_top, 0), [this](int button, Point point) {
            push(raw_at(button == FL_RIGHT_MOUSE ? Kind::RightClick : Kind::Click, no_control, point));
        });
        m_grid = grid.get();
        m_grid_window = app_window();
        // First among the window's children, so the controls draw over it.
        mirror->window->insert(*grid.release(), 0);
        mirror->window->redraw();
        offer_only_move_and_close(*mirror->window);
        ask_for_full_screen(*mirror->window);
    }

    // A frameless window as large as the screen asks the window manager for full screen too, so
    // one that keeps frameless windows within its work area (above a panel) does not push the
    // window's foot off the screen. The request goes to the root window as the window-manager
    // convention says; without a window manager nobody reads it and nothing moves. (The toolkit's
    // own full screen would, without one, make the window one no window manager may manage.)
    static void ask_for_full_screen(Fl_Window& window)
    {
        if (!window.shown() || window.border())
            return;
        constexpr long add = 1;
        constexpr long normal_source = 1;
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = fl_xid(&window);
        event.xclient.message_type = XInternAtom(fl_display, "_NET_WM_STATE", 0);
        event.xclient.format = 32;
        event.xclient.data.l[0] = add;
        event.xclient.data.l[1] = static_cast<long>(XInternAtom(fl_display, "_NET_WM_STATE_FULLSCREEN", 0));
        event.xclient.data.l[3] = normal_source;
        XSendEvent(fl_display, RootWindow(fl_display, fl_screen), 0, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(fl_display);
    }

    // The engine window has no minimise or maximise button: the window manager reads the
    // Motif hints (functions move and close; decorations border, title and menu).
    static void offer_only_move_and_close(Fl_Window& window)
    {
        if (!window.shown() || !window.border())
            return;
        constexpr long functions_and_decorations = 1 | 2;
        constexpr long move = 4;
        constexpr long close = 32;
        constexpr long border = 2;
        constexpr long title = 8;
        constexpr long menu = 16;
        long hints[5] = { functions_and_decorations, move | close, border | title | menu, 0, 0 };
        const Atom atom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", 0);
        XChangeProperty(fl_display, fl_xid(&window), atom, atom, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
    }

    // ---- Helpers

    std::optional<std::string> file_dialog(Fl_Native_File_Chooser::Type type, std::string_view pattern)
    {
        Fl_Native_File_Chooser chooser(type);
        const std::string filter = "*\t" + oem_to_utf8(pattern);
        chooser.filter(filter.c_str());
        if (type == Fl_Native_File_Chooser::BROWSE_SAVE_FILE)
            chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM | Fl_Native_File_Chooser::NEW_FOLDER);
        const int outcome = chooser.show();
        redraw_everything();
        if (outcome != 0 || !chooser.filename() || !*chooser.filename())
            return std::nullopt;
        return utf8_to_oem(chooser.filename());
    }

    // After a child program: input typed meanwhile is dropped (close requests excepted), and
    // the windows are drawn anew, since nothing repainted them while it ran.
    void after_child()
    {
        Fl::check();
        std::erase_if(m_input, [](const RawInput& input) { return input.kind != RawInput::Kind::Close; });
        redraw_everything();
    }

    // The top-left corner of a box of `size` centred over the application window (the screen
    // when there is none), kept on the screen.
    Point centred_over_owner(Size size)
    {
        int x = (Fl::w() - size.width) / 2;
        int y = (Fl::h() - size.height) / 2;
        if (Mirror* owner = find_mirror(app_window()); owner && owner->window && owner->window->shown()) {
            x = owner->window->x() + (owner->window->w() - size.width) / 2;
            y = owner->window->y() + (owner->window->h() - size.height) / 2;
        }
        return { std::clamp(x, 0, std::max(0, Fl::w() - size.width)), std::clamp(y, 0, std::max(0, Fl::h() - size.height)) };
    }

    void redraw_everything()
    {
        for (auto& [id, mirror] : m_mirrors) {
            if (mirror.window)
                mirror.window->redraw();
        }
        Fl::flush();
    }

    void render_icon()
    {
        const auto picture = find_picture(3000);
        if (!picture)
            return;
        Fl_Image_Surface surface(picture->width, picture->height);
        surface.set_current();
        draw_picture(*picture, 0, 0, picture->width, picture->height);
        m_icon.reset(surface.image());
        Fl_Display_Device::display_device()->set_current();
        if (m_icon)
            Fl_Window::default_icon(m_icon.get());
    }

    std::map<ControlId, Mirror> m_mirrors;
    std::deque<RawInput> m_input;
    std::deque<ItemTarget> m_item_targets;
    std::vector<std::unique_ptr<Fl_Text_Buffer>> m_retired_buffers;
    std::atomic<bool> m_woken { false };
    CellGrid* m_grid { nullptr };
    ControlId m_grid_window { no_control };
    std::unique_ptr<Fl_RGB_Image> m_icon;
};

}

std::optional<Size> fltk_screen_size()
{
    if (!fl_display)
        return std::nullopt;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Fl::screen_xywh(x, y, width, height, 0);
    return Size { width, height };
}

Status open_fltk_desktop(Clock& clock, std::unique_ptr<Desktop>* desktop)
{
    const char* name = std::getenv("DISPLAY");
    if (!fl_display) {
        if (!name || !*name)
            return Status::not_found(std::string(no_display_message));
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return Status::not_found(std::string(no_display_message));
        fl_open_display(display);
    }
    const auto size = fltk_screen_size();
    if (!size)
        return Status::not_found(std::string(no_display_message));
    *desktop = std::make_unique<FltkDesktop>(clock, *size);
    return Status::ok();
}

}
