/*
 * Carries a timed drill from its start panel to its returned result. `run_drill` builds a
 * `DrillCall`, whose `run` lets the drill set up, then repeats start panel, timed run and
 * after-run panel until `CRT` is "T". A run hands control to the drill pass by pass; the drill in
 * turn calls `timed_wait`, which reads and dispatches events, so keys and buttons work while
 * blocks are shown. The seconds of the runs add up in `ACU_EJ`, which decides whether the results
 * screen follows. Drill, handlers and shell share the engine state, so the order of resets and
 * slot calls matters.
 */
#include "engine/drills/run_shell.h"

#include "engine/common/time_of_day.h"
#include "engine/text/kit.h"
#include "engine/text/run_panel.h"
#include "platform/base/text.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr char crlf[] = "\r\n";
// Seconds added to the elapsed time in the wait's end test: a phase of 0.5 s ends with the first
// read that finishes 0.457 s or more after its start.
constexpr double wait_allowance = 0.043;
constexpr int poll = 1; // hundredths
constexpr int fixed_minutes = 5;

int run_minutes(int value) { return std::clamp(value, 1, 9); }

}

DrillCall::DrillCall(Engine& engine_, Drill& drill)
    : engine(engine_)
    , state(engine_.state)
    , desktop(engine_.desktop)
    , m_drill(drill)
    , m_rules(drill.rules())
{
    LINEAS_PAG = vok::console_geometry(state.TAMAN).rows - 7;
}

// Whole hundredths of the run clock, so a reading exactly 30 s after the start is 30 s, not a
// trace less or more: the width step and the run's end fall on their boundaries.
double DrillCall::elapsed() const
{
    // CRONO_INI holds seconds, the monotonic reading hundredths; rounding the product removes the
    // floating-point trace. With CRONO_INI 12.34 and a reading of 4234 the result is (4234 - 1234)
    // / 100 = 30.
    return static_cast<double>(desktop.clock().monotonic() - std::llround(CRONO_INI * 100)) / 100;
}

// The test is strict: with NDO 300 a reading of 300.00 still belongs to the run and 300.01 ends
// it.
bool DrillCall::run_over() const { return elapsed() > NDO; }

double DrillCall::time_of_day() const { return desktop.clock().seconds_since_midnight(); }

void DrillCall::timed_wait(const std::function<double()>& length, const std::function<void(int code)>& answer)
{
    nEvent = 0;
    double const start = desktop.clock().elapsed_seconds();
    for (;;) {
        vok::Event const event = desktop.wait(poll);
        ++m_reads;
        nEvent = event.code;
        int code = event.code;
        // The echo of a key answered in the read before: posted keys are read first.
        if (m_echo && event.target == vok::no_control && event.code == *m_echo)
            code = vok::events::none;
        // An echo is expected in the very next read only. Kept longer, it would swallow a later
        // genuine press of the same key.
        m_echo.reset();
        // Handlers run before `answer` and before `length` is read, so what they change in the
        // state already counts in this read.
        if (event.code != vok::events::none)
            desktop.dispatch(event);
        // A key typed on a focused button whose handler posts it again (Enter, Esc on the run
        // panel) counts in this read, once: when this read ends the phase, its echo would
        // land in the next one.
        if (event.code == vok::events::keyboard && desktop.next_posted_key() == event.mp1) {
            code = static_cast<int>(event.mp1);
            m_echo = code;
        }
        // Stays set until `run_once` clears it, so an Esc in the middle of a pass is still known
        // when the pass returns.
        if (code == vok::key::escape)
            m_escape_read = true;
        if (answer)
            answer(code);
        // Tested after the read, so a zero or negative length still handles one event; `run_once`
        // relies on this with `timed_wait(0.0)`.
        if (desktop.clock().elapsed_seconds() - start + wait_allowance >= length())
            return;
    }
}

void DrillCall::timed_wait(double seconds, const std::function<void(int code)>& answer)
{
    timed_wait([seconds] { return seconds; }, answer);
}

