#include "platform/fltk/fltk_headers.h"

#include "platform/fltk/look.h"

#include "platform/base/codepage.h"
#include "platform/base/lines.h"
#include "platform/desktop/model.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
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

namespace {

struct FaceFamily {
    Fl_Font face;  // the plain face; bold, italic and both follow it
    const char* family;
};

// Liberation Sans, Serif and Mono have the advance widths of Arial, Times New Roman and
// Courier New, the faces the screens were laid out for.
constexpr FaceFamily metric_compatible[] = {
    { FL_HELVETICA, "Liberation Sans" },
    { FL_TIMES, "Liberation Serif" },
    { FL_COURIER, "Liberation Mono" },
};

std::string matched_family(const char* family)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern)
        return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string found;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
        found = reinterpret_cast<const char*>(name);
    if (match)
        FcPatternDestroy(match);
    return found;
}

bool installed(const char* family) { return matched_family(family) == family; }

Size measured(const std::string& text, int width, bool wrap)
{
    int text_width = wrap ? width : 0;
    int text_height = 0;
    fl_measure(text.c_str(), text_width, text_height, 0);
    return { text_width, text_height };
}

bool inside(Size extent, const Rect& area) { return extent.width <= area.width && extent.height <= area.height; }

// The last UTF-8 character of `text` removed, and the blanks before it.
void drop_last_character(std::string& text)
{
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    if (!text.empty())
        text.pop_back();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
        text.pop_back();
}

constexpr const char* ellipsis = "\xE2\x80\xA6";

// One line cut at its end, with an ellipsis, until it is no wider than `width`.
std::string cut_line(std::string line, int width)
{
    if (measured(line, 0, false).width <= width)
        return line;
    while (!line.empty() && measured(line + ellipsis, 0, false).width > width)
        drop_last_character(line);
    return line + ellipsis;
}

// A line whose lines after it were dropped: it ends with an ellipsis to say so, losing its
// last characters where the mark needs their room.
std::string marked_cut(std::string line, int width)
{
    if (line.ends_with(ellipsis))
        return line;
    while (!line.empty() && measured(line + ellipsis, 0, false).width > width)
        drop_last_character(line);
    return line + ellipsis;
}

// The text cut at its end, with an ellipsis, until it fits the area: wrapped text loses its
// last characters, other text each line's last characters and then its last lines, the last
// line kept ending in the ellipsis.
std::string cut_to_fit(const std::string& text, const Rect& area, bool wrap)
{
    if (wrap) {
        std::string shown = text;
        while (!shown.empty() && !inside(measured(shown + ellipsis, area.width, true), area))
            drop_last_character(shown);
        return shown + ellipsis;
    }
    std::string result;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = cut_line(text.substr(start, end - start), area.width);
        const std::string next = result.empty() ? line : result + "\n" + line;
        if (!result.empty() && measured(next, 0, false).height > area.height) {
            const size_t last = result.rfind('\n');
            const size_t kept = last == std::string::npos ? 0 : last + 1;
            return result.substr(0, kept) + marked_cut(result.substr(kept), area.width);
        }
        result = next;
        start = end + 1;
    }
    return result;
}

Fl_Align label_alignment(int options)
{
    switch (options) {
    case options::left_vcentre:
        return FL_ALIGN_LEFT | FL_ALIGN_INSIDE;
    case options::centre_both:
        return FL_ALIGN_CENTER | FL_ALIGN_INSIDE;
    case options::sunken:
        return FL_ALIGN_RIGHT | FL_ALIGN_INSIDE;
    case options::centre_lines:
        return FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP;
    case options::centre:
        return FL_ALIGN_TOP | FL_ALIGN_INSIDE;
    default:
        return FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP;
    }
}

}

void use_metric_compatible_faces()
{
    // Xft's face names start with the style: plain, bold, italic, both. The toolkit keeps the
    // pointers, so the names live as long as the program.
    static constexpr char styles[] = { ' ', 'B', 'I', 'P' };
    static std::deque<std::string> names;
    for (const FaceFamily& entry : metric_compatible) {
        if (!installed(entry.family))
            continue;
        for (int style = 0; style < 4; ++style) {
            names.push_back(std::string(1, styles[style]) + entry.family);
            Fl::set_font(static_cast<Fl_Font>(entry.face + style), names.back().c_str());
        }
    }
}

std::string face_family(Fl_Font face)
{
    const char* name = Fl::get_font(face);
    if (!name || !*name)
        return {};
    return matched_family(name + 1);
}

// Four fifths of the size asked: a caption laid out for its face fits in that, and smaller
// type stops reading as the same caption.
int legible_floor(int size) { return std::min(size, std::max(8, (size * 4 + 4) / 5)); }

