// How exactly the FLTK backend shows a text for a given time: 200 flashes of 0.1 s and of
// 0.5 s, each written, flushed to the X server, held, erased and flushed again. The wait of
// the backend (against an absolute deadline) is set beside a naive loop that sleeps 1/100 s
// between polls. Run it under a display, e.g. xvfb-run -a build/bench/fltk_exposure_bench.

#include "platform/fltk/fltk_headers.h"

#include "platform/fltk/fltk_desktop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

namespace {

using Seconds = std::chrono::duration<double>;
using Steady = std::chrono::steady_clock;

struct Figures {
    double median { 0 };
    double p99 { 0 };
};

Figures figures_of(std::vector<double> errors)
{
    std::sort(errors.begin(), errors.end());
    if (errors.empty())
        return {};
    const auto at = [&](double fraction) { return errors[std::min(errors.size() - 1, static_cast<size_t>(fraction * static_cast<double>(errors.size())))]; };
    return { at(0.5), at(0.99) };
}

// The flash is on the screen once the X server has drawn it.
Steady::time_point shown_now()
{
    Fl::flush();
    XSync(fl_display, 0);
    return Steady::now();
}

enum class Holding { Backend, Naive };

double flash(vok::Desktop& desktop, Holding holding, double seconds)
{
    desktop.write(10, 20, "Kolvam");
    const auto start = shown_now();
    if (holding == Holding::Backend) {
        // The system's timed phase: waits of 1/100 s against the phase's end.
        const auto hundredths = static_cast<std::int64_t>(seconds * 100 + 0.5);
        const auto end = desktop.clock().monotonic() + hundredths;
        while (desktop.clock().monotonic() < end)
            desktop.wait(static_cast<int>(end - desktop.clock().monotonic()));
    } else {
        while (Seconds(Steady::now() - start).count() < seconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Fl::check();
        }
    }
    desktop.clear_rect(10, 20, 10, 25);
    const auto end = shown_now();
    return std::abs(Seconds(end - start).count() - seconds);
}

}

int main(int argc, char** argv)
{
    vok::SystemClock clock;
    std::unique_ptr<vok::Desktop> desktop;
    if (const vok::Status status = vok::open_fltk_desktop(clock, &desktop); !status.is_ok()) {
        std::cerr << status.message() << "\n";
        return 2;
    }
    desktop->open_console_window("Kolvam");
    desktop->set_colour("W+/B");
    desktop->clear();
    for (int settle = 0; settle < 20; ++settle)
        desktop->wait(1);

    std::map<std::string, Figures> results;
    for (double seconds : { 0.1, 0.5 }) {
        for (Holding holding : { Holding::Backend, Holding::Naive }) {
            const std::string name = std::string(holding == Holding::Backend ? "backend" : "naive") + "/" + (seconds < 0.2 ? "0.1s" : "0.5s");
            benchmark::RegisterBenchmark(("exposure/" + name).c_str(), [&, holding, seconds, name](benchmark::State& state) {
                std::vector<double> errors;
                for (auto _ : state) {
                    const double error = flash(*desktop, holding, seconds);
                    errors.push_back(error);
                    state.SetIterationTime(seconds + error);
                }
                const Figures figures = figures_of(errors);
                results[name] = figures;
                state.counters["median_error_ms"] = figures.median * 1000;
                state.counters["p99_error_ms"] = figures.p99 * 1000;
            })->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const char* length : { "0.1s", "0.5s" }) {
        const Figures backend = results["backend/" + std::string(length)];
        const Figures naive = results["naive/" + std::string(length)];
        if (backend.median <= 0 && naive.median <= 0)
            continue;
        std::printf("flashes of %s: backend median %.2f ms, p99 %.2f ms; naive median %.2f ms, p99 %.2f ms; naive/backend %.1fx median, %.1fx p99\n",
            length, backend.median * 1000, backend.p99 * 1000, naive.median * 1000, naive.p99 * 1000,
            naive.median / std::max(backend.median, 1e-6), naive.p99 / std::max(backend.p99, 1e-6));
    }
    // Before the leak checker ends the process, which would drop buffered output.
    std::fflush(stdout);
    return 0;
}
