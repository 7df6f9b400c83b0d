// Table scans and appends. A filtered scan of a 100,000-record log is compared with the same
// file read by shapelib's dbfdump and by plain reading (cat), shown as the ratios
// "x_dbfdump" and "x_cat" (our time divided by theirs).

#include "platform/base/text.h"
#include "platform/dbf/table.h"
#include "platform/dbf/testing/file_layers.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vok::dbf;
using bench_support::Clock;
using bench_support::Folder;
using bench_support::run_tool;

// Times filtered scans of one large log table, outside programs reading the same file, and appends
// to new tables. The scan benchmarks share a single table, built on first use together with
// reference timings of dbfdump and cat, and divide their own mean time per pass by those
// references. The filtered scan goes through a stack of file layers that can add a delay and count
// calls. The append benchmark uses none of this and works in a temporary folder of its own.
constexpr int scan_records = 100'000;
constexpr int append_records = 10'000;

// The widths add up to 79 bytes, and DBF puts a deletion mark before each record, so a record
// takes 80 bytes and the 100,000-record log about 8 MB.
Schema log_schema()
{
    return Schema { "BITACORA",
        {
            { "FECHA", FieldType::Date, 8, 0 },
            { "HORA_INI", FieldType::Character, 8, 0 },
            { "HORA_FIN", FieldType::Character, 8, 0 },
            { "ALUMNO", FieldType::Character, 20, 0 },
            { "LECCION", FieldType::Character, 15, 0 },
            { "PARTE", FieldType::Character, 3, 0 },
            { "PPM", FieldType::Numeric, 5, 0 },
            { "LAPSO_FIN", FieldType::Numeric, 5, 1 },
            { "PUNTAJE", FieldType::Numeric, 6, 2 },
            { "OK", FieldType::Logical, 1, 0 },
        } };
}

std::string const students[] = { "ANA", "BETO", "CARLA", "DIEGO", "ELENA", "FACUNDO", "GABRIELA", "HUGO" };

// Values depend on the index alone, so each build of the table holds the same data. The day stays
// within 1 to 28, valid in any month: index 30 gives day 3 of month 7. PPM runs from 200 to 699.
vok::Status fill_record(Table& table, int index)
{
    table.set_date("FECHA", { 1 + index % 28, 1 + index % 12, 2024 });
    table.set_text("HORA_INI", "10:00:00");
    table.set_text("HORA_FIN", "10:05:00");
    table.set_text("ALUMNO", students[index % std::size(students)]);
    table.set_text("LECCION", "LECCION 1");
    table.set_text("PARTE", "EJ4");
    table.set_number("PPM", 200 + index % 500);
    table.set_number("LAPSO_FIN", 9.5);
    table.set_number("PUNTAJE", 87.5);
    table.set_logical("OK", true);
    return vok::Status::ok();
}

// The 100,000-record table, made once, with the reference readers timed on it.
struct ScanFixture {
    Folder folder;
    std::filesystem::path path;
    // Stays at -1 when the table could not be built or no run of the tool succeeded; the ratio is
    // then left out.
    double dbfdump_seconds { -1 };
    double cat_seconds { -1 };

    ScanFixture()
    {
        path = folder.path() / "BITACORA.dbf";
        if (!create_table(path, log_schema()).is_ok())
            return;
        std::unique_ptr<Table> table;
        if (!Table::open(path, OpenMode::Exclusive, &table).is_ok())
            return;
        for (int index = 0; index < scan_records; ++index)
            table->append([index](Table& record) { return fill_record(record, index); });
        // Lets go of the exclusively opened table before the outside tools are timed on its file.
        table.reset();
        dbfdump_seconds = best_of(3, "/usr/bin/dbfdump");
        cat_seconds = best_of(3, "/bin/cat");
    }

    double best_of(int runs, const std::string& tool) const { return bench_support::best_of(runs, tool, { path.string() }); }

    // The first call builds the table and runs the tools, which is slow, so the benchmarks call
    // this ahead of their timed loops.
    static ScanFixture& get()
    {
        static ScanFixture fixture;
        return fixture;
    }
};