void DrillCall::set_status(std::string_view caption) { desktop.set_caption(m_status_text, caption); }

bool DrillCall::fixed_run_length() { return ACU_EJ < state.TIEMPO_EJ && m_drill.first_run_due(*this); }

// The floor of one second avoids a division by zero before any run has been counted. Example: 455
// words in 125 s give INT(218.4) = 218.
double DrillCall::words_per_minute() const { return vok::INT(PALABRAS * 60 / std::max(1.0, ACU_EJ)); }

int DrillCall::face(int k) const { return vok::language_face(state.nLenguaAct, k); }

bool DrillCall::escape_ends_run() const { return m_rules.escape_ends_run && m_escape_read; }

int DrillCall::code_of(const vok::Event& event) const
{
    if (m_rules.waits_see_control_keys && event.code == vok::events::keyboard)
        return static_cast<int>(event.mp1);
    return event.code;
}

vok::ControlId DrillCall::create(vok::ControlKind kind, int x, int y, int width, int height, vok::ControlProps props)
{
    return desktop.create(kind, vok::no_control, { state.Q + x, y, width, height }, props);
}

// Resetting the caller's handle lets later tests against `no_control` tell whether the control
// exists. The start panel also passes handles that were never filled, so `destroy` is called with
// `no_control` too.
void DrillCall::remove(vok::ControlId& control)
{
    desktop.destroy(control);
    control = vok::no_control;
}

double DrillCall::run()
{
    ACU_EJ = 0;
    m_drill.set_up(*this);
    do {
        start_panel();
        run_once();
        after_run_panel();
    } while (state.CRT != "T");

    // ACU_EJ sums the runs of the call, but NDO is the length of the last one: stopping a
    // five-minute run at 100 s and then a one-minute run at 20 s gives 120 >= 60, which is enough.
    state.FIN_OK = ACU_EJ >= NDO;
    if (state.FIN_OK)
        results_screen();
    m_drill.leave(*this);
    if (!state.FIN_OK)
        return 0;
    return words_per_minute();
}

void DrillCall::start_panel()
{
    using Kind = vok::ControlKind;
    desktop.hide_cursor();
    desktop.set_colour(state.COLOR1);
    desktop.clear();
    desktop.set_cursor(0, 0);
    state.APARECE = true;
    FUCIONA = "5";

    // A new status line over the one before.
    remove(m_status_text);
    remove(m_status_box);
    m_status_box = create(Kind::SunkenBox, 101, 49, 438, 25, { .options = vok::options::sunken });
    m_status_text = create(Kind::Label, 106, 52, 430, 20,
        { .caption = m_drill.start_caption(*this), .font = "10.Arial", .background = vok::palette::label_default,
            .options = vok::options::centre_both });

    vok::ControlId start = create(Kind::FaceButton, 422, 12, 84, 26, { .face = face(11), .clip_parent = true });
    desktop.on_activate(start, [this] { FUNC1(engine); });
    desktop.on_key(start, [this](int key) { TECLADO(engine, key); });
    // Two lines at the size of the bar's other captions, read at a glance.
    vok::ControlId label = create(Kind::Label, 520, 11, 64, 28,
        { .caption = state.aTa[285] + crlf + state.aTa[287], .font = "8.Arial", .background = vok::palette::pale_grey,
            .options = vok::options::centre_lines, .clip_siblings = true });

    // Asked once and kept: the controls built here and the length set after the wait must follow
    // the same answer.
    bool const fixed = fixed_run_length();
    vok::ControlId fixed_frame = vok::no_control;
    vok::ControlId length_field = vok::no_control;
    if (fixed) {
        fixed_frame = create(Kind::SunkenBox, 587, 14, 40, 19, { .font = "10.Arial", .background = m_rules.fixed_frame_background });
        length_field = create(Kind::Label, 589, 16, 36, 15,
            { .caption = "5", .font = "10.Arial", .background = vok::palette::label_default, .options = vok::options::centre });
    } else {
        m_spinner = create(Kind::Spinner, 587, 14, 40, 19, { .value = fixed_minutes, .minimum = 1, .maximum = 9 });
        desktop.on_spin(m_spinner, [this](int value) { FUCIONA = vok::STR(run_minutes(value), 1); });
    }
    DESP_AYUD(engine, state.aTa[289]);

    {
        vok::Desktop::Loop loop(desktop);
        for (;;) {
            vok::Event const event = desktop.wait();
            desktop.dispatch(event);
            if (code_of(event) != vok::key::enter)
                continue;
            // Enter typed into the spinner only sets the length, unless the family says otherwise.
            if (!m_rules.waits_see_control_keys && m_spinner != vok::no_control && event.target == m_spinner)
                continue;
            break;
        }
    }
    // The length the spinner shows is the length run.
    if (m_spinner != vok::no_control)
        FUCIONA = vok::STR(run_minutes(desktop.value(m_spinner)), 1);
    if (fixed)
        FUCIONA = "5";

    close_advice(engine);
    remove(fixed_frame);
    remove(start);
    remove(label);
    remove(length_field);
    // Leaves `m_spinner` at `no_control`; a later panel with a fixed length builds no spinner and
    // would otherwise read the value of a destroyed one.
    remove(m_spinner);
}

