// Printing the batch window's rows: CBillPrinter::PrintBatch over a grid of
// 1,000 and 10,000 rows, every row copied into the sample cheque and printed
// as one page of a single job, as the batch window prints them; and 1,000
// rows side by side with glabels-3-batch merging them into a cheque layout of
// the same page and places (bench/cheque.glabels).
//
// The job goes to a queue of a private CUPS scheduler (the test fixture's)
// whose device is /dev/null and which passes the job on unchanged: Qt writes
// the whole job as one PDF file and hands it to the scheduler, so the time is
// the rows filled in, the pages drawn, the PDF written and the job submitted.
// The print log's lines go to a sink that drops them (the daily log writes to
// disk line by line); no record rows are marked (no database). glabels writes
// its PDF to a file, read back for the last row.

#include "BenchSupport.h"
#include "CupsServer.h"
#include "MonotonicClock.h"
#include "controls/CGridlet2000.h"
#include "core/PrinterSettings.h"
#include "model/CDesignObject.h"
#include "model/AmountBox.h"
#include "model/CFormDoc.h"
#include "model/ChineseNumerals.h"
#include "model/PrintLogSink.h"
#include "platform/Profile.h"
#include "printing/CBillPrinter.h"
#include "printing/PrintMemory.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kQueue = QStringLiteral("BenchNull");

class DroppedLog : public IPrintLogSink {
public:
    void WriteLine(const QString&) override { ++lines; }
    long lines = 0;
};

// The sample cheque kept with the queue, in a bill view of its own.
class BatchBill {
public:
    BatchBill()
    {
        // The view first, as the program has it: the bill's input parts make
        // their windows on it as they are read, so drop-down parts take and
        // print the rows' texts.
        m_view = std::make_unique<CChequeView>(m_doc);
        m_ok = OpenSampleCheque(m_doc, m_dir.path());
        m_doc.GetFormDoc().m_strPrinterName = kQueue;
        m_view->OnInitialUpdate();
        // The bill's own paper, no offsets.
        const QString model = PrinterDriverName(kQueue);
        Profile::WriteString(PrinterIniPath(), model, kKeyBox, QStringLiteral("0"));
        Profile::WriteString(PrinterIniPath(), model, kKeyPaper, QString::number(kPaperCustom));
        SetPrintLogSink(&m_log);
    }
    ~BatchBill() { SetPrintLogSink(nullptr); }
    bool Ok() const { return m_ok && !QPrinterInfo::printerInfo(kQueue).isNull(); }
    CChequeView& View() { return *m_view; }
    const DroppedLog& Log() const { return m_log; }

private:
    QTemporaryDir m_dir;
    CChequeDoc m_doc;
    std::unique_ptr<CChequeView> m_view;
    DroppedLog m_log;
    bool m_ok = false;
};

std::unique_ptr<BatchBill>& BillHolder()
{
    static std::unique_ptr<BatchBill> bill;
    return bill;
}

// Rows of the batch window: payee, amount (a number) and purpose, each row
// tagged with its record ID.
std::unique_ptr<CGridlet2000> MakeRows(int rows)
{
    auto grid = std::make_unique<CGridlet2000>();
    grid->SetCols(4, 0);
    grid->SetRows(rows + 1, 0);
    grid->SetCellText(1, 0, 0, QStringLiteral("收款人全称"));
    grid->SetCellText(2, 0, 0, QStringLiteral("金额"));
    grid->SetCellText(3, 0, 0, QStringLiteral("用途"));
    for (int r = 1; r <= rows; ++r) {
        grid->SetCellTag(0, r, 0, QString::number(r));
        grid->SetCellText(1, r, 0, QStringLiteral("北京华信商贸有限公司%1").arg(r % 97));
        grid->SetCellNumber(2, r, 0, 1000.0 + r * 13.57);
        grid->SetCellText(3, r, 0, r % 2 ? QStringLiteral("货款") : QStringLiteral("服务费"));
    }
    return grid;
}

// The bill the rows print on, made on first use; none (the benchmark
// skipped) without the sample cheque or the queue.
BatchBill* ReadyBill(benchmark::State& state)
{
    if (!BillHolder())
        BillHolder() = std::make_unique<BatchBill>();
    if (!BillHolder()->Ok()) {
        state.SkipWithError("no sample cheque or no print queue");
        return nullptr;
    }
    return BillHolder().get();
}

