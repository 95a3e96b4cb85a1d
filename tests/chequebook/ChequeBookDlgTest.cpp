// The cheque-book window on a real account set: opening and the remembered
// account, the buttons, the steps on the selected rows with their dialogs and
// failures, the masked password, sending a cheque to the bill, and the
// command's right.
#include "chequebook/CChequeBookDlg.h"
#include "chequebook/CChequeQueryDlg.h"
#include "chequebook/CModifyChequeDlg.h"
#include "chequebook/ChequeBook.h"
#include "chequebook/ChequeBookCommands.h"
#include "chequebook/ChequeBookFilter.h"
#include "chequebook/CChequeBookModel.h"
#include "chequebook/CReceiveChequeDlg.h"
#include "chequebook/CVerifyChequeDlg.h"

#include "LoginStateScope.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridCells.h"
#include "core/Paths.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignDate.h"
#include "platform/OleDate.h"
#include "platform/Profile.h"
#include "journal/CAccountPicker.h"
#include "journal/CAccountTree.h"
#include "chequebook/CAddChequeDlg.h"
#include "records/RecordFixtures.h"

#include <QTest>

namespace {

const QString kTransfer = QStringLiteral("转账支票");
constexpr int kSheet = 0;

// A column name cannot be bound as a parameter, so it is pasted into the query and callers pass
// literals; the ID is bound. A deleted row yields "<no row>", which keeps it apart from a row
// whose column is empty.
QString Stored(int id, const char* column)
{
    const QStringList values = RecordDatabase::Column(
        QStringLiteral("SELECT %1 FROM ChequeBook WHERE ID = ?").arg(QLatin1String(column)), {id});
    return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
}

// Each test starts with its own database and login state, the account picker registered, and three
// accounts: two at the bank (1 and 2) and one in cash (3). Cheques are added by the test itself,
// and Remember chooses the account that the next window opens on.
class ChequeBookWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before a test creates its window, and TearDown takes it back so that the
        // registration does not outlast the test.
        RegisterAccountPicker();
        AppState().m_strAccountSet = QStringLiteral("测试");
        AppState().m_nRights = std::int16_t(kAllRights);
        // Type 1 is a bank account and type 0 is cash. The cash account is there to be left out by
        // the picker.
        ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (ID, BookName, BookType, BankAccount, BankName, "
                                           "UsedFlag) VALUES (1, '基本户', 1, '6222001', '工商银行', 1), "
                                           "(2, '一般户', 1, '6222002', '农业银行', 1), (3, '现金', 0, '', '', 1)")),
                  0);
    }
    void TearDown() override { UnregisterAccountPicker(); }
    QString Settings() const { return GetAccountSetPath() + QStringLiteral("/setting.ini"); }
    // Writes the same two keys that the window writes when an account is picked. Call it before
    // OnInitDialog, which is where they take effect.
    void Remember(int account)
    {
        ASSERT_TRUE(Profile::WriteString(Settings(), "ChequeBook", "CurAccountType", "1"));
        ASSERT_TRUE(Profile::WriteString(Settings(), "ChequeBook", "CurAccountID", QString::number(account)));
    }
    // Cheques 001.. of the account, registered directly.
    QList<int> Cheques(int account, int count, const QString& templ = kTransfer)
    {
        // With no prefix and a start of "001", a count of 3 gives 001, 002 and 003. The returned
        // IDs follow that order, so in an unfiltered window showing just this run, ids[1] is the
        // cheque in grid row 2.
        return ChequeBook::AddCheques(account, templ, QString(), QStringLiteral("001"), count);
    }
    // The arguments of SelectRange go column, row, column, row. Row 0 holds the headings, so
    // cheques are counted from 1, and the selection spans the columns from 1 to the last.
    static void Select(CChequeBookDlg& dlg, int first, int last)
    {
        dlg.Grid().SelectRange(1, first, dlg.Grid().GetCols(kSheet) - 1, last);
    }

    LoginStateScope login;
    RecordDatabase db;
};

// These buttons need at least one cheque in the grid. The ones in the next array need just an
// account, which is why an account without cheques enables the second group and not the first.
const int kRowButtons[] = {CChequeBookDlg::IDC_MODIFY,       CChequeBookDlg::IDC_DELETE,     CChequeBookDlg::IDC_RECEIVE,
                           CChequeBookDlg::IDC_VERIFY,       CChequeBookDlg::IDC_VOID,       CChequeBookDlg::IDC_CANCEL_VOID,
                           CChequeBookDlg::IDC_PRINT_CHEQUE, CChequeBookDlg::IDC_PRINT_TABLE};
