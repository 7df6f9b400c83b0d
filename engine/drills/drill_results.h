#pragma once

// What the drills of one family share around the run shell: the visual-span drills' run
// evaluation, best-pace update and results text; the phrase-spotting drills' stored period.

#include "engine/shell/engine_state.h"

#include <string>
#include <string_view>

namespace engine {

class DrillCall;

// The counts one visual-span run leaves for its evaluation.
struct SpanRunCounts {
    int n1 { 0 }, n2 { 0 }, n3 { 0 };       // targets with the digit at the left, centre, right
    int nA1 { 0 }, nA2 { 0 }, nA3 { 0 };    // hits credited to those places
    int nDesaciertosI { 0 };                // wrong left answers
    int nDesaciertosC { 0 };                // Enter outside a target (level B)
    int nDesaciertosD { 0 };                // wrong right answers
};

// The run evaluation text `cMensaF` (texts 296 to 314, joined by CR LF CR LF). Sets
// `lRepite` when it advises a repetition; never clears it.
std::string evaluate_span_run(EngineState&, const SpanRunCounts&);

// Busy: another program held the student's record; Refused: its lock or write failed otherwise.
enum class PaceUpdate { Unchanged, Stored, Busy, Refused };

// The best-pace update: when the pace of `best_period` (seconds) and `best_width` beats the
// pace stored in the students table's current record, that record gets ULT_BLOQUE :=
// MAX(preset width, best width) and ULT_TIEMPO := MIN(preset period, best period x 10) under
// its lock, and the student record buffer is reloaded. The selected work area is kept.
// A refused lock (its message shown by the lock routine) or a failed write writes nothing more.
PaceUpdate update_best_pace(Engine&, double best_period, double best_width, double preset_width, double preset_period);

// The section code of the sections table's current row (`ayudas->SECCION`).
std::string current_section(const Engine&);

// The visual-span results text: text 316, cMensaF, the feedback message (a blank after the
// below-60 % verdict, text 297) and the lesson progress note.
std::string span_results_text(Engine&, std::string_view cMensaF, double words, double seconds);

// The results area of the visual-span drills: the read-only text at (Q + 172, QQ + 45),
// 293 x 355, created hidden, filled, then shown.
vok::ControlId show_results_area(Engine&, std::string_view text);

// The phrase-spotting drills' exit: ULT_TIEMPO := TIEMPO x 10 in the current student's record,
// under its lock. False when the lock was refused or the write failed (nothing written).
bool store_final_period(Engine&);

}