// The last row was filled into the bill's parts, so every page held its row.
void CheckLastRowFilled(benchmark::State& state, BatchBill& bill, const CGridlet2000& grid, int rows)
{
    const CFormDoc& form = bill.View().GetDocument().GetFormDoc();
    const CDesignObject* payee = form.FindObject(QStringLiteral("收款人全称"));
    const CDesignObject* purpose = form.FindObject(QStringLiteral("用途"));
    if (!payee || payee->GetText() != grid.GetCellText(1, rows, 0) || !purpose ||
        purpose->GetText() != grid.GetCellText(3, rows, 0))
        state.SkipWithError("the rows did not fill the bill's parts");
}

void BatchPrint(benchmark::State& state)
{
    BatchBill* const ready = ReadyBill(state);
    if (!ready)
        return;
    BatchBill& bill = *ready;
    const int rows = int(state.range(0));
    const std::unique_ptr<CGridlet2000> grid = MakeRows(rows);
    long grown = 0;
    for (auto _ : state) {
        const long before = ResidentKiB();
        CBillPrinter(bill.View()).PrintBatch(grid.get(), 1, unsigned(rows));
        grown = std::max(grown, ResidentKiB() - before);
    }
    CheckLastRowFilled(state, bill, *grid, rows);
    state.counters["rows"] = rows;
    state.counters["rss_growth_kib"] = double(grown);
    state.counters["max_rss_kib"] = double(PeakResidentKiB());
}

// The amount box's columns, 亿 down to 分, as the cheque has them.
constexpr int kAmountColumns = 11;
const QString kCurrencySign = QStringLiteral("¥");
// glabels takes tens of seconds per thousand pages on a loaded machine.
constexpr int kPeerTimeoutMs = 60 * 60 * 1000;

