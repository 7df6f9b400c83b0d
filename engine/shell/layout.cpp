#include "engine/shell/shell.h"

namespace engine {

void set_layout_offset(EngineState& state)
{
    switch (state.TAMAN) {
    case 1:
        state.Q = 0;
        state.QQ = 0;
        break;
    case 2:
        state.Q = 80;
        state.QQ = 83;
        break;
    default:
        state.Q = 192;
        state.QQ = 167;
        break;
    }
}

}
