// The section description tags: the first line of the input is the lesson key, the rest the
// description file.

#include "engine/lesson/lesson.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view const input(reinterpret_cast<const char*>(data), size);
    std::size_t const line_end = input.find('\n');
    std::string_view const key = input.substr(0, line_end);
    std::string_view const memo = line_end == std::string_view::npos ? std::string_view {} : input.substr(line_end + 1);
    for (std::string_view const code : { "EJ2", "PR1", "" })
        (void)engine::section_description(memo, key, code);
    return 0;
}
