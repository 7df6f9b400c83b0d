// The preset line on any file: checked, read, and a sound line written back unchanged in length.

#include "engine/common/preset_line.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view const line(reinterpret_cast<const char*>(data), size);
    bool const sound = !vok::preset::line_problem(line);
    vok::preset::Values const values = vok::preset::read_line(line);
    if (!sound)
        return 0;
    // What a sound line holds is written back as a line of the same 37 columns.
    if (auto const written = vok::preset::write_line(values); written && written->size() != 37)
        std::abort();
    return 0;
}
