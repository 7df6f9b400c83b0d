/*
 * Pins down the pure conversions behind the FLTK look, namely font strings, console and control
 * colours and message box text, and checks that opening a desktop without a display fails cleanly.
 * The conversion tests call free functions with literal input and compare exact results, so they
 * need no window. The last test changes the process environment, and that change outlives it.
 */
#include "platform/fltk/fltk_headers.h"

#include "platform/fltk/fltk_desktop.h"
#include "platform/fltk/look.h"
#include "platform/base/codepage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vok {
namespace {

TEST(Look, FontsFromPointsAndFace)
{
    struct Case {
        const char* text;
        FontChoice expected;
    };
    // Sizes are points turned into pixels at 96 per 72 and rounded to nearest: 8 gives 10.67, so
    // 11, while 10 gives 13.33, so 13. Text with no leading number, or with one too large for a
    // 32-bit int, yields a default FontChoice.
    const Case cases[] = {
        { "8.Arial", { FL_HELVETICA, 11 } },
        { "10.Arial", { FL_HELVETICA, 13 } },
        { "12.Arial Bold", { FL_HELVETICA_BOLD, 16 } },
        { "16.Arial", { FL_HELVETICA, 21 } },
        { "12.Times New Roman Bold", { FL_TIMES_BOLD, 16 } },
        { "7.Small", { FL_HELVETICA, 9 } },
        { "8.Courier", { FL_COURIER, 11 } },
        { "", {} },
        { "Arial", {} },
        { "x.Arial", {} },
        { "99999999999.Arial", {} },
    };
    for (const auto& test : cases) {
        // Every row shares one EXPECT line, so the trace tells which text failed.
        SCOPED_TRACE(test.text);
        EXPECT_EQ(parse_font(test.text), test.expected);
    }
}

TEST(Look, ConsoleColoursFollowTheLetters)
{
    // N black, B blue, GR+ yellow, W+ white, BG+ bright cyan: what the screens ask for.
    EXPECT_EQ(console_colour(0), fl_rgb_color(0, 0, 0));
    EXPECT_EQ(console_colour(1), fl_rgb_color(0, 0, 0xAA));
    EXPECT_EQ(console_colour(4), fl_rgb_color(0xAA, 0, 0));
    EXPECT_EQ(console_colour(7), fl_rgb_color(0xAA, 0xAA, 0xAA));
    // 11 is 8+2+1: the bright bit lifts each channel to 0x55, and green and blue add 0xAA to reach
    // 0xFF.
    EXPECT_EQ(console_colour(11), fl_rgb_color(0x55, 0xFF, 0xFF));
    EXPECT_EQ(console_colour(14), fl_rgb_color(0xFF, 0xFF, 0x55));
    EXPECT_EQ(console_colour(15), fl_rgb_color(0xFF, 0xFF, 0xFF));
}

TEST(Look, PaletteOfTheControls)
{
    EXPECT_EQ(palette_colour(0), fl_rgb_color(255, 255, 255));
    EXPECT_EQ(palette_colour(1), fl_rgb_color(0, 0, 0));
    EXPECT_EQ(palette_colour(2), fl_rgb_color(0, 0, 255));
    EXPECT_EQ(palette_colour(3), fl_rgb_color(255, 0, 0));
    EXPECT_EQ(palette_colour(7), fl_rgb_color(255, 255, 0));
    EXPECT_EQ(palette_colour(8), fl_rgb_color(128, 128, 128));
    EXPECT_EQ(palette_colour(9), fl_rgb_color(0, 0, 128));
    EXPECT_EQ(palette_colour(10), fl_rgb_color(128, 0, 0));
    EXPECT_EQ(palette_colour(15), fl_rgb_color(192, 192, 192));
    // Indexes outside the table, negative or too large, fall back to the same white as index 0.
    EXPECT_EQ(palette_colour(-2), fl_rgb_color(255, 255, 255));
    EXPECT_EQ(palette_colour(99), fl_rgb_color(255, 255, 255));
}

TEST(Look, MessageBoxTextIsWrappedToStayOnTheScreen)
{
    // One long line of the engine (CP850: \xA1 i acute, \xA3 u acute) and a composed three-line text.
    const std::string long_text = "Has dejado esta parte antes de terminarla, as\xA1 que la lecci\xA2n acaba aqu\xA1 y el "
                                  "resultado no se guarda. Vuelve a empezar cuando quieras desde el principio.";
    const std::string shown = message_box_text(long_text);
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        const size_t end = shown.find('\n', start);
        // On the last line end is npos, and substr cuts the oversized count at the end of the
        // string.
        lines.push_back(shown.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    ASSERT_GE(lines.size(), 2u);
    for (const std::string& line : lines) {
        // Width is counted in OEM bytes, one per character; in UTF-8 an accented letter takes two
        // and would make the line look too long.
        EXPECT_LE(utf8_to_oem(line).size(), static_cast<size_t>(message_box_columns)) << line;
        EXPECT_FALSE(line.ends_with(' ')) << line;
    }
    EXPECT_EQ(lines[0].substr(0, 8), "Has deja");
    // The match includes a plain space, so it also fails if a line break falls between these two
    // words.
    EXPECT_NE(shown.find("as\xC3\xAD que"), std::string::npos) << "accents in UTF-8";

    EXPECT_EQ(message_box_text("** ERROR 1 **"), "** ERROR 1 **");
    // CRLF becomes a single LF, and the empty line between paragraphs survives.
    EXPECT_EQ(message_box_text("Uno\r\n\r\nTres"), "Uno\n\nTres");
}

TEST(NoDisplay, OneClearLine)
{
    // Must run before the open call, and stays in force for any later test in the same process.
    unsetenv("DISPLAY");
    SystemClock clock;
    std::unique_ptr<Desktop> desktop;
    const Status status = open_fltk_desktop(clock, &desktop);
    EXPECT_FALSE(status.is_ok());
    EXPECT_EQ(status.message(), "no display: set DISPLAY or run with VOK_DESKTOP=headless");
    EXPECT_EQ(desktop, nullptr);
}

}
}
