#pragma once

// What the visual-span drills share on the run shell: the call's set-up, the block cycle
// (target schedule, width growth with its width periods and speed step, the block shown and
// erased with its exposure and blank phases, the answers and their scoring, the status line),
// the run evaluation, the best-pace update and the results. A drill of the family adds only
// its page: where the blocks of a page go and when a page ends.
//
// Stricter than the course's first engine: a call that scores nothing (no hit beyond its false
// alarms) leaves the student's best pace alone. The best width period is only the one with the
// fewest omissions, so a student who never answered would otherwise have the pace raised.
// Esc ends a run after the row (row blocks) or the page (two columns) in which it was read,
// as the run shell's escape_read() reports it, not only when it was the event read last; it
// never ends a centre-flash run.

#include "engine/drills/drill_results.h"
#include "engine/drills/run_shell.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// The row-block and two-column frame: Enter typed on any control starts the run; the status
// line stays for the whole call.
inline FrameRules kept_status_frame()
{
    FrameRules rules;
    rules.waits_see_control_keys = true;
    rules.hide_status_line = false;
    return rules;
}

// Where the drills of the family differ beside their page.
struct SpanFamily {
    int CARA_ini { 18 };                  // the block width every run starts at
    int erase_margin { 3 };               // blanks erased beyond the block width
    bool seed_each_block { false };       // SEGUN read for every block, after its target count
    FrameRules frame { kept_status_frame() }; // how the run shell frames the family's calls
    std::array<int, 2> first_run_lessons { 4, 5 }; // whose slot-1 part counter fixes the first run
    double EngineState::*preset_width { &EngineState::nPar7a };  // floor of the stored best width
    double EngineState::*preset_period { &EngineState::nPar7b }; // tenths: the call's first period,
                                                                 // the ceiling of the stored best
    bool width_within_lesson { true };    // blocks grow no wider than the lesson's block width
    // The best width period is recorded with the width the change brought, not its own.
    bool best_width_after_change { false };
    bool lock_message_again { true };     // a refused record lock is told once more by the drill
    bool console_clicks_only { false };   // a click on a control (Stop, Faster) is no answer
    // The gap to the next target is drawn by the clock's hundredths digit, not by the last
    // digit of its whole seconds.
    bool gap_from_hundredths { false };
};

// The counters and flags of one run, as the block cycle keeps them.
struct SpanRun {
    bool lSi { false };             // a target shown and not hit yet (level A)
    bool lIz { false }, lDe { false }; // a left, a right answer in this cycle
    bool lCa { false };             // the status line is due
    bool l1 { false }, l2 { false }, l3 { false }; // a digit seen at that place, not yet credited
    int n1 { 0 }, n2 { 0 }, n3 { 0 };    // digits shown at the first, middle, last place
    int nA1 { 0 }, nA2 { 0 }, nA3 { 0 }; // hits credited to those places
    int nAciertosI { 0 }, nAciertosD { 0 };
    int nDesaciertosI { 0 }, nDesaciertosD { 0 };
    int nDesaciertosC { 0 };        // Enter outside a target (level B)
    // Width periods: the one under way, and the best that ended in this run.
    double nCaraAnt { 18 };
    int nNAnt { 0 }, nAciAnt { 0 };
    int nMejOmi { 999 };
    double nMejFre { 0 };           // seconds
    double nMejCar { 0 };
    double nCambioCada { 30 };

    int targets() const { return n1 + n2 + n3; }
    int hits() const { return nAciertosI + nAciertosD; }
};

class SpanDrill : public Drill {
public:
    // `show` is the drills' lShow: false runs the bookkeeping without building or drawing blocks.
    SpanDrill(SpanFamily, bool show);

    FrameRules rules() const override;
    bool first_run_due(DrillCall&) override;
    void set_up(DrillCall&) override;
    std::string start_caption(DrillCall&) override;
    void begin_run(DrillCall&) override;
    void end_run(DrillCall&) override;
    void evaluate_run(DrillCall&) override;
    bool before_results(DrillCall&) override;
    std::vector<vok::ControlId> show_results(DrillCall&) override;
    void leave(DrillCall&) override;

    // The run under way, or the last one (its counters as its evaluation left them).
    const SpanRun& run_state() const { return m_run; }
    // The last run's evaluation text.
    const std::string& cMensaF() const { return m_cMensaF; }
    // What the best-pace update did at the end of the call (Unchanged when it did not run).
    PaceUpdate pace_update() const { return m_pace_update; }

protected:
    // One block at console `row`; `column` gives its first column for the width the block has
    // after its width update.
    void block_cycle(DrillCall&, int row, const std::function<int(int width)>& column);
    bool show() const { return m_show; }

private:
    void take_answer(EngineState&, int code);
    void credit_hit(EngineState&, bool left);
    void judge_answer(EngineState&, bool left);
    void width_step(DrillCall&);
    void write_status(DrillCall&);
    void next_gap(DrillCall&);   // nSigu drawn from the clock
    void end_target(DrillCall&); // after a target block: the count starts again to a new gap

    SpanFamily m_family;
    bool m_show;
    SpanRun m_run;
    bool m_lIzquierda { false }; // the digit seen last is even
    bool m_lDerecha { false };   // ... odd
    std::string m_cMensaF;
    PaceUpdate m_pace_update { PaceUpdate::Unchanged };
};

// The digits of a block (its first, middle and last places) that are drill digits 1 to 8;
// nothing at a place without one.
std::array<std::optional<int>, 3> block_digits(std::string_view block);

}
