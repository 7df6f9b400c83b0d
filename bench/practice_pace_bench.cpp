// How exactly a paced practice keeps its pace on the FLTK backend: 200 rows of a text presented
// by the centre practice's presenter, as a pass does, at two periods. A second X connection
// watches the presenter's console rows on the screen from a thread of its own and notes when a
// piece appears and when it is erased; each piece's time on the screen is set against the asked
// exposure, and the time from one piece to the next against the asked period.
//
// The presenters end every wait 0.043 s early, on polls of 1/100 s, as the course's waits do, so
// a piece is meant to stay about 0.043 s less than its exposure and to follow the last one about
// 0.086 s before its period; the figures are given against both the asked times and those.
// Run it under a display, e.g. xvfb-run -a build/bench/practice_pace_bench (fontconfig's own
// allocations show as leaks under the leak checker: ASAN_OPTIONS=detect_leaks=0).

#include "platform/fltk/fltk_headers.h"

#include "engine/shell/engine_state.h"
#include "engine/text/presenters.h"
#include "engine/text/rows.h"
#include "platform/fltk/fltk_desktop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Seconds = std::chrono::duration<double>;
using Steady = std::chrono::steady_clock;

constexpr int pieces = 200;
constexpr double wait_margin = 0.043;

struct Box {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
};

// The window's pixels as the X server has them.
class Snapshot {
public:
    Snapshot(Display* display, Window window, Box box)
        : m_image(XGetImage(display, window, box.x, box.y, static_cast<unsigned>(box.width),
              static_cast<unsigned>(box.height), AllPlanes, ZPixmap))
    {
    }
    ~Snapshot()
    {
        if (m_image)
            XDestroyImage(m_image);
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    bool valid() const { return m_image != nullptr; }
    unsigned long pixel(int x, int y) const { return XGetPixel(m_image, x, y); }

private:
    XImage* m_image;
};

// Watches a box of the window on a connection of its own: the times a piece came and went.
class ScreenWatch {
public:
    ScreenWatch(Window window, Box box, unsigned long background)
        : m_display(XOpenDisplay(nullptr))
        , m_window(window)
        , m_box(box)
        , m_background(background)
    {
        if (m_display)
            m_thread = std::thread([this] { watch(); });
    }
    ~ScreenWatch() { stop(); }

    bool ready() const { return m_display != nullptr; }

    void stop()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
            XCloseDisplay(m_display);
        m_display = nullptr;
    }

    // Appearance and disappearance times, in turn, the first an appearance.
    std::vector<Steady::time_point> changes()
    {
        std::lock_guard lock(m_mutex);
        return m_changes;
    }
    void forget()
    {
        std::lock_guard lock(m_mutex);
        m_changes.clear();
        m_shown = false;
    }

private:
    void watch()
    {
        while (m_running) {
            Snapshot const snapshot(m_display, m_window, m_box);
            Steady::time_point const now = Steady::now();
            if (!snapshot.valid())
                continue;
            bool shown = false;
            for (int y = 0; y < m_box.height && !shown; ++y)
                for (int x = 0; x < m_box.width && !shown; ++x)
                    shown = snapshot.pixel(x, y) != m_background;
            std::lock_guard lock(m_mutex);
            if (shown != m_shown)
                m_changes.push_back(now);
            m_shown = shown;
        }
    }

    Display* m_display;
    Window m_window;
    Box m_box;
    unsigned long m_background;
    std::atomic<bool> m_running { true };
    std::mutex m_mutex;
    std::vector<Steady::time_point> m_changes;
    bool m_shown { false };
    std::thread m_thread;
};

struct Figures {
    double median { 0 }; // signed, seconds
    double p99 { 0 };    // of the absolute errors
};

Figures figures_of(std::vector<double> errors)
{
    if (errors.empty())
        return {};
    const auto at = [](const std::vector<double>& sorted, double fraction) {
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(sorted.size())))];
    };
    std::vector<double> sorted = errors;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> absolute;
    for (double error : errors)
        absolute.push_back(std::abs(error));
    std::sort(absolute.begin(), absolute.end());
    return { at(sorted, 0.5), at(absolute, 0.99) };
}

// What the watch saw of one run: each piece's time on the screen, and from each piece to the next.
struct Measured {
    std::vector<double> shown;
    std::vector<double> periods;
};

Measured measured_of(const std::vector<Steady::time_point>& changes)
{
    Measured measured;
    for (std::size_t index = 0; index + 1 < changes.size(); index += 2)
        measured.shown.push_back(Seconds(changes[index + 1] - changes[index]).count());
    for (std::size_t index = 2; index < changes.size(); index += 2)
        measured.periods.push_back(Seconds(changes[index] - changes[index - 2]).count());
    return measured;
}

std::vector<double> errors_against(const std::vector<double>& values, double target)
{
    std::vector<double> errors;
    for (double value : values)
        errors.push_back(value - target);
    return errors;
}

// The rows of a text of `count` short paragraphs, single-block rows of width 20; the blank rows
// between them are passed over by the presenter at once and left out here.
std::vector<std::string> rows_of(int count)
{
    std::string text;
    for (int row = 1; row <= count; ++row)
        text += "piece " + std::to_string(row) + " of the run\r\n\r\n";
    std::string const rows = engine::lay_out_text(text, 20, false);
    std::vector<std::string> result;
    for (int row = 1; row <= engine::row_count(rows); ++row)
        if (engine::text_row(rows, row).find_first_not_of(' ') != std::string::npos)
            result.push_back(engine::text_row(rows, row));
    return result;
}

