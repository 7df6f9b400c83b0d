#pragma once

// The centre-flash visual-span drill of section "EJ4" (lesson 1): one block at a time flashes
// near the middle of the window, on two rows in turn; it starts 6 wide and grows without a
// limit but the run's length.

#include "engine/drills/span_drill.h"

namespace engine {

class CentreFlashDrill final : public SpanDrill {
public:
    explicit CentreFlashDrill(bool show = true);

    bool first_run_due(DrillCall&) override;
    void begin_run(DrillCall&) override;
    bool run_pass(DrillCall&) override;

private:
    int m_nLmm { 1 }; // blocks shown in the run, plus one: its parity picks the row
};

// First console row of the two the blocks alternate on.
inline constexpr int centre_row = 15;

// EJERCI4(lShow): one call of the drill, with the contract of EJERCICIO.
double EJERCI4(Engine&, bool lShow = true);

}
