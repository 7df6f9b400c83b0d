/*
 * Runs xdotool and ImageMagick as child processes and turns their results into values the GUI
 * tests can compare. Window geometry is parsed from xdotool's text; a screenshot goes from the
 * root window to a PNG that is kept, then through a temporary PPM into the RGB buffer that pixel
 * lookups index. Failures come back as an empty optional or a screenshot of width 0, so callers
 * check before use.
 */
#include "gui_harness.h"

#include "support/program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace vok::testing {

namespace {

// Binary PPM (P6, maxval 255), as ImageMagick writes it.
bool read_ppm(const std::filesystem::path& path, int* width, int* height, std::vector<unsigned char>* rgb)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    file >> magic >> *width >> *height >> maxval;
    if (!file || magic != "P6" || maxval != 255)
        return false;
    // Extraction stops right after the maxval; the one whitespace byte that ends the header must
    // go, or every sample would be shifted by a byte.
    file.get();
    rgb->resize(static_cast<size_t>(*width) * static_cast<size_t>(*height) * 3);
    file.read(reinterpret_cast<char*>(rgb->data()), static_cast<std::streamsize>(rgb->size()));
    // A file shorter than its header promises sets the stream's fail bit, so it is refused.
    return static_cast<bool>(file);
}

// xdotool's getwindowgeometry --shell: X=, Y=, WIDTH=, HEIGHT= lines.
std::optional<ShownWindow> geometry_in(const test_support::ProgramRun& xdotool)
{
    if (xdotool.exit_code != 0)
        return std::nullopt;
    ShownWindow window;
    std::istringstream lines(xdotool.output);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = line.substr(0, equals);
        // For "WIDTH=640" the name is "WIDTH" and the number is read from the character after the
        // sign.
        const int value = std::atoi(line.c_str() + equals + 1);
        if (name == "X")
            window.x = value;
        else if (name == "Y")
            window.y = value;
        else if (name == "WIDTH")
            window.width = value;
        else if (name == "HEIGHT")
            window.height = value;
    }
    if (window.width == 0)
        return std::nullopt;
    return window;
}

}

std::filesystem::path artefact_folder()
{
    // GUI tests run side by side: each program at each desktop size keeps its screenshots apart.
    std::string name = program_invocation_short_name;
    if (const auto screen = expected_screen())
        name += "-" + std::to_string(screen->width) + "x" + std::to_string(screen->height);
    auto folder = std::filesystem::path(VOK_BINARY_DIR) / "artefacts" / "fltk" / name;
    std::filesystem::create_directories(folder);
    return folder;
}

void start_command(const std::vector<std::string>& arguments)
{
    // The thread takes its own copy of the arguments, as the caller's vector may be gone before it
    // runs. Being detached, it reports no exit code.
    std::thread([arguments] { test_support::run_program({ arguments }); }).detach();
}

int run_command(const std::vector<std::string>& arguments) { return test_support::run_program({ arguments }).exit_code; }

std::optional<ShownWindow> find_window(const std::string& title)
{
    // The anchors make the whole title match, so a longer title containing this one is not taken.
    // The title itself is read as a regular expression.
    return geometry_in(test_support::run_program(
        { { "xdotool", "search", "--onlyvisible", "--name", "^" + title + "$", "getwindowgeometry", "--shell" } }));
}

std::optional<ShownWindow> window_geometry(const std::string& window)
{
    return geometry_in(test_support::run_program({ { "xdotool", "getwindowgeometry", "--shell", window } }));
}

std::optional<ShownWindow> wait_for_window(const std::string& title, bool shown)
{
    for (int step = 0; step < 100; ++step) {
        auto window = find_window(title);
        if (window.has_value() == shown) {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // After 100 tries, a window that should have gone is looked up once more, so a result here
    // means it is still showing.
    return shown ? std::nullopt : find_window(title);
}

Screenshot Screenshot::capture(std::string_view name)
{
    Screenshot shot;
    const auto folder = artefact_folder();
    shot.m_path = folder / (std::string(name) + ".png");
    const auto pixels = folder / (std::string(name) + ".ppm");
    if (run_command({ "import", "-window", "root", shot.m_path.string() }) != 0)
        return shot;
    if (run_command({ "convert", shot.m_path.string(), pixels.string() }) != 0)
        return shot;
    // The size may already be filled in when the pixels fail to load; zeroing it marks the shot
    // invalid.
    if (!read_ppm(pixels, &shot.m_width, &shot.m_height, &shot.m_rgb))
        shot.m_width = shot.m_height = 0;
    std::filesystem::remove(pixels);
    return shot;
}

Screenshot Screenshot::capture_drawn(std::string_view name, const ShownWindow& window)
{
    for (int attempt = 0;; ++attempt) {
        Screenshot shot = capture(name);
        // Sixty pauses of 500 ms make the half minute; the last shot is then returned even if the
        // window is still flat.
        if (!shot.valid() || attempt == 60)
            return shot;
        // Only the part on the screen is compared: a window at x = -10, 100 wide, is scanned from
        // 0 to 90.
        int const left = std::max(window.x, 0);
        int const top = std::max(window.y, 0);
        int const right = std::min(window.x + window.width, shot.width());
        int const bottom = std::min(window.y + window.height, shot.height());
        Pixel const first = shot.at(left, top);
        for (int y = top; y < bottom; y += 2) {
            for (int x = left; x < right; x += 2) {
                if (shot.at(x, y) != first)
                    return shot;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
}

Pixel Screenshot::at(int x, int y) const
{
    // No stored sample is negative, so this colour equals no real pixel. An invalid shot has width
    // 0 and ends here for any x.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return { -1, -1, -1 };
    const size_t index = (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 3;
    return { m_rgb[index], m_rgb[index + 1], m_rgb[index + 2] };
}

std::optional<Size> expected_screen()
{
    const char* text = std::getenv("VOK_TEST_SCREEN");
    if (!text)
        return std::nullopt;
    Size size;
    char separator = 0;
    std::istringstream stream(text);
    stream >> size.width >> separator >> size.height;
    if (!stream || separator != 'x')
        return std::nullopt;
    return size;
}

void settle(Desktop& desktop, int hundredths)
{
    // Events these waits return are discarded without dispatch, so a test that needs them must
    // collect them itself.
    for (int step = 0; step < hundredths; ++step)
        desktop.wait(1);
}

}
