/*
 * Builds the launcher's window and toolbar and serves them until a close request.
 * build_main_window must come first, because build_toolbar places everything inside the drawing
 * area it leaves in the state. Buttons and lesson keys lead to run_action, APPQUIT or a practice
 * pop-up, all called from the dispatch step of the event loop. The hint key functions turn a
 * control's help id and the current language into a lookup key.
 */
#include "launcher/shell/shell.h"

#include <cstdio>

namespace launcher {

using vok::ControlId;
using vok::ControlKind;
using vok::ControlProps;

namespace {

constexpr int window_width = 638;
constexpr int window_height = 417;
// The menu bar's strip at the top of the window; the drawing area is the rest.
constexpr int menu_bar_height = vok::Desktop::menu_bar_height;
constexpr int button_size = 42;

// Help ids of the controls that carry a help-id label.
namespace help {
constexpr int plain = 0;
constexpr int students = 5;
// Lessons 1 to 5 take ids 6 to 10, so the centre button's 11 must stay clear of them.
constexpr int first_lesson = 6;
constexpr int centre = 11;
constexpr int column = 12;
constexpr int page = 13;
constexpr int results = 14;
constexpr int quit = 15;
constexpr int help_button = 16;
}

namespace faces {
constexpr int students = 121;
constexpr int column = 127;
constexpr int centre = 128;
constexpr int page = 129;
constexpr int results = 130;
constexpr int quit = 131;
constexpr int help_button = 132;
constexpr int logo = 2000;
}

}

// Language 2 and id 14 give 00020014. The remainders keep each part to four digits: an id of 12345
// would appear as 2345.
std::string hint_key(int language, int help_id)
{
    char key[16];
    std::snprintf(key, sizeof key, "%04d%04d", language % 10000, help_id % 10000);
    return key;
}

std::optional<std::string> hint_key_of(const Launcher& launcher, ControlId control)
{
    std::optional<int> const id = launcher.desktop.help_id_of(control);
    if (!id || *id == vok::no_help_id)
        return std::nullopt;
    // The language is read at each call, so a key made after the language changes follows the new
    // one.
    return hint_key(launcher.state.nLangID, *id);
}

void build_main_window(Launcher& launcher)
{
    LauncherState& state = launcher.state;
    vok::Desktop& desktop = launcher.desktop;
    vok::Size const screen = desktop.desktop_size();
    // Whole pixels: an odd difference drops its half pixel.
    vok::Rect const rect { (screen.width - 640) / 2 + 2, (screen.height - 520) / 2 + 82, window_width, window_height };
    ControlProps props;
    props.caption = "Kolvam";
    props.visible = false;
    props.help_id = help::plain;
    state.oWin = desktop.create_window(ControlKind::Window, vok::desktop_control, rect, props);
    desktop.show(state.oWin);
    desktop.set_app_window(state.oWin);
    desktop.set_focus(vok::no_control);

    ControlProps area;
    area.background = vok::palette::black;
    area.font = "8.Arial";
    // Heights count from the bottom, so an area starting at 0 and shortened by the menu bar's
    // height leaves the strip free at the top.
    vok::Rect const client { 0, 0, window_width, window_height - menu_bar_height };
    state.drawingArea = desktop.create(ControlKind::DrawingArea, state.oWin, client, area);
}

void build_toolbar(Launcher& launcher)
{
    LauncherState& state = launcher.state;
    vok::Desktop& desktop = launcher.desktop;
    vok::Rect const area = desktop.rect(state.drawingArea);
    // The height of the drawing area and its place in the window place the toolbar at its top.
    int const top = area.height + area.y;

    ControlProps box;
    box.background = vok::palette::dark_grey;
    box.clip_siblings = true;
    box.help_id = help::plain;
    // The box spans top - 52 to top - 4 and the buttons top - 49 to top - 7, which leaves three
    // pixels above and below them.
    state.oXbp40 = desktop.create(ControlKind::RaisedBox, state.drawingArea, { 3, top - 52, 625, 48 }, box);

    auto button = [&](int x, int face, int help_id) {
        ControlProps props;
        props.face = face;
        props.help_id = help_id;
        vok::Rect const rect { x, top - 49, button_size, button_size };
        return desktop.create(ControlKind::FaceButton, state.drawingArea, rect, props);
    };
    state.oXbp41 = button(7, faces::students, help::students);
    // This handler and those below keep a reference to the launcher, which must therefore outlive
    // the controls.
    desktop.on_activate(state.oXbp41, [&launcher] { run_action(launcher, 101); });
    // Lesson availability gives the lesson buttons their faces.
    for (int lesson = 1; lesson <= 5; ++lesson) {
        // The lesson buttons stand edge to edge: lesson 1 starts at 56 and lesson 5 at 224, ending
        // at 266, just short of the centre button at 273. Face 0 stands only until CONFITEC sets
        // the real one.
        ControlId const id = button(56 + 42 * (lesson - 1), 0, help::first_lesson + lesson - 1);
        state.oXbp4x[static_cast<std::size_t>(lesson)] = id;
        // The lesson is captured by value so that each button keeps its own number; a reference
        // would outlive the loop variable. Lesson 3 sends 203, the same code as its menu item.
        desktop.on_activate(id, [&launcher, lesson] { run_action(launcher, 200 + lesson); });
        desktop.on_key(id, [&launcher, lesson](int key) { TECLADO(launcher, lesson, key); });
    }
    state.oXbp47 = button(273, faces::centre, help::centre);
    // The pop-ups take their lesson names from the state while they are built, so the practice
    // lessons must be read before the toolbar is made.
    CREATEMENUPRA1(launcher, state.oXbp47);
    state.oXbp48 = button(315, faces::column, help::column);
    CREATEMENUPRA2(launcher, state.oXbp48);
    state.oXbp49 = button(357, faces::page, help::page);
    CREATEMENUPRA3(launcher, state.oXbp49);
    state.oXbp50 = button(406, faces::results, help::results);
    desktop.on_activate(state.oXbp50, [&launcher] { run_action(launcher, 401); });
    state.oXbp51 = button(540, faces::quit, help::quit);
    // APPQUIT does not return, so control never comes back from this handler to the event loop.
    desktop.on_activate(state.oXbp51, [&launcher] { APPQUIT(launcher); });
    state.oXbp52 = button(582, faces::help_button, help::help_button);
    desktop.on_activate(state.oXbp52, [&launcher] { run_action(launcher, 601); });

    ControlProps logo;
    logo.face = faces::logo;
    logo.clip_siblings = true;
    logo.help_id = help::plain;
    state.oLogo = desktop.create(ControlKind::Picture, state.drawingArea, { 51, 128, 526, 149 }, logo);
}

void TECLADO(Launcher& launcher, int lesson, int key)
{
    // Enter and Space press the button; the launcher goes on afterwards, as after a click.
    if (key == vok::key::enter || key == vok::key::space)
        run_action(launcher, 200 + lesson);
}

void main_event_loop(Launcher& launcher)
{
    vok::Desktop& desktop = launcher.desktop;
    vok::Desktop::Loop const loop(desktop);
    for (;;) {
        vok::Event const event = desktop.wait();
        // An engine run started by a handler is waited for inside this call, so the loop takes its
        // next event only after the run and its refresh. The close test follows, so handlers of a
        // close event run before the loop ends.
        desktop.dispatch(event);
        if (event.code == vok::events::close)
            return;
    }
}

}
