// Printing filled bills: one bill rendered for the printer (every part of the
// sample cheque through the print path onto a PDF printer's page), one bill
// as a whole one-page PDF job, and a job of many bills, one page each, with
// the memory the job holds.
//
// The bill is the build's sample cheque 支票/样张.che (generated InitData),
// opened in a bill view in fill mode and filled in with a payee, amount and
// purpose (the one-bill job's page is read back for them); the paper and orientation are set as for a print (custom paper
// of the bill's size, upright), the drawing context at 360 x 180 dpi as on a
// 24-pin printer. The print log is not written (it goes to disk per line).
// The heap keeps freed memory as the program's start-up sets it.

#include "BenchSupport.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "platform/Dc.h"
#include "printing/CBillPrinter.h"
#include "printing/PrintMemory.h"
#include "printing/PrinterDevMode.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kXDpi = 360;
constexpr int kYDpi = 180;

// The sample cheque, filled in, in a bill view of its own.
class FilledBill {
public:
    FilledBill()
    {
        // The view first, as the program has it: the bill's input parts
        // make their windows on it as they are read, so drop-down parts
        // take and print their text.
        m_view = std::make_unique<CChequeView>(m_doc);
        m_ok = OpenSampleCheque(m_doc, m_dir.path());
        m_view->OnInitialUpdate();
        CFormDoc& form = m_doc.GetFormDoc();
        for (const auto& [name, text] : kValues) {
            CDesignObject* part = form.FindObject(QString::fromUtf8(name));
            if (!part) {
                m_ok = false;
                continue;
            }
            part->SetText(QString::fromUtf8(text));
            m_view->PartChanged(part, QString::fromUtf8(text));
            // A part that did not take the text would print empty.
            m_ok = m_ok && !part->GetText().isEmpty();
        }
        m_dm = CBillPrinter::SetupPrinterDevMode(form, QString());
    }
    // What the user fills in; the page read back holds the texts.
    static constexpr std::pair<const char*, const char*> kValues[] = {
        {"收款人全称", "北京华信商贸有限公司"}, {"金额", "123456.78"}, {"用途", "货款"}};
    bool Ok() const { return m_ok; }
    const CFormDoc& Form() const { return m_doc.GetFormDoc(); }

    // A PDF printer with the bill's paper and orientation.
    std::unique_ptr<QPrinter> MakePrinter(const QString& file) const
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        printer->setResolution(kXDpi);
        ApplyDevMode(m_dm, *printer);
        printer->setDocName(CBillPrinter::kJobName);
        return printer;
    }

    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    CChequeDoc m_doc;
    std::unique_ptr<CChequeView> m_view;
    PrinterDevMode m_dm;
    bool m_ok = false;
};

// Made on first use, gone before the application object.
std::unique_ptr<FilledBill>& BillHolder()
{
    static std::unique_ptr<FilledBill> bill;
    return bill;
}

FilledBill& Bill()
{
    if (!BillHolder())
        BillHolder() = std::make_unique<FilledBill>();
    return *BillHolder();
}

// One bill's page in a running job: the parts through the print path.
void RenderBill(benchmark::State& state)
{
    FilledBill& bill = Bill();
    if (!bill.Ok()) {
        state.SkipWithError("the sample cheque did not open");
        return;
    }
    auto printer = bill.MakePrinter(bill.Folder() + QStringLiteral("/render.pdf"));
    const PrintJobOffsets offsets;
    QPainter painter(printer.get());
    bool first = true;
    for (auto _ : state) {
        if (!first)
            printer->newPage();
        first = false;
        Dc dc(painter, kXDpi, kYDpi);
        CBillPrinter::PrintParts(bill.Form(), dc);
    }
    painter.end();
}

// One bill as a whole job: the printer, the page, the PDF file written.
void OneBillJob(benchmark::State& state)
{
    FilledBill& bill = Bill();
    if (!bill.Ok()) {
        state.SkipWithError("the sample cheque did not open");
        return;
    }
    const QString file = bill.Folder() + QStringLiteral("/one.pdf");
    for (auto _ : state) {
        auto printer = bill.MakePrinter(file);
        const PrintJobOffsets offsets;
        QPainter painter(printer.get());
        Dc dc(painter, kXDpi, kYDpi);
        CBillPrinter::PrintParts(bill.Form(), dc);
        painter.end();
    }
    // The page holds what the user filled in.
    const QString page = PdfPageText(file, 1);
    for (const char* expected : {"北京华信商贸有限公司", "货款"})
        if (!page.contains(QString::fromUtf8(expected)))
            state.SkipWithError("the printed page lacks a filled-in text");
}

// Many bills as one PDF job, one page each; the memory the process gained
// over the job (resident KiB after the last page, before the job ends, less
// before it), the process's peak resident memory (run each count in a
// process of its own to compare peaks) and the file's size.
void ManyBillsJob(benchmark::State& state)
{
    FilledBill& bill = Bill();
    if (!bill.Ok()) {
        state.SkipWithError("the sample cheque did not open");
        return;
    }
    const int bills = int(state.range(0));
    const QString file = bill.Folder() + QStringLiteral("/many.pdf");
    long grown = 0;
    for (auto _ : state) {
        auto printer = bill.MakePrinter(file);
        const PrintJobOffsets offsets;
        const long before = ResidentKiB();
        QPainter painter(printer.get());
        for (int i = 0; i < bills; ++i) {
            if (i > 0)
                printer->newPage();
            Dc dc(painter, kXDpi, kYDpi);
            CBillPrinter::PrintParts(bill.Form(), dc);
        }
        grown = std::max(grown, ResidentKiB() - before);
        painter.end();
    }
    state.counters["bills"] = bills;
    state.counters["rss_growth_kib"] = double(grown);
    state.counters["pdf_kib"] = double(QFile(file).size() / 1024);
    state.counters["max_rss_kib"] = double(PeakResidentKiB());
}

} // namespace

BENCHMARK(RenderBill)->Unit(benchmark::kMillisecond);
BENCHMARK(OneBillJob)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyBillsJob)->Unit(benchmark::kMillisecond)->Arg(100)->Arg(1000)->Iterations(3);

int main(int argc, char** argv)
{
    // As the program does at start-up.
    KeepFreedMemoryForPrintJobs();
    return RunBenchmarks(argc, argv, [] { BillHolder().reset(); });
}
