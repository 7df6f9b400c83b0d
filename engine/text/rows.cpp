/*
 * Turns text files into fixed-length screen rows, and counts, compares and cuts text by words.
 * RDATAESP reads a file, converts it to OEM unless told not to, puts a drawn phrase into one
 * particular text and passes the result to lay_out_text. There split_paragraphs evens out the
 * blanks and RowBuilder sets one or two wrapped blocks per row. text_row and row_count depend on
 * the rows being equally long, as they find rows by offset and not by their line ends.
 * column_pieces and piece_words serve the presenters, which show such a row in parts.
 */
#include "engine/text/rows.h"

#include "engine/shell/engine_state.h"
#include "platform/base/codepage.h"
#include "platform/base/lines.h"
#include "platform/base/text.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A tab is not a separator, so two words joined by one count as a single word.
bool is_separator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The paragraphs of a text, each with its white space made single blanks, and whether a
// paragraph break opens or closes the text.
struct Paragraphs {
    std::vector<std::string> texts;
    bool break_before { false };
    bool break_after { false };
};

Paragraphs split_paragraphs(std::string_view text)
{
    Paragraphs result;
    std::string current;
    int blank_lines = 0; // empty lines since the last line of text
    // A blank is owed, not written, until the next character arrives, so a paragraph neither
    // starts nor ends with one.
    bool pending_blank = false;

    auto finish_paragraph = [&] {
        if (!current.empty())
            result.texts.push_back(std::move(current));
        // The move leaves the string in an unspecified state, so it is emptied before it is used
        // again.
        current.clear();
        pending_blank = false;
    };

    size_t position = 0;
    // The bound is inclusive, so the empty rest after a final line end counts as a line too. A
    // text "a", CR LF, CR LF gives two empty lines after "a" and so a closing break; with one CR
    // LF there is none.
    while (position <= text.size()) {
        size_t end = text.find_first_of("\r\n", position);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = vok::trim(text.substr(position, end - position));
        if (line.empty()) {
            ++blank_lines;
        } else {
            // Lines between two lines of text each add a break to the one that ends the first:
            // one empty line is two breaks in a row. Before the first line of text, each empty
            // line is one break.
            if (current.empty())
                result.break_before = blank_lines >= 2;
            else if (blank_lines >= 1)
                finish_paragraph();
            blank_lines = 0;
            // A line break inside a paragraph, like a run of blanks, is one blank.
            for (char c : line) {
                if (c == ' ') {
                    pending_blank = true;
                    continue;
                }
                if (pending_blank && !current.empty())
                    current += ' ';
                pending_blank = false;
                current += c;
            }
            pending_blank = true;
        }
        if (end >= text.size())
            break;
        // CR LF, a lone CR and a lone LF all end a line.
        position = end + 1;
        if (text[end] == '\r' && position < text.size() && text[position] == '\n')
            ++position;
    }
    // After the last line of text, each line seen is one more break.
    result.break_after = blank_lines >= 2;
    finish_paragraph();
    if (result.texts.empty())
        result.break_before = false;
    return result;
}

void append_row(std::string& rows, std::string_view blocks)
{
    rows += blocks;
    // Pads but does not cut, so callers must keep the blocks within row_text_length; a longer row
    // would shift all rows after it for text_row.
    if (blocks.size() < row_text_length)
        rows.append(row_text_length - blocks.size(), ' ');
    rows += "\r\n";
}

// Lays out rows as it is handed blocks and paragraph breaks.
class RowBuilder {
public:
    RowBuilder(bool paired, size_t expected)
        : m_paired(paired)
    {
        m_rows.reserve(expected);
    }

    void block(std::string_view line)
    {
        std::string_view const text = vok::trim_right(line);
        // Trailing blanks give way to exactly one, which is the gap between the two blocks of a
        // paired row.
        m_pending.append(text);
        m_pending += ' ';
        // Without pairing the row closes at once and m_blocks stays 0. With pairing the first
        // block waits and the second closes the row.
        if (!m_paired || ++m_blocks == 2)
            close_row();
    }

