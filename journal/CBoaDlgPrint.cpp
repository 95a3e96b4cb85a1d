// The journal window's printing and export: the shown sheet is copied into
// the hidden grid with its report lines, then printed, previewed or written.

#include "journal/CBoaDlg.h"

#include "accounts/COemInfo.h"
#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "journal/BoaExportDialog.h"
#include "journal/BoaPrint.h"
#include "platform/Messages.h"
#include "printing/CupsClient.h"
#include "printing/ProgramPrinter.h"

#include <QPrinter>

namespace {

const QString kPrompt = QStringLiteral("提示");
const QString kExportFailed = QStringLiteral("导出失败：");
const QString kPrintFailed = QStringLiteral("打印失败：");
const QString kNoPrinter = QStringLiteral("没有可用的打印机。");

} // namespace

void CBoaDlg::OnPrintOrExport(int command)
{
    const std::optional<BoaPrint::Output> output = BoaPrint::OutputOf(command);
    if (!output)
        return;
    const int sheet = m_grid->GetCurrentSheet();
    BoaPrint::Layout layout;
    // The journal and a query without conditions print with their report
    // lines; a query with conditions as the query result.
    const BoaSheetState& state = m_model.Sheet().State();
    const BoaPrint::SheetSource source = BoaPrint::SourceOf(
        sheet, sheet > 0 ? m_queries.Get(sheet) : std::nullopt,
        BoaPrint::ShownJournal{m_model.AccountId(), m_model.Book(), state.monthStart, state.monthEnd});
    layout.journal = source.journal;
    layout.user = m_model.UserName();
    if (layout.journal) {
        layout.title = BoaPrint::Title(source.book);
        layout.period = BoaPrint::PeriodText(m_model.Period1(), source.d1, source.d2, sheet == 0);
        QString error;
        const std::optional<QString> account = BoaPrint::ReadAccountLine(theDatabase, source.accountId, &error);
        if (!account) {
            ShowMessage((*output == BoaPrint::Output::Print || *output == BoaPrint::Output::Preview ? kPrintFailed
                                                                                                       : kExportFailed) +
                            error,
                        kPrompt, MB_OK | MB_ICONERROR, this);
            return;
        }
        layout.account = *account;
    } else {
        layout.title = QStringLiteral("查询结果");
    }
    const COemInfo oem;
    layout.head = BoaPrint::HeadText(oem.IsFound(), oem.CoPreFixName);

    if (*output == BoaPrint::Output::Print || *output == BoaPrint::Output::Preview) {
        const std::optional<PrinterChoice> printer = ProgramPrinter::Defaults();
        if (!printer) {
            ShowMessage(kNoPrinter, kPrompt, MB_OK | MB_ICONERROR, this);
            return;
        }
        // A queue that refuses jobs would take the print and drop it unseen.
        const std::optional<CupsClient::QueueState> queue = CupsClient::GetQueueState(printer->printerName);
        if (*output == BoaPrint::Output::Print && queue && !queue->accepting) {
            ShowMessage(kPrintFailed + CupsClient::ReasonText(CupsClient::kStatusNotAccepting, QString()), kPrompt,
                        MB_OK | MB_ICONERROR, this);
            return;
        }
        m_hiddenGrid->Printer().setPrinterName(printer->printerName);
        BoaPrint::BuildCopy(*m_grid, *m_hiddenGrid, layout);
        if (*output == BoaPrint::Output::Preview) {
            m_hiddenGrid->PrintPreview(1, 0);
        } else if (!m_hiddenGrid->PrintSheet(0, 0)) {
            ShowMessage(kPrintFailed + m_hiddenGrid->LastFileError(), kPrompt, MB_OK | MB_ICONERROR, this);
        }
        return;
    }
    const QString path = BoaPrint::ChooseExportPath(this, *output);
    if (path.isEmpty())
        return;
    BoaPrint::BuildCopy(*m_grid, *m_hiddenGrid, layout);
    if (const std::optional<QString> failed = BoaPrint::Export(*m_hiddenGrid, *output, path))
        ShowMessage(kExportFailed + *failed, kPrompt, MB_OK | MB_ICONERROR, this);
}
