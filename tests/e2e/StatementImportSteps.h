#pragma once
// What a cashier does to import the bank's statement in the journal window:
// 编辑 > 导入 > 对账单, the file chosen in the file dialog, then the wizard
// "导入对账单" driven page by page with the mouse and the keyboard (the
// separator, the rows to skip and the names row, each column's field and
// the rows left out), then 完成. For the end-to-end tests, also chained
// with the reconciliation that follows the import.

#include "Interceptors.h"
#include "JournalWindowInput.h"
#include "MainWindowFixture.h"
#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtRadioButton.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridImport.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "journal/CBoaDlg.h"
#include "journal/CBoaImportSheet.h"
#include "view/CommandIds.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// A top-level item of the journal window's menu bar clicked, then the
// submenu's item, then the entry of the submenu.
inline void ChooseFromSubmenu(CBoaDlg& journal, int item, const QString& submenu, const QString& entry)
{
    CExtMenuBar* bar = journal.MenuBar();
    ASSERT_GT(int(bar->Items().size()), item);
    bool chosen = false;
    bool opened = false;
    int tries = 0;
    std::function<void()> choose = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (++tries < 500)
                QTimer::singleShot(10, choose);
            return;
        }
        for (QAction* action : menu->actions()) {
            if (!opened && action->text() == submenu && action->menu()) {
                opened = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                QTimer::singleShot(10, choose);
                return;
            }
            if (opened && action->text() == entry) {
                if (action->isEnabled()) {
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                } else {
                    menu->close();
                }
                return;
            }
        }
        // The submenu is not open yet: ask again; a menu without the items closes.
        if (opened && ++tries < 500) {
            QTimer::singleShot(10, choose);
            return;
        }
        menu->close();
    };
    QTimer::singleShot(10, choose);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->Items()[std::size_t(item)]->m_rect.ToQRect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen; })) << entry.toStdString();
    // Whatever popup is still open goes.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// 编辑 > 导入 > 对账单 in the journal window; the file dialog and the wizard
// that follow reach the test's dialog handler (AnswerStatementFile,
// DriveStatementWizard).
inline void ChooseStatementImport(CBoaDlg& journal)
{
    ChooseFromSubmenu(journal, 0, QStringLiteral("导入"), QStringLiteral("对账单"));
}

// The import's file dialog answered with path; false for another dialog.
inline bool AnswerStatementFile(QDialog& dialog, const QString& path, int* result)
{
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    if (!files)
        return false;
    files->selectFile(path);
    *result = int(QDialog::Accepted);
    return true;
}

// What the cashier does in the wizard.
struct StatementWizardPlan {
    int separator = -1;         // the separator's radio button (text files); -1 none clicked
    int skipTop = 0;            // typed when not 0
    int skipBottom = 0;
    bool firstRowNames = false;  // the check box clicked
    QList<int> targets;         // the field of columns 1, 2, ... (StatementImport::Target)
    QList<int> excludedRows;    // rows of the last page left out
};

// A cell of a wizard grid clicked with the mouse, scrolled to first.
inline void ClickGridCell(CGridlet2000& grid, int col, int row)
{
    GridView* view = grid.View();
    view->Refresh();
    const QModelIndex index = view->TableModel()->IndexOf(col, row);
    ASSERT_TRUE(index.isValid()) << col << "," << row;
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    ASSERT_EQ(grid.GetCurrentCol(), col);
    ASSERT_EQ(grid.GetCurrentRow(), row);
}

// An entry of a drop-down list chosen from its open list with the mouse.
inline void ChooseListEntry(QComboBox* combo, int index)
{
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    // The open list takes no click before a double click's time has passed.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex item = list->model()->index(index, combo->modelColumn());
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }));
    ASSERT_EQ(combo->currentIndex(), index);
}

// A number typed into a field over what it held.
inline void TypeOver(QLineEdit* edit, int value)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::number(value));
}

