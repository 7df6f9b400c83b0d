/*
 * Splits comma-separated text into rows in one pass, moving a position and a line counter forward
 * together. The outer loop takes a row, the middle loop a field, and the quoted and unquoted forms
 * each have their own inner loop. Every step over a line end must also count it, or later messages
 * and row lines would be off.
 */
#include "tools/csv.h"

namespace vok::data {

namespace {

Status damaged(std::string_view name, int line, std::string_view what)
{
    return Status::invalid(std::string(name) + ":" + std::to_string(line) + ": " + std::string(what));
}

}

Status parse_csv(std::string_view text, std::string_view name, std::vector<CsvRow>* rows)
{
    // Emptied first; on damage it is left with the rows read before that point, so look at the
    // status before using it.
    rows->clear();
    int line = 1;
    size_t position = 0;
    while (position < text.size()) {
        // An empty line is no record.
        if (text[position] == '\n' || text.substr(position, 2) == "\r\n") {
            position += text[position] == '\n' ? 1 : 2;
            ++line;
            continue;
        }
        CsvRow row;
        // Taken before the fields are read, because quoted line ends move `line` on within the
        // row.
        row.line = line;
        std::string field;
        bool row_done = false;
        // A comma leaves this loop running even at the end of the text, so "a," gives two fields,
        // the second empty.
        while (!row_done) {
            if (position < text.size() && text[position] == '"') {
                // An unclosed quote swallows the rest of the text, so the error names the line
                // where it opened.
                const int opened_at = line;
                ++position;
                for (;;) {
                    if (position >= text.size())
                        return damaged(name, opened_at, "a quoted field is never closed.");
                    const char c = text[position];
                    if (c == '"') {
                        // A doubled quote stands for one: "a""b" in quotes reads as a"b. A single
                        // one ends the field.
                        if (position + 1 < text.size() && text[position + 1] == '"') {
                            field += '"';
                            position += 2;
                            continue;
                        }
                        ++position;
                        break;
                    }
                    if (c == '\n')
                        ++line;
                    field += c;
                    ++position;
                }
                // After the closing quote only a comma, a line end or the end of the text may
                // follow; even a blank is refused.
                if (position < text.size() && text[position] != ',' && text[position] != '\n'
                    && text.substr(position, 2) != "\r\n")
                    return damaged(name, line, "text follows the closing quote of a field.");
            } else {
                // Blanks are kept as part of the field, and so is a CR without an LF after it.
                while (position < text.size() && text[position] != ',' && text[position] != '\n'
                    && text.substr(position, 2) != "\r\n") {
                    if (text[position] == '"')
                        return damaged(name, line,
                            "a quote inside a field that does not begin with one (quote the field and double "
                            "the quote).");
                    field += text[position];
                    ++position;
                }
            }
            row.fields.push_back(std::move(field));
            // The string was moved from, so it is cleared before it takes the next field.
            field.clear();
            if (position >= text.size()) {
                row_done = true;
            } else if (text[position] == ',') {
                ++position;
            } else {
                position += text[position] == '\n' ? 1 : 2;
                ++line;
                row_done = true;
            }
        }
        rows->push_back(std::move(row));
    }
    return Status::ok();
}

}