QString CsvField(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The grid's rows as the merge records of bench/cheque.glabels: every text
// the cheque prints for the row, worked out as the bill does (today's date in
// capitals, the amount's digits in the box's columns with the sign before the
// highest, the amount in capitals, the stub's date and amount).
bool WriteMergeRecords(const CGridlet2000& grid, int rows, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QStringList heading{QStringLiteral("year"), QStringLiteral("month"), QStringLiteral("day"),
                        QStringLiteral("payee"), QStringLiteral("capitals")};
    for (int k = 1; k <= kAmountColumns; ++k)
        heading << QStringLiteral("d%1").arg(k);
    heading << QStringLiteral("purpose") << QStringLiteral("stub_date") << QStringLiteral("stub_amount");
    file.write(heading.join(QLatin1Char(',')).toUtf8() + '\n');
    const QDate today = QDate::currentDate();
    const QString year = DatePartToCapital(today.year(), kDatePartYear);
    const QString month = DatePartToCapital(today.month(), kDatePartMonth);
    const QString day = DatePartToCapital(today.day(), kDatePartDay);
    const QString stubDate = today.toString(QStringLiteral("yyyy年MM月dd日"));
    for (int r = 1; r <= rows; ++r) {
        const double amount = grid.GetCellNumber(2, r, 0);
        QString capitals;
        AmountToCapitalMoney(capitals, amount, 0);
        const QString digits = kCurrencySign + AmountDigits(QString::asprintf("%.2f", amount));
        QStringList fields{year, month, day, grid.GetCellText(1, r, 0), capitals};
        for (int k = 0; k < kAmountColumns; ++k) {
            const int at = k - (kAmountColumns - int(digits.size()));
            fields << (at >= 0 ? digits.mid(at, 1) : QString());
        }
        fields << grid.GetCellText(3, r, 0) << stubDate << QString::asprintf("¥%.2f", amount);
        for (QString& field : fields)
            field = CsvField(field);
        file.write(fields.join(QLatin1Char(',')).toUtf8() + '\n');
    }
    return file.flush();
}

// Milliseconds glabels-3-batch took to merge the records into the layout as
// a PDF file; nothing when it failed.
std::optional<double> RunGlabels(const QString& program, const QString& folder, const QString& records,
                                 const QString& pdf)
{
    QFile::remove(pdf);
    QProcess glabels;
    glabels.setWorkingDirectory(folder);
    glabels.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    glabels.setStandardOutputFile(QProcess::nullDevice());
    const std::int64_t started = MonotonicNs();
    glabels.start(program, {QStringLiteral("-o"), pdf, QStringLiteral("-i"), records,
                            QStringLiteral(VELLIX_BENCH_DIR "/cheque.glabels")});
    if (!glabels.waitForFinished(kPeerTimeoutMs) || glabels.exitStatus() != QProcess::NormalExit ||
        glabels.exitCode() != 0)
        return std::nullopt;
    return double(MonotonicNs() - started) / 1e6;
}

// The same rows printed by PrintBatch (A) and merged by glabels-3-batch (B),
// A B A B: the time column is Vellix's; vellix_ms and glabels_ms are the
// medians, ratio glabels over Vellix. Not at 10,000 rows: glabels' resident
// memory passed 6.8 GB there after ten minutes.
void SideBySide(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    if (program.isEmpty()) {
        state.SkipWithError("glabels-3-batch is not installed (scripts/install-deps.sh --bench)");
        return;
    }
    const int rows = int(state.range(0));
    BatchBill* const bill = ReadyBill(state);
    if (!bill)
        return;
    const std::unique_ptr<CGridlet2000> grid = MakeRows(rows);
    QTemporaryDir folder;
    const QString records = folder.filePath(QStringLiteral("cheques.csv"));
    const QString pdf = folder.filePath(QStringLiteral("cheques.pdf"));
    if (!WriteMergeRecords(*grid, rows, records)) {
        state.SkipWithError("the merge records could not be written");
        return;
    }
    std::vector<double> vellixMs;
    std::vector<double> glabelsMs;
    for (auto _ : state) {
        const std::int64_t started = MonotonicNs();
        CBillPrinter(bill->View()).PrintBatch(grid.get(), 1, unsigned(rows));
        const double ms = double(MonotonicNs() - started) / 1e6;
        vellixMs.push_back(ms);
        state.SetIterationTime(ms / 1e3);
        const std::optional<double> peer = RunGlabels(program, folder.path(), records, pdf);
        if (!peer) {
            state.SkipWithError("glabels-3-batch failed");
            return;
        }
        glabelsMs.push_back(*peer);
    }
    CheckLastRowFilled(state, *bill, *grid, rows);
    // glabels made a page for every record, the last one with its payee and
    // capitals.
    const QString last = PdfPageText(pdf, rows);
    QString capitals;
    AmountToCapitalMoney(capitals, grid->GetCellNumber(2, rows, 0), 0);
    if (!last.contains(grid->GetCellText(1, rows, 0)) || !last.contains(capitals))
        state.SkipWithError("glabels' last page lacks the last record");
    const double vellix = Median(vellixMs);
    const double glabels = Median(glabelsMs);
    state.counters["rows"] = rows;
    state.counters["vellix_ms"] = vellix;
    state.counters["glabels_ms"] = glabels;
    state.counters["ratio"] = vellix > 0 ? glabels / vellix : 0;
    // The largest child this process waited for: glabels.
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    state.counters["glabels_max_rss_kib"] = double(children.ru_maxrss);
}

} // namespace

BENCHMARK(BatchPrint)->Unit(benchmark::kMillisecond)->Arg(1000)->Iterations(3);
BENCHMARK(BatchPrint)->Unit(benchmark::kMillisecond)->Arg(10000)->Iterations(1);
BENCHMARK(SideBySide)->Unit(benchmark::kMillisecond)->UseManualTime()->Arg(1000)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepFreedMemoryForPrintJobs();
    // The scheduler before the first printer is looked up.
    CupsServer* server = CupsServer::Shared();
    if (!server) {
        std::fprintf(stderr, "no print scheduler: %s%s\n", qPrintable(CupsServer::UnavailableReason()),
                     qPrintable(CupsServer::StartFailure()));
        return 1;
    }
    QString output;
    if (!server->RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), kQueue, QStringLiteral("-E"),
                                                     QStringLiteral("-v"), QStringLiteral("file:///dev/null"),
                                                     QStringLiteral("-m"), QStringLiteral("raw")},
                         &output))
        std::fprintf(stderr, "lpadmin: %s\n", qPrintable(output));
    return RunBenchmarks(argc, argv, [] {
        BillHolder().reset();
        CupsServer::StopShared();
    });
}