// The wizard shown and driven as planned, 完成 clicked; the wizard's result.
inline int DriveStatementWizard(CBoaImportSheet& wizard, const StatementWizardPlan& plan)
{
    wizard.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    if (!QTest::qWaitForWindowExposed(&wizard))
        return int(QDialog::Rejected);
    // A click gives the focus (and so checks a box) only in the active window.
    // The window under it may hold on to the activation for a moment, longer
    // on a loaded machine.
    for (int tries = 0; tries < 100 && QGuiApplication::focusWindow() != wizard.windowHandle(); ++tries) {
        wizard.activateWindow();
        QTest::qWait(50);
    }
    EXPECT_EQ(QGuiApplication::focusWindow(), wizard.windowHandle());
    EXPECT_EQ(wizard.CurrentPage(), int(CBoaImportSheet::kFirstPage));
    if (plan.separator >= 0) {
        CExtRadioButton* button = wizard.SeparatorButton(plan.separator);
        EXPECT_NE(button, nullptr);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
    }
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPage(), int(CBoaImportSheet::kRowPage));
    if (plan.skipTop)
        TypeOver(wizard.SkipTopEdit(), plan.skipTop);
    if (plan.skipBottom)
        TypeOver(wizard.SkipBottomEdit(), plan.skipBottom);
    if (plan.firstRowNames)
        QTest::mouseClick(wizard.FirstRowNamesBox(), Qt::LeftButton);
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPage(), int(CBoaImportSheet::kFieldPage));
    CGridlet2000& grid = wizard.FieldGrid();
    for (int i = 0; i < plan.targets.size(); ++i) {
        if (plan.targets[i] == StatementImport::kNotImported)
            continue;
        ClickGridCell(grid, i + 1, 1);
        ChooseListEntry(wizard.TargetList(), plan.targets[i]);
    }
    for (int row : plan.excludedRows) {
        ClickGridCell(grid, 1, row);
        QTest::mouseClick(wizard.ExcludeRowBox(), Qt::LeftButton);
    }
    QTest::mouseClick(wizard.FinishButton(), Qt::LeftButton);
    wizard.hide();
    return wizard.result();
}

// --- The bank's statement files ---

// One line of the bank's statement.
struct StatementLine {
    QDate date;
    QString cheque;
    QString summary;
    Fen debit = 0;
    Fen credit = 0;
};

// An amount as a bank prints it: "1,234.50".
inline QString GroupedAmount(Fen fen) { return QLocale(QLocale::English).toString(double(fen) / 100.0, 'f', 2); }

