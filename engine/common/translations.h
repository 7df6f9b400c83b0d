#pragma once

// The translation table: every caption, menu text, message and advice of both programs is
// looked up by its index, 1 to 3000.

#include "platform/base/files.h"

#include <array>
#include <string>
#include <string_view>

namespace vok {

class Translations {
public:
    static constexpr int size = 3000;

    // Text n, or an empty text for an index that was never written or lies outside 1 to 3000.
    const std::string& operator[](int index) const;
    void set(int index, std::string text);
    // No text at all: the file was empty or not a translation file of its language.
    bool empty() const;

    // The entries of one language letter ("E" Spanish, "I" English) of a translation file's
    // contents. An entry is "{", the letter, a separator, four digits of its number, a separator,
    // then its text up to the CR LF before the next "{" (or before the end of the file).
    // A repeated number replaces the earlier text.
    static Translations parse(std::string_view contents, char language_letter);

private:
    std::array<std::string, size> m_texts;
};

char language_letter(int language);

// Loads "\kolvam\len\traduc<n>.tx". A missing or unreadable file gives its status, one without
// a text of its language a corrupt status; the caller shows the fixed message of
// file_messages::translations_unusable and ends the program.
Status load_translations(FileSystem&, int language, Translations* translations);

}
