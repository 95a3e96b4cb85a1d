/*
 * Prints the open bill, or a range of batch rows, and records the result once the print is known
 * to have worked. The commands get the payment password first; a dialog route or a direct route
 * then runs the checks and settles on a printer. Both routes meet in PrintFilledBill for one bill
 * and PrintRange for batch rows, which ask the queue, begin a job, let the parts paint on its DC,
 * end it and follow it up with JobPrinted. The view's form is the shared state: printer name, feed
 * direction and part texts are read from it, so filling in a row changes what later steps see.
 */
#include "printing/CBillPrinter.h"

#include "controls/CGridlet2000.h"
#include "core/Paths.h"
#include "core/PrinterSettings.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/PrintLogSink.h"
#include "platform/Dc.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "printing/AppPrinter.h"
#include "printing/BatchRowFill.h"
#include "printing/BillChecks.h"
#include "printing/BillPrintJob.h"
#include "printing/OverprintChoice.h"
#include "printing/CPrintLog.h"
#include "printing/CPrintRangeDlg.h"
#include "printing/CHeldJobDlg.h"
#include "printing/CupsClient.h"
#include "printing/PrintSequence.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/ViewModeRules.h"

#include <QDateTime>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <memory>
#include <optional>

const QString CBillPrinter::kJobName = QStringLiteral("支票套打");

namespace {

const QString kNoRightText = QStringLiteral("对不起，你没有打印权限，请跟管理员联系！");
const QString kIncompleteText = QStringLiteral("数据不完整，是否继续打印？");
// %1 is the printer and %2 the reason; ShowPrinterAccessError fills both.
const QString kAccessErrorFormat = QStringLiteral("访问打印机%1时出错：\n%2\n请重新配置打印机");
const QString kAccessErrorCaption = QStringLiteral("错误");
const QString kPausedText = QStringLiteral("打印机%1已暂停，打印任务会在队列中等待，打印机恢复后才打出。\n"
                                           "是否仍然打印？");
const QString kJobGoneReason = QStringLiteral("打印任务已在打印服务中被取消或中止，票据没有打印");
// The part whose text is the printed cheque's number.
const QString kChequeNumberPart = QStringLiteral("支票号码");
// Values of printer.ini are read as a buffer of 128 bytes held them.
constexpr int kOffsetMaxChars = 127;
// A cheque printed by a print routine is marked printed.
constexpr int kPrinted = 1;
// The batch sheet's row 0 holds the headings.
constexpr int kFirstBatchRow = 1;

} // namespace

CBillPrinter::CBillPrinter(CChequeView& view) : m_view(view) {}

// ---- helpers --------------------------------------------------------------------------

QString CBillPrinter::GetBillName(const QString& pathName)
{
    // Both separators count, and the later one wins. For "/x/bill.chq" slash is 2 and dot is 7, so
    // mid(3, 4) gives "bill"; without a separator slash is -1 and the name starts at 0.
    const int slash = std::max(pathName.lastIndexOf(QLatin1Char('\\')), pathName.lastIndexOf(QLatin1Char('/')));
    const int dot = pathName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator belongs to a folder: "a.b/bill" has no extension and gives
    // an empty name.
    if (dot < 0 || dot < slash)
        return QString();
    return pathName.mid(slash + 1, dot - slash - 1);
}

// The orientation selects which pair of keys is read from the printer's section of printer.ini.
// Either pointer may be null when the caller wants only one offset.
int CBillPrinter::GetDefaultPrinterOffsets(float* left, float* top)
{
    const AppPrinterSettings defaults = GetPrinterDeviceDefaults();
    const QString section = PrinterDriverName(defaults.printerName);
    QString leftKey;
    QString topKey;
    if (defaults.orientation == PrinterDevMode::kPortrait) {
        leftKey = kKeyVertLeftEdge;
        topKey = kKeyVertTopEdge;
    } else if (defaults.orientation == PrinterDevMode::kLandscape) {
        leftKey = kKeyHorzLeftEdge;
        topKey = kKeyHorzTopEdge;
    }
    // An orientation that is neither portrait nor landscape leaves both keys empty, and a printer
    // without a driver name leaves the section empty; both cases give 0 without a look in the
    // file.
    const auto read = [&](const QString& key) {
        if (section.isEmpty() || key.isEmpty())
            return 0.0f;
        return float(TextToDouble(Profile::GetString(PrinterIniPath(), section, key, QString(), kOffsetMaxChars)));
    };
    if (left)
        *left = read(leftKey);
    if (top)
        *top = read(topKey);
    return 1;
}