    void paragraph_break()
    {
        // A half-filled row is closed first, so two paragraphs never share a row. The empty row
        // after it marks the break.
        if (m_paired && m_blocks > 0)
            close_row();
        append_row(m_rows, {});
    }

    // Three paired blocks give a full row, a half row and an empty row; four give two full rows
    // and nothing more. The rows are moved out, so the builder is spent after this call.
    std::string finish()
    {
        if (m_paired && m_blocks > 0) {
            close_row();
            append_row(m_rows, {});
        }
        return std::move(m_rows);
    }

private:
    void close_row()
    {
        append_row(m_rows, m_pending);
        m_pending.clear();
        m_blocks = 0;
    }

    bool m_paired;
    std::string m_rows;
    std::string m_pending;
    int m_blocks { 0 };
};

// Compares resolved paths without regard to case; the contents play no part.
bool same_file(vok::FileSystem& files, std::string_view left, std::string_view right)
{
    return vok::to_lower(files.resolve(vok::trim(left)).generic_string())
        == vok::to_lower(files.resolve(vok::trim(right)).generic_string());
}

// `from` must not be empty, or the position would never advance. Inserted text is not searched
// again, so `to` may contain `from`.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve(text.size());
    size_t position = 0;
    for (;;) {
        size_t const found = text.find(from, position);
        if (found == std::string_view::npos)
            break;
        out.append(text.substr(position, found - position));
        out.append(to);
        position = found + from.size();
    }
    out.append(text.substr(position));
    return out;
}

// Lower case without . , ? ! ¿ ¡, cut at blanks into words.
std::vector<std::string> overlap_words(std::string_view text, size_t most)
{
    std::string cleaned;
    for (char c : vok::to_lower(text)) {
        // Where plain char is signed, bytes above 127 are negative and would never equal 168 or
        // 173.
        auto const byte = static_cast<unsigned char>(c);
        // Marks are removed, not replaced by a blank, so "uno,dos" becomes the single word
        // "unodos".
        if (c == '.' || c == ',' || c == '?' || c == '!' || byte == 168 || byte == 173)
            continue;
        cleaned += c;
    }
    std::vector<std::string> words;
    size_t position = 0;
    while (words.size() < most) {
        position = cleaned.find_first_not_of(' ', position);
        if (position == std::string::npos)
            break;
        size_t end = cleaned.find(' ', position);
        if (end == std::string::npos)
            end = cleaned.size();
        words.push_back(cleaned.substr(position, end - position));
        position = end;
    }
    return words;
}

std::string bare_file_name(std::string_view path)
{
    // Takes either kind of slash; a path without one comes back whole.
    size_t const cut = path.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}

std::string lay_out_text(std::string_view text, int width, bool paired)
{
    if (width < 1)
        return {};
    Paragraphs const paragraphs = split_paragraphs(text);
    if (paragraphs.texts.empty())
        return {};

    // Room for the usual outcome, a row for every `width` characters, within reason.
    size_t const expected = text.size() / static_cast<size_t>(width) * row_length + row_length;
    // The estimate only reserves memory and is capped at 64 MiB; the rows can still grow past it.
    RowBuilder builder(paired, std::min<size_t>(expected, size_t { 64 } << 20));
    if (paragraphs.break_before)
        builder.paragraph_break();
    for (size_t index = 0; index < paragraphs.texts.size(); ++index) {
        if (index > 0)
            builder.paragraph_break();
        for (const std::string& line : vok::wrapped_lines(paragraphs.texts[index], width))
            builder.block(line);
    }
    if (paragraphs.break_after)
        builder.paragraph_break();
    return builder.finish();
}

