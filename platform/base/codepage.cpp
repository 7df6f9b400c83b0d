/*
 * Converts text between OEM code page 850, ANSI code page 1252, UTF-8 and UTF-16, with Unicode
 * code points as the common middle step. Two tables of 128 code points turn high bytes into
 * characters, and an Encoder built from each table turns characters back into bytes. Conversion to
 * UTF-8 loses nothing, while conversion to a code page replaces what it cannot hold with a similar
 * character or a question mark. The UTF-8 decoder serves both the conversion and the validity
 * test, so the two agree on what is malformed.
 */
#include "platform/base/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace vok {

namespace {

using HighHalf = std::array<char32_t, 128>;

// Bytes 0x80 to 0xFF of the OEM code page 850; the low half is ASCII in all three encodings.
constexpr HighHalf oem_high = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0, // F8
};

// Bytes 0x80 to 0xFF of the ANSI code page 1252. The five bytes it leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control of the same number, so every
// byte survives a trip through UTF-8.
constexpr HighHalf make_ansi_high()
{
    HighHalf table {};
    // The row 0x80 to 0x9F, where the code page differs from Latin-1; from 0xA0 on, byte and code
    // point have the same number.
    constexpr std::array<char32_t, 32> c1_row = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
    };
    for (size_t i = 0; i < c1_row.size(); ++i)
        table[i] = c1_row[i];
    for (size_t i = 32; i < table.size(); ++i)
        table[i] = static_cast<char32_t>(0x80 + i); // 0xA0..0xFF are Latin-1
    return table;
}

constexpr HighHalf ansi_high = make_ansi_high();

// Characters that have no form in a code page but an obvious one-byte stand-in, so that
// typographic quotes and dashes in a text do not turn into question marks.
constexpr std::array<std::pair<char32_t, char>, 17> best_fit = { {
    { 0x0160, 'S' }, { 0x0161, 's' }, { 0x0178, 'Y' }, { 0x017D, 'Z' }, { 0x017E, 'z' },
    { 0x02C6, '^' }, { 0x02DC, '~' }, { 0x2013, '-' }, { 0x2014, '-' }, { 0x2018, '\'' },
    { 0x2019, '\'' }, { 0x201A, '\'' }, { 0x201C, '"' }, { 0x201D, '"' }, { 0x201E, '"' },
    { 0x2039, '<' }, { 0x203A, '>' },
} };

// Not text: the decoding loops drop it wherever it stands, or it would come out as a question
// mark.
constexpr char32_t byte_order_mark = 0xFEFF;
constexpr char unknown = '?';

// The reverse of a code page's high half: code points sorted for a binary search.
class Encoder {
public:
    // The table is indexed by byte; here each entry pairs the code point with its byte. Pairs sort
    // by their first member, which gives the code point order that encode() searches in.
    explicit Encoder(const HighHalf& high)
    {
        for (size_t i = 0; i < high.size(); ++i)
            m_entries[i] = { high[i], static_cast<unsigned char>(0x80 + i) };
        std::sort(m_entries.begin(), m_entries.end());
    }

    char encode(char32_t code_point) const
    {
        if (code_point < 0x80)
            return static_cast<char>(code_point);
        // Byte 0 sorts before every stored byte (0x80 and up), so the search lands on the entry of
        // this code point if there is one.
        auto found = std::lower_bound(m_entries.begin(), m_entries.end(),
            std::pair<char32_t, unsigned char> { code_point, 0 });
        if (found != m_entries.end() && found->first == code_point)
            return static_cast<char>(found->second);
        // Tried only after the exact search fails: an en dash (0x2013) becomes byte 0x96 in the
        // ANSI page, which has it, but '-' in the OEM page.
        for (auto [from, to] : best_fit) {
            if (from == code_point)
                return to;
        }
        return unknown;
    }

private:
    std::array<std::pair<char32_t, unsigned char>, 128> m_entries {};
};

const Encoder& oem_encoder()
{
    // Sorted once, on the first call, and then shared until the program ends.
    static const Encoder encoder(oem_high);
    return encoder;
}

const Encoder& ansi_encoder()
{
    static const Encoder encoder(ansi_high);
    return encoder;
}

// The lead byte tells the length and each later byte carries six bits: 0x20AC becomes E2 82 AC.
// The code point is not checked, so surrogates must not be passed in.
void append_utf8(std::string& out, char32_t code_point)
{
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

std::string bytes_to_utf8(std::string_view text, const HighHalf& high)
{
    std::string out;
    // Only a first guess at the size; the string grows when more characters need two or three
    // bytes.
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        // A plain char may be signed; without the cast a high byte would be negative and miss the
        // table.
        auto byte = static_cast<unsigned char>(c);
        append_utf8(out, byte < 0x80 ? char32_t { byte } : high[byte - 0x80]);
    }
    return out;
}