const int kAccountButtons[] = {CChequeBookDlg::IDC_ADD, CChequeBookDlg::IDC_IMPORT, CChequeBookDlg::IDC_EXPORT,
                               CChequeBookDlg::IDC_FILTER};

} // namespace

TEST_F(ChequeBookWindow, OpensEmptyUntilAnAccountIsPickedAndRemembersThePick)
{
    CChequeBookDlg dlg;
    dlg.OnInitDialog();
    // Bank accounts only.
    auto* picker = dynamic_cast<CAccountPicker*>(dlg.AccountBox());
    ASSERT_NE(picker, nullptr);
    // One group with two children: the cash account from SetUp is missing.
    ASSERT_EQ(picker->Tree()->topLevelItemCount(), 1);
    ASSERT_EQ(picker->Tree()->topLevelItem(0)->childCount(), 2);
    EXPECT_FALSE(picker->m_bShowGroup);
    // Just the headings: without an account there is no totals row either.
    EXPECT_EQ(dlg.Grid().GetRows(kSheet), 1);
    EXPECT_EQ(dlg.Grid().GetCellText(2, 0, kSheet), "支票号码");
    EXPECT_EQ(dlg.Grid().GetCellText(13, 0, kSheet), "提醒期限");
    for (int id : kAccountButtons)
        EXPECT_FALSE(dlg.Button(id)->isEnabled()) << id;
    for (int id : kRowButtons)
        EXPECT_FALSE(dlg.Button(id)->isEnabled()) << id;

    // Registered while the window is already open, so the three rows seen later can come only from
    // the load that the pick sets off.
    Cheques(2, 3);
    // The user opens the tree and clicks the second bank account.
    QTest::mouseClick(picker, Qt::LeftButton);
    ASSERT_TRUE(picker->Tree()->isVisible());
    // Looked up by type 1 and ID 2, not by position in the tree.
    QTreeWidgetItem* second = picker->Tree()->FindAccount(1, 2);
    ASSERT_NE(second, nullptr);
    // An item view takes mouse events on its viewport, and visualItemRect gives viewport
    // coordinates. The tree must be visible for this, hence the ASSERT above.
    QTest::mouseClick(picker->Tree()->viewport(), Qt::LeftButton, {}, picker->Tree()->visualItemRect(second).center());
    // The defaults here and on the next line, 0 and -1, differ from the expected values, so a key
    // that was never written fails the test.
    EXPECT_EQ(Profile::GetInt(Settings(), "ChequeBook", "CurAccountID", 0), 2);
    EXPECT_EQ(Profile::GetInt(Settings(), "ChequeBook", "CurAccountType", -1), 1);
    EXPECT_EQ(dlg.Model().ChequeRows(), 3);
    for (int id : kAccountButtons)
        EXPECT_TRUE(dlg.Button(id)->isEnabled()) << id;
    for (int id : kRowButtons)
        EXPECT_TRUE(dlg.Button(id)->isEnabled()) << id;

    // The totals row sums the amounts shown and is not a cheque.
    CGridlet2000& grid = dlg.Grid();
    // One heading row, three cheques and the totals row.
    EXPECT_EQ(grid.GetRows(kSheet), 5);
    EXPECT_EQ(grid.GetCellText(1, 4, kSheet), "合计");
    // ID 0 marks a row that is no cheque; code that takes IDs from grid rows has to expect it.
    EXPECT_EQ(dlg.Model().RowId(4), 0);

    // The next window opens on the remembered account; an account without
    // cheques leaves the row buttons off.
    CChequeBookDlg again;
    again.OnInitDialog();
    EXPECT_EQ(again.Model().AccountId(), 2);
    EXPECT_EQ(again.Model().ChequeRows(), 3);
    // Account 1 has no cheques in this test, so the window opens with an account but no rows to
    // act on.
    Remember(1);
    CChequeBookDlg empty;
    empty.OnInitDialog();
    EXPECT_EQ(empty.Model().AccountId(), 1);
    EXPECT_TRUE(empty.Button(CChequeBookDlg::IDC_ADD)->isEnabled());
    EXPECT_FALSE(empty.Button(CChequeBookDlg::IDC_RECEIVE)->isEnabled());
}

