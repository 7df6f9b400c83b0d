#pragma once

// The tooltip poller. It never receives events itself: ten times a second it reads the GUI
// thread's last event and, from that alone, shows, moves on or hides the tip over the control
// under the mouse. It reads controls only by handle (parent, position, help id), so a control
// destroyed meanwhile is simply not found. It keeps its own work areas, its own install folder
// (where the tooltip table is read from) and the tip window.

#include "launcher/shell/launcher_state.h"

#include <cstdint>
#include <optional>
#include <string>

namespace launcher {

class MagicHelp {
public:
    // Seconds of still mouse before a tip, and the grace after a tip's end within which a
    // neighbour's tip comes at once; in hundredths.
    static constexpr int rest_before_tip = 100;
    static constexpr int sibling_grace = 50;
    static constexpr int poll_interval = 10;

    explicit MagicHelp(Launcher&);
    ~MagicHelp();
    MagicHelp(const MagicHelp&) = delete;
    MagicHelp& operator=(const MagicHelp&) = delete;

    // Reads the install folder override file and opens the tooltip table; a table that cannot
    // be opened ends the launcher.
    void atStart();
    // Polls every 0.1 s on the GUI thread from now on.
    void start();
    // One pass of the poll: the last event decides.
    void execute();

    void showTip();
    void hideTip();
    // A click, a key, a menu, a box or a program start: the tip goes at once, and the last
    // event seen so far brings no tip back; the pointer has to come to rest anew.
    void interrupt();

    // The folder the tooltip table is read from.
    const std::string& install_folder() const { return m_cDirAct1; }
    // The tip window while a tip is shown.
    vok::ControlId tip() const { return m_lTipIsShown ? m_oTip : vok::no_control; }
    // The text a tip over the control shows, in the chosen language: the table's record of
    // that language, else the first language's.
    std::string tip_text(vok::ControlId);

private:
    void DisplayToolTip(vok::ControlId);
    void PaintTheTip(std::string const& text);
    std::int64_t now() const;

    Launcher& m_launcher;
    vok::dbf::TableSet m_tables;
    std::string m_cDirAct1;
    int m_worker { 0 };

    vok::ControlId m_oLastMotionXBP { vok::no_control };
    vok::ControlId m_oLastTipXBP { vok::no_control };
    vok::ControlId m_oBlockedXBP { vok::no_control };
    std::optional<std::int64_t> m_nLastTipTime;
    std::optional<vok::Point> m_aLastMotionPos;
    vok::ControlId m_oTip { vok::no_control };
    bool m_lTipIsShown { false };
    std::int64_t m_last_position_change { 0 };
    // The last event when the tips were interrupted, until another comes.
    std::optional<vok::Event> m_stale_event;
};

// The start-up's tooltip slot: the poller, made, opened and started for the launcher's run.
void start_tooltips(Launcher&);

// A point relative to a control, relative to the desktop: the positions of the control and of
// each parent up to the desktop added. A control no longer found ends the walk.
vok::Point CALCABSOLUTEPOSITION(const vok::Desktop&, vok::Point, vok::ControlId);

}
