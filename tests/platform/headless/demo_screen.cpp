// A tiny screen run by the operator tests as a separate process: console text, two face
// buttons, a label and a spinner, driven by the script named by VOK_OPERATOR.

#include "platform/base/program_exit.h"
#include "platform/headless/headless.h"

#include <cstdio>
#include <exception>

namespace {

// Returns 2 when no desktop can be made and 0 once the loop ends, whether by the finish button or
// by a close event.
int run()
{
    vok::Status status;
    auto desktop = vok::make_headless_desktop(&status);
    if (!desktop) {
        std::fprintf(stderr, "%s\n", status.message().c_str());
        return 2;
    }
    vok::Desktop& d = *desktop;
    d.open_console_window("Demo");
    d.set_colour("W+/B");
    d.write(2, 5, "Pulse Start");
    vok::ControlId const label = d.create(vok::ControlKind::Label, vok::no_control, { 10, 60, 200, 20 }, { .caption = "Listo" });
    vok::ControlId const spinner = d.create(vok::ControlKind::Spinner, vok::no_control, { 10, 90, 40, 20 },
        { .value = 5, .minimum = 1, .maximum = 9 });
    vok::ControlId const start = d.create(vok::ControlKind::FaceButton, vok::no_control, { 10, 12, 0, 0 }, { .face = 111 });
    vok::ControlId const finish = d.create(vok::ControlKind::FaceButton, vok::no_control, { 110, 12, 0, 0 }, { .face = 106 });
    bool done = false;
    // The spinner is read at activation, not here, so an untouched one gives "Start 5". The
    // handlers capture locals by reference, which is sound only while run() is still active.
    d.on_activate(start, [&] { d.set_caption(label, "Start " + std::to_string(d.value(spinner))); });
    d.on_activate(finish, [&] {
        d.message_box("Fin " + d.caption(label));
        done = true;
        // The loop tests done only between events; should this handler run inside wait(), the
        // posted key gives wait() something to return.
        d.post_key(vok::key::enter);
    });
    d.set_focus(spinner);
    // Declared after the desktop it refers to, so it is destroyed first.
    vok::Desktop::Loop loop(d);
    int closes = 0;
    while (!done) {
        vok::Event const event = d.wait();
        if (event.code == vok::events::close)
            ++closes;
        // A close event is still dispatched before the loop stops, so closes ends as 0 or 1.
        d.dispatch(event);
        if (closes > 0)
            break;
    }
    std::printf("label=%s value=%d closes=%d\n", d.caption(label).c_str(), d.value(spinner), closes);
    return 0;
}

}

int main()
{
    try {
        return run();
    } catch (const vok::ProgramExit& exit) {
        // An exit raised as an exception inside run() keeps its own code, and the summary line is
        // not printed.
        return exit.code;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 3;
    }
}