// The register's model on grid cells without a window: nothing here needs
// the dialog, and nothing it does raises a message.
TEST_F(ChequeBookWindow, ARunOfNewChequesIsStoredAndEditableAtOnce)
{
    // The window prepares the filter table and the account's conditions itself when it opens.
    // Without a window the test has to do it, and before Load, which reads through the filter.
    ASSERT_EQ(ChequeBookFilter::CreateFilterTable(), 1);
    ASSERT_EQ(ChequeBookFilter::InsertDefaultConditions(1), 1);
    MessageLog messages;
    GridCells grid;
    CChequeBookModel model(grid);
    ASSERT_TRUE(model.LoadColumns());
    model.Load(1);
    // The number is counted up with its width kept: 0098, 0099, then a carry to 0100 and not to
    // 100.
    EXPECT_EQ(model.AddCheques(kTransfer, "NO", "0098", 5), 5);
    EXPECT_EQ(RecordDatabase::Column("SELECT ChequeNo FROM ChequeBook WHERE AcctID = 1 ORDER BY ID"),
              QStringList({"NO0098", "NO0099", "NO0100", "NO0101", "NO0102"}));
    // Row 6 follows from one heading and five cheques; the totals row moved down with the run.
    EXPECT_EQ(grid.GetCellText(1, 6, kSheet), "合计");
    EXPECT_EQ(grid.GetCellText(8, 1, kSheet), "未用");
    // 5 is the mode that cells have after a reload, that is, read-only. The state of a new cheque
    // is locked from the start, while its other cells can still be filled in.
    EXPECT_EQ(grid.GetCellInputMode(8, 1, kSheet), 5);

    // A cell of a new row is written to its row at once; a value that is no
    // number is refused with the reason for the window to show; after a
    // reload the cells are read-only.
    EXPECT_EQ(model.SaveEditedCell(3, 2, QStringLiteral("乙'公司")), std::nullopt);
    EXPECT_EQ(Stored(model.RowId(2), "RecvCo"), "乙'公司");
    EXPECT_EQ(model.SaveEditedCell(4, 2, "12.5"), std::nullopt);
    EXPECT_EQ(Stored(model.RowId(2), "Cash"), "12.5");
    EXPECT_EQ(model.SaveEditedCell(4, 2, "十二"), std::optional<QString>(QStringLiteral("“十二”不是有效的数字。")));
    EXPECT_EQ(model.SaveEditedCell(6, 2, "明天"), std::optional<QString>(QStringLiteral("“明天”不是有效的日期。")));
    // The refused text left the earlier amount in place.
    EXPECT_EQ(Stored(model.RowId(2), "Cash"), "12.5");
    // The totals row is no cheque: refused, with nothing to tell.
    EXPECT_EQ(model.SaveEditedCell(3, 6, "x"), std::optional<QString>(QString()));
    model.Load(1);
    EXPECT_EQ(grid.GetCellInputMode(3, 2, kSheet), 5);
    // The model returns its reasons and leaves showing them to the window.
    EXPECT_EQ(messages.Texts(), QStringList());
}

TEST_F(ChequeBookWindow, AddingChequesAsksTheAddDialogForTheRun)
{
    Cheques(1, 1);
    Remember(1);
    CChequeBookDlg dlg;
    dlg.OnInitDialog();
    {
        // Without a handler the logged dialog counts as cancelled, so this runs the path on which
        // no cheque is added.
        ModalLog cancelled;
        dlg.OnAddCheque();
        EXPECT_EQ(cancelled.Dialogs(), QStringList{"CAddChequeDlg"});
    }
    // Cancelled: the totals row stays away until the next reload.
    EXPECT_FALSE(dlg.Model().HasTotalsRow());
    EXPECT_EQ(dlg.Model().ChequeRows(), 1);
    // The handler stands in for the user: it gets the dialog that would run modally, fills it in,
    // and its return value becomes the dialog's result.
    ModalLog dialogs([](QDialog& d) {
        auto& add = dynamic_cast<CAddChequeDlg&>(d);
        // The account's latest template is proposed.
        EXPECT_EQ(add.TemplateEdit().text(), kTransfer);
        add.PrefixEdit().setText("NO");
        add.StartEdit().setText("12345678");
        add.CountEdit().setText("3");
        add.OnOK();
        return add.result();
    });
    dlg.OnAddCheque();
    // One cheque from the start plus the run of three; the cancelled attempt added none.
    EXPECT_EQ(dlg.Model().ChequeRows(), 4);
    EXPECT_TRUE(dlg.Model().HasTotalsRow());
    // Row 4 is the last of the run: 12345678, 12345679, 12345680.
    EXPECT_EQ(dlg.Grid().GetCellText(2, 4, kSheet), "NO12345680");
    // The database is asked as well, so rows that exist only in the grid would not pass.
    EXPECT_EQ(RecordDatabase::Column("SELECT COUNT(*) FROM ChequeBook WHERE AcctID = 1 AND State = '未用'"),
              QStringList{"4"});
}

