// The launcher's progress rebuild after an engine run, over a shared log of 200 students: the
// whole tracker (current-student file, shared open, the student's filter, every record read)
// at log sizes from 12,500 to 100,000 records, beside `cat` of the same file ("x_cat": our
// time divided by cat's). Its cost grows with the log in a straight line (the "BigO" rows).
// The same rebuild with 0.5 ms added to every read and lock call, as on a network share,
// beside today's figure of one call per record. And the launcher's start to its main window
// on a school's install folder with that log, beside cat of every table of the folder.

#include "bench_support.h"
#include "engine/common/schemas.h"
#include "launcher/advisor/advisor.h"
#include "launcher/shell/shell.h"
#include "platform/dbf/table.h"
#include "platform/dbf/testing/file_layers.h"
#include "platform/headless/headless.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using bench_support::Folder;
using vok::dbf::OpenMode;
using vok::dbf::Table;

constexpr int students = 200;
constexpr int largest_log = 100'000;

std::string student_name(int index)
{
    return "STUDENT" + std::to_string(index);
}

// One record of a student's course, by its place in their log: the initial evaluation first,
// then lesson parts and practice-course work in turn.
void fill_record(Table& log, int student, int place)
{
    static const char* const parts[]
        = { "EJ4", "EJ5", "PR3", "EJ3", "EJ6", "PR2", "EV2", "EJ2", "EJ7", "PR1", "EV1" };
    log.set_text("ALUMNO", student_name(student));
    log.set_text("HORA_INI", "10:00:00");
    log.set_text("HORA_FIN", "10:04:30");
    if (place == 0) {
        log.set_text("CURSO", "Evaluacion");
        log.set_text("LECCION", "Evaluacion");
        log.set_text("PARTE", "EV0");
        log.set_number("PPM", 250);
        return;
    }
    if (place % 4 == 0) {
        log.set_text("CURSO", "Curso de centro");
        log.set_text("LECCION", "Centro A");
        log.set_text("PARTE", "EJ2");
        log.set_number("PPM", 0);
        return;
    }
    log.set_text("CURSO", "Curso completo");
    log.set_text("LECCION", "Leccion " + std::to_string(1 + place / 40 % 5));
    log.set_text("PARTE", parts[place % std::size(parts)]);
    log.set_number("PPM", 300 + place % 900);
}

// An install and a machine folder with a log of `records` records, made once per size.
struct LogFolder {
    Folder root;
    vok::Folders folders;
    std::filesystem::path log;
    double cat_seconds { -1 };
    bool ready { false };

    explicit LogFolder(int records)
    {
        folders.install = root.path() / "kolvam";
        folders.machine = root.path() / "machine";
        std::filesystem::create_directories(folders.install);
        std::filesystem::create_directories(folders.machine);
        log = folders.install / "BITACORA.DBF";
        std::ofstream(folders.machine / "UltAlumno.tx", std::ios::binary) << student_name(42);
        if (!vok::dbf::create_table(log, vok::schemas::BITACORA()).is_ok())
            return;
        std::unique_ptr<Table> table;
        if (!Table::open(log, OpenMode::Exclusive, &table).is_ok())
            return;
        // Students take turns, as on a shared machine.
        for (int index = 0; index < records; ++index) {
            table->append_blank();
            fill_record(*table, index % students, index / students);
        }
        table.reset();
        cat_seconds = bench_support::best_of(5, "/bin/cat", { log.string() });
        ready = true;
    }

    static LogFolder& of_size(int records)
    {
        static std::map<int, std::unique_ptr<LogFolder>> made;
        auto& folder = made[records];
        if (!folder)
            folder = std::make_unique<LogFolder>(records);
        return *folder;
    }
};

// A launcher on a log folder, with the course names its tracker reads.
struct Tracker {
    vok::HeadlessDesktop desktop;
    vok::RealFileSystem files;
    launcher::Launcher launcher { desktop, files };

    explicit Tracker(const LogFolder& folder)
        : files(folder.folders)
    {
        launcher.state.aTa.set(35, "Curso de centro");
        launcher.state.aTa.set(36, "Curso de columnas");
        launcher.state.aTa.set(37, "Curso de pagina");
        launcher.state.aTa.set(57, "Leccion");
    }
};

