#pragma once

// Table-driven conversion between the OEM (CP850) and ANSI (CP1252) code pages and UTF-8.
// Every byte value converts; a character with no form in the target code page becomes '?'.

#include <string>
#include <string_view>

namespace vok {

std::string oem_to_utf8(std::string_view);
std::string utf8_to_oem(std::string_view);
std::string ansi_to_utf8(std::string_view);
std::string utf8_to_ansi(std::string_view);
std::string ansi_to_oem(std::string_view);
std::string oem_to_ansi(std::string_view);

}
