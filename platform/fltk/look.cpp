#include "platform/fltk/fltk_headers.h"

#include "platform/fltk/look.h"

#include "platform/base/codepage.h"
#include "platform/base/lines.h"
#include "platform/desktop/model.h"

#include <array>
#include <cmath>
#include <string>

namespace vok {

Fl_Color console_colour(int colour)
{
    static constexpr std::array<unsigned, 16> colours {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    const unsigned rgb = colours[static_cast<size_t>(colour & 15)];
    return fl_rgb_color(static_cast<uchar>(rgb >> 16), static_cast<uchar>(rgb >> 8), static_cast<uchar>(rgb));
}

Fl_Color palette_colour(int colour)
{
    const unsigned value = palette::rgb(colour);
    return fl_rgb_color(static_cast<uchar>(value >> 16), static_cast<uchar>(value >> 8), static_cast<uchar>(value));
}

FontChoice parse_font(std::string_view text)
{
    const auto dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    int points = 0;
    for (char c : text.substr(0, dot)) {
        if (c < '0' || c > '9')
            return {};
        points = points * 10 + (c - '0');
        if (points > 200)
            return {};
    }
    const std::string face(text.substr(dot + 1));
    FontChoice choice;
    choice.size = std::max(6, static_cast<int>(std::lround(points * 96.0 / 72.0)));
    if (face.find("Courier") != std::string::npos)
        choice.face = FL_COURIER;
    else if (face.find("Times") != std::string::npos)
        choice.face = FL_TIMES;
    if (face.find("Bold") != std::string::npos)
        choice.face += FL_BOLD;
    return choice;
}

FontChoice fit_font(FontChoice font, const char* text, int width, int height, bool wrap)
{
    for (; font.size > 6; --font.size) {
        fl_font(font.face, font.size);
        int text_width = wrap ? width : 0;
        int text_height = 0;
        fl_measure(text, text_width, text_height, 0);
        if (text_height <= height)
            break;
    }
    return font;
}

std::string message_box_text(std::string_view bytes)
{
    std::string text;
    const std::vector<std::string> lines = wrapped_lines(bytes, message_box_columns);
    for (size_t index = 0; index < lines.size(); ++index) {
        if (index > 0)
            text += '\n';
        const std::string& line = lines[index];
        text.append(line, 0, line.find_last_not_of(' ') + 1);
    }
    return oem_to_utf8(text);
}

}
