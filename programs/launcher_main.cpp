// The launcher: the program students start. It runs the lesson engine once per action.

#include "launcher/shell/shell.h"
#include "platform/fltk/desktop_choice.h"

int main()
{
    return vok::run_on_desktop([](vok::Desktop& desktop, const vok::Folders& folders) { return launcher::run(desktop, folders); });
}
