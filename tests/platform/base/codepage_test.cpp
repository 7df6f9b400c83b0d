#include "platform/base/codepage.h"

#include "support/saved_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vok {
namespace {

using namespace std::literals;

std::string every_byte()
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    return bytes;
}

using test_support::iconv_convert;

TEST(CodePages, EveryByteSurvivesUtf8)
{
    const std::string bytes = every_byte();
    EXPECT_EQ(utf8_to_oem(oem_to_utf8(bytes)), bytes);
    EXPECT_EQ(utf8_to_ansi(ansi_to_utf8(bytes)), bytes);
}

TEST(CodePages, SpanishLetters)
{
    struct Case {
        std::string_view utf8, oem, ansi;
    };
    const Case cases[] = {
        { "á", "\xA0", "\xE1" }, { "é", "\x82", "\xE9" }, { "í", "\xA1", "\xED" },
        { "ó", "\xA2", "\xF3" }, { "ú", "\xA3", "\xFA" }, { "ü", "\x81", "\xFC" },
        { "ñ", "\xA4", "\xF1" }, { "Ñ", "\xA5", "\xD1" }, { "¿", "\xA8", "\xBF" },
        { "¡", "\xAD", "\xA1" }, { "Á", "\xB5", "\xC1" }, { "É", "\x90", "\xC9" },
        { "Í", "\xD6", "\xCD" }, { "Ó", "\xE0", "\xD3" }, { "Ú", "\xE9", "\xDA" },
        { "Ü", "\x9A", "\xDC" }, { "«", "\xAE", "\xAB" }, { "»", "\xAF", "\xBB" },
        { "º", "\xA7", "\xBA" }, { "ª", "\xA6", "\xAA" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.utf8));
        EXPECT_EQ(utf8_to_oem(c.utf8), c.oem);
        EXPECT_EQ(oem_to_utf8(c.oem), c.utf8);
        EXPECT_EQ(utf8_to_ansi(c.utf8), c.ansi);
        EXPECT_EQ(ansi_to_utf8(c.ansi), c.utf8);
        EXPECT_EQ(ansi_to_oem(c.ansi), c.oem);
        EXPECT_EQ(oem_to_ansi(c.oem), c.ansi);
    }
    EXPECT_EQ(utf8_to_oem("¿Qué año?\r\n"), "\xA8Qu\x82 a\xA4o?\r\n");
}

TEST(CodePages, UndefinedAnsiBytesAreC1Controls)
{
    // The bytes iconv refuses for CP1252.
    for (unsigned char byte : { 0x81, 0x8D, 0x8F, 0x90, 0x9D }) {
        std::string ansi(1, static_cast<char>(byte));
        std::string expected = { static_cast<char>(0xC2), static_cast<char>(byte) };
        EXPECT_EQ(ansi_to_utf8(ansi), expected) << int(byte);
        EXPECT_EQ(utf8_to_ansi(expected), ansi) << int(byte);
        EXPECT_EQ(ansi_to_oem(ansi), "?") << int(byte); // no such character in CP850
    }
}

TEST(CodePages, MissingCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(utf8_to_oem("€ 中 ✓"), "? ? ?");
    EXPECT_EQ(utf8_to_ansi("░ ║ ı"), "? ? ?");
    EXPECT_EQ(oem_to_ansi("\xB0\xBA\xD5"), "???");  // box drawing, dotless i
    EXPECT_EQ(ansi_to_oem("\x80\x89\x99"), "???");  // € ‰ ™
    // Typographic punctuation takes its plain look-alike instead.
    EXPECT_EQ(utf8_to_oem("“Hola” —dijo— ‘sí’"), "\"Hola\" -dijo- 's\xA1'");
    EXPECT_EQ(ansi_to_oem("\x93\x94\x96\x97\x91\x92\x8B\x9B"), "\"\"--''<>");
    // What stays one byte a character: a conversion never changes a length.
    EXPECT_EQ(ansi_to_oem(every_byte()).size(), 256u);
    EXPECT_EQ(oem_to_ansi(every_byte()).size(), 256u);
}

