// The batch window's prints: many grid rows as one job on the bill's printer,
// or on continuous paper one job per bill with a paper advance after each.

#include "printing/CBillPrinter.h"

#include "controls/CGridlet2000.h"
#include "core/PrinterSettings.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "printing/BatchRowFill.h"
#include "printing/BillChecks.h"
#include "printing/BillPrintJob.h"
#include "printing/PrintSequence.h"
#include "printing/PrinterPapers.h"
#include "printing/PrinterPort.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

const QString kFeedFailedText = QStringLiteral("无法向打印机%1的端口%2发送走纸命令：%3\n连续纸没有走纸，请检查打印机后再打印下一张。");
const QString kNoPortText = QStringLiteral("无法向打印机%1发送走纸命令：%2\n连续纸没有走纸，请检查打印机后再打印下一张。");
const QString kChequeNumberPart = QStringLiteral("支票号码");
// A cheque printed from a batch row is marked printed.
constexpr int kPrinted = 1;
// Row 0 of the grid holds the headings, and the tag of a row's column-0 cell
// on sheet 0 its record ID.
constexpr unsigned kFirstDataRow = 1;
constexpr int kLabelColumn = 0;
constexpr int kRecordSheet = 0;

// The paper-advance command of the dot-matrix printers.
constexpr char kEsc = 0x1B;
constexpr char kForward = 'J';
constexpr char kBackward = 'j';
// n in 1/180 inch for a fine-tune in 0.1 mm: (18 |a| + 13) / 25.39, truncated.
constexpr double kFeedScale = 18.0;
constexpr double kFeedBias = 13.0;
constexpr double kFeedFactor = 0.03938558487593541;
constexpr int kMaxFeedStep = 255;
// A fine-tune beyond ten metres of paper is taken as ten metres.
constexpr std::int64_t kMaxAdjustLen = 100000;

// The values continuous printing configures an unconfigured printer with, in order.
const QList<std::pair<QString, QString>> kContinuousDefaults{
    {kKeyBox, QStringLiteral("1")},          {kKeyVertLeftEdge, QStringLiteral("20")},
    {kKeyVertTopEdge, QStringLiteral("20")}, {kKeyHorzLeftEdge, QStringLiteral("20")},
    {kKeyHorzTopEdge, QStringLiteral("20")}, {kKeyVertFormfeed, QStringLiteral("0")},
    {kKeyHorzFormfeed, QStringLiteral("1")}, {kKeyPaper, QStringLiteral("256")},
    {kKeyAdjustLen, QStringLiteral("0")},
};

// A printed row: its record ID and the cheque number it printed.
struct PrintedRow {
    int recordId = 0;
    QString chequeNo;
    bool hasChequeNo = false;
};

int RecordIdOfRow(const CGridlet2000& grid, unsigned row)
{
    bool ok = false;
    const int id = grid.GetCellTag(kLabelColumn, int(row), kRecordSheet).trimmed().toInt(&ok);
    return ok ? id : 0;
}

PrintedRow DescribePrinted(const CFormDoc& form, const CGridlet2000& grid, unsigned row)
{
    PrintedRow printed;
    printed.recordId = RecordIdOfRow(grid, row);
    if (const CDesignObject* number = form.FindObject(kChequeNumberPart)) {
        printed.hasChequeNo = true;
        printed.chequeNo = number->GetText();
    }
    return printed;
}

// The grid rows first..last that can hold data: never the headings, never
// beyond the sheet's last row. Empty when first is above last.
std::pair<unsigned, unsigned> DataRows(const CGridlet2000& grid, unsigned first, unsigned last)
{
    const int rows = grid.GetRows(grid.GetCurrentSheet());
    const unsigned lastRow = rows > 0 ? unsigned(rows - 1) : 0;
    return {std::max(first, kFirstDataRow), std::min(last, lastRow)};
}

// printer.ini's PAPER of the continuous printer is custom paper while it
// prints, and its earlier value afterwards.
class ContinuousPaperScope {
public:
    explicit ContinuousPaperScope(const QString& section) : m_section(section)
    {
        m_oldPaper = GetPrinterPaper(section);
        Profile::WriteString(PrinterIniPath(), section, kKeyPaper, QString::number(kPaperCustom));
    }
    ~ContinuousPaperScope()
    {
        Profile::WriteString(PrinterIniPath(), m_section, kKeyPaper, QString::number(m_oldPaper));
    }
    ContinuousPaperScope(const ContinuousPaperScope&) = delete;
    ContinuousPaperScope& operator=(const ContinuousPaperScope&) = delete;

private:
    QString m_section;
    int m_oldPaper = kPaperA4;
};

// Runs work on a thread of its own while the window keeps painting; input
// waits, so nothing starts a second print meanwhile.
template <typename Work>
void RunOffTheWindowThread(Work work)
{
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    if (!thread->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
}

} // namespace

QByteArray CBillPrinter::ContinuousFeedCommand(int adjustLen)
{
    QByteArray bytes;
    if (adjustLen == 0)
        return bytes;
    const std::int64_t length = std::min<std::int64_t>(std::llabs(std::int64_t(adjustLen)), kMaxAdjustLen);
    std::int64_t n = std::int64_t((kFeedScale * double(length) + kFeedBias) * kFeedFactor);
    const char direction = adjustLen > 0 ? kForward : kBackward;
    while (n > 0) {
        const int step = int(std::min<std::int64_t>(n, kMaxFeedStep));
        bytes.append(kEsc);
        bytes.append(direction);
        bytes.append(char(step));
        n -= step;
    }
    return bytes;
}