std::string draw_phrase(std::string_view phrase_file, long long hundredths_since_midnight)
{
    std::vector<std::string_view> lines;
    size_t position = 0;
    while (position < phrase_file.size()) {
        size_t end = phrase_file.find_first_of("\r\n", position);
        if (end == std::string_view::npos)
            end = phrase_file.size();
        std::string_view const line = vok::trim(phrase_file.substr(position, end - position));
        if (!line.empty())
            lines.push_back(line);
        // After a CR this lands on the LF, which reads as an empty line and is skipped.
        position = end + 1;
    }
    if (lines.empty())
        return {};
    auto const count = static_cast<long long>(lines.size());
    // The time of day picks the phrase: 123456 hundredths with 7 phrases leaves 4, the fifth
    // phrase. Adding the count keeps the index in range for a negative time too, so -1 gives 6.
    auto const chosen = ((hundredths_since_midnight % count) + count) % count;
    return std::string(lines[static_cast<size_t>(chosen)]);
}

vok::Status read_reading_text(Engine& engine, std::string_view path, std::string* contents)
{
    vok::Status const read = engine.files.read_file(vok::trim(path), contents);
    if (!read.is_ok())
        return read;
    // Only the file the student picked is decoded by what its bytes say; other files are taken as
    // ANSI. Both ways end in OEM, the form the rest of the code works with.
    std::string_view const chosen = vok::trim(engine.state.chosen_file);
    if (!chosen.empty() && same_file(engine.files, path, chosen))
        *contents = vok::text_file_to_oem(*contents);
    else
        *contents = vok::ansi_to_oem(*contents);
    return read;
}

std::string RDATAESP(Engine& engine, std::string_view, std::string_view path, double width, bool keep_code_page,
    bool paired, vok::Status* status)
{
    EngineState& state = engine.state;
    std::string contents;
    vok::Status const read = keep_code_page ? engine.files.read_file(vok::trim(path), &contents)
                                            : read_reading_text(engine, path, &contents);
    // Set before the early return, since an empty result alone does not tell an unreadable file
    // from a blank one.
    if (status)
        *status = read;
    if (!read.is_ok())
        return {};

    // Only this one text gets a phrase in place of its "(*)" marks. The swap comes before the
    // layout, so the phrase is wrapped along with the text around it.
    if (same_file(engine.files, path, marked_text_path(state))) {
        std::string phrases;
        // An unreadable phrase file is no error: cFraseM becomes empty and each mark turns into a
        // single blank.
        if (!engine.files.read_file(phrase_file_path(state), &phrases).is_ok())
            phrases.clear();
        state.cFraseM = draw_phrase(phrases, engine.desktop.clock().time_of_day());
        contents = replace_all(contents, "(*)", " " + state.cFraseM);
    }
    return lay_out_text(contents, block_width(width), paired);
}

std::string marked_text_path(const EngineState& state)
{
    return state.cDirAct1 + "len\\tote" + std::to_string(state.nLenguaAct) + ".tx";
}

std::string phrase_file_path(const EngineState& state)
{
    return state.cDirAct1 + "len\\frases" + std::to_string(state.nLenguaAct) + ".tx";
}

int block_width(double width)
{
    if (!std::isfinite(width) || width < 1)
        return 0;
    // Limited before the cast, because converting a double beyond the range of int is undefined.
    // 35.8 gives 35, and the 0 above is what lay_out_text and REE_LINE test as unusable.
    return static_cast<int>(std::min(width, 1000.0));
}

int row_count(std::string_view rows)
{
    // Rounds up, so an incomplete last row still counts as one.
    return static_cast<int>((rows.size() + row_length - 1) / row_length);
}

std::string text_row(std::string_view rows, int n)
{
    // SUBSTR takes a position before the first as the first: row 0 is no row, not row 1.
    if (n < 1)
        return std::string(row_length, ' ');
    // Positions count from 1: row 1 starts at 1 and row 2 at row_length + 1. The line end is left
    // out and blanks fill its place, so the result has row_length characters even when less text
    // was found.
    std::string row = vok::SUBSTR(rows, (n - 1) * row_length + 1, row_text_length);
    row.resize(row_length, ' ');
    return row;
}

int CUENTA_PAL(std::string_view text)
{
    int count = 0;
    bool in_word = false;
    for (char c : text) {
        bool const separator = is_separator(c);
        // A word is counted at its first character, so runs of separators add nothing: "uno  dos"
        // gives 2.
        if (!separator && !in_word)
            ++count;
        in_word = !separator;
    }
    return count;
}

