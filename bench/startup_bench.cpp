// The engine's start-up to its first screen with a school's log of 100,000 records of 200
// students, in single-user and in network mode, beside reading every table of the install
// folder with cat ("x_cat": our time divided by cat's, beside its goal) and the log with
// shapelib's dbfdump ("x_dbfdump"). In network mode, the read calls of one start beside what
// the log's 64 KB blocks and a few calls per table need. The same start on a simulated network
// file system, 0.5 ms added to every read and lock call, beside today's figure of one call per
// log record. The start as a whole process, the engine program beside the cat program, at
// 100,000 and 1,000,000 records. And the progress rebuild alone on a log of one student's N
// records, which should grow linearly.

#include "engine/common/schemas.h"
#include "engine/progress/progress.h"
#include "engine/shell/shell.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/dbf/table.h"
#include "platform/dbf/testing/file_layers.h"
#include "platform/headless/headless.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int log_records = 100'000;
constexpr int student_count = 200;
// The tables the engine's start-up opens: colours, lessons, students, phrases, courses, log,
// sections.
constexpr int tables_opened = 7;
// What "a few calls per table" allows: the open's two header reads and its first block, then
// at each scan start the count and the first block again (the lessons and sections tables are
// looked through at the start-up and again at the pass start).
constexpr int calls_per_table = 6;
constexpr double block_bytes = 64 * 1024;
constexpr auto network_delay = std::chrono::microseconds(500);

struct Reference {
    bench_support::School const& school { bench_support::school_of(student_count, log_records) };
    double dbfdump_seconds { -1 };

    Reference()
    {
        if (school.ready())
            dbfdump_seconds = bench_support::best_of(3, "/usr/bin/dbfdump", { (school.folders.install / "BITACORA.DBF").string() });
    }

    static Reference& get()
    {
        static Reference reference;
        return reference;
    }
};

// The benchmark's starts on the school in one mode; the seconds of one, or -1 after an error.
double timed_starts(benchmark::State& state, const bench_support::School& school, bool network)
{
    if (!school.ready()) {
        state.SkipWithError("the school could not be built");
        return -1;
    }
    school.set_network(network);
    double total = 0;
    for (auto _ : state) {
        double const seconds = bench_support::start_to_first_screen(school.folders);
        if (seconds < 0) {
            state.SkipWithError("the engine ended before its first screen");
            return -1;
        }
        total += seconds;
    }
    school.set_network(false);
    return total / static_cast<double>(state.iterations());
}

