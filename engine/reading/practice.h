#pragma once

// The paced reading practices: the lesson's reading text (or the student's own) presented in
// timed pieces at the student's period, with Faster, Slower and Stop while it runs, Repeat and
// Continue or Finish after every page or pass, and the speed summary at the end.
//
//   PRACTICA   "PR1"  pages of paired-block rows, each row in two pieces at column 1
//   PRACTICA2  "PR2"  pages of two columns of single-block rows, at columns 1 and 40
//   PRACTICA3  "PR3"  one pass over the whole text, row by row on console rows 12 and 11, every
//                     row from the one column that centres the block width
//
// Before the call the lesson runner has laid the text out in TodoEsp (and TODO) at the
// student's block width: paired rows for PR1, single rows for PR2 and PR3.
//
// What a practice leaves (the section result):
//   the returned words per minute: the whole text's words x 60 / the seconds of the pages
//     read to their end, when the text was read to its end; 0 after Finish before the end;
//     nothing when the text file is missing or holds no text (FIN_OK false, nothing shown)
//   FIN_OK     the text was read to its end (the speed summary was shown)
//   TIEMPO     the period it ended with, also stored as the student's ULT_TIEMPO (tenths);
//              a refused record lock stores nothing but keeps the measured speed
//   TOT_SEG    whole seconds of the pages (passes) read to their end
//   TodoEsp    the text laid out again as single-block rows, for the comprehension check
//   UltTextoSel, UltPalabraSel   the text read and its word count
//   CRT        after PR3, "X" when the student chose Repeat on the speed summary, else "T"
//
// Where these practices differ from the course's first engine, each for a fault it had:
//  - The last row of a text that holds words is always presented (a page ending one row
//    before it finished the text without showing it); trailing blank rows are not.
//  - A centre pass stopped (Stop or Esc) on its last row has not read the text to its end, as
//    a stopped page has not: it counted as a finished reading at speed 0.
//  - On the centre practice's summaries every ending but Repeat is Finish or Continue: a typed
//    Enter left CRT blank there, which started a pass that counted no words from then on.

#include "platform/desktop/model.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Engine;

// `DEFI_ROWS`: the console rows of the lesson run (a page has DEFI_ROWS - 7 rows); `secci`:
// the section code handed to the text loader.
std::optional<double> PRACTICA(Engine&, int DEFI_ROWS, std::string_view secci = " ");
std::optional<double> PRACTICA2(Engine&, int DEFI_ROWS, std::string_view secci = " ");
std::optional<double> PRACTICA3(Engine&, std::string_view secci = " ");

// The speed summary screen that closes a reading: the reading-levels panel, the speed line
// (text 208, the words per minute, text 207), `advice` in its text box, greyed Repeat (or an
// active Repeat, FUNC3A, when `repeat_offered`), greyed advice button and Continue (FUNC3).
// Waits for Enter, t, T, r or R, then takes its six controls down.
void show_speed_summary(Engine&, double wpm, std::string_view advice, bool repeat_offered);

// What every speed summary screen shows, on the console cleared in "W+/N": the reading-levels
// panel, the speed line (text 208, `figure`, text 207) and `advice` in its text box, shown once
// filled. The caller adds its buttons and its wait, and takes these down.
std::vector<vok::ControlId> speed_summary_panel(Engine&, std::string_view figure, std::string_view advice);

// A speed as the summaries show it: whole words per minute in 4 columns (asterisks when
// wider), leading blanks removed.
std::string speed_figure(double wpm);

}
