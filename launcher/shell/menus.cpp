#include "launcher/shell/shell.h"

#include "platform/base/text.h"

namespace launcher {

using vok::ControlId;

namespace {

// Help-id label of every menu and sub-menu.
constexpr int menu_help_id = 0;

// A practice lesson's name as a menu caption. A course with fewer records than the menus
// name gives an empty entry, which cannot be chosen.
void add_practice_item(vok::Desktop& desktop, ControlId menu, const std::string& lesson,
    std::function<void(int)> own_handler = {})
{
    desktop.add_menu_item(menu, vok::trim_right(lesson), std::move(own_handler));
    if (vok::trim(lesson).empty())
        desktop.set_item_enabled(menu, static_cast<int>(desktop.controls().find(menu)->menu_items.size()), false);
}

// A menu whose item k asks for the engine run base + k, then the full refresh.
std::function<void(int)> runs_from(Launcher& launcher, int base)
{
    return [&launcher, base](int item) { run_action(launcher, base + item); };
}

// A pop-up item asks for its run and then only the advice.
void run_practice(Launcher& launcher, int code)
{
    if (RUSH(launcher, code) && launcher.hooks.QUE_HACER)
        launcher.hooks.QUE_HACER(launcher);
}

void build_popup(Launcher& launcher, ControlId button, int base, const std::vector<std::string>& lessons)
{
    vok::Desktop& desktop = launcher.desktop;
    ControlId const menu = desktop.create_popup(button);
    desktop.set_help_id(menu, vok::no_help_id); // a pop-up menu carries no help-id label
    for (const std::string& lesson : lessons)
        add_practice_item(desktop, menu, lesson, [&launcher, base](int item) { run_practice(launcher, base + item); });
    // Opens at the button's lower-left corner, wherever the button was pressed.
    desktop.on_left_down(button, [&desktop, menu, button] { desktop.popup(menu, button, { 0, 0 }); });
}

}

void CREATEMENUSYSTEM(Launcher& launcher)
{
    LauncherState& state = launcher.state;
    vok::Desktop& desktop = launcher.desktop;
    const vok::Translations& aTa = state.aTa;
    auto bar_menu = [&](int title, std::function<void(int)> handler) {
        return desktop.add_bar_menu(state.oWin, aTa[title], menu_help_id, std::move(handler));
    };

    ControlId const students = bar_menu(39, runs_from(launcher, 100));
    desktop.add_menu_item(students, aTa[40]);
    desktop.add_menu_item(students, aTa[379]);

    state.oMenu2 = bar_menu(41, runs_from(launcher, 200));
    for (int lesson = 1; lesson <= 5; ++lesson)
        desktop.add_menu_item(state.oMenu2, aTa[41 + lesson]);

    // A sub-menu's items call only its own handler, so this one's base is never sent.
    ControlId const practice = bar_menu(47, runs_from(launcher, 300));
    auto submenu = [&](int title, int base, std::initializer_list<const std::string*> lessons) {
        ControlId const menu = desktop.create_menu(practice, aTa[title], menu_help_id, runs_from(launcher, base));
        for (const std::string* lesson : lessons)
            add_practice_item(desktop, menu, *lesson);
        desktop.add_submenu(practice, menu, aTa[title]);
    };
    submenu(48, 310, { &state.Centr[2] });
    submenu(49, 320, { &state.Colum[2], &state.Colum[3] });
    submenu(50, 330, { &state.Pagin[2], &state.Pagin[3] });

    ControlId const results = bar_menu(51, runs_from(launcher, 400));
    desktop.add_menu_item(results, aTa[52]);
    ControlId const quit = bar_menu(53, [&launcher](int) { APPQUIT(launcher); });
    desktop.add_menu_item(quit, aTa[54]);
    ControlId const help = bar_menu(55, [&launcher](int) { run_action(launcher, 601); });
    desktop.add_menu_item(help, aTa[56]);

    state.oMenubar1 = desktop.controls().find(students)->parent;
}

void CREATEMENUPRA1(Launcher& launcher, ControlId button)
{
    build_popup(launcher, button, 310, { launcher.state.Centr[2] });
}

void CREATEMENUPRA2(Launcher& launcher, ControlId button)
{
    build_popup(launcher, button, 320, { launcher.state.Colum[2], launcher.state.Colum[3] });
}

void CREATEMENUPRA3(Launcher& launcher, ControlId button)
{
    build_popup(launcher, button, 330, { launcher.state.Pagin[2], launcher.state.Pagin[3] });
}

}