void BM_StartUpToFirstScreen(benchmark::State& state)
{
    Reference& reference = Reference::get();
    bench_support::School const& school = reference.school;
    bool const network = state.range(0) == 1;
    double const per_start = timed_starts(state, school, network);
    if (per_start < 0)
        return;
    state.SetLabel(network ? "network mode" : "single-user mode");
    bench_support::report_ratio(state, "x_cat", per_start, school.cat_seconds, network ? 3 : 2.5);
    if (reference.dbfdump_seconds > 0)
        state.counters["x_dbfdump"] = per_start / reference.dbfdump_seconds;
    if (network) {
        // The read calls of one more start, counted through the tables' file layer.
        vok::dbf::CountingFileLayer counting;
        school.set_network(true);
        {
            vok::dbf::ScopedDefaultFileLayer const installed(counting);
            bench_support::start_to_first_screen(school.folders);
        }
        double const log_blocks = std::ceil(school.log_bytes / block_bytes);
        state.counters["reads"] = static_cast<double>(counting.calls().reads);
        state.counters["reads_goal"] = log_blocks + tables_opened * calls_per_table;
        state.counters["reads_met"] = counting.calls().reads <= log_blocks + tables_opened * calls_per_table ? 1 : 0;
    }
    school.set_network(false);
}
BENCHMARK(BM_StartUpToFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start in network mode with every read, stat and lock call 0.5 ms late, as on a school's
// network share. "today_s": one call per log record at that delay, as the start-up read the log
// before; the goal is under 0.5 s.
void BM_StartUpAtNetworkLatency(benchmark::State& state)
{
    bench_support::School const& school = Reference::get().school;
    vok::dbf::CountingFileLayer counting;
    vok::dbf::DelayingFileLayer delaying(network_delay, counting);
    double per_start = 0;
    {
        vok::dbf::ScopedDefaultFileLayer const installed(delaying);
        per_start = timed_starts(state, school, true);
    }
    if (per_start < 0)
        return;
    auto const iterations = static_cast<double>(state.iterations());
    vok::dbf::FileCalls const calls = counting.calls();
    state.counters["reads"] = static_cast<double>(calls.reads) / iterations;
    state.counters["stats"] = static_cast<double>(calls.stats) / iterations;
    state.counters["locks"] = static_cast<double>(calls.locks + calls.unlocks) / iterations;
    state.counters["seconds"] = per_start;
    state.counters["seconds_goal"] = 0.5;
    state.counters["seconds_met"] = per_start < 0.5 ? 1 : 0;
    state.counters["today_s"] = log_records * std::chrono::duration<double>(network_delay).count();
    state.counters["x_cat"] = per_start / school.cat_seconds;
}
BENCHMARK(BM_StartUpAtNetworkLatency)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start as a user or a script sees it: the engine program started, its first screen, its
// end, beside cat started on every table of the install folder ("x_cat_process"), with the
// same start timed inside this process beside it ("x_cat_in_process"), which leaves out the
// program's own start. range(0): log records; range(1): 1 for network mode.
void BM_StartUpAsAProcess(benchmark::State& state)
{
    auto const records = static_cast<int>(state.range(0));
    bool const network = state.range(1) == 1;
    bench_support::School const& school = bench_support::school_of(student_count, records);
    if (!school.ready()) {
        state.SkipWithError("the school could not be built");
        return;
    }
    school.set_network(network);
    // The user skips the lesson's first part at its first screen, which ends the lesson run.
    fs::path const script = school.folders.machine.parent_path() / "skip.txt";
    std::ofstream(script, std::ios::binary) << "click face 109\n";
    std::vector<std::string> const environment { "VOK_DESKTOP=headless", "VOK_OPERATOR=" + script.string(),
        "VOK_INSTALL_DIR=" + school.folders.install.string(), "VOK_MACHINE_DIR=" + school.folders.machine.string() };
    double process_total = 0;
    double in_process_total = 0;
    for (auto _ : state) {
        double const process = bench_support::run_tool(VOK_ENGINE_PROGRAM, {}, environment);
        double const in_process = bench_support::start_to_first_screen(school.folders);
        if (process < 0 || in_process < 0) {
            state.SkipWithError("the engine ended before its first screen, or with a failure");
            break;
        }
        state.SetIterationTime(process);
        process_total += process;
        in_process_total += in_process;
    }
    school.set_network(false);
    auto const iterations = static_cast<double>(state.iterations());
    state.SetLabel(network ? "network mode" : "single-user mode");
    state.counters["process_ms"] = process_total / iterations * 1000;
    state.counters["in_process_ms"] = in_process_total / iterations * 1000;
    state.counters["cat_ms"] = school.cat_seconds * 1000;
    // The figure a user would measure; the goal stands for the engine's own work.
    state.counters["x_cat_process"] = process_total / iterations / school.cat_seconds;
    bench_support::report_ratio(state, "x_cat_in_process", in_process_total / iterations, school.cat_seconds, network ? 3 : 2.5);
}
BENCHMARK(BM_StartUpAsAProcess)
    ->ArgsProduct({ { log_records, 1'000'000 }, { 0, 1 } })
    ->ArgNames({ "records", "network" })
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The progress rebuild on a log of one student's `records` records.
void BM_ProgressRebuild(benchmark::State& state)
{
    auto const records = static_cast<int>(state.range(0));
    bench_support::Folder folder;
    fs::path const path = folder.path() / "BITACORA.DBF";
    vok::dbf::create_table(path, vok::schemas::BITACORA());
    {
        std::unique_ptr<vok::dbf::Table> log;
        vok::dbf::Table::open(path, vok::dbf::OpenMode::Exclusive, &log);
        for (int index = 0; index < records; ++index) {
            log->append_blank();
            bench_support::School::fill_log_record(*log, index, "ANA");
        }
    }
    vok::HeadlessDesktop desktop;
    vok::MemoryFileSystem files;
    engine::Engine engine(desktop, files);
    engine.state.UltAlumno = "ANA";
    engine.tables.use(engine::areas::log, path, engine::aliases::log, vok::dbf::OpenMode::Exclusive);
    engine::EngineState const& names = engine.state;
    engine.tables.current()->set_filter([&names](const vok::dbf::Table& log) {
        return vok::equals_exact(vok::trim(log.text("ALUMNO")), vok::trim(names.UltAlumno));
    });
    for (auto _ : state) {
        // A rebuild from the first record: what an earlier one counted is forgotten.
        engine.state.log_count = {};
        engine::CHECA_ESTADO(engine);
    }
    state.SetComplexityN(records);
    engine.tables.close_all();
}
BENCHMARK(BM_ProgressRebuild)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}

BENCHMARK_MAIN();