void DrillCall::run_once()
{
    using Kind = vok::ControlKind;
    vok::ControlId length_frame = create(Kind::SunkenBox, 587, 14, 40, 19, { .font = "10.Arial" });
    vok::ControlId length_display = create(Kind::Label, 589, 16, 36, 15,
        { .caption = FUCIONA, .font = "10.Arial", .background = vok::palette::label_default, .options = vok::options::centre });
    std::optional<RunPanel> panel(std::in_place, engine);

    // Two clocks start here: HR_INICIO, a time of day, serves the seconds added to ACU_EJ, while
    // CRONO_INI serves `elapsed` and the end of the run. Both are set before `begin_run`, so the
    // drill can already use them there.
    HR_INICIO = vok::TIM(desktop.clock());
    FUNCIONA = run_minutes(static_cast<int>(vok::VAL(FUCIONA)));
    NDO = FUNCIONA * 60.0;
    CRONO_INI = desktop.clock().elapsed_seconds();
    desktop.hide_cursor();
    m_drill.begin_run(*this);

    {
        vok::Desktop::Loop loop(desktop);
        nEvent = 0;
        // An Esc or echo left from the run before would end this run early or swallow its first
        // key.
        m_escape_read = false;
        m_echo.reset();
        // Checked here between passes only, so a long pass has to test both itself, as the
        // row-block drill does.
        while (state.APARECE && !run_over()) {
            long const reads_before = m_reads;
            if (!m_drill.run_pass(*this) || escape_ends_run())
                break;
            // A pass that showed nothing still keeps Stop, Esc and the speed keys working.
            if (m_reads == reads_before) {
                timed_wait(0.0);
                if (escape_ends_run())
                    break;
            }
        }
    }

    m_drill.end_run(*this);
    // Added after `end_run` and before `evaluate_run`, so of these two slots only the second sees
    // this run's seconds in ACU_EJ.
    ACU_EJ += vok::TIEMPO(HR_INICIO, vok::TIM(desktop.clock()));
    panel.reset();
    remove(length_frame);
    remove(length_display);
}