void BM_ProgressRebuild(benchmark::State& state)
{
    int const records = static_cast<int>(state.range(0));
    LogFolder& folder = LogFolder::of_size(records);
    if (!folder.ready) {
        state.SkipWithError("the log cannot be made");
        return;
    }
    Tracker tracker(folder);
    launcher::Launcher& launcher = tracker.launcher;
    double total_seconds = 0;
    for (auto _ : state) {
        auto const start = bench_support::Clock::now();
        // A rebuild from the first record, as a launcher's first one is.
        launcher.state.log_count = {};
        launcher::CHECA_ESTADO(launcher);
        total_seconds += std::chrono::duration<double>(bench_support::Clock::now() - start).count();
        benchmark::DoNotOptimize(launcher.state.EJ);
    }
    double const seconds = total_seconds / static_cast<double>(state.iterations());
    if (folder.cat_seconds > 0)
        state.counters["x_cat"] = seconds / folder.cat_seconds;
    state.counters["cat_ms"] = folder.cat_seconds * 1000;
    state.counters["ns_per_record"] = seconds * 1e9 / records;
    // The one student's parts counted: 1 in 200 records, less the practice ones.
    int parts = 0;
    for (const auto& lesson : launcher.state.EJ) {
        for (int counter : lesson)
            parts += counter;
    }
    state.counters["student_parts"] = parts;
    state.SetItemsProcessed(state.iterations() * records);
    state.SetComplexityN(records);
}
BENCHMARK(BM_ProgressRebuild)
    ->Arg(largest_log / 8)
    ->Arg(largest_log / 4)
    ->Arg(largest_log / 2)
    ->Arg(largest_log)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);


// The first rebuild of a launcher's run, and the next one after an engine run logged one record,
// with 0.5 ms added to every read, stat and lock call of the tables. "today_s": one call per
// record at that delay.
void BM_ProgressRebuildAtNetworkLatency(benchmark::State& state)
{
    bool const after_run = state.range(0) == 1;
    LogFolder& folder = LogFolder::of_size(largest_log);
    if (!folder.ready) {
        state.SkipWithError("the log cannot be made");
        return;
    }
    Tracker tracker(folder);
    launcher::Launcher& launcher = tracker.launcher;
    launcher::CHECA_ESTADO(launcher);
    vok::dbf::CountingFileLayer counting;
    vok::dbf::DelayingFileLayer delaying(std::chrono::microseconds(500), counting);
    double total_seconds = 0;
    {
        vok::dbf::ScopedDefaultFileLayer const installed(delaying);
        for (auto _ : state) {
            if (after_run) {
                // The engine's record, written on the real file layer, outside the figures.
                std::unique_ptr<Table> log;
                Table::open(folder.log, OpenMode::Shared, &log, vok::dbf::FileLayer::real());
                log->append_blank();
                fill_record(*log, 42, 1000);
            } else {
                launcher.state.log_count = {};
            }
            auto const start = bench_support::Clock::now();
            launcher::CHECA_ESTADO(launcher);
            total_seconds += std::chrono::duration<double>(bench_support::Clock::now() - start).count();
        }
    }
    auto const iterations = static_cast<double>(state.iterations());
    vok::dbf::FileCalls const calls = counting.calls();
    state.SetLabel(after_run ? "after an engine run" : "first of the run");
    state.counters["calls"] = static_cast<double>(calls.reads + calls.stats + calls.locks + calls.unlocks) / iterations;
    state.counters["seconds"] = total_seconds / iterations;
    state.counters["today_s"] = largest_log * 0.0005;
    if (folder.cat_seconds > 0)
        state.counters["x_cat"] = total_seconds / iterations / folder.cat_seconds;
}
BENCHMARK(BM_ProgressRebuildAtNetworkLatency)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

struct MainWindow { };

// The launcher from its start to the first wait after the language chooser, where its main
// window is up with the student's progress and advice; Enter leaves the chooser.
void BM_LauncherStartToMainWindow(benchmark::State& state)
{
    static bench_support::School const school(students, largest_log);
    if (!school.ready()) {
        state.SkipWithError("the school could not be built");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        vok::HeadlessDesktop desktop;
        int waits = 0;
        desktop.set_operator([&waits](const vok::ScreenView&) -> vok::Action {
            if (++waits == 1)
                return vok::Action::key(vok::key::enter);
            throw MainWindow {};
        });
        auto const start = bench_support::Clock::now();
        try {
            launcher::run(desktop, school.folders);
        } catch (const MainWindow&) {
        }
        total += std::chrono::duration<double>(bench_support::Clock::now() - start).count();
        if (waits < 2) {
            state.SkipWithError("the launcher ended before its main window");
            break;
        }
    }
    bench_support::report_ratio(state, "x_cat", total / static_cast<double>(state.iterations()), school.cat_seconds, 3);
}
BENCHMARK(BM_LauncherStartToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}

BENCHMARK_MAIN();
