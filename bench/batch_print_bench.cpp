// Printing the batch window's rows: CBillPrinter::PrintBatch over a grid of
// 1,000 and 10,000 rows, every row copied into the sample cheque and printed
// as one page of a single job, as the batch window prints them.
//
// The job goes to a queue of a private CUPS scheduler (the test fixture's)
// whose device is /dev/null and which passes the job on unchanged: Qt writes
// the whole job as one PDF file and hands it to the scheduler, so the time is
// the rows filled in, the pages drawn, the PDF written and the job submitted.
// The print log's lines go to a sink that drops them (the daily log writes to
// disk line by line); no record rows are marked (no database).

#include "BenchSupport.h"
#include "CupsServer.h"
#include "controls/CGridlet2000.h"
#include "core/PrinterSettings.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/PrintLogSink.h"
#include "platform/Profile.h"
#include "printing/CBillPrinter.h"
#include "printing/PrintMemory.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QApplication>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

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

void BatchPrint(benchmark::State& state)
{
    if (!BillHolder())
        BillHolder() = std::make_unique<BatchBill>();
    BatchBill& bill = *BillHolder();
    if (!bill.Ok()) {
        state.SkipWithError("no sample cheque or no print queue");
        return;
    }
    const int rows = int(state.range(0));
    const std::unique_ptr<CGridlet2000> grid = MakeRows(rows);
    long grown = 0;
    for (auto _ : state) {
        const long before = ResidentKiB();
        CBillPrinter(bill.View()).PrintBatch(grid.get(), 1, unsigned(rows));
        grown = std::max(grown, ResidentKiB() - before);
    }
    // The last row was filled into the bill's parts, so every page held its row.
    const CFormDoc& form = bill.View().GetDocument().GetFormDoc();
    const CDesignObject* payee = form.FindObject(QStringLiteral("收款人全称"));
    const CDesignObject* purpose = form.FindObject(QStringLiteral("用途"));
    if (!payee || payee->GetText() != grid->GetCellText(1, rows, 0) || !purpose ||
        purpose->GetText() != grid->GetCellText(3, rows, 0))
        state.SkipWithError("the rows did not fill the bill's parts");
    state.counters["rows"] = rows;
    state.counters["rss_growth_kib"] = double(grown);
    state.counters["max_rss_kib"] = double(PeakResidentKiB());
}

} // namespace

BENCHMARK(BatchPrint)->Unit(benchmark::kMillisecond)->Arg(1000)->Iterations(3);
BENCHMARK(BatchPrint)->Unit(benchmark::kMillisecond)->Arg(10000)->Iterations(1);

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
