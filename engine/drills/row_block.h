#pragma once

// The row-block visual-span drill of section "EJ2" (lessons 4 and 5): blocks flash along each
// row of a page, left to right, row after row.

#include "engine/drills/span_drill.h"

namespace engine {

class RowBlockDrill final : public SpanDrill {
public:
    explicit RowBlockDrill(bool show = true);

    bool run_pass(DrillCall&) override;
};

// EJERCICIO(lShow): one call of the drill; the words per minute of the call when FIN_OK,
// else 0. Leaves the section result in the state (FIN_OK, nAciertos, nDesaciertos, nCheca,
// TIEMPO, CRT "X" or "T", UltTextoSel " ", UltPalabraSel 0).
double EJERCICIO(Engine&, bool lShow = true);

}