TEST_F(ChequeBookWindow, StepsActOnTheSelectedRowsThroughTheirDialogs)
{
    // Rows 1 and 2 go through drawing and writing off, rows 3 and 4 through voiding and deletion.
    // The blocks build on one another, so their order matters.
    const QList<int> ids = Cheques(1, 4);
    Remember(1);
    CChequeBookDlg dlg;
    dlg.OnInitDialog();

    // Without a chosen cheque, or with the headings chosen, nothing happens.
    {
        MessageLog messages;
        ModalLog dialogs;
        // Selects row 0 alone. It must count as no selection, since the headings belong to no
        // cheque.
        dlg.Grid().SelectRange(1, 0, 3, 0);
        dlg.OnReceiveCheque();
        EXPECT_EQ(messages.Texts(), QStringList{ChequeBook::kSelectFirst});
        EXPECT_TRUE(dialogs.Dialogs().isEmpty());
    }

    // Rows 1 and 2 are drawn.
    Select(dlg, 1, 2);
    {
        // One dialog serves both selected rows: its values are stored in each of them, as the
        // checks on ids[0] and ids[1] show.
        ModalLog dialogs([](QDialog& d) {
            auto& receive = dynamic_cast<CReceiveChequeDlg&>(d);
            receive.ReceiverBox().setEditText(QStringLiteral("张三"));
            receive.PayeeBox().setEditText(QStringLiteral("甲公司"));
            receive.LimitBox().setCurrentText(QStringLiteral("千"));
            receive.OnOK();
            return receive.result();
        });
        dlg.OnReceiveCheque();
        EXPECT_EQ(dialogs.Dialogs(), QStringList{"CReceiveChequeDlg"});
    }
    EXPECT_EQ(Stored(ids[0], "State"), "领用");
    EXPECT_EQ(Stored(ids[1], "UseMan"), "张三");
    // Row 3 was not selected and has to stay unused.
    EXPECT_EQ(Stored(ids[2], "State"), "未用");
    // The grid must show the new values without a reload by the test.
    EXPECT_EQ(dlg.Grid().GetCellText(8, 2, kSheet), "领用");
    EXPECT_EQ(dlg.Grid().GetCellText(3, 1, kSheet), "甲公司");

    // A drawn row cannot be drawn again, nothing is asked.
    {
        MessageLog messages;
        ModalLog dialogs;
        // The selection is still rows 1 and 2, now both drawn. The state is checked before the
        // dialog opens, so the user does not fill it in for nothing.
        dlg.OnReceiveCheque();
        EXPECT_EQ(messages.Texts(), QStringList{ChequeBook::kSelectUnused});
        EXPECT_TRUE(dialogs.Dialogs().isEmpty());
    }

    // Written off below each row's own limit.
    {
        ModalLog dialogs([](QDialog& d) {
            auto& verify = dynamic_cast<CVerifyChequeDlg&>(d);
            EXPECT_EQ(verify.Limit(), "千");
            // The limit 千 is a thousand, so 999.5 is just under it. The amount goes to each
            // selected cheque and is not divided among them.
            verify.AmountEdit().setText("999.5");
            verify.NameEdit().setText(QStringLiteral("李四"));
            verify.OnOK();
            return verify.result();
        });
        dlg.OnVerifyCheque();
    }
    EXPECT_EQ(Stored(ids[0], "State"), "核销");
    EXPECT_EQ(Stored(ids[1], "Cash"), "999.5");
    EXPECT_EQ(dlg.Grid().GetCellText(8, 1, kSheet), "核销");

    // Void asks first; cancelling the void returns the rows to unused.
    Select(dlg, 3, 4);
    {
        // The argument is the answer given to the question box. With IDNO the rows must stay as
        // they were.
        MessageLog messages(IDNO);
        dlg.OnVoidCheque();
        EXPECT_EQ(messages.Texts(), QStringList{"确认是否要作废选择的支票"});
    }
    EXPECT_EQ(Stored(ids[2], "State"), "未用");
    {
        MessageLog messages(IDYES);
        dlg.OnVoidCheque();
    }
    EXPECT_EQ(Stored(ids[3], "State"), "作废");
    EXPECT_EQ(dlg.Grid().GetCellText(8, 4, kSheet), "作废");
    // Acts on the same selection, rows 3 and 4, and opens no dialog.
    dlg.OnCancelVoid();
    EXPECT_EQ(Stored(ids[2], "State"), "未用");
    // A row returned to unused may be edited again but for its state.
    EXPECT_EQ(dlg.Grid().GetCellInputMode(3, 3, kSheet), 1);
    EXPECT_EQ(dlg.Grid().GetCellInputMode(8, 3, kSheet), 5);

    // Delete asks, then removes rows and grid rows.
    {
        // This box is confirmed with IDOK, while the void question takes IDYES; the wrong constant
        // would not count as consent. Two rows are selected, yet the question comes once.
        MessageLog messages(IDOK);
        dlg.OnDeleteCheque();
        EXPECT_EQ(messages.Texts(), QStringList{"确定要删除此支票吗？"});
    }
    EXPECT_EQ(Stored(ids[2], "State"), "<no row>");
    EXPECT_EQ(dlg.Model().ChequeRows(), 2);
    // The totals row moved up from row 5 to row 3, so the grid rows were removed and not just
    // emptied.
    EXPECT_EQ(dlg.Grid().GetCellText(1, 3, kSheet), "合计");
}

