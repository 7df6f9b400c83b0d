#pragma once

// The printable report "VistaPrevia.tx" of the results window: a seven-line header with the
// student's name and the day's date, then the listed results without the student's name.

#include "engine/common/translations.h"
#include "platform/base/status.h"
#include "platform/base/text.h"

#include <string>
#include <vector>

namespace engine {

struct Engine;

// The report in the OEM code page, every line ended by CR LF: text 188; 25 blanks and the name
// of the first line (columns 71-90, trailing blanks off) centred in 20 columns without blanks
// after it; 30 blanks and the date dd/mm/yyyy; an empty line; 70 "-"; text 189; 70 "-"; then
// columns 1-70 of each line.
std::string report_text(const vok::Translations&, const std::vector<std::string>& sorted_lines, vok::Date today);

// The report path, "c:\VistaPrevia.tx".
std::string report_path(const Engine&);

// Writes the report of the lines, in UTF-8 (its columns count characters), over the previous
// one; today's date from the clock.
vok::Status write_report(Engine&, const std::vector<std::string>& sorted_lines);

}