CaptionPlace caption_place(ControlKind kind, int options, Size size, int font_size)
{
    switch (kind) {
    case ControlKind::TextButton:
        // A caption too wide for one line takes the lines the button's height holds.
        return { { 3, 2, size.width - 6, size.height - 4 }, FL_ALIGN_CENTER | FL_ALIGN_WRAP, true };
    case ControlKind::FixedList:
    case ControlKind::EditList:
        // The closed field's row: one line within its bevel.
        return { { 3, 2, size.width - 6, size.height - 4 }, FL_ALIGN_CENTER, false };
    case ControlKind::Radio:
    case ControlKind::CheckBox: {
        // The toolkit draws the mark as wide as the type is high, two pixels either side.
        const int left = font_size + 4;
        return { { left, 0, size.width - left, size.height }, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, false };
    }
    default: {
        const int inset = options == options::sunken ? 3 : 1;
        const Fl_Align align = label_alignment(options);
        return { { inset, 0, size.width - 2 * inset, size.height }, align, (align & FL_ALIGN_WRAP) != 0 };
    }
    }
}

FittedCaption fit_caption(ControlKind kind, int options, FontChoice font, std::string_view text, Size size, int largest)
{
    FittedCaption fitted;
    fitted.text = std::string(text);
    const int floor = legible_floor(font.size);
    for (font.size = std::max(floor, std::min(font.size, largest));; --font.size) {
        const CaptionPlace place = caption_place(kind, options, size, font.size);
        fl_font(font.face, font.size);
        fitted.font = font;
        fitted.extent = measured(fitted.text, place.area.width, place.wrap);
        if (inside(fitted.extent, place.area))
            return fitted;
        if (font.size <= floor) {
            fitted.whole = false;
            fitted.text = cut_to_fit(fitted.text, place.area, place.wrap);
            fitted.extent = measured(fitted.text, place.area.width, place.wrap);
            return fitted;
        }
    }
}

namespace {

FittedCaption fit_alone(const ControlState& state, int largest)
{
    const FontChoice font = parse_font(state.font);
    const Size size { state.rect.width, state.rect.height };
    if (state.kind != ControlKind::FixedList && state.kind != ControlKind::EditList)
        return fit_caption(state.kind, state.options, font, screen_text(state.caption), size, largest);
    std::vector<std::string> rows;
    for (const std::string& item : state.items)
        rows.push_back(screen_text(item));
    if (state.kind == ControlKind::EditList && !state.text.empty())
        rows.push_back(screen_text(state.text));
    // The closed field keeps the arrow's button at its right.
    const Size field { size.width - 20, drop_down_row_height };
    FittedCaption fitted;
    fitted.font = font;
    fitted.font.size = std::min(fitted.font.size, largest);
    for (const std::string& row : rows) {
        const FittedCaption one = fit_caption(state.kind, 0, font, row, field, fitted.font.size);
        fitted.font.size = std::min(fitted.font.size, one.font.size);
        if (!one.whole && fitted.whole) {
            fitted.whole = false;
            fitted.text = row;
        }
    }
    return fitted;
}

}

FittedCaption fit_control(const ControlModel& controls, const ControlState& state)
{
    if (state.fit_group == 0)
        return fit_alone(state, parse_font(state.font).size);
    // One size for the group, so no caption of it stands out by its size.
    int size = parse_font(state.font).size;
    for (ControlId sibling : controls.children(state.parent)) {
        const ControlState* other = controls.find(sibling);
        if (other && other->fit_group == state.fit_group)
            size = std::min(size, fit_alone(*other, size).font.size);
    }
    return fit_alone(state, size);
}

Rect caption_box(const ControlState& state, const FittedCaption& fitted)
{
    if (state.kind == ControlKind::FixedList || state.kind == ControlKind::EditList)
        return { 0, 0, state.rect.width, std::min(state.rect.height, drop_down_row_height) };
    const CaptionPlace place = caption_place(state.kind, state.options, { state.rect.width, state.rect.height }, fitted.font.size);
    Rect box { place.area.x, place.area.y, fitted.extent.width, fitted.extent.height };
    if ((place.align & FL_ALIGN_RIGHT) && !(place.align & FL_ALIGN_LEFT))
        box.x += place.area.width - box.width;
    else if (!(place.align & FL_ALIGN_LEFT))
        box.x += (place.area.width - box.width) / 2;
    if ((place.align & FL_ALIGN_BOTTOM) && !(place.align & FL_ALIGN_TOP))
        box.y += place.area.height - box.height;
    else if (!(place.align & FL_ALIGN_TOP))
        box.y += (place.area.height - box.height) / 2;
    return box;
}

std::string screen_text(std::string_view bytes)
{
    std::string text;
    for (size_t index = 0; index < bytes.size(); ++index) {
        if (bytes[index] == '\r') {
            text += '\n';
            if (index + 1 < bytes.size() && bytes[index + 1] == '\n')
                ++index;
            continue;
        }
        text += bytes[index];
    }
    return oem_to_utf8(text);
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
