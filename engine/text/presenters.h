#pragma once

// The timed presenters of the reading practices: a text row shown piece by piece for the
// exposure `EXPO`, then held until the period `TIEMPO` has passed. They return the words of
// the pieces shown, or `stopped` when the student pressed Esc (or Stop) meanwhile.
//
// The highlight colours `COLOR1` (text) and `COLOR2` (highlight) are the running section's.

#include "platform/desktop/model.h"

#include <functional>
#include <string_view>

namespace engine {

struct Engine;

inline constexpr int stopped = 999999;

// A timed wait: polls the events with a time-out of 1/100 s, handing each to its control,
// until the seconds since its start plus 0.043 reach `limit` (read again at every poll, so a
// speed change during the wait counts at once). True when an Esc was read.
bool timed_wait(Engine&, const std::function<double()>& limit);

// REE_LINEA(row, console row, column, keep, width): page practice. The first and second line
// of the row wrapped at the width, at column 1 and one column after the first; stops before a
// piece when APARECE is false. The column is not used.
int REE_LINEA(Engine&, std::string_view row, int console_row, int column, bool keep, double width);

// REE_LINEA_C(row, console row, console column, keep, width): column practice; the pieces of
// column_pieces one below the other.
int REE_LINEA_C(Engine&, std::string_view row, int console_row, int console_column, bool keep, double width);

// RESP_COL(row, console row, console column, flag, width): the pieces written at once in
// COLOR1; the cursor is left behind the last one. The flag is not used.
int RESP_COL(Engine&, std::string_view row, int console_row, int console_column, bool flag, double width);

// REE_LINE(row, console row, column, keep, width): centre practice; the row in pieces of the
// block width, blanks and all (a single-block row is one piece), each written at the column
// that centres the block width, so every row starts at one column; then the console row
// blanked. Gives the focus to `stop_button`. Column and keep are not used. The words of a
// piece are CUENTA_PAL(piece) - 1.
int REE_LINE(Engine&, std::string_view row, int console_row, int column, bool keep, double width,
    vok::ControlId stop_button);

}
