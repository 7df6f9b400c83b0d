#pragma once

// The pictures the programs show, described as data: the FLTK backend draws them from these
// descriptions, the headless backend only records their numbers.
//
// Numbering: face k of language n (1 Spanish, 2 English) is picture n * 100 + k, and its
// greyed form is k + 50. The launcher's toolbar pictures (121-132, greyed lessons 142-146),
// the plain panels 3 and 4, the logos 2000 and 2400 and the icon 3000 have fixed numbers and
// look the same in both languages.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace vok {

enum class PictureStyle {
    Face,          // a raised button face with a caption and a pictogram
    GreyedFace,    // the same face, flat and grey, standing in for a button not offered
    Tool,          // a square toolbar button face with a pictogram and no caption
    GreyedTool,    // a toolbar face that is not offered
    LevelsPanel,   // the reading-levels chart with room below it for the figure lines
    Logo,          // the product name on its ground
    Icon,          // the program icon
    Plain,         // a plain coloured area
};

enum class Pictogram {
    Blank,
    Stop,          // a square
    Clock,
    Faster,        // arrows pointing up
    Slower,        // arrows pointing down
    Finish,        // a flag
    Repeat,        // a circular arrow
    Enter,         // an arrow into a door
    Skip,          // an arrow jumping a bar
    Continue,      // an arrow to the right
    Start,         // a triangle, as on a player
    Print,         // a printer
    Restore,       // an arrow turning back
    Advice,        // a light bulb
    Previous,      // an arrow to the left
    Return,        // a bent arrow back
    Students,      // two people
    Digit,         // the lesson number
    Column,        // a runner between two posts
    Centre,        // a runner in a circle
    Page,          // a runner over an open book
    Results,       // a clipboard with a lined sheet
    Quit,          // rising arrows
    Help,          // a book with a question mark
    Eye,           // the product's mark: an eye with speed lines
};

// Plain colours of the pictures, as RGB.
struct Rgb {
    unsigned char red { 0 };
    unsigned char green { 0 };
    unsigned char blue { 0 };

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct PictureDescription {
    int number { 0 };
    int width { 0 };
    int height { 0 };
    PictureStyle style { PictureStyle::Plain };
    Pictogram pictogram { Pictogram::Blank };
    // OEM (CP850) bytes; empty when the picture has no caption.
    std::string_view caption;
    // The reading-levels panel: the unit line and the word before the open top level.
    std::string_view unit;
    std::string_view above;
    // The lesson number on lesson faces.
    int digit { 0 };
    // The ground of plain pictures and logos.
    Rgb ground;
};

// The description of a picture number, or nothing for a number no program uses.
std::optional<PictureDescription> find_picture(int number);

// Every picture number the programs use, in increasing order.
std::vector<int> all_picture_numbers();

// The speed levels of the reading-levels panel, in words per minute; the last is open above.
struct ReadingLevel {
    int lowest { 0 };
    int highest { 0 }; // 0 for the open top level
};
inline constexpr std::array<ReadingLevel, 6> reading_levels { {
    { 1, 250 }, { 251, 350 }, { 351, 450 }, { 451, 550 }, { 551, 650 }, { 651, 0 },
} };

}