TEST_F(ChequeBookWindow, AStepThatWasNotStoredIsReportedAndTheGridShowsTheStoredRows)
{
    const QList<int> ids = Cheques(1, 2);
    Remember(1);
    CChequeBookDlg dlg;
    dlg.OnInitDialog();
    // Both rows are selected, so the step succeeds on the first and fails on the second.
    Select(dlg, 1, 2);
    // The second row refuses every change.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON ChequeBook WHEN OLD.ID = %1 "
                                                      "BEGIN SELECT RAISE(ABORT, 'locked'); END")
                                           .arg(ids[1]))),
              0);
    // IDYES answers the confirmation. That question is logged too, so the failure is looked for as
    // the last message and not as the only one.
    MessageLog messages(IDYES);
    dlg.OnVoidCheque();
    ASSERT_FALSE(messages.Texts().isEmpty());
    EXPECT_EQ(messages.Texts().constLast(), ChequeBook::kNotSaved);
    // The rows are stored one by one, and what succeeded stays: row 1 is void, row 2 still unused.
    // The grid has to follow the database here and not the step that was asked for.
    EXPECT_EQ(dlg.Grid().GetCellText(8, 1, kSheet), "作废");
    EXPECT_EQ(dlg.Grid().GetCellText(8, 2, kSheet), "未用");

    // A database that does not open is reported, not taken for done.
    messages.Clear();
    Select(dlg, 1, 1);
    // The open connection has to go first, or the step would go on using it and never notice the
    // new path.
    theDatabase.Close();
    const QString path = theDatabase.GetDatabasePath();
    theDatabase.SetDatabasePath(path + QStringLiteral(".missing"));
    dlg.OnCancelVoid();
    // Closed again before the path is put back, so that the Open below works on the real file.
    theDatabase.Close();
    theDatabase.SetDatabasePath(path);
    ASSERT_TRUE(theDatabase.Open());
    // The failed open may add messages of its own, so this asks only that the report is among
    // them.
    EXPECT_TRUE(messages.Texts().contains(ChequeBook::kNotSaved)) << messages.Texts().join('|').toStdString();
    // Read from the restored database: the cheque is still void, so the failed step changed
    // nothing.
    EXPECT_EQ(Stored(ids[0], "State"), "作废");
}

TEST_F(ChequeBookWindow, ThePaymentPasswordIsShownMaskedAndAnEditStoresANewOne)
{
    const QList<int> ids = Cheques(1, 2);
    // Sixteen characters on purpose: the mask has six stars, so it does not give away the length.
    // An empty password shows as empty, which tells the user that none is set.
    ASSERT_EQ(theDatabase.Execute(CSql("UPDATE ChequeBook SET PsWd = '1234567890123456' WHERE ID = ?", {ids[0]})), 0);
    Remember(1);
    CChequeBookDlg dlg;
    dlg.OnInitDialog();
    CGridlet2000& grid = dlg.Grid();
    ASSERT_EQ(grid.GetCellText(11, 0, kSheet), "支票密码");
    EXPECT_EQ(grid.GetCellText(11, 1, kSheet), "******");
    EXPECT_EQ(grid.GetCellText(11, 2, kSheet), "");

    // The mask written back stands for the stored password.
    EXPECT_EQ(dlg.Model().SaveEditedCell(11, 1, "******"), std::nullopt);
    EXPECT_EQ(Stored(ids[0], "PsWd"), "1234567890123456");
    EXPECT_EQ(dlg.Model().SaveEditedCell(11, 2, "999"), std::nullopt);
    EXPECT_EQ(Stored(ids[1], "PsWd"), "999");
    // An update of the row's columns leaves the masked password alone.
    EXPECT_TRUE(dlg.Model().UpdateChequeRow(1, {3, 11}));
    EXPECT_EQ(Stored(ids[0], "PsWd"), "1234567890123456");
}