// A scan of 0.05 s against a reference of 0.01 s is reported as 5.
void report_ratios(benchmark::State& state, double seconds_per_scan)
{
    auto const& fixture = ScanFixture::get();
    if (fixture.dbfdump_seconds > 0)
        state.counters["x_dbfdump"] = seconds_per_scan / fixture.dbfdump_seconds;
    if (fixture.cat_seconds > 0)
        state.counters["x_cat"] = seconds_per_scan / fixture.cat_seconds;
}

// The engine's log filtered to one student (prefix comparison), walked from top to end:
// exclusive, shared, and shared on a simulated network share (0.5 ms a read, stat or lock
// call). "reads" counts the read calls of one scan.
void BM_FilteredScan(benchmark::State& state)
{
    auto& fixture = ScanFixture::get();
    auto const mode = state.range(0) == 0 ? OpenMode::Exclusive : OpenMode::Shared;
    DelayingFileLayer network(std::chrono::microseconds(state.range(0) == 2 ? 500 : 0));
    // Counting sits outermost, over the delayed or the real layer. Both layers are declared before
    // the table, so they outlive it.
    CountingFileLayer counting(state.range(0) == 2 ? static_cast<FileLayer&>(network) : FileLayer::real());
    std::unique_ptr<Table> table;
    if (!Table::open(fixture.path, mode, &table, counting).is_ok()) {
        state.SkipWithError("the table cannot be opened");
        return;
    }
    table->set_filter([](const Table& row) { return vok::begins_with(vok::trim_right(row.text("ALUMNO")), "CARLA"); });
    double total_seconds = 0;
    int64_t found = 0;
    // Drops the calls made while opening, so that "reads" covers the scans alone.
    counting.reset();
    for (auto _ : state) {
        auto const start = Clock::now();
        // Restarted each pass, so "records" is one scan's count: one name in eight matches and PPM
        // is above zero throughout, giving 12,500.
        found = 0;
        for (table->go_top(); !table->at_end(); table->skip())
            found += static_cast<int64_t>(table->number("PPM") > 0);
        total_seconds += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(found);
    }
    state.counters["records"] = static_cast<double>(found);
    state.counters["reads"] = static_cast<double>(counting.calls().reads) / static_cast<double>(state.iterations());
    // Counts the records walked past, not just the matching ones.
    state.SetItemsProcessed(state.iterations() * scan_records);
    state.SetLabel(state.range(0) == 0 ? "exclusive" : state.range(0) == 1 ? "shared" : "shared, 0.5 ms a call");
    report_ratios(state, total_seconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FilteredScan)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ToolScan(benchmark::State& state)
{
    auto& fixture = ScanFixture::get();
    std::string const tool = state.range(0) == 0 ? "/usr/bin/dbfdump" : "/bin/cat";
    double total_seconds = 0;
    for (auto _ : state) {
        double const seconds = run_tool(tool, { fixture.path.string() });
        // Checked before adding, since a failed run returns -1 and would lower the total.
        if (seconds < 0) {
            state.SkipWithError((tool + " failed").c_str());
            return;
        }
        total_seconds += seconds;
    }
    state.SetLabel(tool);
    state.SetItemsProcessed(state.iterations() * scan_records);
    report_ratios(state, total_seconds / static_cast<double>(state.iterations()));
}
// The work happens in a child process, which this process's CPU time would miss, hence real time.
BENCHMARK(BM_ToolScan)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// 10,000 log records appended with every field set, to a fresh table each time.
void BM_Append(benchmark::State& state)
{
    auto const mode = state.range(0) == 0 ? OpenMode::Exclusive : OpenMode::Shared;
    Folder folder;
    auto const path = folder.path() / "BITACORA.dbf";
    for (auto _ : state) {
        state.PauseTiming();
        create_table(path, log_schema());
        std::unique_ptr<Table> table;
        Table::open(path, mode, &table);
        state.ResumeTiming();
        for (int index = 0; index < append_records; ++index)
            table->append([index](Table& record) { return fill_record(record, index); });
        // Inside the timing, so writes still pending are charged to the appends. The table then
        // closes at the end of the pass, before the next one creates its file at the same path.
        table->flush();
    }
    state.SetItemsProcessed(state.iterations() * append_records);
    state.SetLabel(mode == OpenMode::Exclusive ? "exclusive" : "shared");
}
BENCHMARK(BM_Append)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
