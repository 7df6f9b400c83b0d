#include "launcher/shell/shell.h"

namespace launcher {

// The one place where the launcher shell is joined to the study advisor and the tooltips:
// each fills its slots here when it lands. An empty slot does nothing.
Hooks subsystem_hooks()
{
    Hooks hooks;
    return hooks;
}

}