void CBillPrinter::PrintBatch(CGridlet2000* grid, unsigned firstRow, unsigned lastRow)
{
    if (!grid)
        return;
    if (!HasPrintRight())
        return;
    CChequeDoc& doc = m_view.GetDocument();
    const CFormDoc& form = doc.GetFormDoc();
    const QString printer = form.m_strPrinterName;
    if (printer.isEmpty()) {
        PrintBill();
        return;
    }
    if (!PrinterExists(printer)) {
        ShowPrinterAccessError(printer, kNoPrinterReason);
        PrintBill();
        return;
    }
    const auto [first, last] = DataRows(*grid, firstRow, lastRow);
    if (!GridRowsPassChecks(m_view, *grid, first, last) || !ConfirmQueueReady(printer))
        return;
    const PrinterDevMode dm = SetupPrinterDevMode(form, printer);
    PrintJob job(dm);
    const PrintJobOffsets offsets;
    // Asked of the printer system once, not per bill.
    const QString driverName = PrinterDriverName(printer);
    const QString billName = GetBillName(doc.GetPathName());
    QList<PrintedRow> printed;
    QString reason;
    for (std::uint64_t r = first; r <= last; ++r) {
        const unsigned row = unsigned(r);
        if (!FillBillFromGridRow(m_view, *grid, int(row)))
            continue;
        const bool page = printed.isEmpty() ? job.Begin(reason) : job.NewPage(reason);
        if (!page) {
            ShowPrinterAccessError(printer, reason);
            return;
        }
        PrintLogHeader header;
        header.kind = PrintLogKind::Batch;
        header.billName = billName;
        header.time = QDateTime::currentDateTime();
        header.printerName = printer;
        header.driverName = driverName;
        PrintPartsLogged(form, job.DC(), dm, header);
        printed << DescribePrinted(form, *grid, row);
    }
    // No page, no job: an empty job would feed a blank form.
    if (!printed.isEmpty()) {
        if (!job.End(reason)) {
            ShowPrinterAccessError(printer, reason);
            return;
        }
        if (!JobPrinted(printer, job.JobId()))
            return;
        // The job reached the printer: its rows are printed now.
        for (const PrintedRow& row : printed) {
            if (row.recordId > 0)
                PrintSequence::UpdateCheque2DB(m_view, row.recordId);
            if (row.hasChequeNo)
                PrintSequence::UpdateChequeBookAfterPrint(m_view, row.chequeNo, kPrinted, row.recordId);
        }
    }
    PrintSequence::PrepareNextCheque(m_view);
}

void CBillPrinter::PrintContinuous(CGridlet2000* grid, unsigned firstRow, unsigned lastRow, const QString& printer,
                                   int paper)
{
    if (!grid)
        return;
    if (!HasPrintRight())
        return;
    // A printer that is not there leaves its settings alone.
    if (!PrinterExists(printer)) {
        ShowPrinterAccessError(printer, kNoPrinterReason);
        return;
    }
    const auto [first, last] = DataRows(*grid, firstRow, lastRow);
    if (!GridRowsPassChecks(m_view, *grid, first, last) || !ConfirmQueueReady(printer))
        return;
    const QString section = PrinterDriverName(printer);
    if (!IsPrinterConfigured(section))
        Profile::WriteStrings(PrinterIniPath(), section, kContinuousDefaults);
    const ContinuousPaperScope paperScope(section);

    PrinterDevMode dm;
    dm.deviceName = printer;
    dm.fields = PrinterDevMode::kPaperSize | PrinterDevMode::kPaperWidth | PrinterDevMode::kPaperLength;
    dm.orientation = PrinterDevMode::kPortrait;
    dm.paperSize = paper;
    if (const std::optional<PaperInfo> size = FindPrinterPaper(printer, paper)) {
        dm.paperWidth = size->width;
        dm.paperLength = size->height;
    }

    const CFormDoc& form = m_view.GetDocument().GetFormDoc();
    m_continuousPrinter = printer;
    QString reason;
    for (std::uint64_t r = first; r <= last; ++r) {
        const unsigned row = unsigned(r);
        if (!FillBillFromGridRow(m_view, *grid, int(row)))
            continue;
        PrintJob job(dm);
        const PrintJobOffsets offsets;
        if (!job.Begin(reason)) {
            ShowPrinterAccessError(printer, reason);
            break;
        }
        PrintParts(form, job.DC());
        const PrintedRow printed = DescribePrinted(form, *grid, row);
        if (!job.End(reason)) {
            ShowPrinterAccessError(printer, reason);
            break;
        }
        if (!JobPrinted(printer, job.JobId()))
            break;
        if (printed.recordId > 0)
            PrintSequence::UpdateCheque2DB(m_view, printed.recordId);
        if (printed.hasChequeNo)
            PrintSequence::UpdateChequeBookAfterPrint(m_view, printed.chequeNo, kPrinted, printed.recordId);
        FeedContinuousPaper();
    }
    m_continuousPrinter.clear();
}

void CBillPrinter::FeedContinuousPaper()
{
    const QString printer =
        m_continuousPrinter.isEmpty() ? m_view.GetDocument().GetFormDoc().m_strPrinterName : m_continuousPrinter;
    const int adjustLen = GetPrinterAdjustLen(PrinterDriverName(printer));
    if (adjustLen == 0)
        return;
    QString reason;
    const QString port = PrinterPortPath(printer, &reason);
    if (port.isEmpty()) {
        ShowMessage(kNoPortText.arg(printer, reason), QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    const QByteArray command = ContinuousFeedCommand(adjustLen);
    bool written = false;
    QString error;
    RunOffTheWindowThread([&] { written = WriteToPort(port, command, &error); });
    if (!written)
        ShowMessage(kFeedFailedText.arg(printer, port, error), QString(), MB_OK | MB_ICONWARNING);
}
