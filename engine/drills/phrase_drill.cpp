#include "engine/drills/phrase_drill.h"

#include "engine/drills/drill_results.h"
#include "engine/progress/feedback.h"
#include "engine/shell/shell.h"
#include "engine/text/kit.h"
#include "platform/base/text.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rows of the centre layout: the first line of a call goes to the lower one.
constexpr int centre_row = 11;
// The hit window closes after every third line of the call (except in "EJ8").
constexpr int window_lines = 3;

constexpr int levels_panel_face = 94;

double run_phrase_drill(Engine& engine, PhraseLayout layout)
{
    PhraseDrill drill(layout);
    return run_drill(engine, drill);
}

}

PhraseVariant phrase_variant(PhraseLayout layout)
{
    switch (layout) {
    case PhraseLayout::CentreRows:
        return { .layout = layout, .columns = {}, .first_run_lessons = { 1, 0 } };
    case PhraseLayout::Columns:
        return { .layout = layout,
            .columns = { 1, 40 },
            .first_run_lessons = { 2, 3 },
            .lesson_by_name = true,
            .keep_status_line = true };
    case PhraseLayout::PairedRows:
        return {
            .layout = layout, .columns = { 5, 36 }, .first_run_lessons = { 4, 0 }, .keep_status_line = true
        };
    case PhraseLayout::PairedRowsOneLine:
        return {
            .layout = layout, .columns = { 1, 37 }, .first_run_lessons = { 5, 0 }, .keep_status_line = true
        };
    }
    return {};
}

std::array<std::string, 2> phrase_drill_files(const EngineState& state)
{
    return { marked_text_path(state), phrase_file_path(state) };
}

std::array<std::string, 3> phrase_figures(const EngineState& state, double words_per_minute)
{
    const vok::Translations& texts = state.aTa;
    // Floored at 0, not capped: every press counts, so hits can pass the match total.
    double const ratio
        = std::max(0, state.nAciertos - state.nDesaciertos) / static_cast<double>(std::max(1, state.nCheca));
    return {
        texts[208] + std::string(vok::trim(vok::STR(words_per_minute, 4))) + texts[207],
        texts[320] + vok::STR(ratio * 100, 4) + "%",
        texts[210] + vok::STR(ratio * words_per_minute, 4) + texts[207],
    };
}

PhraseDrill::PhraseDrill(PhraseLayout layout)
    : m_variant(phrase_variant(layout))
{
}

FrameRules PhraseDrill::rules() const
{
    // Esc ends a run only in the layouts with pages, at the end of the page.
    return { .waits_see_control_keys = false,
        .hide_status_line = !m_variant.keep_status_line,
        .fixed_frame_background = std::nullopt,
        .escape_ends_run = m_variant.layout != PhraseLayout::CentreRows };
}

bool PhraseDrill::first_run_due(DrillCall& call)
{
    const EngineState& state = call.state;
    for (int lesson : m_variant.first_run_lessons) {
        if (lesson == 0 || state.EJ[lesson][2] != 0)
            continue;
        if (!m_variant.lesson_by_name || vok::contains(state.W1_LECCIOY, std::to_string(lesson)))
            return true;
    }
    return false;
}

void PhraseDrill::set_up(DrillCall& call)
{
    EngineState& state = call.state;
    state.UltTextoSel = " ";
    state.UltPalabraSel = 0;
    state.CARACTERES = state.W2_ULT_BLY;
    // A damaged width still lays the text out: a character a line at the least, and at the
    // most what a text row holds with the blank that follows a line.
    m_width = std::clamp(block_width(state.CARACTERES), 1, row_text_length - 1);
    m_cMemoD = RDATAESP(call.engine, " ", marked_text_path(state), m_width, false, false);
    state.COLOR1 = student_colour(state);
    state.COLOR2 = student_highlight(state);
    state.EXPO = state.W1_EXPOSIY / 10;
    state.TIEMPO = std::min(state.W1_LAPSOY, state.W2_ULT_TIY) / 10;
    state.CRT = "C";
    call.PALABRAS = 0;
    m_MODUS = 0;
    state.bCheca = false;
    state.nCheca = 0;
    m_bCc = false;
    state.nVeces = 0;
    state.nAciertos = 0;
    state.nDesaciertos = 0;
    m_COCOL = state.QQ == 0 ? 79 : 74;
}

