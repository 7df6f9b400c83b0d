// The engine's start-up to its first screen with a school's log of 100,000 records of 200
// students, beside reading the same tables with cat and the log with shapelib's dbfdump
// ("x_cat", "x_dbfdump": our time divided by theirs; the goal is x_cat within 2). And the
// progress rebuild alone on a log of one student's N records, which should grow linearly.

#include "engine/common/schemas.h"
#include "engine/progress/progress.h"
#include "engine/shell/shell.h"
#include "platform/base/codepage.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/dbf/table.h"
#include "platform/headless/headless.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int log_records = 100'000;
constexpr int student_count = 200;

std::string student_name(int index)
{
    std::string number = std::to_string(index + 1);
    return "ALUMNO" + std::string(3 - number.size(), '0') + number;
}

// One log record of a lesson 4 section.
void fill_log_record(vok::dbf::Table& log, int index, const std::string& student)
{
    static char const* const sections[] = { "EJ2", "EJ7", "PR1", "EV1" };
    log.set_date("FECHA", { 1 + index % 28, 1 + index % 12, 2024 });
    log.set_text("HORA_INI", "10:00:00");
    log.set_text("HORA_FIN", "10:05:00");
    log.set_text("ALUMNO", student);
    log.set_text("CURSO", "Curso completo");
    log.set_text("LECCION", vok::utf8_to_oem("Lección 4"));
    log.set_text("PARTE", sections[index % 4]);
    log.set_number("PPM", 150 + index % 300);
    log.set_number("PUNTAJE", 80);
}

// An install folder copied from the build's, with the school's students and log, and a
// machine folder whose student is one of them; lesson 4 is the action.
struct School {
    fs::path root;
    vok::Folders folders;
    double cat_seconds { -1 };
    double dbfdump_seconds { -1 };

    School()
    {
        std::string pattern = (fs::temp_directory_path() / "vok-startup-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        root = pattern;
        folders.install = root / "kolvam";
        folders.machine = root / "machine";
        fs::copy(fs::path(VOK_BINARY_DIR) / "kolvam", folders.install, fs::copy_options::recursive);
        fs::create_directories(folders.machine);
        fs::copy_file(folders.install / "FRAZAR.DBF", folders.machine / "FRAZAR.DBF");
        std::ofstream(folders.machine / "UltAlumno.tx", std::ios::binary) << student_name(7);
        std::ofstream(folders.install / "CTL" / "SECUEN.CIA", std::ios::binary) << "KOLVA204000";

        std::unique_ptr<vok::dbf::Table> students;
        if (!vok::dbf::Table::open(folders.install / "ALUMNOS.DBF", vok::dbf::OpenMode::Exclusive, &students).is_ok())
            return;
        for (int index = 0; index < student_count; ++index) {
            students->append_blank();
            for (auto const& [field, value] : { std::pair { "NOM", student_name(index) }, { "STATUS", std::string(" ") },
                     { "COL_LETRAS", std::string("W+") }, { "COL_FONDO", std::string("B") },
                     { "COL_RESAL", std::string("GR+") }, { "ULT_CURSO", std::string("Curso completo") } })
                students->set_text(field, value);
            for (auto const& [field, value] : { std::pair { "EDAD", 2.0 }, { "EV_INICIAL", 180.0 },
                     { "ULT_TIEMPO", 9.0 }, { "ULT_BLOQUE", 20.0 } })
                students->set_number(field, value);
        }
        students.reset();
        std::unique_ptr<vok::dbf::Table> log;
        if (!vok::dbf::Table::open(folders.install / "BITACORA.DBF", vok::dbf::OpenMode::Exclusive, &log).is_ok())
            return;
        for (int index = 0; index < log_records; ++index) {
            log->append_blank();
            fill_log_record(*log, index, student_name(index % student_count));
        }
        log.reset();

        std::vector<std::string> tables;
        for (auto const& entry : fs::directory_iterator(folders.install))
            if (entry.path().extension() == ".DBF")
                tables.push_back(entry.path().string());
        cat_seconds = bench_support::best_of(5, "/bin/cat", tables);
        dbfdump_seconds = bench_support::best_of(3, "/usr/bin/dbfdump", { (folders.install / "BITACORA.DBF").string() });
    }
    ~School()
    {
        std::error_code ignored;
        if (!root.empty())
            fs::remove_all(root, ignored);
    }

    static School& get()
    {
        static School school;
        return school;
    }
};

struct FirstScreen { };

void BM_StartUpToFirstScreen(benchmark::State& state)
{
    School& school = School::get();
    if (school.cat_seconds < 0) {
        state.SkipWithError("the school could not be built");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        vok::HeadlessDesktop desktop;
        bool shown = false;
        desktop.set_operator([&shown](const vok::ScreenView&) -> vok::Action {
            shown = true;
            throw FirstScreen {};
        });
        auto const start = Clock::now();
        try {
            engine::run(desktop, school.folders);
        } catch (const FirstScreen&) {
        }
        total += std::chrono::duration<double>(Clock::now() - start).count();
        if (!shown)
            state.SkipWithError("the engine ended before its first screen");
    }
    double const per_start = total / static_cast<double>(state.iterations());
    state.counters["x_cat"] = per_start / school.cat_seconds;
    if (school.dbfdump_seconds > 0)
        state.counters["x_dbfdump"] = per_start / school.dbfdump_seconds;
}
BENCHMARK(BM_StartUpToFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The progress rebuild on a log of one student's `records` records.
void BM_ProgressRebuild(benchmark::State& state)
{
    auto const records = static_cast<int>(state.range(0));
    std::string pattern = (fs::temp_directory_path() / "vok-rebuild-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return;
    fs::path const folder = pattern;
    fs::path const path = folder / "BITACORA.DBF";
    vok::dbf::create_table(path, vok::schemas::BITACORA());
    {
        std::unique_ptr<vok::dbf::Table> log;
        vok::dbf::Table::open(path, vok::dbf::OpenMode::Exclusive, &log);
        for (int index = 0; index < records; ++index) {
            log->append_blank();
            fill_log_record(*log, index, "ANA");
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
    for (auto _ : state)
        engine::CHECA_ESTADO(engine);
    state.SetComplexityN(records);
    engine.tables.close_all();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_ProgressRebuild)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}

BENCHMARK_MAIN();
