#pragma once

// The translation texts of the shipped data set, as the programs load them from an install
// folder: OEM, with CR LF line ends.

#include "engine/common/translations.h"
#include "platform/base/codepage.h"
#include "platform/base/lines.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test_support {

inline vok::Translations shipped_texts(int language)
{
    std::filesystem::path const path = std::filesystem::path(VOK_SOURCE_DIR) / "data" / "len"
        / ("traduc" + std::to_string(language) + ".tx");
    std::ifstream file(path, std::ios::binary);
    std::string const source { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    return vok::Translations::parse(vok::utf8_to_oem(vok::with_crlf(source)), vok::language_letter(language));
}

}
