#include "engine/common/dialog_exit.h"

#include "platform/headless/headless.h"

#include <gtest/gtest.h>

namespace {

// A dialog that ends on its leave flag: its exit button ends the wait loop and nothing else;
// Enter and a close request only end one inner wait, as they do in the presets dialog.
TEST(DialogExit, ExitButtonEndsTheLoopOnlyThroughTheLeaveFlag)
{
    vok::HeadlessDesktop desktop;
    desktop.open_console_window("vok");
    bool lSalir = true; // left over from an earlier dialog
    vok::ControlId const exit = desktop.create(
        vok::ControlKind::TextButton, vok::no_control, { 10, 10, 80, 20 }, { .caption = "Ok" });
    desktop.on_activate(exit, [&lSalir] { vok::PSALIR(lSalir); });
    vok::ScriptOperator script;
    script.then(vok::steps::press(vok::key::enter))
        .then(vok::steps::close())
        .then(vok::steps::click_caption("Ok"));
    desktop.set_operator([&script](const vok::ScreenView& view) { return script(view); });

    lSalir = false;
    int events = 0;
    vok::Desktop::Loop loop(desktop);
    while (!lSalir) {
        vok::Event const event = desktop.wait();
        desktop.dispatch(event);
        ++events;
    }
    EXPECT_TRUE(script.done());
    EXPECT_EQ(events, 3);
    EXPECT_TRUE(desktop.exists(exit));
}

}
