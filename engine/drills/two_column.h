#pragma once

// The two-column visual-span drill of section "EJ3" (lessons 2 and 3): blocks flash down a
// left column and then down a right column, each centred in a field as wide as the lesson's
// block width.

#include "engine/drills/span_drill.h"

namespace engine {

class TwoColumnDrill final : public SpanDrill {
public:
    explicit TwoColumnDrill(bool show = true);

    bool run_pass(DrillCall&) override;

private:
    // One column of a page from console column `field`; false when it was left for time or Stop.
    bool column(DrillCall&, int field);
};

// First console column of the left and the right column field.
inline constexpr int left_field = 1;
inline constexpr int right_field = 40;

// EJERCI3(lShow): one call of the drill, with the contract of EJERCICIO.
double EJERCI3(Engine&, bool lShow = true);

}