// The leading :: in the body is needed: inside the class the plain name finds this member, which
// hides the free function that fills in the paper and orientation. That function gets the paper
// code kept in printer.ini for the printer's driver.
PrinterDevMode CBillPrinter::SetupPrinterDevMode(const CFormDoc& form, const QString& printerName)
{
    PrinterDevMode dm;
    dm.deviceName = printerName;
    ::SetupPrinterDevMode(dm, form, GetPrinterPaper(PrinterDriverName(printerName)));
    return dm;
}

bool CBillPrinter::PrinterExists(const QString& name)
{
    // Qt returns a null info object for a printer name the system does not know.
    return !name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull();
}

// The header comes in by value, so the device fields are filled in on a copy and the caller's
// header stays as it was. The DC must already belong to a begun page, because its size and
// resolution are read before the parts paint.
void CBillPrinter::PrintPartsLogged(const CFormDoc& form, Dc& dc, const PrinterDevMode& dm, PrintLogHeader header)
{
    header.deviceName = dm.deviceName;
    header.physicalPage = CSize(dc.GetDeviceCaps(PHYSICALWIDTH), dc.GetDeviceCaps(PHYSICALHEIGHT));
    header.resolution = CSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
    header.paper = dm.paperSize;
    header.paperWidth = dm.paperWidth;
    header.paperLength = dm.paperLength;
    header.portrait = dm.orientation == PrinterDevMode::kPortrait;
    BillLog log;
    log.Write(PrintLogHeaderLines(header));
    PrintParts(form, dc);
    log.Write(PrintLogEndLines());
}

void CBillPrinter::ShowPrinterAccessError(const QString& printerName, const QString& reason)
{
    // The two-argument arg() replaces both places in one pass, so a "%2" inside a printer name
    // stays plain text.
    ShowMessage(kAccessErrorFormat.arg(printerName, reason), kAccessErrorCaption, MB_ICONERROR);
}

// A queue whose state cannot be read does not hold up the print. Refusal is tested before the
// pause, so a queue that is both refusing and paused gives the error and no question.
bool CBillPrinter::ConfirmQueueReady(const QString& printer)
{
    const std::optional<CupsClient::QueueState> state = CupsClient::GetQueueState(printer);
    if (!state)
        return true;
    if (!state->accepting) {
        ShowPrinterAccessError(printer, CupsClient::ReasonText(CupsClient::kStatusNotAccepting, QString()));
        return false;
    }
    if (state->stopped)
        return ShowMessage(kPausedText.arg(printer), QString(), MB_YESNO | MB_ICONQUESTION) == IDYES;
    return true;
}

// Decides whether the steps after a print may run. A job without a positive ID, or one whose state
// cannot be read, cannot be followed and counts as printed.
bool CBillPrinter::JobPrinted(const QString& printer, int jobId)
{
    if (jobId <= 0)
        return true;
    const std::optional<int> state = CupsClient::JobState(printer, jobId);
    if (!state)
        return true;
    switch (*state) {
    case CupsClient::kJobCanceled:
    case CupsClient::kJobAborted:
        ShowPrinterAccessError(printer, kJobGoneReason);
        return false;
    case CupsClient::kJobPending:
    case CupsClient::kJobHeld:
    case CupsClient::kJobStopped:
        break;
    // Any state not listed above, such as processing or completed, counts as printed.
    default:
        return true;
    }
    // A job waiting on a queue that runs is on its way.
    const std::optional<CupsClient::QueueState> queue = CupsClient::GetQueueState(printer);
    // A pending job goes to the dialog when its queue is stopped or the queue's state is unknown;
    // held and stopped jobs go there whatever the queue does.
    if (*state == CupsClient::kJobPending && queue && !queue->stopped)
        return true;
    CHeldJobDlg dialog(printer, jobId, &m_view);
    switch (RunModal(dialog)) {
    case IDOK:
        return true;
    case CHeldJobDlg::kJobGone:
        ShowPrinterAccessError(printer, kJobGoneReason);
        return false;
    default:
        // Every other way out of the dialog gives the job up. It is cancelled so that it cannot
        // print later, after the callers have skipped its records.
        CupsClient::CancelJob(printer, jobId);
        return false;
    }
}

