#pragma once

// Table-driven conversion between the OEM (CP850) and ANSI (CP1252) code pages and UTF-8.
// Every byte value converts, and every byte survives a trip through UTF-8 and back (the five
// bytes CP1252 leaves undefined stand for the C1 controls U+0081, U+008D, U+008F, U+0090,
// U+009D). A character with no form in the target becomes '?', except typographic quotes,
// dashes, angle quotes and a few accented capitals of CP1252, which become their plain
// ASCII look-alike. Malformed UTF-8 gives one '?' for each malformed sequence; a byte-order
// mark is dropped.

#include <string>
#include <string_view>

namespace vok {

std::string oem_to_utf8(std::string_view);
std::string utf8_to_oem(std::string_view);
std::string ansi_to_utf8(std::string_view);
std::string utf8_to_ansi(std::string_view);
std::string ansi_to_oem(std::string_view);
std::string oem_to_ansi(std::string_view);

// A text file whose code page nobody recorded (one the user chose) in OEM, as its bytes say:
// UTF-16 little- or big-endian after its byte-order mark (a lone surrogate or an odd last
// byte gives '?'), UTF-8 after its mark or when valid, else ANSI.
std::string text_file_to_oem(std::string_view);

// No malformed sequence (see above); ASCII is valid UTF-8.
bool is_valid_utf8(std::string_view);

// One character: the Unicode code point of an OEM byte, and the OEM byte of a code point.
char32_t oem_code_point(unsigned char);
char oem_from_code_point(char32_t);

}
