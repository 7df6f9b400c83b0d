/*
 * Shows an advice in two stages, first the bar, then the panel. DESP_AYUD clears what is up, cuts
 * the text into lines and builds the bar; a click on its button runs VENTANA, which swaps the bar
 * for the panel with those lines. The control ids live in LauncherState, where `xayuda` marks the
 * bar as up and `comesug` the panel; remove_advice goes by these two flags, so they must change
 * together with the controls.
 */
#include "launcher/advisor/advisor.h"

#include "platform/base/text.h"
#include "platform/desktop/pictures.h"

namespace launcher {

using vok::ControlId;
using vok::ControlKind;
using vok::ControlProps;

namespace {

constexpr int advice_face = 64;
// Every control of the bar and the panel carries help-id label 0.
constexpr int help_id = 0;

// A control of the bar or the panel: each clips its siblings.
ControlId put(Launcher& launcher, ControlKind kind, vok::Rect rect, ControlProps props)
{
    props.clip_siblings = true;
    props.help_id = help_id;
    return launcher.desktop.create(kind, launcher.state.drawingArea, rect, props);
}

ControlProps text_props(std::string caption, int options)
{
    ControlProps props;
    props.caption = std::move(caption);
    props.background = vok::palette::pale_grey;
    props.font = "10.Arial";
    props.options = options;
    return props;
}

// Takes the id by reference: pass the state's own field, not a copy, or the state keeps the id of
// a destroyed control.
void take_down(vok::Desktop& desktop, ControlId& control)
{
    desktop.destroy(control);
    control = vok::no_control;
}

void take_down_bar(Launcher& launcher)
{
    LauncherState& state = launcher.state;
    state.xayuda = false;
    take_down(launcher.desktop, state.oXbp60);
    take_down(launcher.desktop, state.oXbp61);
    take_down(launcher.desktop, state.oXbp71);
}

}

void remove_advice(Launcher& launcher)
{
    LauncherState& state = launcher.state;
    if (state.xayuda)
        take_down_bar(launcher);
    if (state.comesug) {
        state.comesug = false;
        take_down(launcher.desktop, state.oXbp75);
        take_down(launcher.desktop, state.oXbp76);
    }
}

void DESP_AYUD(Launcher& launcher, std::string_view text)
{
    LauncherState& state = launcher.state;
    // A bar put up after a run without a refresh takes the place of the one shown.
    remove_advice(launcher);
    AdviceLines const lines = advice_lines(text);

    // No take-down here touches the frame, so it is made only when none exists, and the bar and
    // the panel both stand on it.
    if (!launcher.desktop.exists(state.oAdviceFrame)) {
        ControlProps frame;
        frame.background = vok::palette::dark_grey;
        state.oAdviceFrame = put(launcher, ControlKind::RaisedBox, { 3, 3, 625, 48 }, frame);
    }
    ControlProps button;
    button.face = vok::language_face(state.nLenguaAct, advice_face);
    state.oXbp71 = put(launcher, ControlKind::FaceButton, { 7, 9, 211, 35 }, button);
    // The lines are captured by value because the local is gone by the time of the click; the
    // launcher is captured by reference and must outlive the button.
    launcher.desktop.on_activate(state.oXbp71, [&launcher, lines] { VENTANA(launcher, lines); });
    state.oXbp60 = put(launcher, ControlKind::SunkenBox, { 241, 9, 168, 35 }, {});
    state.oXbp61 = put(launcher, ControlKind::Label, { 243, 16, 164, 20 },
        text_props(std::string(vok::trim_right(state.UltAlumno)), vok::options::centre));
    state.xayuda = true;
}

// When run by the click, `lines` is the copy inside the button's handler and is still read after
// the bar is taken down, so it depends on the button being freed late.
void VENTANA(Launcher& launcher, const AdviceLines& lines)
{
    LauncherState& state = launcher.state;
    // Run from the advice button's own click: the desktop frees the button after it.
    take_down_bar(launcher);
    ControlProps box;
    box.font = "10.Arial";
    state.oXbp75 = put(launcher, ControlKind::SunkenBox, { 7, 7, 460, 40 }, box);
    state.oXbp76 = put(launcher, ControlKind::Label, { 9, 9, 446, 36 },
        text_props(lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2], vok::options::centre_lines));
    state.comesug = true;
}

}