void DrillCall::after_run_panel()
{
    using Kind = vok::ControlKind;
    vok::ControlId repeat = create(Kind::FaceButton, 422, 11, 84, 26, { .face = face(7) });
    vok::ControlId finish = create(Kind::FaceButton, 528, 11, 84, 26, { .face = face(6) });
    desktop.on_activate(repeat, [this] { FUNC2(engine); });
    desktop.on_key(repeat, [this](int key) { TECLADO1(engine, key); });
    desktop.on_activate(finish, [this] { FUNC3(engine); });
    desktop.on_key(finish, [this](int) { FUNC3(engine); });
    desktop.set_focus(finish);
    // Cleared before the wait so that an earlier letter cannot decide; `run` repeats on anything
    // but "T".
    state.CRT = " ";
    DESP_AYUD(engine, state.aTa[295]);
    m_drill.evaluate_run(*this);

    {
        vok::Desktop::Loop loop(desktop);
        for (;;) {
            vok::Event const event = desktop.wait();
            int const code = code_of(event);
            // The letter is stored before the dispatch, so handlers find the choice made. Enter
            // stores nothing here: CRT is then whatever the handlers left in it.
            if (code == 'r' || code == 'R')
                state.CRT = "R";
            if (code == 't' || code == 'T')
                state.CRT = "T";
            desktop.dispatch(event);
            if (code == vok::key::enter || code == 'r' || code == 'R' || code == 't' || code == 'T')
                break;
        }
    }
    close_advice(engine);
    remove(repeat);
    remove(finish);
    // Hidden, not destroyed: the handles stay valid for `set_status`, and the next start panel
    // removes the controls.
    if (m_rules.hide_status_line) {
        desktop.hide(m_status_box);
        desktop.hide(m_status_text);
    }
}

void DrillCall::results_screen()
{
    using Kind = vok::ControlKind;
    if (m_rules.hide_status_line) {
        desktop.hide(m_status_box);
        desktop.hide(m_status_text);
    }
    desktop.set_colour("W+/N");
    desktop.clear();
    if (!m_drill.before_results(*this))
        return;
    std::vector<vok::ControlId> controls = m_drill.show_results(*this);

    vok::ControlId repeat = create(Kind::FaceButton, 422, 10, 85, 28, { .face = face(7) });
    desktop.on_activate(repeat, [this] { FUNC3A(engine); });
    desktop.on_key(repeat, [this](int) { FUNC3(engine); });
    controls.push_back(repeat);
    controls.push_back(create(Kind::Picture, 9, 6, 212, 36, { .face = face(vok::greyed_face(13)), .clip_siblings = true }));
    vok::ControlId go_on = create(Kind::FaceButton, 528, 11, 84, 26, { .face = face(10) });
    desktop.on_activate(go_on, [this] { FUNC3(engine); });
    desktop.on_key(go_on, [this](int) { FUNC3(engine); });
    controls.push_back(go_on);

    {
        vok::Desktop::Loop loop(desktop);
        for (;;) {
            vok::Event const event = desktop.wait();
            desktop.dispatch(event);
            int const code = code_of(event);
            if (code == vok::key::enter || code == 'r' || code == 'R' || code == 't' || code == 'T')
                break;
        }
    }
    for (vok::ControlId& control : controls)
        remove(control);
}

double run_drill(Engine& engine, Drill& drill)
{
    DrillCall call(engine, drill);
    return call.run();
}

vok::ControlId lay_bottom_button_bar(Engine& engine)
{
    // The width follows TAMAN: 632 for 1, 790 for 2, and 1020 for every other value, where the bar
    // also starts two units lower.
    vok::Rect place { 1, 1, 632, 78 };
    if (engine.state.TAMAN == 2)
        place = { 1, 1, 790, 78 };
    else if (engine.state.TAMAN != 1)
        place = { 1, 3, 1020, 78 };
    return engine.desktop.create(
        vok::ControlKind::RaisedBox, vok::no_control, place, { .background = vok::palette::dark_grey, .clip_siblings = true });
}

std::string settings_text(const EngineState& state)
{
    return state.aTa[261] + vok::STR(state.W2_ULT_TIY, 4) + state.aTa[262] + vok::STR(state.W2_ULT_BLY, 4);
}

std::string student_colour(const EngineState& state)
{
    return std::string(vok::trim(state.W2_COL_LEY)) + "/" + std::string(vok::trim(state.W2_COL_FOY));
}

std::string student_highlight(const EngineState& state)
{
    return std::string(vok::trim(state.W2_COL_REY)) + "/" + std::string(vok::trim(state.W2_COL_FOY));
}

}
