#pragma once

// The help topic file "len\temas<n>.tx": a run of entries, each "[", an 8-character key
// such as "01.02.00" (three topic numbers of two characters, one character between them),
// two characters that are not read (written "] "), the title up to the first "}", then the
// text up to the next "[". Line ends are ordinary characters of titles and texts. An entry
// whose key holds the end word (translation text 110) ends the file. One reading for the
// engine's topic loader and the data builder's checks.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vok::help {

// Topic numbers run from 1 to 8 at each of the three levels.
inline constexpr int topics_per_level = 8;
inline constexpr int levels = 3;

// One pair of key characters: a number after leading blanks; 0 when the pair does not begin
// with a digit.
int key_number(std::string_view pair);

struct Entry {
    std::size_t position { 0 }; // of its "["
    std::size_t close { 0 }; // of the "}" that ends its title
    std::string key; // the 8 key characters (fewer at the end of the file)
    std::array<int, levels> numbers {};
    // The level the entry fills, 1 to 3, and the numbers that count for it (a number after
    // one that is not above 0 does not count); 0 when the entry fills no topic: its first
    // number is not above 0, or a number that counts lies beyond 8.
    int depth { 0 };
    std::string title;
    std::string text;
};

struct File {
    std::vector<Entry> entries;
    // How reading ended: at the end entry, at an entry without its "}", or when no "[" followed.
    enum class End { end_entry, no_title_end, no_more_entries } end { End::no_more_entries };
    std::size_t end_position { 0 }; // of the "[" where reading stopped (end entry, no "}")
};

// The entries of a help topic file in file order, a repeated key repeated. An empty end word
// ends nothing.
File read_file(std::string_view contents, std::string_view end_word);

}
