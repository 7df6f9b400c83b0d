#pragma once

// A text as editors save it, for the tests that read a student's own text files.

#include "platform/base/codepage.h"

#include <iconv.h>

#include <optional>
#include <string>
#include <vector>

namespace test_support {

// The C library's converter, as an independent check; nothing when it refuses the input.
inline std::optional<std::string> iconv_convert(const char* to, const char* from, const std::string& text)
{
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string input = text;
    std::string output(text.size() * 4 + 4, '\0');
    char* in = input.data();
    size_t in_left = input.size();
    char* out = output.data();
    size_t out_left = output.size();
    size_t result = iconv(converter, &in, &in_left, &out, &out_left);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1))
        return std::nullopt;
    output.resize(output.size() - out_left);
    return output;
}

struct SavedText {
    const char* encoding;
    std::string bytes;
};

// A UTF-8 text as UTF-8, UTF-8 with its mark, UTF-16 either way with its mark, and CP1252.
inline std::vector<SavedText> saved_texts(const std::string& utf8)
{
    return {
        { "UTF-8", utf8 },
        { "UTF-8 with its mark", "\xEF\xBB\xBF" + utf8 },
        { "UTF-16 little-endian", "\xFF\xFE" + iconv_convert("UTF-16LE", "UTF-8", utf8).value_or("?") },
        { "UTF-16 big-endian", "\xFE\xFF" + iconv_convert("UTF-16BE", "UTF-8", utf8).value_or("?") },
        { "CP1252", vok::utf8_to_ansi(utf8) },
    };
}

}
