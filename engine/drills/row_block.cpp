#include "engine/drills/row_block.h"

#include "platform/base/text.h"

namespace engine {

namespace {

constexpr int POS = 1;        // first column of a row
constexpr int row_edge = 72;  // a block must end by this column

SpanFamily row_block_family()
{
    SpanFamily family { .CARA_ini = 18, .erase_margin = 3, .seed_each_block = false, .frame = kept_status_frame(),
        .first_run_lessons = { 4, 5 }, .preset_width = &EngineState::nPar7a, .preset_period = &EngineState::nPar7b };
    family.frame.fixed_frame_background = vok::palette::label_default;
    return family;
}

}

RowBlockDrill::RowBlockDrill(bool show)
    : SpanDrill(row_block_family(), show)
{
}

// One page: rows 1 to LINEAS_PAG on console rows 2 and down, as many blocks a row as fit.
bool RowBlockDrill::run_pass(DrillCall& call)
{
    EngineState& state = call.state;
    for (int J = 1; J <= call.LINEAS_PAG; ++J) {
        if (call.run_over() || !state.APARECE)
            break;
        state.SEGUN = call.time_of_day();
        // The bound and the row test take the width before the block's own update.
        for (int I = 0; I <= vok::INT(vok::divide(80, state.CARACTERES)) - 1; ++I) {
            if (call.run_over())
                break;
            if (POS + (I + 1) * state.CARACTERES > row_edge)
                break;
            block_cycle(call, J + 1, [I](int width) { return POS + I * width; });
        }
        if (call.escape_read())
            return false;
    }
    return !call.escape_read();
}

double EJERCICIO(Engine& engine, bool lShow)
{
    RowBlockDrill drill(lShow);
    return run_drill(engine, drill);
}

}
