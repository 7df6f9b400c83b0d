// The lesson engine: one action per run, chosen by the launcher.

#include "engine/shell/shell.h"
#include "platform/fltk/desktop_choice.h"

int main()
{
    return vok::run_on_desktop([](vok::Desktop& desktop, const vok::Folders& folders) { return engine::run(desktop, folders); });
}