TEST_F(ChequeBookWindow, SendingAChequeFillsTheBillUnderThePrintedPartNames)
{
    // The parts are added before the view is used, and their names are what the sending goes by:
    // renaming one here would leave it unfilled.
    SavedBill bill(db, kTransfer);
    bill.Form().m_bCheque = 1;
    CDesignObject* number = AddPart(bill.Form(), kKindDropdown, "支票号码");
    CDesignObject* payee = AddPart(bill.Form(), kKindDropdown, "收款人全称");
    CDesignObject* receiver = AddEdit(bill.Form(), "支票领用人", false, "", true);
    CDesignObject* remark = AddEdit(bill.Form(), "支票备注", false, "", true);
    CDesignObject* account = AddEdit(bill.Form(), "付款人账号", false, "", false);
    CDesignObject* password = AddPart(bill.Form(), kKindPassword, "支票密码");
    auto* date = AddPart<CDesignDate>(bill.Form(), kKindDate, "日期");
    auto* verified = AddPart<CDesignDate>(bill.Form(), kKindDate, "核销日期");
    CChequeView& view = bill.View();
    // The lambda refers to the local bill, so the provider is reset at the end of the test, before
    // the bill is gone.
    CChequeView::SetTemplatePathsProvider([&] { return QStringList{bill.Path()}; });

    const QList<int> ids = Cheques(1, 2);
    ASSERT_EQ(theDatabase.Execute(CSql("UPDATE ChequeBook SET RecvCo = '丙公司', UseMan = '王五', Remark = '急', "
                                       "PsWd = '8888', UseDate = '2026-03-02 00:00:00' WHERE ID = ?",
                                       {ids[1]})),
              0);
    Remember(1);
    // Runs once with all rights and once with the cheque-book right masked out. The other parts
    // are filled both times; the password alone depends on the right.
    for (const int rights : {kAllRights, kAllRights & ~int(RIGHT_CHEQUE_BOOKS)}) {
        // The first round put the password into the part. Without this reset the second round
        // would find the old text and fail.
        password->SetText(QString());
        AppState().m_nRights = std::int16_t(rights);
        CChequeBookDlg dlg;
        dlg.OnInitDialog();
        dlg.OnGridDblClick(1, 2);  // a cell: nothing
        // Stays true while nothing has been sent and turns false after the double click below.
        EXPECT_TRUE(dlg.PrepareNextCheque());
        // Column 0 is the row heading and row 2 the second cheque. Double-clicking the heading
        // sends the cheque and closes the window with IDOK.
        dlg.OnGridDblClick(0, 2);
        EXPECT_FALSE(dlg.PrepareNextCheque());
        EXPECT_EQ(dlg.result(), IDOK);
        EXPECT_EQ(number->GetText(), "002");
        EXPECT_EQ(payee->GetText(), "丙公司");
        EXPECT_EQ(receiver->GetText(), "王五");
        EXPECT_EQ(remark->GetText(), "急");
        // The cheque does not hold this number; it comes from the account's own record.
        EXPECT_EQ(account->GetText(), "6222001");
        EXPECT_EQ(date->GetDate().date(), QDate(2026, 3, 2));
        // Not written off yet: the bill's date stays blank, never 1899-12-30.
        ASSERT_NE(verified->DateWindow(), nullptr);
        EXPECT_TRUE(verified->DateWindow()->IsBlank());
        // Only a keeper of the cheque book gets the password into the bill.
        EXPECT_EQ(password->GetText(), rights == kAllRights ? "8888" : "") << rights;
    }
    CChequeView::SetTemplatePathsProvider({});
    (void)view;
}