QString CBillPrinter::FilePrintText(int mode)
{
    switch (mode) {
    case kModeFill:
        return QStringLiteral("打印(&P)...");
    case kModeBatch:
        return QStringLiteral("批量套打(&P)...");
    default:
        return QStringLiteral("打印模板(&P)...");
    }
}

// Parts with m_bPrint off are skipped. The list order is also the painting order, so where parts
// overlap the later one is painted on top.
void CBillPrinter::PrintParts(const CFormDoc& form, Dc& dc)
{
    for (int i = 0; i < form.GetCount(); ++i) {
        CDesignObject* part = form.GetObjectAt(i);
        if (part->m_bPrint)
            part->Print(dc);
    }
}

// The refusal is shown here, so callers just return without a message of their own.
bool CBillPrinter::HasPrintRight() const
{
    if (HasRight(RIGHT_PRINT))
        return true;
    ShowMessage(kNoRightText);
    return false;
}

// The question comes up only when the form asks for the check and is incomplete; any answer but OK
// stops the print.
bool CBillPrinter::ConfirmIncomplete() const
{
    const CFormDoc& form = m_view.GetDocument().GetFormDoc();
    if (!form.m_bCheckComplete || form.IsComplete())
        return true;
    return ShowMessage(kIncompleteText, QString(), MB_OKCANCEL) == IDOK;
}

// The result is empty when the bill's printer is missing and the application has none either, so
// callers test for that before they begin a job. The name kept in the form is not changed by the
// fallback.
QString CBillPrinter::ChoosePrinter() const
{
    const QString kept = m_view.GetDocument().GetFormDoc().m_strPrinterName;
    if (PrinterExists(kept))
        return kept;
    return GetPrinterDeviceDefaults().printerName;
}

int CBillPrinter::RunOverprintDialog()
{
    CFormDoc& form = m_view.GetDocument().GetFormDoc();
    QString printer = form.m_strPrinterName;
    // The form counts feed directions from 1 and the dialog from 0: a stored 2 goes in as 1 and
    // comes back as 2. The dialog works on local copies, which is why Cancel leaves the form
    // alone.
    int feed = form.m_nFeedDirection - 1;
    if (!AskOverprintChoice(&m_view, printer, feed))
        return 0;
    form.m_nFeedDirection = feed + 1;
    form.m_strPrinterName = printer;
    return 1;
}

// ---- the routines ------------------------------------------------------------------------

int CBillPrinter::PrintBill() { return PrintFromDialog(true); }

int CBillPrinter::PrintFromDialog(bool askCompleteness)
{
    if (!HasPrintRight())
        return 0;
    switch (m_view.GetViewMode()) {
    case kModeFill:
        // The direct print that hands over here has asked both already.
        if (askCompleteness && (!ConfirmIncomplete() || !PassesBillChecks(m_view, QString())))
            return 0;
        // The dialog stores its printer in the form, so ChoosePrinter must run after it to see the
        // new choice.
        if (!RunOverprintDialog())
            return 0;
        return PrintFilledBill(ChoosePrinter(), PrintLogKind::Menu, true);
    case kModeBatch:
        return PrintRange(true);
    default:
        return 1;
    }
}

