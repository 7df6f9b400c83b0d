#pragma once

// Tables as comma-separated text (RFC 4180): a header row of field names, then one row a
// record. A field is quoted when it holds a comma, a quote or a line end; a quote inside
// quotes is doubled. Rows end with LF or CR LF; empty lines are skipped.

#include "platform/base/status.h"

#include <string>
#include <string_view>
#include <vector>

namespace vok::data {

struct CsvRow {
    int line { 0 }; // where the row begins, counted from 1
    std::vector<std::string> fields;
};

// Every row, the header included. A damaged row (an open quote at the end of the text, text
// after a closing quote, a quote inside an unquoted field) gives an invalid status naming the
// line; `name` is put before the line number.
Status parse_csv(std::string_view text, std::string_view name, std::vector<CsvRow>* rows);

}