TEST(CodePages, MalformedUtf8GivesOneQuestionMarkPerSequence)
{
    struct Case {
        std::string_view utf8, oem;
    };
    const Case cases[] = {
        { "a\x80" "b", "a?b" },               // stray continuation byte
        { "a\xC3", "a?" },                    // cut short at the end
        { "\xC3" "a", "?a" },                 // cut short by an ASCII byte
        { "\xE2\x82" "x", "?x" },             // three-byte form cut after two
        { "\xC0\xAF", "??" },                 // overlong slash
        { "\xED\xA0\x80", "???" },            // surrogate half
        { "\xF4\x90\x80\x80", "????" },       // beyond U+10FFFF
        { "\xFF\xFE", "??" },
        { "\xEF\xBB\xBF" "abc", "abc" },      // a byte-order mark is dropped
        { "\xF0\x9F\x98\x80!", "?!" },        // a valid character outside the page
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_to_oem(c.utf8), c.oem) << testing::PrintToString(std::string(c.utf8));
    }
}

TEST(CodePages, AgreeWithIconvWhereItAccepts)
{
    for (int byte = 0; byte < 256; ++byte) {
        std::string one(1, static_cast<char>(byte));
        if (auto expected = iconv_convert("UTF-8", "CP850", one)) {
            EXPECT_EQ(oem_to_utf8(one), *expected) << "CP850 byte " << byte;
        }
        if (auto expected = iconv_convert("UTF-8", "CP1252", one)) {
            EXPECT_EQ(ansi_to_utf8(one), *expected) << "CP1252 byte " << byte;
        }
    }
}


// A file a user chose: the same text in each encoding an editor may save it in reads the same.
TEST(TextFiles, EveryEncodingOfOneTextReadsTheSame)
{
    std::string const text = "El río Guadalquivir nace en Jaén, ¿y qué?\r\nAquí “más” — ñ Ñ ü.";
    std::string const oem = utf8_to_oem(text);
    ASSERT_EQ(oem.substr(0, 8), "El r\xA1o G");
    for (const test_support::SavedText& saved : test_support::saved_texts(text))
        EXPECT_EQ(text_file_to_oem(saved.bytes), oem) << saved.encoding;
}

TEST(TextFiles, BadUnitsAndCharactersOutsideThePageGiveQuestionMarks)
{
    struct Case {
        std::string_view bytes, oem;
    };
    const Case cases[] = {
        { "", "" },
        { "plain ASCII", "plain ASCII" },
        { "caf\xE9 \x80", "caf\x82 ?" },                       // not UTF-8: ANSI, where € has no OEM form
        { "\xEF\xBB\xBF" "caf\xE9", "caf?" },                  // the mark says UTF-8: a bad byte is one '?'
        { "\xFF\xFE" "a\0" "\x00\xD8" "b\0"sv, "a?b" },          // lone high surrogate
        { "\xFF\xFE" "a\0" "\x00\xDC" "b\0"sv, "a?b" },          // lone low surrogate
        { "\xFF\xFE" "a\0" "\x3D\xD8\x00\xDE" "b\0"sv, "a?b" }, // a pair: one character outside the page
        { "\xFF\xFE" "a\0" "\x3D\xD8"sv, "a?" },                 // a high surrogate at the end
        { "\xFF\xFE" "a\0b"sv, "a?" },                            // an odd last byte
        { "\xFE\xFF" "\0a\xD8\x00" "\0b"sv, "a?b" },             // big-endian lone surrogate
        { "\xFF\xFE" "\xFF\xFE" "a\0" "\xAC\x20"sv, "a?" },      // a second mark dropped; € not in OEM
    };
    for (const Case& c : cases)
        EXPECT_EQ(text_file_to_oem(c.bytes), c.oem) << testing::PrintToString(std::string(c.bytes));
}

}
}
