#pragma once

// The exit handler of the dialogs that end on a leave flag (the presets dialog, the launcher's
// language chooser). Such a dialog clears its flag before its wait loop and ends the loop once
// the flag is set; the handler sets it and touches nothing else, so any such dialog can use it.

namespace vok {

void PSALIR(bool& lSalir);

}
