/*
 * Loads the numbered texts of one language and serves them by index, counted from 1.
 * load_translations reads the file, parse cuts it at each "{" and keeps the entries with the
 * language's letter, and an index out of range reads as an empty text.
 */
#include "engine/common/translations.h"

#include "platform/base/text.h"

#include <algorithm>

namespace vok {

const std::string& Translations::operator[](int index) const
{
    // Static, so that the reference returned for a bad index stays valid after the call.
    static const std::string empty;
    if (index < 1 || index > size)
        return empty;
    return m_texts[index - 1];
}

void Translations::set(int index, std::string text)
{
    if (index < 1 || index > size)
        return;
    m_texts[index - 1] = std::move(text);
}

bool Translations::empty() const
{
    return std::all_of(m_texts.begin(), m_texts.end(), [](const std::string& text) { return text.empty(); });
}

Translations Translations::parse(std::string_view contents, char letter)
{
    Translations translations;
    size_t start = contents.find('{');
    while (start != std::string_view::npos) {
        const size_t next = contents.find('{', start + 1);
        const std::string_view entry = contents.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
        // Moved on before the checks, so that a skipped entry cannot stall the loop.
        start = next;
        // "{" letter separator four-digit-number separator text CR LF
        if (entry.size() < 8 || entry[1] != letter)
            continue;
        const std::string_view number = entry.substr(3, 4);
        const int index = static_cast<int>(VAL(number));
        // "{E 0012 Hola" with CR LF has 14 characters, so the text runs from 8 to 12: "Hola". An
        // entry of 8 or 9 characters gives an empty text.
        const size_t text_end = entry.size() >= 10 ? entry.size() - 2 : 8;
        translations.set(index, std::string(entry.substr(8, text_end - 8)));
    }
    return translations;
}

char language_letter(int language)
{
    return language == 2 ? 'I' : 'E';
}

Status load_translations(FileSystem& files, int language, Translations* translations)
{
    const std::string path = "\\kolvam\\len\\traduc" + std::to_string(language) + ".tx";
    std::string contents;
    if (auto status = files.read_file(path, &contents); !status.is_ok())
        return status;
    // Parsed into a local object, so the caller's texts stay as they were on failure.
    Translations parsed = Translations::parse(contents, language_letter(language));
    if (parsed.empty())
        return Status::corrupt("The translation file " + path + " holds no text of its language.");
    *translations = std::move(parsed);
    return Status::ok();
}

}
