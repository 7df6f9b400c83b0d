// The help topic file on any file, with and without an end word.

#include "engine/common/help_file.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view const contents(reinterpret_cast<const char*>(data), size);
    for (std::string_view const end_word : { std::string_view {}, std::string_view { "FIN" } }) {
        vok::help::File const file = vok::help::read_file(contents, end_word);
        (void)file.entries.size();
    }
    return 0;
}
