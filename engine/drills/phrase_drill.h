#pragma once

// The phrase-spotting drills of sections "EJ5" to "EJ8": lines of the marked drill text, with
// the target phrase at its marks, flash one at a time; the student presses Enter while a line
// holds words of the phrase. Every press is weighted by the words the line on view shares with
// the phrase: inside the hit window (opened by a line with a match) it adds that line's count
// to the hits, outside it the count of the run's last matching line (2 before the first one)
// to the false alarms. Level A shows the phrase on the status line, level B writes the
// matching lines in the highlight colour.
//
// One drill, four layouts. "EJ5" centres the lines on two rows in turn; "EJ6" runs them down a
// left and then a right column; "EJ7" pairs them along the rows; "EJ8" pairs them too, with a
// hit window of one line. The window otherwise closes after every third line of the call.
//
// On every way out the student's final period goes into the record; a refused lock loses only
// that, the words per minute are returned all the same. An Esc ends a run after the page in
// which it was read, as the run shell's escape_read() has it; "EJ5" has no pages, and Esc never
// ends its runs.

#include "engine/drills/run_shell.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class PhraseLayout {
    CentreRows, // "EJ5": centred, on rows 12 and 11 in turn
    Columns, // "EJ6": down the left column, then down the right one
    PairedRows, // "EJ7": a left and a right line a row
    PairedRowsOneLine, // "EJ8": as EJ7, the hit window covering one line
};

// Where the four drills differ.
struct PhraseVariant {
    PhraseLayout layout { PhraseLayout::CentreRows };
    std::array<int, 2> columns {}; // first console column of the left and the right place
    // The lessons whose phrase part counter (slot 2), while 0, fixes the first run at 5 minutes.
    std::array<int, 2> first_run_lessons {};
    // ... only for a lesson whose name holds the lesson's digit ("EJ6": lessons 2 and 3).
    bool lesson_by_name { false };
    bool keep_status_line { false }; // the status line stays on the window after a run
};

PhraseVariant phrase_variant(PhraseLayout);

class PhraseDrill final : public Drill {
public:
    explicit PhraseDrill(PhraseLayout);

    FrameRules rules() const override;
    bool first_run_due(DrillCall&) override;
    void set_up(DrillCall&) override;
    std::string start_caption(DrillCall&) override;
    void begin_run(DrillCall&) override;
    bool run_pass(DrillCall&) override;
    std::vector<vok::ControlId> show_results(DrillCall&) override;
    void leave(DrillCall&) override;

    // The laid-out drill text of the call (cMemoD).
    const std::string& text() const { return m_cMemoD; }

private:
    // One line: chosen, counted, shown at `row` and `column` (nothing: centred), its exposure
    // and blank phases, the status line after each.
    void block_cycle(DrillCall&, int row, std::optional<int> column);
    void column_page(DrillCall&);
    void paired_page(DrillCall&);
    std::string counter_line(const EngineState&) const;

    PhraseVariant m_variant;
    std::string m_cMemoD;
    int m_width { 1 }; // wrap and cut width: the block width, 1 to 99
    int m_COCOL { 79 }; // centring width
    int m_MODUS { 0 }; // lines of the call on the centre rows: chooses the row
    bool m_bCc { false }; // a matching line waits for the highlight colour
    int m_nValorD { 0 }; // the words the line on view shares with the phrase
    int m_nValorDD { 2 }; // the weight of a false alarm
};

// The files the drills read: the marked drill text and the phrase file of the language.
std::array<std::string, 2> phrase_drill_files(const EngineState&);

// Figure lines of the results screen for W words per minute and the hit ratio R = MAX(0,
// hits - false alarms) / MAX(1, match total): speed, percentage, effective speed.
std::array<std::string, 3> phrase_figures(const EngineState&, double words_per_minute);

// EJERCI5() to EJERCI8(): one call of the drill; the words per minute of the call when FIN_OK,
// else 0. Leaves the section result in the state (FIN_OK, nAciertos, nDesaciertos, nCheca,
// TIEMPO, CRT "X" or "T", UltTextoSel " ", UltPalabraSel 0).
double EJERCI5(Engine&);
double EJERCI6(Engine&);
double EJERCI7(Engine&);
double EJERCI8(Engine&);

}
