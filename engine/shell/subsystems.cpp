#include "engine/shell/shell.h"

#include "engine/lesson/lesson.h"
#include "engine/progress/progress.h"
#include "engine/settings/help.h"
#include "engine/settings/presets.h"
#include "engine/reading/initial_evaluation.h"
#include "engine/students/registration.h"
#include "engine/students/results.h"
#include "engine/settings/presets_dialog.h"
#include "engine/text/chooser.h"

namespace engine {

// The one place where the dispatcher and the start-up are joined to the later subsystems:
// each fills its slots here when it lands. An empty slot does nothing.
Hooks subsystem_hooks()
{
    Hooks hooks;
    hooks.CHECA_ESTADO = CHECA_ESTADO;
    install_text_hooks(hooks);
    hooks.LERAP = [](Engine& engine, int record) { return LERAP(engine, record, section_steps(), section_runners()); };
    hooks.PCARGA = PCARGA;
    hooks.CARGAAYU = CARGAAYU;
    hooks.EV_INICIAL = [](Engine& engine) { EV_INICIAL(engine); };
    hooks.ALTA_ALUX = ALTA_ALUX;
    hooks.RESULTADOS = [](Engine& engine, bool first) { RESULTADOS(engine, first); };
    hooks.PPARA = PPARA;
    hooks.AYUDA = AYUDA;
    return hooks;
}

}