TEST_F(ChequeBookWindow, TheFilterAndTheEditDialogChangeTheRowsShown)
{
    const QList<int> ids = Cheques(1, 3);
    // An empty string means success; otherwise it would hold the message to show. Just the second
    // cheque is drawn.
    ASSERT_EQ(ChequeBook::Receive({ids[1]}, {QStringLiteral("甲公司"), QString(), QDateTime(QDate(2026, 3, 2), QTime(9, 0)),
                                             QStringLiteral("张三"), QString(), QString(), 0}),
              QString());
    ASSERT_EQ(theDatabase.Execute(CSql("UPDATE ChequeBook SET PsWd = '777' WHERE ID = ?", {ids[1]})), 0);
    Remember(1);
    CChequeBookDlg dlg;
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.Model().ChequeRows(), 3);

    // Only the drawn cheques.
    {
        ModalLog dialogs([](QDialog& d) {
            auto& filter = dynamic_cast<CChequeQueryDlg&>(d);
            EXPECT_EQ(filter.m_nAcctID, 1);
            // Starts from the dialog's present values and changes one condition, so the others go
            // back as they were.
            ChequeBookFilter::FilterValues values = filter.Values();
            values.conditions[QStringLiteral("State")] = {true, QStringLiteral("="), QStringLiteral("领用")};
            filter.SetValues(values);
            filter.OnOK();
            return filter.result();
        });
        dlg.OnFilter();
        EXPECT_EQ(dialogs.Dialogs(), QStringList{"CChequeQueryDlg"});
    }
    ASSERT_EQ(dlg.Model().ChequeRows(), 1);
    // With the filter on, grid row 1 is the second cheque. Rows must be turned into IDs through
    // the model and not by counting.
    EXPECT_EQ(dlg.Model().RowId(1), ids[1]);

    // The edit dialog gets the row with the stored password behind a mask;
    // back to unused, the row keeps only its template, number and state.
    Select(dlg, 1, 1);
    {
        ModalLog dialogs([](QDialog& d) {
            auto& modify = dynamic_cast<CModifyChequeDlg&>(d);
            // The dialog carries the real password in a member and shows only the mask in the
            // field.
            EXPECT_EQ(modify.m_strPassword, "777");
            EXPECT_EQ(modify.PasswordEdit().text(), "******");
            EXPECT_EQ(modify.m_strPayee, "甲公司");
            modify.NumberEdit().setText("B-002");
            modify.StateList().setCurrentText("未用");
            modify.OnOK();
            return modify.result();
        });
        // The selection is grid row 1 of the filtered list, that is, ids[1].
        dlg.OnModifyCheque();
        EXPECT_EQ(dialogs.Dialogs(), QStringList{"CModifyChequeDlg"});
    }
    EXPECT_EQ(Stored(ids[1], "ChequeNo"), "B-002");
    EXPECT_EQ(Stored(ids[1], "State"), "未用");
    // Payee and password were still in the dialog when OK was pressed, so it is the state 未用 that
    // clears them.
    EXPECT_EQ(Stored(ids[1], "RecvCo"), "");
    EXPECT_EQ(Stored(ids[1], "PsWd"), "");
    // The filter still shows drawn cheques only.
    EXPECT_EQ(dlg.Model().ChequeRows(), 0);
}

TEST_F(ChequeBookWindow, AFilterThatCannotBeMadeShowsNoChequeAndSaysSo)
{
    Cheques(1, 2);
    Remember(1);
    // The account's filter rows cannot be written.
    ASSERT_EQ(ChequeBookFilter::CreateFilterTable(), 1);
    ASSERT_EQ(theDatabase.Execute(CSql("CREATE TRIGGER refuse BEFORE INSERT ON ChequeBookQry_Cond "
                                       "BEGIN SELECT RAISE(ABORT, 'no'); END")),
              0);
    {
        MessageLog messages;
        CChequeBookDlg dlg;
        dlg.OnInitDialog();
        EXPECT_EQ(messages.Texts(), QStringList{"无法为账户6222001建立过滤条件"});
        // Without its conditions the account is not shown unfiltered: the list stays empty and
        // even adding is off.
        EXPECT_EQ(dlg.Model().ChequeRows(), 0);
        EXPECT_FALSE(dlg.Button(CChequeBookDlg::IDC_ADD)->isEnabled());
    }
    // No filter table, and none can be made.
    ASSERT_EQ(theDatabase.Execute(CSql("DROP TABLE ChequeBookQry_Cond")), 0);
    // Tables and views share their names in SQLite, so this view keeps a table of that name from
    // being created. Dropping the table before also removed its trigger.
    ASSERT_EQ(theDatabase.Execute(CSql("CREATE VIEW ChequeBookQry_Cond AS SELECT 1 AS ID")), 0);
    MessageLog messages;
    CChequeBookDlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(messages.Texts(), QStringList{"无法为支票簿建立查询表"});
    EXPECT_EQ(dlg.Grid().GetRows(kSheet), 1);
}