// In fill mode the function returns from inside the switch. Only batch mode and the modes without
// a direct print go on to the write-back at the end.
int CBillPrinter::PrintDirect(bool afterSteps)
{
    if (!HasPrintRight())
        return 0;
    const CFormDoc& form = m_view.GetDocument().GetFormDoc();
    switch (m_view.GetViewMode()) {
    case kModeFill: {
        if (!ConfirmIncomplete() || !PassesBillChecks(m_view, QString()))
            return 0;
        // Without a usable printer of its own the bill goes through the
        // dialog, which asks nothing already answered.
        const QString printer = form.m_strPrinterName;
        // An installed printer is not enough: its driver also needs settings in the configuration,
        // otherwise the user chooses in the dialog.
        if (!PrinterExists(printer) || !IsPrinterConfigured(PrinterDriverName(printer)))
            return PrintFromDialog(false);
        return PrintFilledBill(printer, PrintLogKind::Direct, afterSteps);
    }
    case kModeBatch:
        if (!PrintRange(false))
            return 0;
        break;
    default:
        break;
    }
    // Fill mode does not pass here, because PrintFilledBill writes the customer data back itself.
    PrintSequence::WriteBackCustomerData(m_view);
    return 1;
}

void CBillPrinter::OnPrintBill()
{
    switch (m_view.GetViewMode()) {
    case kModeFill:
    case kModeBatch:
        // Only a result of 0 lets the print go on. Record mode needs no password, as it prints the
        // grid's current sheet and not a bill.
        if (PrintSequence::ComputePaymentPassword(m_view) == 0)
            PrintBill();
        break;
    case kModeRecord:
        if (CGridlet2000* grid = m_view.RecordGrid())
            grid->PrintSheet(1, grid->GetCurrentSheet());
        break;
    default:
        break;
    }
}

int CBillPrinter::OnDirectPrint()
{
    if (PrintSequence::ComputePaymentPassword(m_view) != 0)
        return 0;
    return PrintDirect(true);
}

void CBillPrinter::OnFilePrint()
{
    // The printer is declared before the painter so that it is destroyed after it; a QPainter must
    // end before its paint device goes away.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, &m_view);
    if (RunModal(dialog) != IDOK)
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowPrinterAccessError(printer.printerName(), kBeginFailedReason);
        return;
    }
    Dc dc(painter);
    const CFormDoc& form = m_view.GetDocument().GetFormDoc();
    m_view.OnDraw(dc, CRect(0, 0, form.m_nPageWidth, form.m_nPageHeight));
}

// Each failure returns before the steps at the end, so they run only for a job that JobPrinted
// accepts.
int CBillPrinter::PrintFilledBill(const QString& printer, PrintLogKind kind, bool afterSteps)
{
    CChequeDoc& doc = m_view.GetDocument();
    const CFormDoc& form = doc.GetFormDoc();
    if (printer.isEmpty()) {
        // The chosen name is empty here, so the message names the printer kept in the form.
        ShowPrinterAccessError(form.m_strPrinterName, kNoPrinterReason);
        return 0;
    }
    if (!ConfirmQueueReady(printer))
        return 0;
    const PrinterDevMode dm = SetupPrinterDevMode(form, printer);
    PrintJob job(dm);
    // The parts read the printer's offsets once for the job.
    const PrintJobOffsets offsets;
    QString reason;
    if (!job.Begin(reason)) {
        ShowPrinterAccessError(printer, reason);
        return 0;
    }
    PrintLogHeader header;
    header.kind = kind;
    header.billName = GetBillName(doc.GetPathName());
    header.time = QDateTime::currentDateTime();
    header.billPath = doc.GetPathName();
    // This is the bill's own printer, while PrintPartsLogged sets deviceName to the one really
    // used. The two differ when ChoosePrinter fell back to the application's printer.
    header.printerName = form.m_strPrinterName;
    header.driverName = PrinterDriverName(form.m_strPrinterName);
    PrintPartsLogged(form, job.DC(), dm, header);
    if (!job.End(reason)) {
        ShowPrinterAccessError(printer, reason);
        return 0;
    }
    // The job ID is asked for after End, when the job has been handed over.
    if (!JobPrinted(printer, job.JobId()))
        return 0;
    // The job reached the printer: the steps after it, in their order.
    if (afterSteps)
        RunChequeSteps(PrintSequence::InsertPrintRecord(m_view), true);
    // Moving on must come after RunChequeSteps, which reads the printed number from the form. This
    // step and the write-back also run when afterSteps is false.
    PrintSequence::PrepareNextCheque(m_view);
    PrintSequence::WriteBackCustomerData(m_view);
    return 1;
}

