// The journal window's printing and export: the shown sheet is copied into
// the hidden grid with its report lines, then printed, previewed or written.

#include "journal/CBoaDlg.h"

#include "accounts/COemInfo.h"
#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "journal/BoaExportDialog.h"
#include "journal/BoaPrint.h"
#include "platform/Messages.h"


namespace {

const QString kPrompt = QStringLiteral("提示");
const QString kExportFailed = QStringLiteral("导出失败：");
const QString kPrintFailed = QStringLiteral("打印失败：");

} // namespace

// Works in two stages: the title, period, account and head lines are gathered into a Layout first,
// then BuildCopy combines them with the shown grid in the hidden one. Commands that OutputOf
// doesn't know leave the method at once.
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
    // Sheet 0 is the journal and has no query to look up, so nullopt goes in for it, next to the
    // account, book and months now shown.
    const BoaPrint::SheetSource source = BoaPrint::SourceOf(
        sheet, sheet > 0 ? m_queries.Get(sheet) : std::nullopt,
        BoaPrint::ShownJournal{m_model.AccountId(), m_model.Book(), state.monthStart, state.monthEnd});
    layout.journal = source.journal;
    layout.user = m_model.UserName();
    if (layout.journal) {
        layout.title = BoaPrint::Title(source.book);
        layout.period = BoaPrint::PeriodText(m_model.Period1(), source.d1, source.d2, sheet == 0);
        QString error;
        // Read before any grid work: if the account line can't be had, the reason is shown behind
        // a prefix that fits the command, and the hidden grid stays untouched.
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
        // The copy is made inside PrintCopy, through a callback that holds layout by reference, so
        // it has to run before this method returns.
        BoaPrint::PrintCopy(this, *m_hiddenGrid, *output,
                            [&] { BoaPrint::BuildCopy(*m_grid, *m_hiddenGrid, layout); });
        return;
    }
    // The path is asked for first, so a cancelled choice returns before the copy is built.
    const QString path = BoaPrint::ChooseExportPath(this, *output);
    if (path.isEmpty())
        return;
    BoaPrint::BuildCopy(*m_grid, *m_hiddenGrid, layout);
    // Export gives a text only on failure; success is silent.
    if (const std::optional<QString> failed = BoaPrint::Export(*m_hiddenGrid, *output, path))
        ShowMessage(kExportFailed + *failed, kPrompt, MB_OK | MB_ICONERROR, this);
}