TEST_F(ChequeBookWindow, EnterDoesNothingAndEscapeEndsWithoutSaving)
{
    CChequeBookDlg dlg;
    dlg.show();
    // Key events need a window that is really on screen, so the test waits for it before typing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // Escape sends no cheque, so the result is the same as for a window in which nothing was
    // chosen.
    EXPECT_TRUE(dlg.PrepareNextCheque());
    // The options are written by the close button, as the last test shows; Escape must not even
    // create the key.
    EXPECT_FALSE(Profile::HasKey(Settings(), "JiZhang", "IsJiZhang"));
}

TEST_F(ChequeBookWindow, AChequeOfAnotherOrAMissingTemplateIsNotSentWithoutAsking)
{
    SavedBill bill(db, kTransfer);
    bill.Form().m_bCheque = 1;
    CDesignObject* number = AddPart(bill.Form(), kKindDropdown, "支票号码");
    bill.View();
    const QString other = db.TemplatePath(QStringLiteral("现金支票"));
    // The provider knows two templates, the open bill's and 现金支票. The third name used below has no
    // file, which makes its cheque one that cannot be opened.
    CChequeView::SetTemplatePathsProvider([&] { return QStringList{bill.Path(), other}; });
    Cheques(1, 1, QStringLiteral("现金支票"));
    Cheques(1, 1, QStringLiteral("已删除的支票"));
    Remember(1);
    CChequeBookDlg dlg;
    dlg.OnInitDialog();
    {
        // IDCANCEL declines to open the other template. Row 1 is then not sent and the open bill
        // stays.
        MessageLog messages(IDCANCEL);
        EXPECT_FALSE(dlg.PrintChequeRow(1));
        EXPECT_EQ(messages.Texts(),
                  QStringList{"要打印的支票和当前打开的票据不一样\n如果要继续打印的话将会打开该支票\n打开吗？"});
    }
    {
        MessageLog messages;
        // Row 2 uses the missing template, so there is nothing to offer and the user is just told.
        EXPECT_FALSE(dlg.PrintChequeRow(2));
        EXPECT_EQ(messages.Texts(), QStringList{"该种类型的支票模板不存在，请重新选择模板"});
    }
    // Neither attempt may leave a number in the open bill, which belongs to another template.
    EXPECT_EQ(number->GetText(), "");
    EXPECT_TRUE(dlg.PrepareNextCheque());
    CChequeView::SetTemplatePathsProvider({});
}

TEST_F(ChequeBookWindow, TheCommandNeedsTheChequeBookRight)
{
    SavedBill bill(db, kTransfer);
    bill.View();
    // Clears one bit and keeps the others, so the refusal can come only from this right.
    AppState().m_nRights = std::int16_t(kAllRights & ~int(RIGHT_CHEQUE_BOOKS));
    {
        MessageLog messages;
        ModalLog dialogs;
        // The right is checked before the window is made: the caller gets IDCANCEL and no dialog
        // is logged.
        EXPECT_EQ(OpenChequeBook(), IDCANCEL);
        EXPECT_EQ(messages.Texts(), QStringList{"对不起，你没有支票管理的权限，请跟管理员联系！"});
        EXPECT_TRUE(dialogs.Dialogs().isEmpty());
    }
    // The opposite case: this right alone is enough to open the window.
    AppState().m_nRights = std::int16_t(RIGHT_CHEQUE_BOOKS);
    ASSERT_TRUE(Profile::WriteString(Settings(), "JiZhang", "IsJiZhang", "1"));
    ModalLog dialogs([](QDialog& d) {
        // 关闭 writes the options back as they were carried.
        dynamic_cast<CChequeBookDlg&>(d).OnCloseButton();
        return d.result();
    });
    OpenChequeBook();
    EXPECT_EQ(dialogs.Dialogs(), QStringList{"CChequeBookDlg"});
    // The stored "1" reached the view, so opening the cheque book reads the option.
    EXPECT_EQ(GetChequeView()->m_bPostJournal, 1);
    EXPECT_EQ(Profile::GetInt(Settings(), "JiZhang", "IsJiZhang", -1), 1);
    // The test never wrote this key, and the default is -1, so the 1 must have been written when
    // the window closed.
    EXPECT_EQ(Profile::GetInt(Settings(), "JiZhang", "PopJiZhangWnd", -1), 1);
}
