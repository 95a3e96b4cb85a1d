// The purpose and payee lists of the cheque book: their documents made,
// changed through the add, modify, delete and rename dialogs, saved and read
// back from disk; damaged and unwritable documents reported.
#include "chequebook/CAddPayeeDlg.h"
#include "chequebook/CAddPurposeDlg.h"
#include "chequebook/CPayeeDlg.h"
#include "chequebook/CPurposeDlg.h"
#include "chequebook/CRenameColumnDlg.h"
#include "chequebook/ChequeListCommands.h"
#include "chequebook/ChequeLists.h"

#include "controls/CGridlet2000.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "support/Interceptors.h"
#include "support/LoginStateScope.h"
#include "support/TempProgram.h"
#include "view/CommandRouter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace ChequeLists;

namespace {

// Drives the purpose and payee lists by clicking their real buttons and then reads the saved
// documents back, so a change counts only once it has reached the disk. The constructor names the
// account set and creates its folder under a temporary program folder, and the document paths are
// derived from that set. Nested dialogs are answered by a ModalLog handler, for purposes through
// PurposeAnswers, while MessageLog collects the refusals. WriteDocument prepares documents of
// older or special layouts, and OnDisk returns each row as one text joined with bars.
class ChequeListsTest : public testing::Test {
protected:
    ChequeListsTest()
    {
        AppState().m_strAccountSet = QStringLiteral("测试");
        m_program.MakeAccountSet(AppState().m_strAccountSet);
    }

    // A document as it is on disk: every row's texts of columns 1.., row 0 first.
    static QStringList OnDisk(const QString& path)
    {
        // Loads into a bare model instead of the dialog's grid, so the texts come from the file
        // and not from what the window still holds in memory.
        GridModel model;
        EXPECT_TRUE(GridDocument::Load(path, model).ok) << path.toStdString();
        QStringList rows;
        for (int row = 0; row < model.Rows(0); ++row) {
            QStringList cells;
            // Column 0 carries no list text and is skipped. An empty cell still gets its bar, so a
            // payee without an account number reads "乙公司|建行|".
            for (int col = 1; col < model.Cols(0); ++col)
                cells << model.CellText(col, row, 0);
            rows << cells.join('|');
        }
        return rows;
    }

    // Writes a one-sheet document of rows (row 0 the headings) to path.
    static void WriteDocument(const QString& path, const QList<QStringList>& rows)
    {
        CGridlet2000 grid;
        // The width comes from row 0 plus the blank column 0: three headings give four columns.
        // There must be at least one row, and no row may be longer than the first.
        grid.SetCols(int(rows[0].size()) + 1, 0);
        grid.SetRows(int(rows.size()), 0);
        for (int row = 0; row < rows.size(); ++row)
            for (int col = 0; col < rows[row].size(); ++col)
                grid.SetCellText(col + 1, row, 0, rows[row][col]);
        // The folder may not exist yet, and the document is saved straight into it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_EQ(grid.SaveFile(path, 0), 1);
    }

    // Declared first, so it is built before the constructor's body changes AppState and destroyed
    // after the temporary program folder.
    LoginStateScope m_login;
    TempProgram m_program;
};

// Answers each add-purpose dialog with the next text: OK, and IDCANCEL when
// it was refused. Made before any MessageLog: the end of either puts back
// the guards of both.
class PurposeAnswers {
public:
    explicit PurposeAnswers(std::deque<QString> texts = {})
        : m_texts(std::move(texts)), m_modals([this](QDialog& d) {
              auto& dlg = static_cast<CAddPurposeDlg&>(d);
              m_shown << dlg.PurposeEdit().text();
              // Takes the front text without a check, so a text must be queued for each dialog
              // that will open; front on an empty deque is undefined behaviour.
              dlg.PurposeEdit().setText(m_texts.front());
              m_texts.pop_front();
              dlg.OkButton().click();
              // A refused text leaves the dialog without IDOK as its result. Nobody is there to
              // correct it, so the window is ended as cancelled.
              return dlg.result() == IDOK ? int(IDOK) : int(IDCANCEL);
          })
    {
    }
    void Push(std::initializer_list<QString> texts) { m_texts.insert(m_texts.end(), texts); }
    // What each dialog showed when it opened.
    QStringList m_shown;

private:
    std::deque<QString> m_texts;
    // Kept last, since its handler uses the two members above: they exist before it is set and are
    // still there when it is taken down.
    ModalLog m_modals;
};

} // namespace

