#pragma once

// The engine's help: the topic tree of the help topic file and the welcome text, loaded at
// every engine start, and the help topic browser (action 601).

#include "engine/shell/engine_state.h"

namespace engine {

// Fills the topic tree (tit1 to tem3) from "len\temas<n>.tx" of the current language; every
// slot without a topic holds " ". Entries the file holds after its end entry (whose key holds
// text 110), entries without a topic number and numbers beyond 8 fill nothing. A missing file
// leaves the tree empty.
void CARGAAYU(Engine&);

// The help topic browser over the engine window: the welcome text and the level-1 topics at the
// root, a topic's text and its sub-topics below it, down to the third level; back climbs one
// level, exit closes it. Returns when it is closed (exit, or a close request). The argument has
// no effect.
void AYUDA(Engine&, int);

}
