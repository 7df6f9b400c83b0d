/*
 * Gives the preset tests one fixture that stands in for both disk and screen. The constructor
 * opens the console window, installs the operator and loads the message texts, so a test body
 * starts with an engine ready to call. A test usually puts files in place with write, builds
 * controls with make_fields, runs a routine on engine or state, then reads the outcome through
 * file, texts and checks. Files, desktop and engine are shared by all helpers of one test and
 * built anew for the next.
 */
#pragma once

// An engine on the headless desktop with its files in memory, the texts the preset routines
// show, and an operator that answers every message box.

#include "engine/settings/presets.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <string>

namespace settings_test {

inline void set_preset_texts(vok::Translations& aTa)
{
    aTa.set(110, "END");
    aTa.set(353, "Period");
    aTa.set(363, "Speed limit");
    aTa.set(372, "Margin");
    aTa.set(389, "Level B");
    aTa.set(390, "Level A");
    aTa.set(395, "Record busy");
    aTa.set(510, "Refused:");
    aTa.set(511, "From ");
    aTa.set(512, " to ");
    aTa.set(513, "Damaged:");
    aTa.set(514, "Not saved:");
    aTa.set(515, "Level not recorded:");
    aTa.set(516, "Student not recorded:");
}

// Every control shown on the engine window lies inside it; gives how many were looked at.
inline int expect_inside_window(const vok::HeadlessDesktop& desktop, const vok::ScreenView& view)
{
    vok::Rect const client = desktop.rect(desktop.app_window());
    int checked = 0;
    for (const vok::ControlState* control : view.controls.controls()) {
        // Windows, the desktop and hidden controls are not counted, so a result of 0 tells the
        // caller that nothing was tested.
        if (control->is_window() || control->kind == vok::ControlKind::Desktop
            || !view.controls.is_shown(control->id))
            continue;
        vok::Rect const at = desktop.window_rect_top_left(control->id);
        // Touching the far edge is allowed: in a 640 wide client, x 600 with width 40 passes and x
        // 601 fails. EXPECT lets the loop go on, so one run reports every control that sticks out.
        EXPECT_TRUE(
            at.x >= 0 && at.y >= 0 && at.x + at.width <= client.width && at.y + at.height <= client.height)
            << vok::kind_name(control->kind) << " \"" << control->caption << "\" at " << at.x << "," << at.y
            << " " << at.width << "x" << at.height << " in " << client.width << "x" << client.height;
        ++checked;
    }
    return checked;
}

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest()
        : engine(desktop, files)
    {
        desktop.open_console_window("vok");
        desktop.set_operator([](const vok::ScreenView& view) {
            return view.message_box ? vok::Action::answer() : vok::Action::nothing();
        });
        set_preset_texts(engine.state.aTa);
    }

    void write(const std::string& path, const std::string& contents) { files.files[path] = contents; }
    // A failed read gives nullopt, while an existing empty file gives an empty string, so a test
    // can tell the two apart.
    std::optional<std::string> file(const std::string& path)
    {
        std::string contents;
        if (!files.read_file(path, &contents).is_ok())
            return std::nullopt;
        return contents;
    }

    // Ten entry fields and four check boxes as the presets dialog has them.
    engine::PresetFields make_fields()
    {
        engine::PresetFields fields;
        int y = 400;
        for (vok::ControlId& list : fields.lists)
            list = desktop.create(vok::ControlKind::EditList, vok::no_control, { 10, y -= 30, 60, 80 });
        for (vok::ControlId& box : fields.boxes)
            box = desktop.create(vok::ControlKind::CheckBox, vok::no_control, { 100, y += 30, 56, 20 });
        return fields;
    }
    std::vector<std::string> texts(const engine::PresetFields& fields) const
    {
        std::vector<std::string> result;
        for (vok::ControlId list : fields.lists)
            result.push_back(desktop.text(list));
        return result;
    }
    std::vector<bool> checks(const engine::PresetFields& fields) const
    {
        std::vector<bool> result;
        for (vok::ControlId box : fields.boxes)
            result.push_back(desktop.checked(box));
        return result;
    }

    // Declared before engine because its constructor takes both files and desktop; state comes
    // last because it refers into engine.
    vok::MemoryFileSystem files;
    vok::HeadlessDesktop desktop;
    engine::Engine engine;
    engine::EngineState& state { engine.state };
};

}
