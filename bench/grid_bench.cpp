// The spreadsheet grid at the size of a user's largest sheets: 100,000 and
// 1,000,000 rows of 20 columns filled as a bank sheet is (dates, payees,
// purposes, cheque numbers, accounts, amounts ...), then saved as .gdl,
// opened again and sorted. Each benchmark reports its time, the resident
// memory afterwards (rss_mb) and the peak resident memory of the process
// from its start on (peak_mb; the peak is reset before each benchmark).
//
// For one size, or one benchmark, per process (see bench/README.md):
//   grid_bench --benchmark_filter='/1000000$'
//   grid_bench --benchmark_filter='^Open/1000000$'

#include "BenchSupport.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridView.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int kCols = 20;
constexpr int kViewRows = 100000;  // Sum and Scroll

// Columns of the sheet (1-based): texts and numbers as a bank sheet has them.
enum Column : int {
    kDate = 1, kPayee, kAmount, kPurpose, kChequeNo, kAccount, kBank, kVoucher, kSummary, kClerk,
    kDebit, kCredit, kBalance, kTax, kQuantity, kPrice, kCurrency, kRate, kFee, kNote,
};

const char* const kPurposes[] = {"货款", "工资", "差旅费", "办公用品", "房租", "水电费", "税款", "借款",
                                 "还款", "运费", "咨询费", "广告费"};
const char* const kBanks[] = {"工商银行", "农业银行", "中国银行", "建设银行", "交通银行", "招商银行",
                              "浦发银行", "中信银行", "光大银行", "民生银行"};
const char* const kCities[] = {"北京", "上海", "广州", "深圳", "杭州"};
const char* const kClerks[] = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊", "赵敏", "黄强",
                               "周杰", "吴婷", "徐明", "孙丽", "马超", "朱红", "胡军", "郭涛",
                               "何平", "林峰", "罗燕", "高翔"};

// A cheap fixed mix of the row number, so that every cell can be worked out
// again when reading back.
std::uint32_t Mix(std::uint32_t row, std::uint32_t col)
{
    std::uint32_t x = row * 2654435761u ^ (col * 40503u + 0x9E3779B9u);
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return x;
}

// The value of a text cell, made afresh as a database row gives it.
QString TextAt(int col, int row)
{
    const std::uint32_t m = Mix(std::uint32_t(row), std::uint32_t(col));
    const int payee = int(m % 5000);
    switch (col) {
    case kDate: return QStringLiteral("2025-%1-%2").arg(1 + m % 12, 2, 10, QLatin1Char('0')).arg(1 + (m >> 8) % 28, 2, 10, QLatin1Char('0'));
    case kPayee: return QString::fromUtf8(kCities[payee % 5]) + QStringLiteral("第%1商贸有限公司").arg(payee);
    case kPurpose: return QString::fromUtf8(kPurposes[m % 12]);
    case kChequeNo: return QStringLiteral("NO.%1").arg(row, 8, 10, QLatin1Char('0'));
    case kAccount: return QStringLiteral("6222 0200 %1").arg(payee * 7919 % 100000000, 8, 10, QLatin1Char('0'));
    case kBank: return QString::fromUtf8(kBanks[m % 10]) + QString::fromUtf8(kCities[(m >> 4) % 5]) + QStringLiteral("分行");
    case kSummary: return QStringLiteral("支付") + QString::fromUtf8(kCities[payee % 5]) + QStringLiteral("第%1商贸有限公司").arg(payee) +
                          QString::fromUtf8(kPurposes[(m >> 3) % 12]);
    case kClerk: return QString::fromUtf8(kClerks[m % 20]);
    case kCurrency: return QStringLiteral("人民币");
    default: return QStringLiteral("第%1笔").arg(row);  // kNote
    }
}

bool IsTextColumn(int col)
{
    return col == kDate || col == kPayee || col == kPurpose || col == kChequeNo || col == kAccount || col == kBank ||
           col == kSummary || col == kClerk || col == kCurrency || col == kNote;
}

// Amounts in whole fen, signed; other numbers as their columns have them.
double NumberAt(int col, int row)
{
    const std::uint32_t m = Mix(std::uint32_t(row), std::uint32_t(col));
    switch (col) {
    case kAmount: return (std::int64_t(m % 20000001) - 10000000) / 100.0;
    case kVoucher: return double(1 + m % 9999);
    case kQuantity: return double(m % 1000);
    case kRate: return (m % 1700) / 100.0;
    default: return (m % 100000000) / 100.0;
    }
}

void FillGrid(CGridlet2000& grid, int rows)
{
    grid.SetRows(rows + 1, 0);
    grid.SetCols(kCols + 1, 0);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            if (IsTextColumn(c))
                grid.SetCellText(c, r, 0, TextAt(c, r));
            else
                grid.SetCellNumber(c, r, 0, NumberAt(c, r));
        }
}

// The row of the generator a grid row holds (from its cheque number).
int SourceRow(const CGridlet2000& grid, int row)
{
    return grid.GetCellText(kChequeNo, row, 0).mid(3).toInt();
}

// Every column of some 1,000 rows spread over the sheet, against the
// generator's row the cheque number names; empty when all match.
QString CheckRows(const CGridlet2000& grid, int rows)
{
    if (grid.GetRows(0) != rows + 1)
        return QStringLiteral("row count %1").arg(grid.GetRows(0));
    for (int r = 1; r <= rows; r += std::max(1, rows / 1000)) {
        const int source = SourceRow(grid, r);
        if (source < 1 || source > rows)
            return QStringLiteral("row %1: no cheque number").arg(r);
        for (int c = 1; c <= kCols; ++c) {
            const bool same = IsTextColumn(c) ? grid.GetCellText(c, r, 0) == TextAt(c, source)
                                              : grid.GetCellNumber(c, r, 0) == NumberAt(c, source);
            if (!same)
                return QStringLiteral("row %1 column %2").arg(r).arg(c);
        }
    }
    return QString();
}

