#pragma once

// The run shell every timed drill is built on: the start panel with the run length, the run
// panel with Faster, Slower and Stop around the drill's own loop, the after-run panel with
// Repeat and Finish, the "enough time run" decision, the results screen and the result.
//
// A drill supplies what is its own through the slots of `Drill`; the shell owns the panels,
// the waits and the call's variables (`DrillCall`), which the slots read and change.

#include "engine/shell/engine_state.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DrillCall;

// How the frame of one family of drills behaves where the families differ.
struct FrameRules {
    // The shell's own waits also take a key typed on a focused control (as the row-block
    // drills expect: Enter typed in the run-length spinner starts the run). Otherwise such a
    // key reaches only the control's key handler, and Enter in the spinner only sets the length.
    bool waits_see_control_keys { false };
    // The status line is hidden when the after-run panel closes and before the results screen.
    bool hide_status_line { true };
    // The fixed run length's frame is drawn on this background (none: the plain frame).
    std::optional<int> fixed_frame_background;
    // An Esc read during a pass ends the run after it. Otherwise only Stop, the run length and
    // the drill's own pass end it.
    bool escape_ends_run { true };
};

// The slots, in the order the shell reaches them.
class Drill {
public:
    virtual ~Drill() = default;

    virtual FrameRules rules() const { return {}; }
    // The drill's part counter says the lesson's first run is due (the shell adds the test
    // ACU_EJ < TIEMPO_EJ): the start panel offers no choice and the run lasts 5 minutes.
    virtual bool first_run_due(DrillCall&) = 0;

    // 1. Once per call, after ACU_EJ := 0: CRT "C", COLOR1, TIEMPO, EXPO, PALABRAS, the
    // counters, UltTextoSel " " and UltPalabraSel 0.
    virtual void set_up(DrillCall&) = 0;
    // 2. The status line's caption on every start panel.
    virtual std::string start_caption(DrillCall&) = 0;
    // 3. At the start of every run, after the run frame's values are set.
    virtual void begin_run(DrillCall&) { }
    // 4. One pass of the drill's run loop (a page, a block): the shell calls it while APARECE
    // holds and the run length is not over. False ends the run (Esc read, the drill's own end).
    virtual bool run_pass(DrillCall&) = 0;
    // 5. At the end of every run, before the shell counts its seconds.
    virtual void end_run(DrillCall&) { }
    // 6. On the after-run panel, before its wait.
    virtual void evaluate_run(DrillCall&) { }
    // 7. On the way to the results screen, after the console is cleared; false skips the
    // screen (a refused record lock).
    virtual bool before_results(DrillCall&) { return true; }
    // 8. The results screen's content; the shell removes the controls returned with the screen.
    virtual std::vector<vok::ControlId> show_results(DrillCall&) = 0;
    // 9. On every way out, just before the result is returned.
    virtual void leave(DrillCall&) { }
};

// The variables and services of one drill call.
class DrillCall {
public:
    DrillCall(Engine&, Drill&);
    DrillCall(const DrillCall&) = delete;
    DrillCall& operator=(const DrillCall&) = delete;

    Engine& engine;
    EngineState& state;
    vok::Desktop& desktop;

    double ACU_EJ { 0 };     // seconds run in the call, by the times of day
    double PALABRAS { 0 };   // words shown in the call
    std::string FUCIONA { "5" }; // the run length chosen, one digit
    int FUNCIONA { 5 };      // the run length in minutes, 1 to 9
    double NDO { 300 };      // the run length in seconds
    std::string HR_INICIO;   // time of day at the run's start, HH:MM:SS
    double CRONO_INI { 0 };  // run clock at the run's start, seconds
    int LINEAS_PAG { 20 };   // rows of a page: the console's rows less 7
    int nEvent { 0 };        // the code of the event a timed wait read last; 0 none

    // Seconds on the run clock since the run began.
    double elapsed() const;
    // The run-end test: more than NDO seconds since CRONO_INI.
    bool run_over() const;
    // The time of day in seconds with hundredths (the drills' seeds).
    double time_of_day() const;

    // A timed phase: reads an event (at most 1/100 s), dispatches it, hands its code (0 when
    // none came) to `answer`, and ends once the elapsed time plus 0.043 s reaches `length()`,
    // which is read again after every read. Always reads at least once. A key typed on a
    // focused button whose handler posts it (Enter, Esc) is handed over as the key's code in
    // the read it arrives in, and its posted echo as 0.
    void timed_wait(const std::function<double()>& length, const std::function<void(int code)>& answer = {});
    void timed_wait(double seconds, const std::function<void(int code)>& answer = {});
    // How many events the timed waits have read so far (the shell polls for a pass that read none).
    long reads() const { return m_reads; }
    // An Esc was read by a timed wait of this run. Where the frame says Esc ends a run, it ends
    // after the pass under way, not only when it happens to be the last event a phase read; a
    // drill tests this where it looks for Esc between its blocks.
    bool escape_read() const { return m_escape_read; }

    // The status line text of the current start panel and run.
    void set_status(std::string_view caption);
    vok::ControlId status_box() const { return m_status_box; }
    vok::ControlId status_text() const { return m_status_text; }

    // The run length is fixed at 5 on this start panel.
    bool fixed_run_length();
    // The words per minute of the call so far: INT(PALABRAS x 60 / MAX(1, ACU_EJ)).
    double words_per_minute() const;

    // Picture face k in the current language.
    int face(int k) const;

    // The whole call, slots included; the words per minute, or 0 when FIN_OK is false.
    double run();

private:
    void start_panel();
    void run_once();
    void after_run_panel();
    void results_screen();
    // An Esc read in this run ends it, by the family's rule.
    bool escape_ends_run() const;
    // The key code the shell's own waits compare: with `waits_see_control_keys` a key typed on
    // a focused control counts too.
    int code_of(const vok::Event&) const;
    vok::ControlId create(vok::ControlKind, int x, int y, int width, int height, vok::ControlProps = {});
    void remove(vok::ControlId&);

    Drill& m_drill;
    FrameRules m_rules;
    long m_reads { 0 };
    bool m_escape_read { false };
    std::optional<int> m_echo; // the posted key the next read returns, already answered
    vok::ControlId m_status_box { vok::no_control };
    vok::ControlId m_status_text { vok::no_control };
    vok::ControlId m_spinner { vok::no_control };
};

// Runs one drill call on the shell: the words per minute of the call, INT(PALABRAS x 60 /
// MAX(1, ACU_EJ)), when FIN_OK, else 0.
double run_drill(Engine&, Drill&);

// The bottom button bar (a dark grey raised box along the bottom of the window) of the screen
// class; it stays for the next screen to build on.
vok::ControlId lay_bottom_button_bar(Engine&);

// The settings text: translation text 261, STR(W2_ULT_TIY, 4), 262, STR(W2_ULT_BLY, 4).
std::string settings_text(const EngineState&);

// The student's colour pairs: letters (or highlight) on the background, as "W+/B".
std::string student_colour(const EngineState&);
std::string student_highlight(const EngineState&);

}
