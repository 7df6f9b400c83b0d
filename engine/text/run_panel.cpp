/*
 * Builds the panel's buttons, caption and period display, and takes them down again. The
 * constructor shifts every control by `state.Q`, keeps each id in `m_controls` for the destructor,
 * and hands clicks and keys to the engine functions. The handlers and the destructor use the
 * engine by reference, so it must outlive the panel.
 */
#include "engine/text/run_panel.h"

#include "engine/shell/engine_state.h"
#include "engine/text/callbacks.h"
#include "platform/base/text.h"
#include "platform/desktop/pictures.h"

namespace engine {

RunPanel::RunPanel(Engine& engine)
    : m_engine(engine)
{
    using Kind = vok::ControlKind;
    EngineState& state = engine.state;
    vok::Desktop& desktop = engine.desktop;
    auto create = [&](Kind kind, int x, int y, int width, int height, vok::ControlProps props) {
        vok::ControlId const control = desktop.create(kind, vok::no_control, { state.Q + x, y, width, height }, props);
        m_controls.push_back(control);
        return control;
    };
    auto face = [&state](int k) { return vok::language_face(state.nLenguaAct, k); };

    vok::ControlId const faster = create(Kind::FaceButton, 28, 12, 62, 26, { .face = face(4), .group_start = true, .keyboard_group = 1 });
    vok::ControlId const slower = create(Kind::FaceButton, 150, 12, 62, 26, { .face = face(5), .keyboard_group = 2 });
    m_stop = create(Kind::FaceButton, 422, 11, 84, 26, { .face = face(2), .keyboard_group = 3 });
    create(Kind::Label, 97, 31, 45, 12,
        { .caption = state.aTa[290], .font = "7.Small", .background = vok::palette::pale_grey, .options = vok::options::centre });
    create(Kind::SunkenBox, 100, 12, 40, 17, { .font = "10.Arial" });
    // The caption is TIEMPO as it stands now; the id goes into the engine state so that code
    // without the panel object can reach the label.
    state.oXbp94 = create(Kind::Label, 102, 14, 36, 13,
        { .caption = vok::STR(tenths(state.TIEMPO), 3), .font = "10.Arial", .background = vok::palette::label_default,
            .options = vok::options::centre_both });

    desktop.on_activate(faster, [&engine] { ACELERA(engine); });
    desktop.on_activate(slower, [&engine] { RETARDA(engine); });
    desktop.on_activate(m_stop, [&engine] { TERMINA(engine); });
    for (vok::ControlId button : { faster, slower, m_stop })
        desktop.on_key(button, [&engine](int key) { TECLADO(engine, key); });
    desktop.set_focus(m_stop);
}

RunPanel::~RunPanel()
{
    // Cleared before the controls are destroyed, so that the state keeps no id of a label already
    // gone.
    m_engine.state.oXbp94 = vok::no_control;
    for (vok::ControlId control : m_controls)
        m_engine.desktop.destroy(control);
}

}
