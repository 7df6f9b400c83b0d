// The colour codes, indexes and the next-free-colour rule of the registration screen.

#include "engine/students/colours.h"
#include "platform/desktop/model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

TEST(ColourCodes, IndexesByWhatTheCodeHoldsOrBeginsWith)
{
    struct Case {
        const char* code;
        std::optional<int> by_contents;
        std::optional<int> by_prefix;
    } const cases[] {
        { "W+", 1, 1 }, { "N", 2, 2 }, { "B", 3, 3 }, { "R", 4, 4 }, { "GR+", 5, 5 }, { "W", 6, 6 },
        { "W+ ", 1, 1 }, { "W  ", 6, 6 },
        // "B" is tested before yellow; "R" without "G" before it too.
        { "BG+", 3, 3 }, { "RB", 3, 4 }, { "N/W", 2, 2 },
        { "GR", std::nullopt, std::nullopt }, { "", std::nullopt, std::nullopt }, { "   ", std::nullopt, std::nullopt },
        { "X", std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::ARTSUE1(c.code), c.by_contents) << '"' << c.code << '"';
        EXPECT_EQ(engine::index_by_prefix(c.code), c.by_prefix) << '"' << c.code << '"';
    }
}

TEST(ColourCodes, EveryIndexHasItsCodeDiscAndPreview)
{
    using namespace vok::palette;
    struct Case {
        int index;
        const char* code;
        int disc;
        int preview;
    } const cases[] {
        { 1, "W+", white, white }, { 2, "N", black, black }, { 3, "B", blue, dark_blue }, { 4, "R", red, dark_red },
        { 5, "GR+", yellow, yellow }, { 6, "W", pale_grey, pale_grey },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::colour_code(c.index), c.code);
        EXPECT_EQ(engine::disc_colour(c.index), c.disc);
        EXPECT_EQ(engine::preview_colour(c.index), c.preview);
        EXPECT_EQ(engine::ARTSUE1(c.code), c.index); // a stored code reads back as its index
    }
    for (int outside : { 0, 7, -1 }) {
        EXPECT_FALSE(engine::colour_code(outside));
        EXPECT_FALSE(engine::disc_colour(outside));
        EXPECT_FALSE(engine::preview_colour(outside));
    }
}

// Every disc stands out from the ring it is painted on, whatever the button's ground.
TEST(ColourCodes, EveryDiscStandsOutFromItsRing)
{
    for (int index = 1; index <= engine::colour_count; ++index) {
        int const disc = *engine::disc_colour(index);
        int const ring = engine::ring_colour(disc);
        EXPECT_TRUE(ring == vok::palette::black || ring == vok::palette::white) << index;
        EXPECT_GE(std::abs(vok::palette::lightness(disc) - vok::palette::lightness(ring)), 128) << "index " << index;
    }
}

TEST(NextColour, SkipsTheColoursOfTheOtherRoles)
{
    // Letters 6 with background 2 and highlight 5: clicks on the letters give 1, 3, 4, 6, 1.
    int letters = 6;
    std::vector<int> clicks;
    for (int click = 0; click < 5; ++click) {
        letters = engine::SGTCOLOR(letters, letters, 2, 5);
        clicks.push_back(letters);
    }
    EXPECT_EQ(clicks, (std::vector<int> { 1, 3, 4, 6, 1 }));
    // Background 2 with letters 3 and highlight 4: one click gives 5.
    EXPECT_EQ(engine::SGTCOLOR(2, 3, 2, 4), 5);
    // Colours read from the table may be equal; a click still finds a free one.
    EXPECT_EQ(engine::SGTCOLOR(1, 1, 1, 1), 2);
}

}
