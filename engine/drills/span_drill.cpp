/*
 * Shows a visual-span drill block by block and scores the answers to its digits. `block_cycle`
 * takes one block through width, display, two waits and judgement; `take_answer` notes what was
 * pressed, and `judge_answer` and `credit_hit` settle it when the waits are over. `m_run` holds
 * the counts of one run, while the engine state holds the totals and the pace that last across
 * runs. The width grows with run time, and each change closes a period whose omissions
 * `width_step` compares to find the best pace, which `before_results` then hands on to be stored.
 */
#include "engine/drills/span_drill.h"

#include "engine/drills/pseudo.h"
#include "engine/text/kit.h"
#include "platform/base/text.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::string_view target_gaps = "3985457966";

// The gap digit the clock picks: the last digit of its whole seconds, or of its hundredths,
// chooses a place of sFrec.
int gap_of(const EngineState& state, std::int64_t hundredths_of_day, bool from_hundredths)
{
    std::int64_t const reading = from_hundredths ? hundredths_of_day : hundredths_of_day / 100;
    // Places run from 1 to 10. Hundredths 4523417 are 45234 whole seconds: last digit 4, place 5,
    // gap 4 in `target_gaps`; taken from the hundredths it is last digit 7, place 8, gap 9.
    auto const place = static_cast<int>(reading % 10) + 1;
    return static_cast<int>(vok::VAL(vok::SUBSTR(state.sFrec, place, 1)));
}

}

std::array<std::optional<int>, 3> block_digits(std::string_view block)
{
    std::array<std::optional<int>, 3> digits;
    if (block.empty())
        return digits;
    // In a block of 7 the places are 0, 3 and 6. In a block of one character they coincide, so its
    // digit is reported three times. An empty block would make size() - 1 wrap, hence the early
    // return.
    std::array<std::size_t, 3> const places { 0, block.size() / 2, block.size() - 1 };
    for (std::size_t index = 0; index < places.size(); ++index) {
        char const c = block[places[index]];
        if (c >= '1' && c <= '8')
            digits[index] = c - '0';
    }
    return digits;
}

SpanDrill::SpanDrill(SpanFamily family, bool show)
    : m_family(family)
    , m_show(show)
{
}

FrameRules SpanDrill::rules() const { return m_family.frame; }

bool SpanDrill::first_run_due(DrillCall& call)
{
    const EngineState& state = call.state;
    for (int lesson : m_family.first_run_lessons)
        if (state.EJ[lesson][1] == 0 && vok::contains(state.W1_LECCIOY, std::to_string(lesson)))
            return true;
    return false;
}

void SpanDrill::set_up(DrillCall& call)
{
    EngineState& state = call.state;
    state.CRT = "C";
    state.UltTextoSel = " ";
    state.UltPalabraSel = 0;
    state.COLOR1 = student_colour(state);
    state.COLOR2 = student_highlight(state);
    state.CARACTERES = state.W1_BLOQUEY;
    state.EXPO = state.W1_EXPOSIY / 10;
    state.TIEMPO = state.*m_family.preset_period / 10;
    call.PALABRAS = 0;
    state.bCheca = false;
    state.nCheca = state.nAciertos = state.nDesaciertos = 0;
    m_run = SpanRun();
    m_lIzquierda = m_lDerecha = false;
    state.nContPar = 0;
    state.sFrec = std::string(target_gaps);
    next_gap(call);
    m_cMensaF.clear();
    m_pace_update = PaceUpdate::Unchanged;
}

std::string SpanDrill::start_caption(DrillCall& call) { return call.state.aTa[284]; }

void SpanDrill::begin_run(DrillCall& call)
{
    // The side counters were zeroed by the last run's evaluation; all else starts afresh.
    m_run = SpanRun();
    // A block at the family's first width is then not taken for a width change.
    m_run.nCaraAnt = m_family.CARA_ini;
    call.desktop.set_colour(call.state.COLOR1);
}

void SpanDrill::end_run(DrillCall& call) { write_status(call); }

void SpanDrill::evaluate_run(DrillCall& call)
{
    SpanRunCounts const counts { m_run.n1, m_run.n2, m_run.n3, m_run.nA1, m_run.nA2, m_run.nA3, m_run.nDesaciertosI,
        m_run.nDesaciertosC, m_run.nDesaciertosD };
    // Evaluated from a copy made before the counters are zeroed. The best-pace fields of `m_run`
    // are left alone, because `before_results` reads them after the last run.
    m_cMensaF = evaluate_span_run(call.state, counts);
    m_run.nAciertosI = m_run.nDesaciertosI = m_run.nDesaciertosC = m_run.nAciertosD = m_run.nDesaciertosD = 0;
    m_run.n1 = m_run.n2 = m_run.n3 = 0;
}

