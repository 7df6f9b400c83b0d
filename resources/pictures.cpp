/*
 * Turns a picture number into a description of what to draw: size, style, pictogram, captions and
 * colours. A lookup tries the fixed numbers first and falls back to numbers split into a language
 * and a face, giving nothing when neither matches. Both paths read constant tables, and the
 * listing of all numbers walks those same tables, so a new row reaches lookup and listing
 * together. Numbers written straight into the switch have no table behind them and must be added
 * to the listing by hand. No state is kept between calls.
 */
#include "resources/pictures.h"

#include <algorithm>

namespace vok {

namespace {

// A language face: k, its natural size, pictogram and captions (OEM bytes).
struct FaceEntry {
    int face;
    int width;
    int height;
    Pictogram pictogram;
    // Views of string literals, which last for the whole run, so a description may be copied and
    // kept freely. A \x escape takes in every hex digit after it, so a caption whose next letter
    // is a to f needs the literal split there.
    std::string_view spanish;
    std::string_view english;
    // When false, the number 50 above the face is not matched and the two greyed sizes go unread.
    bool has_greyed;
    int greyed_width;
    int greyed_height;
};

// CP850: \xA0 is a with an acute accent.
constexpr FaceEntry face_entries[] = {
    { 2, 84, 26, Pictogram::Stop, "Parar", "Stop", false, 0, 0 },
    { 3, 84, 26, Pictogram::Clock, "Tiempo", "Time", true, 85, 28 },
    { 4, 62, 26, Pictogram::Faster, "M\xA0s r\xA0pido", "Faster", false, 0, 0 },
    { 5, 62, 26, Pictogram::Slower, "M\xA0s lento", "Slower", false, 0, 0 },
    { 6, 84, 26, Pictogram::Finish, "Terminar", "Finish", true, 85, 28 },
    { 7, 84, 26, Pictogram::Repeat, "Repetir", "Repeat", true, 85, 28 },
    { 8, 84, 26, Pictogram::Enter, "Entrar", "Enter", true, 85, 28 },
    { 9, 84, 26, Pictogram::Skip, "Saltar", "Skip", true, 85, 28 },
    { 10, 84, 26, Pictogram::Continue, "Continuar", "Continue", true, 85, 28 },
    { 11, 84, 26, Pictogram::Start, "Comenzar", "Start", false, 0, 0 },
    { 12, 84, 26, Pictogram::Print, "Imprimir", "Print", false, 0, 0 },
    { 13, 212, 36, Pictogram::Advice, "Ver un consejo", "See some advice", true, 212, 36 },
    { 16, 84, 26, Pictogram::Restore, "Restaurar", "Restore", false, 0, 0 },
    { 64, 211, 35, Pictogram::Advice, "Ver un consejo", "See some advice", false, 0, 0 },
    { 77, 84, 27, Pictogram::Previous, "Anterior", "Previous", false, 0, 0 },
    { 78, 84, 27, Pictogram::Return, "Volver", "Return", false, 0, 0 },
};

constexpr int levels_panel_face = 94;
// Greyed faces share the two-digit face range with the plain ones, so no face plus 50 may equal
// another face. Face 13 greys to 63, just beside plain face 64.
constexpr int greyed_offset = 50;

// Toolbar faces, the same in both languages.
struct ToolEntry {
    int number;
    Pictogram pictogram;
    int digit;
};

constexpr ToolEntry tool_entries[] = {
    { 121, Pictogram::Students, 0 },
    { 122, Pictogram::Digit, 1 },
    { 123, Pictogram::Digit, 2 },
    { 124, Pictogram::Digit, 3 },
    { 125, Pictogram::Digit, 4 },
    { 126, Pictogram::Digit, 5 },
    { 127, Pictogram::Column, 0 },
    { 128, Pictogram::Centre, 0 },
    { 129, Pictogram::Page, 0 },
    { 130, Pictogram::Results, 0 },
    { 131, Pictogram::Quit, 0 },
    { 132, Pictogram::Help, 0 },
};

constexpr int tool_size = 42;
constexpr int first_greyed_lesson = 142;
constexpr int last_greyed_lesson = 146;
// Lesson faces 122 to 126 grey to 142 to 146.
constexpr int greyed_lesson_offset = 20;

PictureDescription picture(int number, int width, int height, PictureStyle style, Pictogram pictogram = Pictogram::Blank)
{
    PictureDescription description;
    description.number = number;
    description.width = width;
    description.height = height;
    description.style = style;
    description.pictogram = pictogram;
    return description;
}

PictureDescription with_ground(PictureDescription description, Rgb ground, std::string_view caption = {})
{
    description.ground = ground;
    description.caption = caption;
    return description;
}

constexpr Rgb logo_blue { 16, 40, 96 };

// Takes precedence over the language lookup. Tool numbers such as 121 also read as language 1,
// face 21, so a new face must not land on a fixed number.
std::optional<PictureDescription> find_fixed_picture(int number)
{
    for (const auto& entry : tool_entries) {
        if (entry.number != number)
            continue;
        auto description = picture(number, tool_size, tool_size, PictureStyle::Tool, entry.pictogram);
        description.digit = entry.digit;
        return description;
    }
    if (number >= first_greyed_lesson && number <= last_greyed_lesson) {
        // Calls itself once for the plain lesson face: 144 looks up 124, which carries digit 3.
        // The result is dereferenced unchecked, so each number in the greyed range, less 20, must
        // have a row in the tool table.
        auto description = find_fixed_picture(number - greyed_lesson_offset);
        // The copy still carries the plain face's number and style; size, pictogram and digit stay
        // as they are.
        description->number = number;
        description->style = PictureStyle::GreyedTool;
        return description;
    }
    switch (number) {
    case 3:
        return with_ground(picture(3, 142, 276, PictureStyle::Plain), { 0, 170, 190 });
    case 4:
        return with_ground(picture(4, 48, 48, PictureStyle::Plain), { 192, 192, 192 });
    case 2000:
        return with_ground(picture(2000, 526, 150, PictureStyle::Logo, Pictogram::Eye), { 0, 0, 0 }, "Kolvam");
    case 2400:
        return with_ground(picture(2400, 209, 100, PictureStyle::Logo, Pictogram::Eye), logo_blue, "Kolvam");
    case 3000:
        return with_ground(picture(3000, 32, 32, PictureStyle::Icon, Pictogram::Eye), logo_blue);
    default:
        return std::nullopt;
    }
}

std::optional<PictureDescription> find_language_picture(int number)
{
    // 153 splits into language 1 and face 53, which matches face 3 greyed: the clock, captioned
    // "Tiempo", at 85 by 28.
    const int language = number / 100;
    const int face = number % 100;
    // Also turns away negative numbers, and those below 100 that the fixed lookup did not know.
    if (language != 1 && language != 2)
        return std::nullopt;
    const bool spanish = language == 1;

    if (face == levels_panel_face) {
        auto description = picture(number, 293, 355, PictureStyle::LevelsPanel);
        description.caption = spanish ? "Niveles de lectura" : "Reading levels";
        description.unit = spanish ? "palabras por minuto" : "words per minute";
        description.above = spanish ? "m\xA0s de" : "over";
        return description;
    }
    for (const auto& entry : face_entries) {
        const bool plain = entry.face == face;
        const bool greyed = entry.has_greyed && entry.face + greyed_offset == face;
        if (!plain && !greyed)
            continue;
        auto description = greyed
            ? picture(number, entry.greyed_width, entry.greyed_height, PictureStyle::GreyedFace, entry.pictogram)
            : picture(number, entry.width, entry.height, PictureStyle::Face, entry.pictogram);
        description.caption = spanish ? entry.spanish : entry.english;
        return description;
    }
    return std::nullopt;
}

}

std::optional<PictureDescription> find_picture(int number)
{
    if (auto fixed = find_fixed_picture(number))
        return fixed;
    return find_language_picture(number);
}

std::vector<int> all_picture_numbers()
{
    // Must match the cases of the switch in find_fixed_picture.
    std::vector<int> numbers { 3, 4, 2000, 2400, 3000 };
    for (const auto& entry : tool_entries)
        numbers.push_back(entry.number);
    for (int number = first_greyed_lesson; number <= last_greyed_lesson; ++number)
        numbers.push_back(number);
    for (int language = 1; language <= 2; ++language) {
        numbers.push_back(language * 100 + levels_panel_face);
        for (const auto& entry : face_entries) {
            numbers.push_back(language * 100 + entry.face);
            if (entry.has_greyed)
                numbers.push_back(language * 100 + entry.face + greyed_offset);
        }
    }
    // The numbers are gathered table by table, and greyed faces fall between plain ones: 103 is
    // followed by 153, then 104. Sorting gives the promised order but would not remove a
    // duplicate.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}