// A comma-separated statement: the bank's heading line, the names line, the
// lines (dates in turn as yyyy-MM-dd, yyyy/M/d and yyyyMMdd, the summary and
// the amounts quoted, amounts grouped) and a total line.
inline bool WriteStatementCsv(const QString& path, const QList<StatementLine>& lines)
{
    Fen debits = 0, credits = 0;
    QByteArray text = "某银行账户明细对账单,,,,\r\n交易日期,结算号,摘要,借方发生额,贷方发生额\r\n";
    auto quoted = [](Fen fen) { return fen ? QLatin1Char('"') + GroupedAmount(fen) + QLatin1Char('"') : QString(); };
    for (int i = 0; i < lines.size(); ++i) {
        const StatementLine& l = lines[i];
        const QString date = l.date.toString(i % 3 == 0   ? QStringLiteral("yyyy-MM-dd")
                                             : i % 3 == 1 ? QStringLiteral("yyyy/M/d")
                                                          : QStringLiteral("yyyyMMdd"));
        QString summary = l.summary;
        summary.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        text += QStringLiteral("%1,%2,\"%3\",%4,%5\r\n")
                    .arg(date, l.cheque, summary, quoted(l.debit), quoted(l.credit))
                    .toUtf8();
        debits += l.debit;
        credits += l.credit;
    }
    text += QStringLiteral("合计,,,%1,%2\r\n").arg(quoted(debits), quoted(credits)).toUtf8();
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

// The same statement as a workbook written by the grid's own writer: date
// cells (day numbers with a date format, as spreadsheet programs keep them),
// amounts as numbers on odd lines and as grouped texts on even ones, and a
// second worksheet of notes.
inline bool WriteStatementWorkbook(const QString& path, const QList<StatementLine>& lines)
{
    CGridlet2000 book;
    book.SetSheetName(0, QStringLiteral("对账单"));
    book.SetCols(6, 0);
    book.SetRows(int(lines.size()) + 4, 0);
    book.SetCellText(1, 1, 0, QStringLiteral("某银行账户明细对账单"));
    const QStringList names{"交易日期", "结算号", "摘要", "借方发生额", "贷方发生额"};
    for (int col = 1; col <= 5; ++col)
        book.SetCellText(col, 2, 0, names[col - 1]);
    for (int i = 0; i < lines.size(); ++i) {
        const StatementLine& l = lines[i];
        const int row = i + 3;
        book.SetCellNumber(1, row, 0, double(QDate(1899, 12, 30).daysTo(l.date)));
        book.SetCellNumType(1, row, 0, 3);
        book.SetCellText(2, row, 0, l.cheque);
        book.SetCellText(3, row, 0, l.summary);
        for (const auto& [col, fen] : {std::pair{4, l.debit}, std::pair{5, l.credit}}) {
            if (fen == 0)
                continue;
            if (i % 2)
                book.SetCellNumber(col, row, 0, double(fen) / 100.0);
            else
                book.SetCellText(col, row, 0, GroupedAmount(fen));
        }
    }
    book.SetCellText(1, int(lines.size()) + 3, 0, QStringLiteral("合计"));
    book.InsertSheets(1, 1);
    book.SetSheetName(1, QStringLiteral("说明"));
    book.SetCellText(1, 1, 1, QStringLiteral("本对账单仅供核对"));
    return book.ExportExcelFile(path) == 1;
}

// What the cashier does in the wizard for a file written above: the comma
// (text), the heading line and the total line skipped, the names line, and
// the five columns mapped.
inline StatementWizardPlan StatementFilePlan(StatementImport::FileKind kind)
{
    using namespace StatementImport;
    StatementWizardPlan plan;
    plan.separator = kind == FileKind::Text ? GridImport::kSeparatorComma : -1;
    plan.skipTop = 1;
    plan.skipBottom = 1;
    plan.firstRowNames = true;
    plan.targets = {kDate, kChequeId, kSummary, kDebit, kCredit};
    return plan;
}

// 账务处理 > 日记账 on the main window, the account's statement chosen in the
// picker (银行对账单), 编辑 > 导入 > 对账单, file answered in the file dialog
// and the wizard driven by plan. The messages shown; the class names of the
// dialogs run go to dialogsRun when given. Call it outside another ModalLog.
inline QStringList ImportStatementFromTheJournal(int account, const QString& file, const StatementWizardPlan& plan,
                                                 QStringList* dialogsRun = nullptr)
{
    bool shown = false;
    MessageLog messages(IDOK);
    ModalLog dialogs([&](QDialog& d) {
        int result = 0;
        if (AnswerStatementFile(d, file, &result))
            return result;
        if (auto* wizard = dynamic_cast<CBoaImportSheet*>(&d)) {
            EXPECT_EQ(wizard->windowTitle(), QStringLiteral("导入对账单"));
            EXPECT_EQ(wizard->m_nAccountId, account);
            return DriveStatementWizard(*wizard, plan);
        }
        auto* journal = dynamic_cast<CBoaDlg*>(&d);
        if (!journal)
            return int(QDialog::Rejected);
        journal->setGeometry(journal->screen()->availableGeometry());
        journal->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(journal));
        journal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(journal));
        shown = true;
        ChooseAccount(*journal, kStatementBook, account);
        EXPECT_EQ(journal->Model().Book(), kStatementBook);
        ChooseStatementImport(*journal);
        journal->hide();
        return int(QDialog::Accepted);
    });
    QAction* entry = theApp.MainFrame()->MenuAction(Cmd::ID_JOURNAL);
    EXPECT_NE(entry, nullptr);
    if (entry && QTest::qWaitFor([&] { return entry->isEnabled(); }))
        entry->trigger();
    EXPECT_TRUE(shown);
    if (dialogsRun)
        *dialogsRun = dialogs.Dialogs();
    return messages.Texts();
}
