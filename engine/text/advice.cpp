/*
 * Cuts advice and message texts at blanks into three lines and shows them as a button that opens a
 * panel, as a panel at once, as a panel that stays until Esc, or as a message box. cut_lines does
 * the cutting for all of these, and put_up_panel builds the panels. VENTANA and DESP_AYUD1 keep
 * their panel in the same state fields, oXbp75 and oXbp76, each with its own flag, while
 * DESP_AYUD2 holds its controls in locals.
 */
#include "engine/text/advice.h"

#include "engine/shell/engine_state.h"
#include "engine/text/callbacks.h"
#include "platform/base/text.h"
#include "platform/desktop/pictures.h"

namespace engine {

namespace {

// A threshold, not a width: a line that stands at 64 characters still takes one more whole word,
// however long.
constexpr int advice_limit = 65;
constexpr int message_limit = 50;

std::string join_lines(const AdviceLines& lines)
{
    return lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2];
}

struct Panel {
    vok::ControlId box { vok::no_control };
    vok::ControlId label { vok::no_control };
};

Panel put_up_panel(Engine& engine, const AdviceLines& lines, std::string_view box_font)
{
    vok::Desktop& desktop = engine.desktop;
    int const q = engine.state.Q;
    Panel panel;
    panel.box = desktop.create(vok::ControlKind::SunkenBox, vok::no_control, { q + 5, 5, 405, 40 },
        { .font = std::string(box_font) });
    panel.label = desktop.create(vok::ControlKind::Label, vok::no_control, { q + 6, 6, 396, 36 },
        { .caption = join_lines(lines),
            .font = "8.Arial",
            .background = vok::palette::label_default,
            .options = vok::options::centre_lines });
    return panel;
}

// Takes the id by reference, so that the caller's own field stops naming a destroyed control.
void take_down(vok::Desktop& desktop, vok::ControlId& control)
{
    desktop.destroy(control);
    control = vok::no_control;
}

}

AdviceLines cut_lines(std::string_view text, int limit, std::string_view opening)
{
    std::string_view rest = vok::trim_right(text);
    AdviceLines lines;
    for (std::string& line : lines) {
        line = opening;
        // The length is tested before a word is added, and words are never split. With limit 10,
        // "uno dos tres cuatro" grows to 4, then 8, then 13 characters and stops: the lines are
        // "uno dos tres", "cuatro" and an empty one.
        while (static_cast<int>(line.size()) < limit) {
            rest = vok::trim_left(rest);
            if (rest.empty())
                break;
            size_t end = rest.find(' ');
            if (end == std::string_view::npos)
                end = rest.size();
            line.append(rest.substr(0, end));
            line += ' ';
            rest.remove_prefix(end);
        }
        // This removes a blank opening as well, so an opening of " " only counts as one character
        // towards the limit.
        line = vok::trim(line);
    }
    return lines;
}

AdviceLines advice_lines(std::string_view text) { return cut_lines(text, advice_limit); }

void DESP_AYUD(Engine& engine, std::string_view text)
{
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;
    // A second advice text replaces the first rather than leaving its button behind.
    if (state.xayuda)
        take_down(desktop, state.oXbp71);
    AdviceLines const lines = advice_lines(text);
    state.xayuda = true;
    state.oXbp71 = desktop.create(vok::ControlKind::FaceButton, vok::no_control, { state.Q + 9, 6, 212, 36 },
        { .face = vok::language_face(state.nLenguaAct, 13) });
    // The callback runs after this function has returned, so it carries its own copy of the lines.
    desktop.on_activate(state.oXbp71, [&engine, lines] { VENTANA(engine, lines[0], lines[1], lines[2]); });
}

void VENTANA(Engine& engine, std::string_view line1, std::string_view line2, std::string_view line3)
{
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;
    // Often run from the advice button's own callback: the desktop frees the button after it.
    state.xayuda = false;
    take_down(desktop, state.oXbp71);
    if (state.comesug) {
        take_down(desktop, state.oXbp75);
        take_down(desktop, state.oXbp76);
    }
    state.comesug = true;
    Panel const panel = put_up_panel(engine, { std::string(line1), std::string(line2), std::string(line3) }, "");
    state.oXbp75 = panel.box;
    state.oXbp76 = panel.label;
}

void DESP_AYUD1(Engine& engine, std::string_view text)
{
    EngineState& state = engine.state;
    // The old panel goes first: its ids are overwritten below, and it could not be destroyed
    // through them afterwards.
    if (state.ComeSug1)
        remove_advice_panel1(engine);
    Panel const panel = put_up_panel(engine, advice_lines(text), "10.Arial");
    state.oXbp75 = panel.box;
    state.oXbp76 = panel.label;
    state.ComeSug1 = true;
}

void remove_advice_panel1(Engine& engine)
{
    EngineState& state = engine.state;
    take_down(engine.desktop, state.oXbp75);
    take_down(engine.desktop, state.oXbp76);
    state.ComeSug1 = false;
}

void DESP_AYUD2(Engine& engine, std::string_view text)
{
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;
    int const q = state.Q;
    // Its own controls: a panel of DESP_AYUD1 may stay up beneath it.
    Panel panel = put_up_panel(engine, advice_lines(text), "");
    state.ComeSug2 = true;
    vok::ControlId finish = desktop.create(vok::ControlKind::Picture, vok::no_control, { q + 422, 10, 85, 28 },
        { .face = vok::language_face(state.nLenguaAct, vok::greyed_face(6)) });
    vok::ControlId next = desktop.create(vok::ControlKind::FaceButton, vok::no_control, { q + 528, 11, 84, 26 },
        { .face = vok::language_face(state.nLenguaAct, 10) });
    desktop.on_activate(next, [&engine] { TERMINA(engine); });
    desktop.on_key(next, [&engine](int key) { TECLADO1(engine, key); });

    {
        vok::Desktop::Loop loop(desktop);
        for (;;) {
            vok::Event const event = desktop.wait();
            desktop.dispatch(event);
            // Tested after the dispatch, so that the Esc still reaches its handlers; any other
            // event keeps the panel up.
            if (event.code == vok::key::escape)
                break;
        }
    }
    // The event loop's scope has closed by now; the controls go in the reverse of the order they
    // were created in.
    take_down(desktop, next);
    take_down(desktop, finish);
    take_down(desktop, panel.label);
    take_down(desktop, panel.box);
    state.ComeSug2 = false;
}

std::string message_text(std::string_view t1, std::string_view t2, std::string_view t3, std::string_view t4,
    std::string_view t5)
{
    std::string joined;
    for (std::string_view part : { t1, t2, t3, t4, t5 }) {
        // An empty part after the first words still adds its blank: "Hola", "" and "mundo" are
        // joined with two blanks, which cut_lines reduces to one.
        if (!joined.empty())
            joined += ' ';
        joined.append(vok::trim_right(part));
    }
    std::string result;
    for (const std::string& line : cut_lines(joined, message_limit, " ")) {
        if (line.empty())
            continue;
        if (!result.empty())
            result += "\r\n";
        result += line;
    }
    return result;
}

void DESP_MENS(Engine& engine, std::string_view t1, std::string_view t2, std::string_view t3, std::string_view t4,
    std::string_view t5)
{
    engine.desktop.message_box(message_text(t1, t2, t3, t4, t5));
}

}
