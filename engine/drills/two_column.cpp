#include "engine/drills/two_column.h"

#include "platform/base/text.h"

namespace engine {

namespace {

SpanFamily two_column_family()
{
    return { .CARA_ini = 12, .erase_margin = 1, .seed_each_block = true,
        .first_run_lessons = { 2, 3 }, .preset_width = &EngineState::nPar6a, .preset_period = &EngineState::nPar6b };
}

}

TwoColumnDrill::TwoColumnDrill(bool show)
    : SpanDrill(two_column_family(), show)
{
}

bool TwoColumnDrill::column(DrillCall& call, int field)
{
    EngineState& state = call.state;
    for (int J = 1; J <= call.LINEAS_PAG - 1; ++J) {
        if (call.run_over() || !state.APARECE)
            return false;
        // Centred in the field: the middle stays put while the blocks grow.
        block_cycle(call, J + 1, [&state, field](int width) {
            return field + static_cast<int>(vok::INT((state.W1_BLOQUEY - width) / 2));
        });
    }
    return true;
}

// One page: the left column top to bottom, then the right one; Esc is looked for at its end.
bool TwoColumnDrill::run_pass(DrillCall& call)
{
    if (column(call, left_field))
        column(call, right_field);
    return !call.escape_read() && call.state.APARECE;
}

double EJERCI3(Engine& engine, bool lShow)
{
    TwoColumnDrill drill(lShow);
    return run_drill(engine, drill);
}

}
