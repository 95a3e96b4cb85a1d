// The journal window's query sheets: 新建查询, 删除查询, the sheet change and
// the fill of a query sheet.
#include "journal/CBoaDlg.h"

#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "core/CChequeTypeList.h"
#include "journal/BoaQuerySheet.h"
#include "journal/BoaSheetGrid.h"
#include "journal/CAccountPicker.h"
#include "journal/CBoaQueryDlg.h"
#include "platform/Messages.h"

#include <QApplication>

namespace {
const QString kDeleteQuestion = QStringLiteral("删除确认");
}

// Sheets count from 0, the journal, so the sheet count is also the index of the next new sheet:
// with the journal and one query the count is 2, and the new query becomes sheet 2.
void CBoaDlg::OnNewQuery()
{
    const int sheet = m_grid->GetSheetCount();
    CBoaQueryDlg dialog(m_model.BookMask(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // The journal gets its own entry in the list if it has none yet, before the query is added.
    if (!m_queries.Find(0)) {
        BoaQueryEntry journal;
        journal.name = BoaQueryList::kJournalName;
        m_queries.UpdateOrAdd(journal);
    }
    const BoaQueryEntry entry = m_queries.NewQuery(sheet, dialog.m_query);
    m_queries.UpdateOrAdd(entry);
    m_grid->InsertSheets(sheet, 1);
    m_grid->SetSheetFlag232(1, sheet);
    m_grid->SetSheetName(sheet, entry.name);
    // Has to follow InsertSheets, since the sheet doesn't exist before. The query is already in
    // the list by then, so a lookup by sheet number finds it.
    m_grid->SetCurrentSheet(sheet);
    Refresh();
}

void CBoaDlg::OnDeleteQuery()
{
    const int sheet = m_grid->GetCurrentSheet();
    // The journal on sheet 0 can't be deleted, nor a sheet without a list entry.
    if (sheet <= 0 || !m_queries.Find(sheet))
        return;
    if (ShowMessage(kDeleteQuestion, QStringLiteral("提示"), MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    m_queries.Remove(sheet);
    m_grid->DeleteSheets(sheet, 1);
    // The deleted sheet can no longer be current, so the window is brought in line with the grid's
    // present sheet by a direct call.
    OnCurrentSheetChanged(m_grid->GetCurrentSheet());
    UpdateCommands();
}

void CBoaDlg::FollowQuerySheet(int sheet)
{
    if (!m_picker)
        return;
    // Only the picker's face follows; nothing is read again.
    if (const std::optional<BoaQueryEntry> entry = m_queries.Get(sheet); entry && sheet > 0)
        m_picker->SelectAccount(entry->query.bookType, entry->query.accountId);
    else if (sheet == 0 && m_model.AccountId() > 0)
        m_picker->SelectAccount(m_model.Book(), m_model.AccountId());
}

void CBoaDlg::ShowSearch(int sheet)
{
    const std::optional<BoaQueryEntry> entry = m_queries.Get(sheet);
    if (!entry)
        return;
    // Qt stacks override cursors, so this needs its matching restore below; the early return for a
    // missing entry lies before it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowProgress();
    BoaSheetGrid grid(*m_grid, sheet, false);
    grid.SetupColumns();
    std::vector<BoaRow> rows;
    const CChequeTypeList types;
    const std::optional<QString> error = BoaQuerySheet::Fill(theDatabase, entry->query, m_model.Period1(), types, rows,
                                                             [this](int position) { SetProgress(position); });
    BoaSheet shown;
    shown.SetRows(std::move(rows));
    // The sheet is filled even when an error was reported, with whatever rows were left; the
    // message waits until the progress and the wait cursor are gone.
    grid.Fill(shown);
    EndProgress();
    QApplication::restoreOverrideCursor();
    if (error) {
        if (*error == BoaQuerySheet::kNoAccountText)
            ShowMessage(*error, QStringLiteral("错误"), MB_ICONERROR, this);
        else
            ShowMessage(*error, QString(), MB_OK, this);
    }
    UpdateCommands();
}