bool SpanDrill::before_results(DrillCall& call)
{
    EngineState& state = call.state;
    // A call that scores nothing (the log writer's zero score) proves no pace, however few
    // targets its best width period missed.
    if (state.nAciertos - state.nDesaciertos <= 0)
        return true;
    m_pace_update = update_best_pace(call.engine, m_run.nMejFre, m_run.nMejCar, state.*m_family.preset_width,
        state.*m_family.preset_period);
    if (m_pace_update != PaceUpdate::Busy && m_pace_update != PaceUpdate::Refused)
        return true;
    // The lock routine said another machine holds the record; the drill may say it again. A
    // refusal of another kind said its own reason. Nothing was written.
    if (m_pace_update == PaceUpdate::Busy && m_family.lock_message_again)
        call.desktop.message_box(state.aTa[395]);
    return false;
}

std::vector<vok::ControlId> SpanDrill::show_results(DrillCall& call)
{
    return { show_results_area(call.engine, span_results_text(call.engine, m_cMensaF, call.PALABRAS, call.ACU_EJ)) };
}

void SpanDrill::leave(DrillCall& call)
{
    lay_bottom_button_bar(call.engine);
    // A status line the call leaves shown tells the settings; a hidden one is gone.
    if (!m_family.frame.hide_status_line)
        call.set_status(settings_text(call.state));
}

// The order is fixed: a target must be known before its block is drawn, the width before its
// column, and the answers judged before `end_target` drops `bCheca`.
void SpanDrill::block_cycle(DrillCall& call, int row, const std::function<int(int width)>& column)
{
    EngineState& state = call.state;
    vok::Desktop& desktop = call.desktop;

    ++state.nContPar;
    bool const target = state.nContPar == state.nSigu;
    if (target) {
        state.bCheca = true;
        ++state.nCheca;
    }
    if (m_family.seed_each_block)
        state.SEGUN = call.time_of_day();

    // Grows by 2 for each full period: with CARA_ini 18, nCambioCada 30 and 65 s elapsed it is 18
    // + 2 * 2 = 22.
    state.CARACTERES = m_family.CARA_ini + vok::INT(call.elapsed() / m_run.nCambioCada) * 2;
    if (m_family.width_within_lesson)
        state.CARACTERES = std::min(state.CARACTERES, state.W1_BLOQUEY);
    if (state.CARACTERES != m_run.nCaraAnt)
        width_step(call);

    int const width = static_cast<int>(vok::INT(state.CARACTERES));
    int place = 0;
    if (m_show) {
        std::string const block = PSEUDO(state.CARACTERES, state.SEGUN, state.bCheca, desktop.clock());
        std::array<std::optional<int>, 3> const digits = block_digits(block);
        std::array<bool*, 3> const seen { &m_run.l1, &m_run.l2, &m_run.l3 };
        std::array<int*, 3> const shown { &m_run.n1, &m_run.n2, &m_run.n3 };
        for (std::size_t index = 0; index < digits.size(); ++index) {
            if (!digits[index])
                continue;
            *seen[index] = true;
            ++*shown[index];
            // An even digit asks for the left answer, an odd one for the right: 6 left, 7 right. A
            // block without a digit leaves the sides as they were, which is what lets a late
            // answer still match.
            m_lIzquierda = *digits[index] % 2 == 0;
            m_lDerecha = !m_lIzquierda;
        }
        call.PALABRAS += CUENTA_PAL(block);
        place = column(width);
        desktop.write(row, place, block);
    }

    auto const answer = [this, &call](int code) {
        bool const click = code == vok::events::left_click || code == vok::events::right_click;
        if (click && m_family.console_clicks_only && call.desktop.last_event().target != call.desktop.app_window())
            return;
        take_answer(call.state, code);
    };
    auto const drop_after_change = [this, &state] {
        if (!state.lLcambia)
            return;
        state.lLcambia = false;
        m_run.lIz = m_run.lDe = false;
    };
    if (state.EXPO > 0)
        call.timed_wait(state.EXPO, answer);
    drop_after_change();
    desktop.set_colour(call.state.COLOR1);
    // The blanks cover the block plus the margin, 18 + 3 = 21 at the row-block family's first
    // width. The lower bound of 0 matters because a negative count would turn into a huge size.
    if (m_show)
        desktop.write(row, place, std::string(static_cast<std::size_t>(std::max(0, width + m_family.erase_margin)), ' '));
    // The length is recomputed at each read, so a change of TIEMPO during the wait takes effect at
    // once.
    call.timed_wait([&state] { return state.TIEMPO - state.EXPO; }, answer);
    drop_after_change();

    // Left goes first. On a target with an odd digit and both buttons clicked, left counts as an
    // error and right still scores; with an even digit the left hit cancels the right answer.
    if (m_run.lIz)
        judge_answer(state, true);
    if (m_run.lDe)
        judge_answer(state, false);
    if (m_run.lCa || target) {
        m_run.lCa = false;
        write_status(call);
    }
    if (target)
        end_target(call);
}

