// The text layout: the wrapping rule and the text rows of a reading text, at a width and a
// pairing taken from the input's first two bytes.

#include "engine/text/rows.h"
#include "platform/base/lines.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    int const width = data[0] % 120 - 4; // below 1 too
    bool const paired = data[1] & 1;
    std::string_view const text(reinterpret_cast<const char*>(data + 2), size - 2);

    int const lines = vok::wrapped_line_count(text, width);
    (void)vok::wrapped_lines(text, width);
    (void)vok::wrapped_line(text, width, lines);
    (void)vok::breaks_to_blanks(text);
    (void)vok::with_crlf(text);

    std::string const rows = engine::lay_out_text(text, width, paired);
    int const count = engine::row_count(rows);
    if (count > 0) {
        std::string const row = engine::text_row(rows, count);
        (void)engine::column_pieces(row, width);
    }
    (void)engine::CUENTA_PAL(text);
    return 0;
}