void Fail(benchmark::State& state, const QString& why)
{
    const std::string text = why.toStdString();
    state.SkipWithError(text.c_str());
}

double Megabytes(long kib) { return kib / 1024.0; }

// VmHWM of /proc/self/status, in KiB.
long PeakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

// Starts a new peak from the memory resident now (Linux: "5" to clear_refs).
void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void ReportMemory(benchmark::State& state)
{
    state.counters["rss_mb"] = Megabytes(ResidentKiB());
    state.counters["peak_mb"] = Megabytes(PeakKiB());
}

// One filled grid shared by the benchmarks that read it; it must go before
// the application object does.
std::unique_ptr<CGridlet2000> g_filled;
int g_filledRows = 0;

CGridlet2000& FilledGrid(int rows)
{
    if (!g_filled || g_filledRows != rows) {
        g_filled.reset();
        malloc_trim(0);
        g_filled = std::make_unique<CGridlet2000>();
        FillGrid(*g_filled, rows);
        g_filledRows = rows;
    }
    return *g_filled;
}

// Frees the shared grid and gives its memory back, so that the next
// benchmark's memory figures are its own.
void ReleaseFilledGrid()
{
    g_filled.reset();
    g_filledRows = 0;
    malloc_trim(0);
}

QString DocumentPath(int rows)
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench%1.gdl").arg(rows));
}

void Fill(benchmark::State& state)
{
    const int rows = int(state.range(0));
    ReleaseFilledGrid();
    ResetPeak();
    for (auto _ : state) {
        CGridlet2000 grid;
        FillGrid(grid, rows);
        state.PauseTiming();
        ReportMemory(state);
        const QString wrong = CheckRows(grid, rows);
        if (!wrong.isEmpty())
            Fail(state, QStringLiteral("fill: ") + wrong);
        state.ResumeTiming();
    }
}

void Save(benchmark::State& state)
{
    const int rows = int(state.range(0));
    CGridlet2000& grid = FilledGrid(rows);
    ResetPeak();
    for (auto _ : state)
        if (grid.SaveFile(DocumentPath(rows), 0) != 1)
            state.SkipWithError("save failed");
    ReportMemory(state);
    state.counters["file_mb"] = QFile(DocumentPath(rows)).size() / 1048576.0;
}

void Open(benchmark::State& state)
{
    const int rows = int(state.range(0));
    if (!QFile::exists(DocumentPath(rows)) && FilledGrid(rows).SaveFile(DocumentPath(rows), 0) != 1) {
        state.SkipWithError("save failed");
        return;
    }
    ReleaseFilledGrid();
    ResetPeak();
    for (auto _ : state) {
        CGridlet2000 grid;
        if (grid.OpenFile(DocumentPath(rows), QString()) != 1)
            state.SkipWithError("open failed");
        state.PauseTiming();
        ReportMemory(state);
        const QString wrong = CheckRows(grid, rows);
        if (!wrong.isEmpty())
            Fail(state, QStringLiteral("open: ") + wrong);
        state.ResumeTiming();
    }
}

// Sorting the whole sheet by the amount and by the payee (Chinese collation),
// each iteration the other way round; the rows must move whole and in order.
void SortBy(benchmark::State& state, int key)
{
    const int rows = int(state.range(0));
    CGridlet2000& grid = FilledGrid(rows);
    ResetPeak();
    bool ascending = true;
    for (auto _ : state) {
        grid.SortRange(ascending ? 1 : 0, key, 1, 1, kCols, rows);
        state.PauseTiming();
        ReportMemory(state);
        QString wrong = CheckRows(grid, rows);
        if (wrong.isEmpty() && key == kAmount)
            for (int r = 2; r <= rows && wrong.isEmpty(); ++r) {
                const double a = grid.GetCellNumber(kAmount, r - 1, 0), b = grid.GetCellNumber(kAmount, r, 0);
                if (ascending ? a > b : a < b)
                    wrong = QStringLiteral("amounts out of order at row %1").arg(r);
            }
        if (!wrong.isEmpty())
            Fail(state, QStringLiteral("sort: ") + wrong);
        ascending = !ascending;
        state.ResumeTiming();
    }
}

void SortAmount(benchmark::State& state) { SortBy(state, kAmount); }
void SortPayee(benchmark::State& state) { SortBy(state, kPayee); }

void Sum(benchmark::State& state)
{
    CGridlet2000& grid = FilledGrid(kViewRows);
    const QString formula = QStringLiteral("SUM(%1:%2)").arg(grid.GetCellName(kAmount, 1), grid.GetCellName(kAmount, kViewRows));
    for (auto _ : state) {
        int error = 0;
        benchmark::DoNotOptimize(grid.EvaluateFormulaNumber(formula, 1, 1, 0, &error));
    }
}

// Paging down through the shown grid, each page painted anew.
void Scroll(benchmark::State& state)
{
    CGridlet2000& grid = FilledGrid(kViewRows);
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
    state.counters["rss_mb"] = Megabytes(ResidentKiB());
}

} // namespace

BENCHMARK(Fill)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(100000)->Arg(1000000);
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(100000)->Arg(1000000);
BENCHMARK(Open)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(100000)->Arg(1000000);
BENCHMARK(SortAmount)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(100000)->Arg(1000000);
BENCHMARK(SortPayee)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(100000)->Arg(1000000);
BENCHMARK(Sum)->Unit(benchmark::kMillisecond);
BENCHMARK(Scroll)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { ReleaseFilledGrid(); });
}
