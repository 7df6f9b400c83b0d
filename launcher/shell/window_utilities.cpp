/*
 * Centres boxes, closes windows with the focus handed back to their owner, and shows two texts as
 * a three-line panel on the drawing area. The panel's box and labels are separate controls whose
 * handles stay in the launcher state, which is how the next call finds and destroys them. The word
 * wrapping is kept apart from the drawing and touches no window.
 */
#include "launcher/shell/window_utilities.h"

#include "platform/base/text.h"

namespace launcher {

namespace {

constexpr std::size_t line_width = 55;

}

// A 100 by 50 box in a 640 by 480 reference goes to 270, 215.
vok::Point CENTERPOS(vok::Size size, vok::Size reference)
{
    // Integer division truncates toward zero.
    return { (reference.width - size.width) / 2, (reference.height - size.height) / 2 };
}

void CREATEOWNEDWINDOW(Launcher&, vok::ControlId) { }

void CLOSEOWNEDWINDOW(Launcher& launcher, vok::ControlId window)
{
    vok::Desktop& desktop = launcher.desktop;
    // Asked before the window is destroyed, while its handle can still be looked up.
    vok::ControlId const owner = desktop.owner_of(window);
    CLOSEWINDOW(launcher, window);
    // The application window takes the focus as no control.
    desktop.set_focus(owner == desktop.app_window() ? vok::no_control : owner);
}

void CLOSEWINDOW(Launcher& launcher, vok::ControlId window)
{
    launcher.desktop.hide(window);
    launcher.desktop.destroy(window);
}

std::array<std::string, 3> three_lines(std::string_view second, std::string_view third)
{
    std::string const text = std::string(vok::trim_right(second)) + " " + std::string(vok::trim_right(third));
    // Leaves out the joining blank when the third text is empty. Two empty texts give end 0 and
    // three empty lines.
    std::size_t const end = vok::trim_right(text).size();
    std::size_t position = 0;
    std::array<std::string, 3> lines;
    for (std::string& line : lines) {
        // This blank counts toward the 55 and is trimmed off again below.
        line = " ";
        // Once the text is used up each pass adds one blank, which the trim below takes off.
        while (line.size() < line_width) {
            // With "AB CD" (end 5) the first pass takes "AB" and moves position to 3; the second
            // finds no blank, takes "CD" up to end and moves position to 6, past the text.
            std::size_t blank = position < end ? text.find(' ', position) : end;
            if (blank == std::string::npos || blank > end)
                blank = end;
            if (blank > position)
                line += text.substr(position, blank - position);
            line += ' ';
            position = std::max(position, blank) + 1;
        }
        line = std::string(vok::trim(line));
    }
    return lines;
}

void DESP_LET4(Launcher& launcher, std::string_view, std::string_view second, std::string_view third)
{
    LauncherState& state = launcher.state;
    vok::Desktop& desktop = launcher.desktop;
    std::array<std::string, 3> const lines = three_lines(second, third);

    // Nothing else removes the panel: an earlier one would stay beneath, out of reach.
    desktop.destroy(state.oXbp24);
    for (vok::ControlId const line : { state.oXbp25, state.oXbp26, state.oXbp27 })
        desktop.destroy(line);

    vok::ControlProps box;
    box.help_id = 0;
    state.oXbp24 = desktop.create(vok::ControlKind::SunkenBox, state.drawingArea, { 130, 20, 397, 60 }, box);
    struct Line {
        vok::ControlId LauncherState::*control;
        int y;
        int options;
    };
    // In the order of the lines: y counts upward, so the first line has the largest y.
    Line const places[] = {
        { &LauncherState::oXbp25, 61, vok::options::centre_lines },
        { &LauncherState::oXbp26, 42, vok::options::centre_lines },
        { &LauncherState::oXbp27, 23, vok::options::unsettled },
    };
    for (std::size_t index = 0; index < lines.size(); ++index) {
        vok::ControlProps label;
        label.caption = lines[index];
        label.font = "10.Arial";
        label.background = vok::palette::label_default;
        label.options = places[index].options;
        label.help_id = 0;
        state.*places[index].control = desktop.create(vok::ControlKind::Label, state.drawingArea, { 133, places[index].y, 390, 16 }, label);
    }
}

}
