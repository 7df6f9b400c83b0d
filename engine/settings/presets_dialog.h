#pragma once

// The reading-parameter presets dialog: the three presets, one shown at a time, their values in
// drop-down lists with entry fields and their reject flags in check boxes, the factory defaults
// restored on request. Leaving it saves the preset selected then and applies it.

#include "engine/shell/engine_state.h"

namespace engine {

// Shows the dialog with preset 1, 2 or 3 selected (any other number: none) and waits until it
// is left with Continue; a close request or Enter does not leave it. The selected preset's file
// is then written and the preset applied; a value that cannot be saved is refused with a message
// and the dialog stays. Returns the preset selected, or 2 when none is.
double PPARA(Engine&, double preset);

}