// The record ID from InsertPrintRecord ties the cheque book and journal entries to the print. A
// template without the number part leaves the cheque book alone, and only a bill that is not a
// cheque and allows bookkeeping is posted.
void CBillPrinter::RunChequeSteps(int recordId, bool journal)
{
    const CFormDoc& form = m_view.GetDocument().GetFormDoc();
    if (const CDesignObject* number = form.FindObject(kChequeNumberPart))
        PrintSequence::UpdateChequeBookAfterPrint(m_view, number->GetText(), kPrinted, recordId);
    if (journal && !form.m_bCheque && form.m_bAllowBookkeeping)
        PrintSequence::PostSlipToJournal(m_view, QString(), recordId);
}

int CBillPrinter::PrintRange(bool fromDialog)
{
    CGridlet2000* grid = m_view.BatchGrid();
    if (!grid)
        return 0;
    CPrintRangeDlg range(&m_view);
    range.m_nFirst = kFirstBatchRow;
    // Rows count from 0 with the headings included, so a sheet of 11 rows offers 1 to 10.
    range.m_nLast = grid->GetRows(0) - 1;
    if (range.DoModal() != QDialog::Accepted)
        return 0;
    // The dialog's print announces only changed cells, the direct one every cell.
    const bool notifyAlways = !fromDialog;
    if (!BatchRowsPassChecks(m_view, range.m_nFirst, range.m_nLast, notifyAlways))
        return 0;
    // The dialog can change the form's printer, so it comes before ChoosePrinter.
    if (fromDialog && !RunOverprintDialog())
        return 0;
    const QString printer = ChoosePrinter();
    if (printer.isEmpty()) {
        ShowPrinterAccessError(m_view.GetDocument().GetFormDoc().m_strPrinterName, kNoPrinterReason);
        return 0;
    }
    if (!ConfirmQueueReady(printer))
        return 0;
    const CFormDoc& form = m_view.GetDocument().GetFormDoc();
    PrintJob job(SetupPrinterDevMode(form, printer));
    const PrintJobOffsets offsets;
    QList<int> printed;
    QString reason;
    for (int row = range.m_nFirst; row <= range.m_nLast; ++row) {
        if (!FillBillFromBatchRow(m_view, row, notifyAlways))
            continue;
        // The first row that fills the bill begins the job, whatever its number. With rows 1 to 4
        // where 1 and 3 are skipped, row 2 calls Begin, row 4 calls NewPage, and printed holds 2
        // and 4.
        const bool page = printed.isEmpty() ? job.Begin(reason) : job.NewPage(reason);
        if (!page) {
            ShowPrinterAccessError(printer, reason);
            return 0;
        }
        PrintParts(form, job.DC());
        printed << row;
    }
    // With every row skipped the job was never begun, so it must not be ended; having nothing to
    // print still counts as success.
    if (printed.isEmpty())
        return 1;
    if (!job.End(reason)) {
        ShowPrinterAccessError(printer, reason);
        return 0;
    }
    if (!JobPrinted(printer, job.JobId()))
        return 0;
    // Only a job that reached the printer leaves records: each printed row is
    // put back into the bill for its record row and cheque.
    for (int row : printed) {
        FillBillFromBatchRow(m_view, row, true);
        RunChequeSteps(PrintSequence::InsertPrintRecord(m_view), false);
    }
    return 1;
}
