#pragma once

// Reading texts as text rows, and the word rules that go with them.
//
// A text row is 102 characters: the text of one block, or of two blocks side by side, padded
// with blanks to 100 characters, then CR LF. A laid-out text is a string of such rows; row n
// is read back as its 100 characters and two blanks. A block is one line of the text wrapped
// at the block width without its trailing blanks, then one blank.

#include "platform/base/status.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Engine;
struct EngineState;

inline constexpr int row_length = 102;
inline constexpr int row_text_length = 100;

// The layout of an OEM text: its white space normalised (single line breaks and runs of
// blanks become one blank, a blank line or more is one paragraph break), wrapped at `width`.
// Single: a row for each block, a blank row for each paragraph break. Paired: two blocks a
// row; a paragraph break, and the end of the text, close the row in progress and add one
// blank row. A text of white space only, or a width below 1, gives no rows.
std::string lay_out_text(std::string_view text, int width, bool paired);

// The reading text of `path` in OEM. The course's texts are ANSI; the text the student chose
// from a file (`EngineState::chosen_file`) is read as its bytes say (vok::text_file_to_oem).
vok::Status read_reading_text(Engine&, std::string_view path, std::string* contents);

// RDATAESP(section, path, width, keep code page, paired): the reading text of `path` laid
// out as text rows. The section code is not used. The file is converted to OEM as
// read_reading_text does, unless `keep_code_page`. For the marked text of the current
// language ("len\tote<n>.tx" of the install folder) it first draws the target phrase
// `cFraseM` from "len\frases<n>.tx" and puts a blank and the phrase in place of every "(*)".
// A missing, unreadable or empty file gives no rows; `status`, when given, says why, naming
// the file (an empty file is ok and gives no rows).
std::string RDATAESP(Engine&, std::string_view section, std::string_view path, double width, bool keep_code_page,
    bool paired, vok::Status* status = nullptr);

// The marked drill text "len\tote<n>.tx" and the phrase file "len\frases<n>.tx" of the
// install folder, in the current language.
std::string marked_text_path(const EngineState&);
std::string phrase_file_path(const EngineState&);

// A block width as the layout takes it: whole characters, 0 for a width below 1 or not a
// number.
int block_width(double width);

// The rows of a laid-out text, empty rows included.
int row_count(std::string_view rows);
// Row n (from 1): its 100 characters and two blanks; a row before the first or beyond the last
// is 102 blanks.
std::string text_row(std::string_view rows, int n);

// CUENTA_PAL(text): the number of words, a word being a run of characters other than blank,
// CR and LF.
int CUENTA_PAL(std::string_view text);

// DES(text, phrase): how many words of the text equal one of the first 10 words of the
// phrase, each occurrence counted; both lower-cased, without . , ? ! ¿ ¡, compared exactly.
int DES(std::string_view text, std::string_view phrase);

// TITULO(path): the title the text title index "len\textos<n>.tx" gives the path (searched
// trimmed and without regard to case, at the start of an index line), else the bare file
// name.
std::string TITULO(Engine&, std::string_view path);

// The target phrase drawn from the phrase file's contents: a line chosen by the time of day
// in hundredths, trimmed; empty when the file has no line.
std::string draw_phrase(std::string_view phrase_file, long long hundredths_since_midnight);

// ---- Pieces of the timed presenters

// The balanced piece width MAX(w, INT(n / INT(n / MIN(w, n) + w * 0.025))) for block width
// `width` and `length` characters still to cut; a division by zero gives 0.
int piece_width(double width, int length);

// The row cut from the left at the balanced width: each piece ends just before the first
// blank at or after the character that follows the piece width. A blank row gives none.
std::vector<std::string> column_pieces(std::string_view row, double width);

// The words a presenter counts for a piece: for a trimmed piece longer than 2 characters, 1
// plus the places among its first 40 characters where a blank follows a non-blank; else 0.
int piece_words(std::string_view piece);

}
