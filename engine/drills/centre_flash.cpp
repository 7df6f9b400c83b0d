#include "engine/drills/centre_flash.h"

namespace engine {

namespace {

SpanFamily centre_flash_family()
{
    // Esc never ends a run: only Stop and the run length do.
    FrameRules frame;
    frame.escape_ends_run = false;
    return { .CARA_ini = 6, .erase_margin = 1, .seed_each_block = true, .frame = frame,
        .preset_width = &EngineState::nPar5a, .preset_period = &EngineState::nPar5b, .width_within_lesson = false,
        .best_width_after_change = true, .lock_message_again = false, .console_clicks_only = true,
        .gap_from_hundredths = true };
}

}

CentreFlashDrill::CentreFlashDrill(bool show)
    : SpanDrill(centre_flash_family(), show)
{
}

// Lesson 1's part counter alone fixes the first run, whatever the lesson is called.
bool CentreFlashDrill::first_run_due(DrillCall& call) { return call.state.EJ[1][1] == 0; }

void CentreFlashDrill::begin_run(DrillCall& call)
{
    SpanDrill::begin_run(call);
    m_nLmm = 1;
}

// One block a pass, so the shell's run-end and Stop tests come before every block.
bool CentreFlashDrill::run_pass(DrillCall& call)
{
    if (show())
        ++m_nLmm;
    // Centred on 79 columns at 640x480, on 74 in the larger windows; the console clips a
    // block wider than the window.
    int const centring_width = call.state.QQ == 0 ? 79 : 74;
    block_cycle(call, centre_row + m_nLmm % 2, [centring_width](int width) { return (centring_width - width) / 2; });
    return true;
}

double EJERCI4(Engine& engine, bool lShow)
{
    CentreFlashDrill drill(lShow);
    return run_drill(engine, drill);
}

}
