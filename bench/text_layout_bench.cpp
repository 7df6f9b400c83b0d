// Laying out a book as text rows: 1, 2, 4 and 8 MB of text at block widths 20 and 40, single
// and paired. The time per byte should stay flat (linear growth); "rows" reports the output.
// At width 40 "x_fold" is the time divided by that of `fold -s -w 40` on the same book.

#include "engine/text/rows.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// A book of `bytes` characters: sentences of words of 2 to 11 letters, some accented (OEM),
// lines of about 70 characters within paragraphs of 8 lines, paragraphs apart by a blank line.
std::string book(std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + 128);
    unsigned seed = 12345;
    int line_length = 0;
    int lines = 0;
    while (text.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        int const length = 2 + static_cast<int>((seed >> 16) % 10);
        for (int i = 0; i < length; ++i)
            text += (i == 1 && (seed & 7) == 0) ? '\xA2' : static_cast<char>('a' + (seed >> (i % 16)) % 26);
        line_length += length + 1;
        if (line_length < 70) {
            text += ' ';
            continue;
        }
        line_length = 0;
        text += ++lines % 8 == 0 ? "\r\n\r\n" : "\r\n";
    }
    return text;
}

// The best of three runs of `fold -s -w WIDTH` on the book, its output thrown away; -1 when
// it cannot run.
double fold_seconds(const std::string& text, int width)
{
    static std::map<std::pair<std::size_t, int>, double> measured;
    auto const key = std::pair { text.size(), width };
    if (auto const found = measured.find(key); found != measured.end())
        return found->second;
    std::filesystem::path const file = std::filesystem::temp_directory_path() / ("vok-fold-" + std::to_string(getpid()) + ".txt");
    std::ofstream(file, std::ios::binary) << text;
    double const best = bench_support::best_of(3, "/usr/bin/fold", { "-s", "-w", std::to_string(width), file.string() });
    std::filesystem::remove(file);
    measured[key] = best;
    return best;
}

void BM_LayOut(benchmark::State& state)
{
    auto const megabytes = static_cast<std::size_t>(state.range(0));
    int const width = static_cast<int>(state.range(1));
    bool const paired = state.range(2) != 0;
    std::string const text = book(megabytes << 20);
    std::size_t rows = 0;
    double laying_out = 0;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        std::string laid_out = engine::lay_out_text(text, width, paired);
        laying_out += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rows = laid_out.size() / engine::row_length;
        benchmark::DoNotOptimize(laid_out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    if (width == 40) {
        double const fold = fold_seconds(text, width);
        if (fold > 0)
            state.counters["x_fold"] = laying_out / static_cast<double>(state.iterations()) / fold;
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}

void layouts(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({ "MB", "width", "paired" });
    for (int width : { 20, 40 })
        for (int paired : { 0, 1 })
            for (int megabytes : { 1, 2, 4, 8 })
                benchmark->Args({ megabytes, width, paired });
}

BENCHMARK(BM_LayOut)->Apply(layouts)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
