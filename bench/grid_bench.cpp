// The spreadsheet grid at the size of the largest journals and record
// queries: 100,000 rows of 20 columns, ten of texts and ten of numbers.
// Each benchmark reports its time and the resident memory afterwards.
//
//   grid_bench --benchmark_filter=Fill   (one at a time under /usr/bin/time -v
//                                         gives each one's peak memory)

#include "BenchSupport.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridView.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <random>

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 20;
constexpr int kTextCols = 10;

double ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// Texts like the journal's summaries and names, each its own string as a
// database row gives it; numbers like its amounts.
void FillGrid(CGridlet2000& grid)
{
    grid.SetRows(kRows + 1, 0);
    grid.SetCols(kCols + 1, 0);
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> cents(-10000000, 10000000);
    const QString prefix = QStringLiteral("收款单位");
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kTextCols; ++c)
            grid.SetCellText(c, r, 0, prefix + QString::number(random() % 50000));
        for (int c = kTextCols + 1; c <= kCols; ++c)
            grid.SetCellNumber(c, r, 0, cents(random) / 100.0);
    }
}

// One filled grid shared by the benchmarks that read it; it must go before
// the application object does.
std::unique_ptr<CGridlet2000> g_filled;

CGridlet2000& FilledGrid()
{
    if (!g_filled) {
        g_filled = std::make_unique<CGridlet2000>();
        FillGrid(*g_filled);
    }
    return *g_filled;
}

// Frees the shared grid and gives its memory back, so that the next
// benchmark's memory figure is its own.
void ReleaseFilledGrid()
{
    g_filled.reset();
    malloc_trim(0);
}

QString DocumentPath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench.gdl"));
}

void Fill(benchmark::State& state)
{
    ReleaseFilledGrid();
    for (auto _ : state) {
        CGridlet2000 grid;
        FillGrid(grid);
        state.counters["rss_mb"] = ResidentMegabytes();
        benchmark::DoNotOptimize(grid.GetCellNumber(kCols, kRows, 0));
    }
}

void Save(benchmark::State& state)
{
    CGridlet2000& grid = FilledGrid();
    for (auto _ : state)
        if (grid.SaveFile(DocumentPath(), 0) != 1)
            state.SkipWithError("save failed");
    state.counters["file_mb"] = QFile(DocumentPath()).size() / 1048576.0;
    state.counters["rss_mb"] = ResidentMegabytes();
}

void Open(benchmark::State& state)
{
    FilledGrid().SaveFile(DocumentPath(), 0);
    ReleaseFilledGrid();
    CGridlet2000 grid;
    for (auto _ : state)
        if (grid.OpenFile(DocumentPath(), QString()) != 1)
            state.SkipWithError("open failed");
    state.counters["rss_mb"] = ResidentMegabytes();
}

// Sorting by a number column and by a text column (Chinese collation).
void Sort(benchmark::State& state)
{
    CGridlet2000& grid = FilledGrid();
    const int key = int(state.range(0));
    bool ascending = true;
    for (auto _ : state) {
        grid.SortRange(ascending ? 1 : 0, key, 1, 1, kCols, kRows);
        ascending = !ascending;
    }
    state.counters["rss_mb"] = ResidentMegabytes();
}

void Sum(benchmark::State& state)
{
    CGridlet2000& grid = FilledGrid();
    const QString formula = QStringLiteral("SUM(%1:%2)").arg(grid.GetCellName(kCols, 1), grid.GetCellName(kCols, kRows));
    for (auto _ : state) {
        int error = 0;
        benchmark::DoNotOptimize(grid.EvaluateFormulaNumber(formula, 1, 1, 0, &error));
    }
}

// Paging down through the shown grid, each page painted anew.
void Scroll(benchmark::State& state)
{
    CGridlet2000& grid = FilledGrid();
    grid.resize(1280, 800);
    grid.show();
    QApplication::processEvents();
    GridView* view = grid.View();
    view->Refresh();
    QScrollBar* bar = view->verticalScrollBar();
    const int page = std::max(1, bar->pageStep());
    int value = 0;
    for (auto _ : state) {
        value = value + page > bar->maximum() ? 0 : value + page;
        bar->setValue(value);
        benchmark::DoNotOptimize(view->viewport()->grab());
    }
    state.counters["pages"] = double(state.iterations());
    state.counters["rss_mb"] = ResidentMegabytes();
}

} // namespace

BENCHMARK(Fill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Open)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Sort)->Unit(benchmark::kMillisecond)->Iterations(4)->Arg(kCols)->Arg(1);
BENCHMARK(Sum)->Unit(benchmark::kMillisecond);
BENCHMARK(Scroll)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { g_filled.reset(); });
}