TEST_F(ChequeListsTest, ThePurposeListIsMadeChangedAndReadBackFromItsDocument)
{
    const QString path = PurposeDocumentPath();
    EXPECT_TRUE(path.endsWith("/帐套/测试/支票簿/支票用途.gdl"));
    const QString longest(25, QChar(0x8D27));        // 25 Chinese characters, 50 bytes
    // One character over the limit: 26 characters make 52 bytes by the same count.
    const QString tooLong(26, QChar(0x8D27));
    {
        CPurposeDlg dlg;
        QString error;
        ASSERT_TRUE(dlg.OpenList(&error)) << error.toStdString();
        EXPECT_EQ(OnDisk(path), QStringList{"支票用途"});
        EXPECT_EQ(dlg.Grid().GetSheetName(0), "支票用途");

        // One answer for each of the four clicks. "货款" is added, the heading's own text is refused
        // as already present, the long text is refused, and the text of exactly 50 bytes is added;
        // hence two messages and two new rows.
        PurposeAnswers answers({"货款", "支票用途", tooLong, longest});
        MessageLog messages;
        dlg.AddButton().click();
        dlg.AddButton().click();
        dlg.AddButton().click();
        dlg.AddButton().click();
        EXPECT_EQ(messages.Texts(), (QStringList{kPurposeExists, kPurposeTooLong}));
        EXPECT_EQ(OnDisk(path), (QStringList{"支票用途", "货款", longest}));

        // Only the heading selected: no list row.
        messages.Clear();
        // The arguments give column before row, so this is column 1 of row 0. Neither button gets
        // as far as opening a dialog, which is why no answer is queued.
        dlg.Grid().SelectRange(1, 0, 1, 0);
        dlg.ModifyButton().click();
        dlg.DeleteButton().click();
        EXPECT_EQ(messages.Texts(), (QStringList{kSelectRow, kSelectRow}));

        // Keeping its own text is no duplicate; taking another row's text is.
        messages.Clear();
        dlg.Grid().SelectRange(1, 1, 1, 1);
        // Drops what the four add dialogs showed, so that the list holds only the three modify
        // dialogs.
        answers.m_shown.clear();
        answers.Push({"货款", longest, "工资"});
        dlg.ModifyButton().click();
        dlg.ModifyButton().click();
        dlg.ModifyButton().click();
        // The third dialog still opens with "货款", which shows that the refused change to the other
        // row's text left the row as it was.
        EXPECT_EQ(answers.m_shown, (QStringList{"货款", "货款", "货款"}));
        EXPECT_EQ(messages.Texts(), QStringList{kPurposeExists});
        EXPECT_EQ(OnDisk(path), (QStringList{"支票用途", "工资", longest}));

        dlg.Grid().SelectRange(1, 2, 1, 2);
        dlg.DeleteButton().click();
        EXPECT_EQ(OnDisk(path), (QStringList{"支票用途", "工资"}));
    }
    // A second dialog object, made after the first is gone, can know the change only from the
    // document.
    CPurposeDlg reopened;
    QString error;
    ASSERT_TRUE(reopened.OpenList(&error));
    EXPECT_EQ(reopened.Grid().GetRows(0), 2);
    EXPECT_EQ(reopened.Grid().GetCellText(1, 1, 0), "工资");
}

