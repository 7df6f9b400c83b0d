#include "launcher/advisor/advisor.h"
#include "launcher/shell/lesson_availability.h"
#include "launcher/shell/shell.h"
#include "launcher/shell/tooltips.h"

namespace launcher {

// The one place where the launcher shell is joined to the study advisor and the tooltips:
// each fills its slots here when it lands. An empty slot does nothing.
Hooks subsystem_hooks()
{
    Hooks hooks;
    hooks.start_tooltips = start_tooltips;
    hooks.CHECA_ESTADO = CHECA_ESTADO;
    hooks.CONFITEC = CONFITEC;
    hooks.QUE_HACER = QUE_HACER;
    return hooks;
}

}
