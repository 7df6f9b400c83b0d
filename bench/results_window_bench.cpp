// Action 401 on a log of 10,000 records of 50 students and their 10,000 results lines: the
// engine's whole run from start-up to the open results window (its first wait, where the
// operator presses Finish), in single-user and in network mode, and the window alone, beside
// cat reading the log and the results file once, as the ratios "x_cat_log" and "x_cat_results"
// (our time divided by cat's, which includes starting cat); the whole runs' goals are 2 and 3
// times cat of the log.

#include "bench_support.h"
#include "engine/common/schemas.h"
#include "engine/progress/study_log.h"
#include "engine/shell/shell.h"
#include "engine/students/results.h"
#include "platform/base/program_exit.h"
#include "platform/dbf/table.h"
#include "platform/desktop/pictures.h"
#include "platform/headless/headless.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using bench_support::Clock;

// With 50 students, each one gets 200 of these records: student 7 has records 7, 57, 107 and so on
// up to 9,957.
constexpr int records = 10'000;
constexpr int student_count = 50;

// The index wraps, so records 7 and 57 both give "ALUMNO 7"; the students table, the log and the
// results lines take their names from here and so agree.
std::string student_name(int index) { return "ALUMNO " + std::to_string(index % student_count); }

// The install copy with its filled tables and results file, built once and shared by the
// benchmarks. `ready` turns true only as the constructor's last step, so an early return leaves it
// false and both cat times at -1.
struct LogFixture {
    bench_support::InstallCopy copy;
    // Refers into `copy`, which therefore has to stay declared before it.
    const vok::Folders& folders { copy.folders };
    bool ready { false };
    double cat_log { -1 };
    double cat_results { -1 };

    LogFixture()
    {
        if (!copy.copied)
            return;
        // The stream is a temporary, so the file is written and closed by the end of the
        // statement, before anything reads it.
        std::ofstream(folders.install / "CTL" / "SECUEN.CIA", std::ios::binary) << "KOLVA401000";
        // The same student the window-alone run puts into the engine's state, so both kinds of run
        // open on the same records.
        std::ofstream(folders.machine / "UltAlumno.tx", std::ios::binary) << student_name(7);
        std::unique_ptr<vok::dbf::Table> students;
        std::unique_ptr<vok::dbf::Table> log;
        if (!vok::dbf::Table::open(folders.install / "ALUMNOS.DBF", vok::dbf::OpenMode::Exclusive, &students).is_ok()
            || !vok::dbf::Table::open(folders.install / "BITACORA.DBF", vok::dbf::OpenMode::Exclusive, &log).is_ok())
            return;
        for (int index = 0; index < student_count; ++index) {
            students->append_blank();
            students->set_text("NOM", student_name(index));
            students->set_text("STATUS", " ");
            students->set_number("EDAD", 2);
            students->set_number("EV_INICIAL", 180);
        }
        // Parts repeat every 4 records and lessons every 5. As 50 is a multiple of 5, a student
        // stays in one lesson: student 7's records are all in lesson 3 and alternate between EV1
        // (7 % 4 = 3) and EJ4 (57 % 4 = 1).
        const char* const parts[] = { "EJ2", "EJ4", "PR1", "EV1" };
        std::string results;
        for (int index = 0; index < records; ++index) {
            std::string const name = student_name(index);
            // 0xA2 is "ó" in the OEM code page. The escape ends there because "n" is no hex digit.
            std::string const lesson = "Lecci\xa2n " + std::to_string(1 + index % 5);
            std::string const part = parts[index % 4];
            // Days stop at 28, so the date exists in every month.
            vok::Date const date { 1 + index % 28, 1 + index % 12, 2024 };
            log->append_blank();
            log->set_date("FECHA", date);
            log->set_text("HORA_INI", "10:00:00");
            log->set_text("HORA_FIN", "10:05:00");
            log->set_text("ALUMNO", name);
            log->set_text("CURSO", "Curso completo");
            log->set_text("LECCION", lesson);
            log->set_text("PARTE", part);
            log->set_number("PPM", 150 + index % 700);
            log->set_number("PUNTAJE", 40 + index % 61);
            // Repeats the log record's values, with 5 minutes for 10:00 to 10:05, so the two files
            // describe the same work.
            results += engine::ResultsLine { .lesson = lesson, .part = part, .wpm = 150.0 + index % 700,
                .score = 40.0 + index % 61, .date = date, .start_time = "10:00:00", .minutes = 5, .student = name }
                           .format();
        }
        std::ofstream(folders.machine / "resulta.tx", std::ios::binary) << results;
        // Both tables are held exclusively until here; they are let go before cat and the engine
        // come to the files.
        students.reset();
        log.reset();
        cat_log = bench_support::best_of(5, "/bin/cat", { (folders.install / "BITACORA.DBF").string() });
        cat_results = bench_support::best_of(5, "/bin/cat", { (folders.machine / "resulta.tx").string() });
        ready = true;
    }

    static LogFixture& get()
    {
        // Built on the first call, so the cost of filling the tables falls outside every timed
        // loop.
        static LogFixture fixture;
        return fixture;
    }
};

