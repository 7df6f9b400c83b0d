/*
 * Sets the pixel offset of each screen class and keeps low frames above the bottom bar.
 */
#include "engine/shell/shell.h"

#include <algorithm>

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

int clear_of_bottom_bar(const EngineState& state, int layout_foot)
{
    // The bar stands 1 pixel above the window's foot and is 78 high.
    constexpr int bar_top = 80;
    if (state.TAMAN != 1)
        return state.QQ;
    // With QQ at 0, a foot of 30 gives 50; from 80 up, QQ stands.
    return std::max(state.QQ, bar_top - layout_foot);
}

}