TEST_F(ChequeListsTest, ThePayeeListDropsTheOldCodeColumnAndKeepsARenamedHeading)
{
    const QString path = PayeeDocumentPath();
    // Four headings and the blank column 0 make five columns on disk. Opening removes the code
    // column, so the grid has four and each remaining column moves one place to the left.
    WriteDocument(path, {{"助记码", "收款人全称", "收款人开户银行", "收款人账号"},
                         {"JGS", "甲公司", "工行", "6222"}});
    CPayeeDlg dlg;
    QString error;
    ASSERT_TRUE(dlg.OpenList(&error)) << error.toStdString();
    EXPECT_EQ(dlg.Grid().GetCols(0), 4);
    EXPECT_EQ(dlg.Grid().GetCellText(1, 0, 0), "收款人全称");
    EXPECT_EQ(dlg.Grid().GetCellText(1, 1, 0), "甲公司");

    MessageLog messages;
    ModalLog modals([&](QDialog& d) {
        // One handler serves both windows; whatever is not the add dialog is taken to be the
        // rename dialog, so a third kind opened here would need its own branch.
        if (auto* add = qobject_cast<CAddPayeeDlg*>(&d)) {
            EXPECT_EQ(add->NameEdit().text(), QString());
            add->NameEdit().setText("乙公司");
            add->BankEdit().setText("建行");
            add->AccountEdit().setText("");  // accepted empty
            add->OkButton().click();
            return add->result();
        }
        auto& rename = static_cast<CRenameColumnDlg&>(d);
        QStringList columns;
        for (int i = 0; i < rename.ColumnList().count(); ++i)
            columns << rename.ColumnList().itemText(i);
        EXPECT_EQ(columns, (QStringList{"收款人全称", "收款人开户银行", "收款人账号"}));
        rename.ColumnList().setCurrentIndex(0);
        rename.OkButton().click();  // no new name: stays open
        // Checked while the window is still open: the first OK gave one message and did not end
        // the dialog, so the name can be filled in and OK clicked again.
        EXPECT_EQ(messages.Texts(), QStringList{kRenameEmpty});
        rename.NameEdit().setText("全称");
        rename.OkButton().click();
        return rename.result();
    });
    dlg.AddButton().click();
    // Adding saves at once, and this save also writes the layout without the code column, so "JGS"
    // is gone from the file.
    EXPECT_EQ(OnDisk(path), (QStringList{"收款人全称|收款人开户银行|收款人账号", "甲公司|工行|6222", "乙公司|建行|"}));
    dlg.RenameButton().click();
    EXPECT_EQ(modals.Dialogs(), (QStringList{"CAddPayeeDlg", "CRenameColumnDlg"}));
    // The heading reaches the document when the list closes.
    EXPECT_EQ(OnDisk(path)[0], "收款人全称|收款人开户银行|收款人账号");
    // Closing is the step that writes the new heading, so the document has to be read again after
    // it.
    dlg.CloseButton().click();
    EXPECT_EQ(OnDisk(path), (QStringList{"全称|收款人开户银行|收款人账号", "甲公司|工行|6222", "乙公司|建行|"}));
}

TEST_F(ChequeListsTest, ANewPayeeDocumentHasTheThreeHeadings)
{
    CPayeeDlg dlg;
    QString error;
    ASSERT_TRUE(dlg.OpenList(&error));
    EXPECT_EQ(OnDisk(PayeeDocumentPath()), QStringList{"收款人全称|收款人开户银行|收款人账号"});
    EXPECT_EQ(dlg.Grid().GetSheetName(0), "收款人");
}

TEST_F(ChequeListsTest, ADamagedDocumentIsReportedAndLeftAsItIs)
{
    const QByteArray damaged("not a grid document at all");
    for (const QString& path : {PurposeDocumentPath(), PayeeDocumentPath()}) {
        SCOPED_TRACE(path.toStdString());
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();

        MessageLog messages;
        ModalLog modals;
        // Both lists are run through DoModal, since the point is that a failed load ends the call
        // with IDCANCEL before any window appears.
        const int result = path == PurposeDocumentPath() ? CPurposeDlg().DoModal() : CPayeeDlg().DoModal();
        EXPECT_EQ(result, int(IDCANCEL));
        EXPECT_TRUE(modals.Dialogs().isEmpty());
        ASSERT_EQ(messages.Texts().size(), 1);
        EXPECT_TRUE(messages.Texts()[0].startsWith("无法打开")) << messages.Texts()[0].toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The bytes must be unchanged: a new empty list saved over the document would destroy what
        // might still be recovered from it.
        EXPECT_EQ(file.readAll(), damaged);
        file.close();
    }
}