std::string PhraseDrill::start_caption(DrillCall& call)
{
    return counter_line(call.state);
}

void PhraseDrill::begin_run(DrillCall&)
{
    m_nValorD = 0;
    m_nValorDD = 2;
}

bool PhraseDrill::run_pass(DrillCall& call)
{
    switch (m_variant.layout) {
    case PhraseLayout::CentreRows:
        ++m_MODUS;
        block_cycle(call, centre_row + m_MODUS % 2, std::nullopt);
        break;
    case PhraseLayout::Columns:
        column_page(call);
        break;
    case PhraseLayout::PairedRows:
    case PhraseLayout::PairedRowsOneLine:
        paired_page(call);
        break;
    }
    // The shell ends the run on Stop, on the run length and, with pages, on an Esc read during
    // the page.
    return true;
}

// A page: places 1 to LINEAS_PAG - 1 of the left column, then those of the right one.
void PhraseDrill::column_page(DrillCall& call)
{
    for (int column : m_variant.columns) {
        for (int J = 1; J <= call.LINEAS_PAG - 1; ++J) {
            if (call.run_over() || !call.state.APARECE)
                break;
            block_cycle(call, J + 1, column);
        }
    }
}

// A page: rows 1 to LINEAS_PAG, a left and a right line each. Once a pair has begun only
// Stop keeps its right line from showing.
void PhraseDrill::paired_page(DrillCall& call)
{
    EngineState& state = call.state;
    bool const one_line_window = m_variant.layout == PhraseLayout::PairedRowsOneLine;
    for (int J = 1; J <= call.LINEAS_PAG; ++J) {
        if (call.run_over() || !state.APARECE)
            return;
        block_cycle(call, J + 1, m_variant.columns[0]);
        // Stopped after a left line: the window keeps its state for the next run.
        if (!state.APARECE)
            return;
        if (one_line_window)
            state.bCheca = false;
        block_cycle(call, J + 1, m_variant.columns[1]);
        if (one_line_window)
            state.bCheca = false;
    }
}

void PhraseDrill::block_cycle(DrillCall& call, int row, std::optional<int> column)
{
    EngineState& state = call.state;
    vok::Desktop& desktop = call.desktop;

    ++state.nVeces;
    // The row from the time of day in hundredths; a text without rows gives an empty line.
    std::int64_t const hundredths = desktop.clock().time_of_day();
    state.SEGUN = static_cast<double>(hundredths) / 100;
    int const rows = row_count(m_cMemoD);
    std::string line;
    if (rows > 0)
        line = vok::trim(text_row(m_cMemoD, static_cast<int>(hundredths % rows) + 1));
    line = std::string(vok::trim_right(std::string_view(line).substr(0, static_cast<std::size_t>(m_width))));

    call.PALABRAS += CUENTA_PAL(line);
    m_nValorD = DES(line, state.cFraseM);
    if (m_nValorD > 0) {
        m_nValorDD = m_nValorD;
        state.bCheca = true;
        m_bCc = true;
        state.nCheca += m_nValorD;
    }
    if (state.lNivelB && m_bCc) {
        desktop.set_colour(state.COLOR2);
        m_bCc = false;
    }

    int const length = static_cast<int>(line.size());
    // Centred with the half column dropped; a line wider than the window is clipped by it.
    int const place = column ? *column : static_cast<int>(vok::INT((m_COCOL - length) / 2.0)) + 1;
    if (length > 0)
        desktop.write(row, place, line);

    auto const answer = [this, &state](int code) {
        if (code != vok::key::enter)
            return;
        if (state.bCheca)
            state.nAciertos += m_nValorD;
        else
            state.nDesaciertos += m_nValorDD;
    };
    if (state.EXPO > 0)
        call.timed_wait(state.EXPO, answer);
    call.set_status(counter_line(state));
    desktop.set_colour(state.COLOR1);
    if (length > 0)
        desktop.write(row, place, std::string(static_cast<std::size_t>(length), ' '));
    call.timed_wait([&state] { return state.TIEMPO - state.EXPO; }, answer);
    call.set_status(counter_line(state));

    if (m_variant.layout != PhraseLayout::PairedRowsOneLine && state.nVeces % window_lines == 0)
        state.bCheca = false;
}

