// The translation loader on any file: both language letters.

#include "engine/common/translations.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view const contents(reinterpret_cast<const char*>(data), size);
    // The bytes are parsed afresh for each letter, and both lookups run whatever the parse found,
    // so contents without a usable text reach them too.
    for (char const letter : { 'E', 'I' }) {
        vok::Translations const texts = vok::Translations::parse(contents, letter);
        (void)texts[1];
        (void)texts[vok::Translations::size];
    }
    return 0;
}