TEST_F(ChequeListsTest, ASaveThatFailsIsReported)
{
    CPurposeDlg dlg;
    QString error;
    ASSERT_TRUE(dlg.OpenList(&error));
    // The document's place is taken by a folder: nothing can be written there.
    ASSERT_TRUE(QFile::remove(PurposeDocumentPath()));
    // OpenList had just made the document, and a folder can't be created where a file of that name
    // stands, so the file is removed first.
    ASSERT_TRUE(QDir().mkpath(PurposeDocumentPath()));
    PurposeAnswers answers({"货款"});
    MessageLog messages;
    dlg.AddButton().click();
    // The text itself is accepted by the add dialog; the single message comes from the save that
    // follows.
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith("无法保存")) << messages.Texts()[0].toStdString();
}

TEST_F(ChequeListsTest, ListsOfTheEditDialogAndThePayeeLookUp)
{
    const QString list = GetAccountSetPath() + "/客户资料/收款人列表.gdl";
    // "abc公司" repeats the first entry apart from case and is dropped, so the spelling met first is
    // kept. The empty row stays an entry of its own.
    WriteDocument(list, {{"名称"}, {"ABC公司"}, {"abc公司"}, {"ABC公司二部"}, {""}, {"甲"}});
    // Case is ignored, a longer name beginning with another is its own entry.
    EXPECT_EQ(ReadFirstColumn(list), (QStringList{"ABC公司", "ABC公司二部", "", "甲"}));
    // A missing document gives an empty list, not a failure.
    EXPECT_EQ(ReadFirstColumn(list + ".missing"), QStringList{});

    const QString payees = PayeeDocumentPath();
    WriteDocument(payees, {{"收款人全称", "收款人开户银行", "收款人账号"}, {"ABC公司", "工行", "6222"}});
    // Spaces around the typed text and its case are ignored, and the name is returned as the
    // document spells it. A bank name finds nothing because that column isn't searched, and "ABC"
    // finds nothing because the whole name has to match.
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {{" abc公司 ", "ABC公司"}, {"工行", ""}, {"ABC", ""}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(LookUpPayee(payees, c.typed), QString::fromUtf8(c.found)) << c.typed;
    // An older document: short codes in column 1, names in column 2.
    WriteDocument(payees, {{"助记码", "收款人全称", "收款人开户银行"}, {"abc", "ABC公司", "工行"}});
    // The document at this path was just replaced, so the look-up must read it afresh. The code
    // matches without regard to case, and the result is the name from column 2.
    EXPECT_EQ(LookUpPayee(payees, "ABC"), "ABC公司");
}

TEST_F(ChequeListsTest, TheViewsCommandsOpenTheListsWithoutARight)
{
    // With no right held, a command that asked for one would be refused and its dialog would be
    // missing from the log.
    AppState().m_nRights = 0;
    RegisterChequeListCommands();
    // The router gets no target from its callback, so the commands have to be served by what was
    // registered above.
    CCommandRouter router([]() -> ICommandTarget* { return nullptr; }, nullptr);
    ModalLog modals;
    for (int id : {CChequeListCommands::ID_CHEQUE_PURPOSE, CChequeListCommands::ID_CHEQUE_PAYEE}) {
        EXPECT_TRUE(router.Query(id).enabled) << id;
        EXPECT_TRUE(router.Route(id)) << id;
    }
    UnregisterChequeListCommands();
    EXPECT_EQ(modals.Dialogs(), (QStringList{"CPurposeDlg", "CPayeeDlg"}));
    // Opening made both documents.
    EXPECT_TRUE(QFileInfo::exists(PurposeDocumentPath()));
    EXPECT_TRUE(QFileInfo::exists(PayeeDocumentPath()));
}
