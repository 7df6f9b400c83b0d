#pragma once

// Tools of the GUI tests under Xvfb: screenshots with ImageMagick, pixels, xdotool input.

#include "platform/desktop/desktop.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vok::testing {

struct Pixel {
    int red { 0 };
    int green { 0 };
    int blue { 0 };
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

struct ShownWindow;

class Screenshot {
public:
    // The whole screen, saved as `name`.png among the build's test artefacts.
    static Screenshot capture(std::string_view name);
    // The same once `window` shows more than one colour: a window not drawn yet is flat, and a
    // busy machine draws late. Waits up to half a minute.
    static Screenshot capture_drawn(std::string_view name, const ShownWindow& window);

    bool valid() const { return m_width > 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    Pixel at(int x, int y) const;
    const std::filesystem::path& path() const { return m_path; }

private:
    int m_width { 0 };
    int m_height { 0 };
    std::vector<unsigned char> m_rgb;
    std::filesystem::path m_path;
};

// The folder of the test artefacts: build/artefacts/fltk/<test program>-<desktop size>.
std::filesystem::path artefact_folder();

// Starts a command without waiting (xdotool acts while the desktop waits).
void start_command(const std::vector<std::string>& arguments);
// Runs a command and gives its exit code.
int run_command(const std::vector<std::string>& arguments);

// A shown top-level window found by its title: its top-left corner and size on the screen.
struct ShownWindow {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
};
std::optional<ShownWindow> find_window(const std::string& title);
// The same for a window by its X id.
std::optional<ShownWindow> window_geometry(const std::string& window);
// Waits up to ten seconds for the window to show and lets it draw (or, with `shown` false, to
// go); where it stands, or nothing.
std::optional<ShownWindow> wait_for_window(const std::string& title, bool shown = true);

// The desktop size the test runs at, from VOK_TEST_SCREEN ("640x480"); nothing when unset.
std::optional<Size> expected_screen();

// Lets the desktop draw and settle: waits of 1/100 s for `hundredths`.
void settle(Desktop&, int hundredths = 30);

}
