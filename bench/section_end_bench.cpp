// The end of a section, after the pass start's progress rebuild, on a school's log of 10,000,
// 100,000 and 1,000,000 records of 200 students, in single-user and in network mode, for a
// student with records and for one without: a comprehension check's feedback and its stored
// result, then a drill's stored result. Its read calls and time ("reads", "ms") beside its goal
// (flat in the log's size, at most 40 read calls in network mode) and beside an engine start's
// on the same folder ("start_reads", "start_ms").

#include "bench_support.h"
#include "engine/progress/feedback.h"
#include "engine/progress/progress.h"
#include "engine/progress/study_log.h"
#include "platform/dbf/testing/file_layers.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int student_count = 200;
constexpr double reads_goal = 40;

// The engine as a lesson's pass leaves it: the students table and the log open in the mode's
// way, the log filtered to the current student as the start-up does.
struct Lesson {
    vok::HeadlessDesktop desktop;
    vok::RealFileSystem files;
    engine::Engine engine { desktop, files };

    Lesson(const vok::Folders& folders, bool network, vok::dbf::FileLayer& layer)
        : files(folders)
    {
        engine::EngineState& state = engine.state;
        desktop.set_operator([](const vok::ScreenView& view) { return view.message_box ? vok::Action::answer() : vok::Action::nothing(); });
        vok::load_translations(files, 1, &state.aTa);
        state.lRed = network;
        state.nPar3 = 60;
        state.nPar8 = 30;
        auto const mode = network ? vok::dbf::OpenMode::Shared : vok::dbf::OpenMode::Exclusive;
        engine.tables.use(engine::areas::students, folders.install / "ALUMNOS.DBF", engine::aliases::students, mode, layer);
        engine.tables.use(engine::areas::log, folders.install / "BITACORA.DBF", engine::aliases::log, mode, layer);
        vok::dbf::Table& log = *engine.tables.current();
        int const name_field = log.field_index("ALUMNO").value_or(-1);
        log.set_filter([&state, name_field](const vok::dbf::Table& record) {
            return vok::names_student(record.text_view(name_field), state.UltAlumno);
        });
    }

    void pass_start(const std::string& student)
    {
        engine.state.UltAlumno = student;
        engine.state.W2_NOMY = student;
        engine::CHECA_ESTADO(engine);
    }

    void section_end()
    {
        std::string const lesson = vok::utf8_to_oem("Lección 4");
        engine::MENSAJ(engine, "PR1", lesson, 300, 80, true);
        engine::BITACOR(engine, "10:00:00", 0.9, engine.state.W2_NOMY, "Curso completo", lesson, "PR1", 300, 80);
        engine::BITACOR(engine, "10:05:00", 0.9, engine.state.W2_NOMY, "Curso completo", lesson, "EJ2", 300, 80);
    }
};

// range(0): log records; range(1): 1 for network mode; range(2): 1 for a student with records.
void BM_SectionEnd(benchmark::State& state)
{
    auto const records = static_cast<int>(state.range(0));
    bool const network = state.range(1) == 1;
    bool const own_records = state.range(2) == 1;
    bench_support::School const& school = bench_support::school_of(student_count, records);
    if (!school.ready()) {
        state.SkipWithError("the school could not be built");
        return;
    }
    vok::dbf::CountingFileLayer counting;
    double total = 0;
    int64_t reads = 0;
    int newcomer = 0;
    {
        Lesson lesson(school.folders, network, counting);
        for (auto _ : state) {
            // A newcomer each time, so the student has no record at every section end.
            lesson.pass_start(own_records ? bench_support::School::student_name(7) : "NUEVO" + std::to_string(++newcomer));
            counting.reset();
            auto const start = bench_support::Clock::now();
            lesson.section_end();
            double const seconds = std::chrono::duration<double>(bench_support::Clock::now() - start).count();
            state.SetIterationTime(seconds);
            total += seconds;
            reads = std::max(reads, counting.calls().reads);
        }
    }
    auto const iterations = static_cast<double>(state.iterations());
    state.SetLabel(std::string(network ? "network mode, " : "single-user mode, ") + (own_records ? "a student with records" : "a new student"));
    state.counters["reads"] = static_cast<double>(reads);
    state.counters["ms"] = total / iterations * 1000;
    if (network) {
        state.counters["reads_goal"] = reads_goal;
        state.counters["reads_met"] = reads <= reads_goal ? 1 : 0;
    }
    // An engine start on the same folder, for scale.
    school.set_network(network);
    vok::dbf::CountingFileLayer start_counting;
    double start_seconds = 0;
    {
        vok::dbf::ScopedDefaultFileLayer const installed(start_counting);
        start_seconds = bench_support::start_to_first_screen(school.folders);
    }
    school.set_network(false);
    state.counters["start_reads"] = static_cast<double>(start_counting.calls().reads);
    state.counters["start_ms"] = start_seconds * 1000;
}
BENCHMARK(BM_SectionEnd)
    ->ArgsProduct({ { 10'000, 100'000, 1'000'000 }, { 0, 1 }, { 0, 1 } })
    ->ArgNames({ "records", "network", "own" })
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