// One engine run of action 401 until its window waits; the seconds it took. `whole_run`: from
// the engine's start-up; else the window alone, on the start-up's current student and texts.
double open_results_window(const vok::Folders& folders, const vok::Translations& texts, bool whole_run, std::size_t* listed)
{
    vok::HeadlessDesktop desktop;
    vok::RealFileSystem files(folders);
    engine::Engine engine(desktop, files);
    engine.hooks = engine::subsystem_hooks();
    if (!whole_run) {
        desktop.open_console_window("Vok");
        engine.state.UltAlumno = student_name(7);
        engine.state.aTa = texts;
    }
    // The epoch value means "not open yet"; the operator's first call replaces it.
    Clock::time_point opened;
    desktop.set_operator([&](const vok::ScreenView& view) {
        // Only the first wait is stamped. Later calls must leave the time alone, or closing the
        // window would count too.
        if (opened == Clock::time_point {}) {
            opened = Clock::now();
            for (const vok::ControlState* control : view.controls.controls())
                if (control->kind == vok::ControlKind::MultiLineText)
                    *listed = control->caption.size() / 93;
        }
        // Looked up at each wait, since the button may not be visible yet; until it is, the
        // operator does nothing.
        const vok::ControlState* finish = view.controls.visible_with_face(vok::language_face(1, 6));
        return finish ? vok::Action::click(finish->id) : vok::Action::nothing();
    });
    // The desktop, the file system and the engine object already exist, so their construction is
    // not timed.
    auto const start = Clock::now();
    // The engine may end by throwing ProgramExit; catching it here keeps the benchmark process
    // running and the measured time usable.
    try {
        if (whole_run)
            engine::run(engine);
        else
            engine::RESULTADOS(engine, true);
    } catch (const vok::ProgramExit&) {
    }
    return std::chrono::duration<double>(opened - start).count();
}

// range(0): 1 for the whole run, 0 for the window alone; range(1): 1 for network mode.
void BM_OpenResultsWindow(benchmark::State& state)
{
    LogFixture& fixture = LogFixture::get();
    if (!fixture.ready) {
        state.SkipWithError("the install folder could not be made (build the data set first)");
        return;
    }
    double total = 0;
    std::size_t listed = 0;
    bool const whole_run = state.range(0) == 1;
    bool const network = state.range(1) == 1;
    std::error_code ignored;
    // The install folder is shared between runs, so the mode's file is written or removed each
    // time instead of relying on what the last run left.
    if (network)
        std::ofstream(fixture.folders.install / "red.tx", std::ios::binary) << "0";
    else
        fs::remove(fixture.folders.install / "red.tx", ignored);
    vok::RealFileSystem files(fixture.folders);
    // Loaded once before the loop, so reading the texts is not charged to the window-alone time.
    vok::Translations texts;
    if (!vok::load_translations(files, 1, &texts).is_ok()) {
        state.SkipWithError("the translation texts could not be read");
        return;
    }
    for (auto _ : state) {
        double const seconds = open_results_window(fixture.folders, texts, whole_run, &listed);
        // The benchmark uses manual time, so this figure is what gets reported, without the
        // engine's construction or the closing of the window.
        state.SetIterationTime(seconds);
        total += seconds;
    }
    fs::remove(fixture.folders.install / "red.tx", ignored);
    // The mean over the iterations, set against cat's fastest of five: 6 ms beside 2 ms gives a
    // ratio of 3.
    double const per_run = total / static_cast<double>(state.iterations());
    state.counters["listed"] = static_cast<double>(listed);
    state.SetLabel(std::string(whole_run ? "engine start-up and window" : "window alone") + (network ? ", network mode" : ""));
    // Only the whole run has a goal; the window alone gets the bare ratio, and only when cat was
    // timed, since -1 would turn it negative.
    if (whole_run)
        bench_support::report_ratio(state, "x_cat_log", per_run, fixture.cat_log, network ? 3 : 2);
    else if (fixture.cat_log > 0)
        state.counters["x_cat_log"] = per_run / fixture.cat_log;
    if (fixture.cat_results > 0)
        state.counters["x_cat_results"] = per_run / fixture.cat_results;
}
// Whole run in single-user mode, whole run in network mode, then the window alone, which is
// measured in single-user mode only.
BENCHMARK(BM_OpenResultsWindow)->Args({ 1, 0 })->Args({ 1, 1 })->Args({ 0, 0 })->UseManualTime()->Unit(benchmark::kMillisecond);

// Cat's own time on the same two files, for reading the ratios as absolute times. Each iteration
// starts a new process, and a failed run ends the benchmark with an error.
void BM_CatOnce(benchmark::State& state)
{
    LogFixture& fixture = LogFixture::get();
    fs::path const file = state.range(0) == 0 ? fixture.folders.install / "BITACORA.DBF" : fixture.folders.machine / "resulta.tx";
    for (auto _ : state) {
        double const seconds = bench_support::run_tool("/bin/cat", { file.string() });
        if (seconds < 0) {
            state.SkipWithError("cat failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetLabel(file.filename().string());
}
// 0 reads the log, 1 the results file.
BENCHMARK(BM_CatOnce)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
