/*
 * Maps between colour indexes, stored colour codes and palette numbers, all from one table of six
 * rows. Reading a stored code has two rules, one by the letters it contains and one by its
 * beginning, and they can disagree: "W/N" gives 2 by content and 6 by prefix. The registration
 * screen uses both, and steps through the indexes with SGTCOLOR on each click.
 */
#include "engine/students/colours.h"

#include "platform/base/text.h"
#include "platform/desktop/model.h"

#include <algorithm>

namespace engine {

namespace {

// Row order is index order, row 0 being index 1. It is also the search order of index_by_prefix,
// where "W+" must stay ahead of "W" or it would be read as 6.
struct Colour {
    std::string_view code;
    int disc;
    int preview;
};

// Blue and red discs are brighter than their previews.
constexpr Colour colours[colour_count] = {
    { "W+", vok::palette::white, vok::palette::white },
    { "N", vok::palette::black, vok::palette::black },
    { "B", vok::palette::blue, vok::palette::dark_blue },
    { "R", vok::palette::red, vok::palette::dark_red },
    { "GR+", vok::palette::yellow, vok::palette::yellow },
    { "W", vok::palette::pale_grey, vok::palette::pale_grey },
};

const Colour* colour(int index)
{
    if (index < 1 || index > colour_count)
        return nullptr;
    return &colours[index - 1];
}

}

std::optional<std::string_view> colour_code(int index)
{
    if (const Colour* found = colour(index))
        return found->code;
    return std::nullopt;
}

std::optional<int> disc_colour(int index)
{
    if (const Colour* found = colour(index))
        return found->disc;
    return std::nullopt;
}

std::optional<int> preview_colour(int index)
{
    if (const Colour* found = colour(index))
        return found->preview;
    return std::nullopt;
}

int ring_colour(int disc)
{
    return vok::palette::lightness(disc) > 127 ? vok::palette::black : vok::palette::white;
}

std::optional<int> ARTSUE1(std::string_view code)
{
    auto has = [code](char letter) { return code.find(letter) != std::string_view::npos; };
    if (has('W') && has('+'))
        return 1;
    if (has('N'))
        return 2;
    if (has('B'))
        return 3;
    if (has('R') && !has('G'))
        return 4;
    if (has('G') && has('R') && has('+'))
        return 5;
    if (has('W'))
        return 6;
    return std::nullopt;
}

std::optional<int> index_by_prefix(std::string_view code)
{
    for (int index = 1; index <= colour_count; ++index) {
        if (vok::begins_with(code, colours[index - 1].code))
            return index;
    }
    return std::nullopt;
}

int SGTCOLOR(int index, int colorf, int colorb, int colorr)
{
    // The remainder is 0 only after 6, and the maximum turns that into 1. With roles 6, 2 and 5,
    // stepping from 5 tries 6, which is taken, and settles on 1.
    auto next = [](int i) { return std::max((i + 1) % 7, 1); };
    int candidate = next(index);
    // At most three indexes are taken, so a free one comes within six steps.
    for (int step = 0; step < colour_count && (candidate == colorf || candidate == colorb || candidate == colorr); ++step)
        candidate = next(candidate);
    return candidate;
}

}
