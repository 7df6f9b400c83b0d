#include "launcher/shell/shell.h"
#include "launcher/shell/tooltips.h"

namespace launcher {

// The one place where the launcher shell is joined to the study advisor and the tooltips:
// each fills its slots here when it lands. An empty slot does nothing.
Hooks subsystem_hooks()
{
    Hooks hooks;
    hooks.start_tooltips = start_tooltips;
    return hooks;
}

}