int DES(std::string_view text, std::string_view phrase)
{
    // Only the first ten words of the phrase are compared.
    std::vector<std::string> const listed = overlap_words(phrase, 10);
    int count = 0;
    // The text's own length sets no real limit, as a text cannot have more words than characters.
    // Each occurrence counts: "sol sol mar" against "sol" gives 2, and a word repeated in the
    // phrase does not count double.
    for (const std::string& word : overlap_words(text, text.size()))
        count += static_cast<int>(std::count(listed.begin(), listed.end(), word) > 0);
    return count;
}

std::string TITULO(Engine& engine, std::string_view path)
{
    std::string_view const wanted = vok::trim(path);
    std::string index;
    std::string const index_path
        = engine.state.cDirAct1 + "len\\textos" + std::to_string(engine.state.nLenguaAct) + ".tx";
    // An empty path must not reach the search, where it would match a line that starts with a
    // blank.
    if (wanted.empty() || !engine.files.read_file(index_path, &index).is_ok())
        return bare_file_name(wanted);
    index = vok::ansi_to_oem(index);
    // Matching is done on the upper-case copy but the title is cut from the original, so both must
    // keep the same length and offsets.
    std::string const upper_index = vok::to_upper(index);
    std::string const upper_wanted = vok::to_upper(wanted);

    size_t line_start = 0;
    while (line_start < index.size()) {
        size_t line_end = index.find_first_of("\r\n", line_start);
        if (line_end == std::string::npos)
            line_end = index.size();
        std::string_view const line = std::string_view(upper_index).substr(line_start, line_end - line_start);
        // The whole path, then its separator: "a.txt" does not find "la.txt" or "a.txt2".
        if (line.starts_with(upper_wanted) && line.size() > upper_wanted.size()
            && (line[upper_wanted.size()] == ' ' || line[upper_wanted.size()] == '\t')) {
            // Skips exactly one separator; further blanks stay at the front of the title.
            size_t const title = line_start + upper_wanted.size() + 1;
            return index.substr(title, line_end - title);
        }
        line_start = line_end + 1;
    }
    return bare_file_name(wanted);
}

int piece_width(double width, int length)
{
    double const n = length;
    // Spreads the length over whole parts so that no short rest is left. Width 10 and length 24
    // give INT(2.4 + 0.25) = 2 parts of 12, where cutting at 10 would leave a piece of 4. For a
    // width above 0 there is at least one part, as the divisor is never more than the length.
    double const parts = vok::INT(vok::divide(n, std::min(width, n)) + width * 0.025);
    return static_cast<int>(std::max(width, vok::INT(vok::divide(n, parts))));
}

std::vector<std::string> column_pieces(std::string_view row, double width)
{
    std::vector<std::string> pieces;
    std::string_view rest = vok::trim_right(vok::trim_left(row));
    while (!rest.empty()) {
        int const cut_width = std::max(0, piece_width(width, static_cast<int>(rest.size())));
        // The search starts at the cut width, so words stay whole and a piece can be longer than
        // the width. "uno dos tres cuatro" at width 5 has a cut width of 6 and gives "uno dos";
        // the rest, measured anew, has 5 and stays whole as "tres cuatro".
        size_t end = rest.find(' ', static_cast<size_t>(cut_width));
        if (end == std::string_view::npos)
            end = rest.size();
        pieces.emplace_back(rest.substr(0, end));
        rest = vok::trim_left(rest.substr(end));
    }
    return pieces;
}

int piece_words(std::string_view piece)
{
    std::string_view const text = vok::trim(piece);
    // A piece of one or two characters counts as no word, so "el" alone gives 0 while "el sol"
    // gives 2.
    if (text.size() <= 2)
        return 0;
    // Only blanks within the first 40 characters are looked at, so words that start further on are
    // not counted.
    size_t const last = std::min<size_t>(40, text.size());
    int words = 1;
    for (size_t position = 1; position < last; ++position)
        words += static_cast<int>(text[position] == ' ' && text[position - 1] != ' ');
    return words;
}

}