void settle(vok::Desktop& desktop)
{
    for (int pass = 0; pass < 20; ++pass)
        desktop.wait(1);
    Fl::flush();
    XSync(fl_display, 0);
}

// The part of the window that the presenter's rows 11 and 12 change.
std::optional<Box> rows_box(vok::Desktop& desktop, Window window, Box whole)
{
    Snapshot const before(fl_display, window, whole);
    desktop.write(11, 2, std::string(76, 'M'));
    desktop.write(12, 2, std::string(76, 'M'));
    settle(desktop);
    Snapshot const after(fl_display, window, whole);
    desktop.write(11, 0, std::string(80, ' '));
    desktop.write(12, 0, std::string(80, ' '));
    settle(desktop);
    if (!before.valid() || !after.valid())
        return std::nullopt;
    int left = whole.width, top = whole.height, right = -1, bottom = -1;
    for (int y = 0; y < whole.height; ++y) {
        for (int x = 0; x < whole.width; ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return std::nullopt;
    return Box { left, top, right - left + 1, bottom - top + 1 };
}

struct Pace {
    const char* name;
    double period;   // TIEMPO, seconds
    double exposure; // EXPO, seconds
};

struct Result {
    int pieces { 0 };
    Figures shown;
    Figures shown_to_rule;
    Figures period;
    Figures period_to_rule;
};

}

int main(int argc, char** argv)
{
    vok::SystemClock clock;
    std::unique_ptr<vok::Desktop> desktop;
    if (const vok::Status status = vok::open_fltk_desktop(clock, &desktop); !status.is_ok()) {
        std::cerr << status.message() << "\n";
        return 2;
    }
    vok::MemoryFileSystem files;
    engine::Engine engine(*desktop, files);
    engine::EngineState& state = engine.state;
    state.TAMAN = desktop->screen_class();
    state.QQ = state.TAMAN == 1 ? 0 : 83;
    state.COLOR1 = "W+/B";
    desktop->open_console_window("Kolvam");
    desktop->set_colour(state.COLOR1);
    desktop->clear();
    settle(*desktop);

    Fl_Window* shown = Fl::first_window();
    if (!shown) {
        std::cerr << "no window on the screen\n";
        return 2;
    }
    Window const window = fl_xid(shown);
    std::optional<Box> const box = rows_box(*desktop, window, { 0, 0, shown->w(), shown->h() });
    if (!box) {
        std::cerr << "the presenter's rows cannot be found on the screen\n";
        return 2;
    }
    unsigned long background = 0;
    {
        Snapshot const blank(fl_display, window, *box);
        if (!blank.valid())
            return 2;
        background = blank.pixel(0, 0);
    }

    std::vector<std::string> const rows = rows_of(pieces);
    for (const Pace& pace : { Pace { "period_0.5s_exposure_0.2s", 0.5, 0.2 }, Pace { "period_0.2s_exposure_0.1s", 0.2, 0.1 } }) {
        benchmark::RegisterBenchmark((std::string("practice_pace/") + pace.name).c_str(), [&, pace](benchmark::State& run) {
            for (auto _ : run) {
                state.TIEMPO = pace.period;
                state.EXPO = pace.exposure;
                ScreenWatch watch(window, *box, background);
                if (!watch.ready()) {
                    run.SkipWithError("no second connection to the display");
                    return;
                }
                settle(*desktop);
                watch.forget();
                auto const start = Steady::now();
                for (std::size_t row = 0; row < rows.size(); ++row)
                    engine::REE_LINE(engine, rows[row], 12 - static_cast<int>(row % 2), 25, false, 20, vok::no_control);
                auto const end = Steady::now();
                settle(*desktop);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                watch.stop();
                run.SetIterationTime(Seconds(end - start).count());

                Measured const measured = measured_of(watch.changes());
                Result result;
                result.pieces = static_cast<int>(measured.shown.size());
                result.shown = figures_of(errors_against(measured.shown, pace.exposure));
                result.shown_to_rule = figures_of(errors_against(measured.shown, pace.exposure - wait_margin));
                result.period = figures_of(errors_against(measured.periods, pace.period));
                result.period_to_rule = figures_of(errors_against(measured.periods, pace.period - 2 * wait_margin));
                run.counters["pieces"] = result.pieces;
                run.counters["shown_median_error_ms"] = result.shown.median * 1000;
                run.counters["shown_p99_error_ms"] = result.shown.p99 * 1000;
                run.counters["period_median_error_ms"] = result.period.median * 1000;
                run.counters["period_p99_error_ms"] = result.period.p99 * 1000;
                std::printf("%s: %d pieces seen; on the screen: median error %.1f ms, p99 %.1f ms (against the waits' "
                            "rule: %.1f ms, %.1f ms); piece to piece: median error %.1f ms, p99 %.1f ms (against the "
                            "rule: %.1f ms, %.1f ms)\n",
                    pace.name, result.pieces, result.shown.median * 1000, result.shown.p99 * 1000,
                    result.shown_to_rule.median * 1000, result.shown_to_rule.p99 * 1000, result.period.median * 1000,
                    result.period.p99 * 1000, result.period_to_rule.median * 1000, result.period_to_rule.p99 * 1000);
                std::fflush(stdout);
            }
        })->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Before the leak checker ends the process, which would drop buffered output.
    std::fflush(stdout);
    return 0;
}