std::string PhraseDrill::counter_line(const EngineState& state) const
{
    const vok::Translations& texts = state.aTa;
    // Level B keeps the phrase to itself.
    std::string const phrase = state.lNivelB ? " " : texts[339] + " " + state.cFraseM;
    return phrase + texts[340] + vok::STR(state.nCheca, 4) + texts[292] + vok::STR(state.nAciertos, 4)
        + texts[293] + vok::STR(state.nDesaciertos, 4);
}

std::vector<vok::ControlId> PhraseDrill::show_results(DrillCall& call)
{
    Engine& engine = call.engine;
    EngineState& state = call.state;
    vok::Desktop& desktop = call.desktop;
    // The reading-levels panel's foot; at 640x480 it stands on the bottom bar.
    int const qq = clear_of_bottom_bar(state, 45);
    auto const place = [&state, qq](int x, int y, int width, int height) {
        return vok::Rect { state.Q + x, qq + y, width, height };
    };

    std::vector<vok::ControlId> controls;
    controls.push_back(desktop.create(vok::ControlKind::Picture, vok::no_control, place(172, 45, 293, 355),
        { .face = call.face(levels_panel_face), .clip_siblings = true }));
    std::array<std::string, 3> const figures = phrase_figures(state, call.words_per_minute());
    for (std::size_t index = 0; index < figures.size(); ++index) {
        int const y = 179 - 15 * static_cast<int>(index);
        controls.push_back(desktop.create(vok::ControlKind::Label, vok::no_control, place(214, y, 209, 14),
            { .caption = figures[index],
                .font = "10.Arial",
                .background = vok::palette::label_default,
                .options = vok::options::left_vcentre }));
    }

    // The feedback takes the speed untruncated and the rate not floored.
    double const wpm = call.PALABRAS * 60 / std::max(1.0, call.ACU_EJ);
    double const rate
        = static_cast<double>(state.nAciertos - state.nDesaciertos) / std::max(1, state.nCheca) * 100;
    std::string advice = MENSAJ(engine, current_section(engine), state.W1_LECCIOY, wpm, rate, true);
    advice += CORE(engine); // after the feedback, which may advise a repetition the note reads
    vok::ControlId const area
        = desktop.create(vok::ControlKind::MultiLineText, vok::no_control, place(187, 65, 260, 72),
            { .font = "10.Arial", .visible = false, .clip_siblings = true, .read_only = true });
    desktop.set_caption(area, advice);
    desktop.show(area);
    controls.push_back(area);
    return controls;
}

// The period is stored on every way out; a refused lock (said by the lock routine) loses only
// the period, and the call's words per minute are returned all the same.
void PhraseDrill::leave(DrillCall& call)
{
    store_final_period(call.engine);
}

double EJERCI5(Engine& engine)
{
    return run_phrase_drill(engine, PhraseLayout::CentreRows);
}
double EJERCI6(Engine& engine)
{
    return run_phrase_drill(engine, PhraseLayout::Columns);
}
double EJERCI7(Engine& engine)
{
    return run_phrase_drill(engine, PhraseLayout::PairedRows);
}
double EJERCI8(Engine& engine)
{
    return run_phrase_drill(engine, PhraseLayout::PairedRowsOneLine);
}

}