// Reads one character at `position` and moves past it. A malformed sequence (stray
// continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short) is consumed as its
// longest valid-looking start and gives nothing, so the caller writes one '?' for it.
std::optional<char32_t> decode_utf8(std::string_view text, size_t& position)
{
    auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    // The position must lie inside the text. The lead byte is consumed even when it is malformed,
    // so a caller's loop always moves on.
    unsigned char lead = byte(position++);
    if (lead < 0x80)
        return lead;

    int continuation = 0;
    char32_t code_point = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    // Leads C0 and C1 could only start overlong forms, and those above F4 only code points beyond
    // U+10FFFF. They fall to the last branch together with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
        code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        code_point = lead & 0x0F;
        // The range of the second byte alone rules out the remaining bad forms: after E0 a byte
        // under A0 would be overlong, after ED one over 9F would make a surrogate. F0 and F4 below
        // are narrowed in the same way.
        if (lead == 0xE0)
            second_low = 0xA0;
        if (lead == 0xED)
            second_high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        code_point = lead & 0x07;
        if (lead == 0xF0)
            second_low = 0x90;
        if (lead == 0xF4)
            second_high = 0x8F;
    } else {
        return std::nullopt;
    }

    for (int i = 0; i < continuation; ++i) {
        if (position >= text.size())
            return std::nullopt;
        unsigned char next = byte(position);
        unsigned char low = i == 0 ? second_low : 0x80;
        unsigned char high = i == 0 ? second_high : 0xBF;
        // The byte that does not fit is not consumed and is read again as a new lead. E2 41 thus
        // gives a question mark and then "A", not one mark that swallows the letter.
        if (next < low || next > high)
            return std::nullopt;
        // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
        code_point = (code_point << 6) | (next & 0x3F);
        ++position;
    }
    return code_point;
}

std::string utf8_to_bytes(std::string_view text, const Encoder& encoder)
{
    std::string out;
    // Enough for the whole result, since each character takes at least one byte and gives at most
    // one.
    out.reserve(text.size());
    size_t position = 0;
    if (text.starts_with("\xEF\xBB\xBF"))
        position = 3;
    while (position < text.size()) {
        auto code_point = decode_utf8(text, position);
        if (!code_point) {
            out += unknown;
            continue;
        }
        if (*code_point == byte_order_mark)
            continue;
        out += encoder.encode(*code_point);
    }
    return out;
}

// UTF-16 after its byte-order mark. A lone surrogate, and an odd last byte, give one '?' each.
std::string utf16_to_bytes(std::string_view text, bool big_endian, const Encoder& encoder)
{
    // Reads two bytes, so at + 1 must be inside the text; the callers below test that first.
    auto unit = [&](size_t at) -> char32_t {
        auto const first = static_cast<unsigned char>(text[at]);
        auto const second = static_cast<unsigned char>(text[at + 1]);
        return big_endian ? char32_t((first << 8) | second) : char32_t((second << 8) | first);
    };
    auto is_high = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    auto is_low = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };

    std::string out;
    out.reserve(text.size() / 2);
    size_t position = 0;
    while (position + 1 < text.size()) {
        char32_t code_point = unit(position);
        position += 2;
        // D83D DE00 joins into 0x1F600. Taken as a pair, it gives one question mark in a code
        // page, not two. A high surrogate without its partner consumes only itself, so the unit
        // after it is still read.
        if (is_high(code_point) && position + 1 < text.size() && is_low(unit(position))) {
            code_point = 0x10000 + ((code_point - 0xD800) << 10) + (unit(position) - 0xDC00);
            position += 2;
        } else if (is_high(code_point) || is_low(code_point)) {
            out += unknown;
            continue;
        }
        if (code_point != byte_order_mark)
            out += encoder.encode(code_point);
    }
    if (position < text.size())
        out += unknown;
    return out;
}

std::string recode(std::string_view text, const HighHalf& from, const Encoder& to)
{
    std::string out(text);
    // One byte replaces one byte, so the length stays the same. ANSI E9 (e acute) becomes OEM 82,
    // while the OEM line-drawing byte C4 has no ANSI form and becomes a question mark.
    for (char& c : out) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80)
            c = to.encode(from[byte - 0x80]);
    }
    return out;
}

}

std::string oem_to_utf8(std::string_view text) { return bytes_to_utf8(text, oem_high); }
std::string ansi_to_utf8(std::string_view text) { return bytes_to_utf8(text, ansi_high); }
std::string utf8_to_oem(std::string_view text) { return utf8_to_bytes(text, oem_encoder()); }
std::string utf8_to_ansi(std::string_view text) { return utf8_to_bytes(text, ansi_encoder()); }
std::string ansi_to_oem(std::string_view text) { return recode(text, ansi_high, oem_encoder()); }
std::string oem_to_ansi(std::string_view text) { return recode(text, oem_high, ansi_encoder()); }

// Guesses the encoding, and the order of the tests matters. Any bytes at all can be read as ANSI,
// so that comes last, after the marks and the UTF-8 test. An ANSI text whose high bytes happen to
// form valid UTF-8 is therefore read as UTF-8: C3 A9 gives one e acute. With a UTF-8 mark the text
// counts as UTF-8 even if malformed further on.
std::string text_file_to_oem(std::string_view text)
{
    if (text.starts_with("\xFF\xFE"))
        return utf16_to_bytes(text.substr(2), false, oem_encoder());
    if (text.starts_with("\xFE\xFF"))
        return utf16_to_bytes(text.substr(2), true, oem_encoder());
    if (text.starts_with("\xEF\xBB\xBF") || is_valid_utf8(text))
        return utf8_to_oem(text);
    return ansi_to_oem(text);
}

// Empty text and plain ASCII are valid.
bool is_valid_utf8(std::string_view text)
{
    size_t position = 0;
    while (position < text.size()) {
        if (!decode_utf8(text, position))
            return false;
    }
    return true;
}

char32_t oem_code_point(unsigned char byte)
{
    return byte < 0x80 ? char32_t { byte } : oem_high[byte - 0x80];
}

// Follows the encoder's fallbacks, so a result of '?' may be a real question mark or a character
// the OEM page lacks.
char oem_from_code_point(char32_t code_point) { return oem_encoder().encode(code_point); }

}
