#pragma once

// A student's three screen colours (letters, background, highlight) as colour indexes 1 to 6,
// stored in the students table as console colour codes, with the disc of each colour button and
// the two previews of the registration screen.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Engine;

inline constexpr int colour_count = 6;

// The code stored for an index ("W+", "N", "B", "R", "GR+", "W"), its disc colour and its
// preview colour (palette numbers); nothing for an index outside 1 to 6.
std::optional<std::string_view> colour_code(int index);
std::optional<int> disc_colour(int index);
std::optional<int> preview_colour(int index);
// The ring a disc stands on, so it shows on any ground (a pale grey disc on a pale grey
// button): black around a light colour, white around a dark one.
int ring_colour(int disc);

// ARTSUE1 (and ARTSUEM): the index a code stands for, by what it contains, tested in order:
// "W" and "+" 1, "N" 2, "B" 3, "R" without "G" 4, "G", "R" and "+" 5, "W" without "+" 6.
std::optional<int> ARTSUE1(std::string_view code);

// The index a stored code begins with, by the codes tested in the order "W+", "N", "B", "R",
// "GR+", "W"; nothing for none.
std::optional<int> index_by_prefix(std::string_view code);

// SGTCOLOR: the next index after `index` (6 goes to 1) that none of the three roles holds.
int SGTCOLOR(int index, int colorf, int colorb, int colorr);

// The role indexes of the registration screen.
struct StudentColours {
    int letters { 6 }; // colorf, COL_LETRAS
    int background { 2 }; // colorb, COL_FONDO
    int highlight { 5 }; // colorr, COL_RESAL
};

}