void SpanDrill::width_step(DrillCall& call)
{
    EngineState& state = call.state;
    // The width period that ended: its targets less its hits (a late hit can make it negative).
    int const omissions = (m_run.targets() - m_run.nNAnt) - (m_run.hits() - m_run.nAciAnt);
    // 12 targets against 7 at the last change, and 9 hits against 5, leave 5 - 4 = 1 omission. On
    // a tie the later period wins, because of the <=.
    if (omissions <= m_run.nMejOmi) {
        m_run.nMejOmi = omissions;
        m_run.nMejFre = state.TIEMPO;
        m_run.nMejCar = m_family.best_width_after_change ? state.CARACTERES : m_run.nCaraAnt;
    }
    m_run.nCaraAnt = state.CARACTERES;
    m_run.nNAnt = m_run.targets();
    m_run.nAciAnt = m_run.hits();
    // Every second width change of the engine run speeds up.
    if (state.lSw1) {
        ACELERA(call.engine);
        state.lSw1 = false;
    } else {
        state.lSw1 = true;
    }
}

void SpanDrill::take_answer(EngineState& state, int code)
{
    // Here Enter is the one answer: on a target it counts for whichever side the digit asks, on
    // any other block it is an error at once.
    if (state.lNivelB) {
        if (code != vok::key::enter)
            return;
        if (!state.bCheca) {
            ++m_run.nDesaciertosC;
            m_run.lCa = true;
        } else if (m_lIzquierda) {
            m_run.lIz = true;
        } else if (m_lDerecha) {
            m_run.lDe = true;
        }
        return;
    }
    if (code == vok::events::left_click)
        m_run.lIz = true;
    if (code == vok::events::right_click)
        m_run.lDe = true;
}

void SpanDrill::judge_answer(EngineState& state, bool left)
{
    m_run.lCa = true;
    (left ? m_run.lIz : m_run.lDe) = false;
    bool const side = left ? m_lIzquierda : m_lDerecha;
    // Late answers count too, outside `lNivelB`: after a target with digit 4, a left click two
    // blocks later finds `bCheca` false but `lSi` still true, and scores.
    if (side && (state.bCheca || (!state.lNivelB && m_run.lSi))) {
        credit_hit(state, left);
        return;
    }
    ++(left ? m_run.nDesaciertosI : m_run.nDesaciertosD);
    ++state.nDesaciertos;
}

void SpanDrill::credit_hit(EngineState& state, bool left)
{
    ++state.nAciertos;
    ++(left ? m_run.nAciertosI : m_run.nAciertosD);
    // The first place still waiting for its hit gets it.
    if (m_run.l1)
        ++m_run.nA1;
    else if (m_run.l2)
        ++m_run.nA2;
    else
        ++m_run.nA3;
    m_run.l1 = m_run.l2 = m_run.l3 = false;
    // With both sides cleared, a second click for the same target in a later cycle finds no match
    // and is an error.
    m_lIzquierda = m_lDerecha = false;
    m_run.lSi = false;
    // One hit a cycle: the other side's answer is dropped.
    (left ? m_run.lDe : m_run.lIz) = false;
}

void SpanDrill::write_status(DrillCall& call)
{
    const vok::Translations& texts = call.state.aTa;
    int const answered = m_run.nAciertosI + m_run.nDesaciertosI + m_run.nAciertosD + m_run.nDesaciertosD;
    int const errors = m_run.nDesaciertosI + m_run.nDesaciertosC + m_run.nDesaciertosD;
    // Errors on plain blocks can push the answers past the targets: 3 targets and 5 answers show 0
    // waiting, not -2.
    call.set_status(texts[291] + vok::STR(std::max(m_run.targets() - answered, 0), 4) + texts[292]
        + vok::STR(m_run.hits(), 4) + texts[293] + vok::STR(errors, 4));
}

void SpanDrill::next_gap(DrillCall& call)
{
    call.state.nSigu = gap_of(call.state, call.desktop.clock().time_of_day(), m_family.gap_from_hundredths);
}

// Runs last in the target's cycle. `m_lIzquierda` and `m_lDerecha` are not cleared here; together
// with `lSi` they keep the target open for a late hit.
void SpanDrill::end_target(DrillCall& call)
{
    EngineState& state = call.state;
    state.nContPar = 0;
    next_gap(call);
    state.bCheca = false;
    m_run.lSi = true;
}

}
