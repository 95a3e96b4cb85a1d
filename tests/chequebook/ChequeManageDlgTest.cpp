// The window "支票管理" on real documents of a temporary account set: adding
// accounts and runs of cheques, every command on the rows, damaged files,
// import and export, deleting accounts.
#include "ChequeFileFixtures.h"

#include "chequebook/CChequeManageDlg.h"
#include "chequebook/CModifyChequeDlg.h"
#include "chequebook/CReceiveChequeDlg.h"
#include "chequebook/CVerifyChequeDlg.h"
#include "chequebook/ChequeFileRows.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CMenuButton.h"
#include "platform/OleDate.h"
#include "platform/Profile.h"
#include "chequebook/CAddAccountDlg.h"
#include "chequebook/CAddChequeDlg.h"
#include "records/CSelectFileDlg.h"
#include "records/CExportDatabaseDlg.h"
#include "records/CImportDatabaseDlg.h"
#include "records/CImportExcelDlg.h"
#include "records/CRowRangeDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <xlsxwriter.h>

using namespace ChequeFileBook;
using Dlg = CChequeManageDlg;

namespace {

// EnabledChequeButtons walks these ids in this order and its result is compared as an ordered
// list, so the sequence has to match the captions in kAllChequeButtons. A new command button needs
// an entry in both, at the same place.
constexpr int kChequeButtons[] = {Dlg::IDC_ADD_CHEQUES, Dlg::IDC_MODIFY_CHEQUE, Dlg::IDC_DELETE_CHEQUES,
                                  Dlg::IDC_DRAW,        Dlg::IDC_WRITE_OFF,     Dlg::IDC_VOID,
                                  Dlg::IDC_CANCEL_VOID, Dlg::IDC_PRINT_CHEQUE,  Dlg::IDC_PRINT_TABLE};

// QDialog starts with the result 0, which equals Rejected. A form whose OK click was refused and
// which is still open therefore counts as cancelled here, just like one that was closed with
// Cancel.
int Result(QDialog& d) { return d.result() == QDialog::Rejected ? IDCANCEL : d.result(); }

// Gives captions rather than ids, so a failed comparison prints which commands were open to the
// user.
QStringList EnabledChequeButtons(const Dlg& dlg)
{
    QStringList enabled;
    for (int id : kChequeButtons)
        if (dlg.Button(id)->isEnabled())
            enabled << dlg.Button(id)->text();
    return enabled;
}

// The full set, expected when the open document holds at least one cheque. With an empty document
// only the first caption is expected, with no usable document none.
const QStringList kAllChequeButtons{"添加支票", "修改支票", "删除支票", "领用支票", "核销支票",
                                    "作废支票", "取消作废", "套打支票", "打印表格"};

// Answers the add-account and add-cheque dialogs as a user fills them.
int FillAccount(QDialog& d, const QString& number)
{
    // The cast is unchecked: install this answer only when the next modal dialog is sure to be
    // CAddAccountDlg. The same holds for FillCheques and its dialog.
    auto& dlg = static_cast<CAddAccountDlg&>(d);
    dlg.Field(CAddAccountDlg::IDC_ACCOUNT).setText(number);
    dlg.Field(CAddAccountDlg::IDC_ACCOUNT_NAME).setText(QStringLiteral("基本户"));
    dlg.Field(CAddAccountDlg::IDC_COMPANY).setText(QStringLiteral("甲公司"));
    dlg.Field(CAddAccountDlg::IDC_BANK).setText(QStringLiteral("工行北京分行"));
    // Clicking the real button runs the dialog's own checks, so the value returned is what the
    // dialog decided and not an assumed success.
    dlg.OkButton().click();
    return Result(d);
}

int FillCheques(QDialog& d, const QString& prefix, const QString& start, int count)
{
    // Prefix and start stay apart because the start is text whose leading zeros count: "AB",
    // "0098" and 5 give AB0098 to AB0102.
    auto& dlg = static_cast<CAddChequeDlg&>(d);
    dlg.PrefixEdit().setText(prefix);
    dlg.StartEdit().setText(start);
    dlg.CountEdit().setText(QString::number(count));
    dlg.SetTemplatePath(QStringLiteral("/帐套/测试/支票/转账支票.che"));
    dlg.OkButton().click();
    return Result(d);
}

// Takes whole rows, columns 1 to 12. Row 0 is the heading, so the first cheque is row 1, and a
// selection of 0 to 0 stands for "no cheque chosen".
void Select(Dlg& dlg, int first, int last) { dlg.Grid().SelectRange(1, first, 12, last); }

} // namespace

// Every test works through a window and then, where a change should be kept, reads the document
// again from disk. A grid that looks right is not enough: the commands are expected to save by
// themselves.
class ChequeManageDlgTest : public ChequeFileTest {
protected:
    // A window on an account with a run of unused cheques 0001.., saved.
    std::unique_ptr<Dlg> OpenWithCheques(const QString& account, int count)
    {
        // The account is entered and its document saved before the window exists, because
        // OnInitDialog is what reads them. The window opens on the first account of the sorted
        // list, which need not be the one passed in: with "100" present, opening with "200" starts
        // on "100".
        AddAccount(account);
        CGridlet2000 grid;
        EXPECT_TRUE(LoadDocument(grid, account).ok);
        // The prefix is empty and the count starts at "0001", so a count of 3 gives 0001, 0002 and
        // 0003 in rows 1 to 3, all unused.
        ChequeFileRows::AddChequeRun(grid, QString(), QStringLiteral("0001"), count, QStringLiteral("转账支票"));
        EXPECT_TRUE(SaveDocument(grid, account).ok);
        auto dlg = std::make_unique<Dlg>();
        // Called directly, since the window is never run modally here and would otherwise stay
        // unfilled.
        dlg->OnInitDialog();
        return dlg;
    }
};

TEST_F(ChequeManageDlgTest, AnAccountSetWithoutAccountsOpensEmpty)
{
    // Stands before the window so that a message raised while it opens is recorded too.
    MessageLog messages;
    Dlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "支票管理");
    // Opening creates the folder but must not create the account file; that has to wait for a
    // first account.
    EXPECT_TRUE(QFileInfo(Folder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(AccountFile()));
    EXPECT_EQ(dlg.AccountList().count(), 0);
    EXPECT_EQ(dlg.Grid().GetRows(0), 1);
    // Cells are addressed column first, then row: this is column 12 of the heading row.
    EXPECT_EQ(dlg.Grid().GetCellText(12, 0, 0), "支票密码");
    EXPECT_TRUE(EnabledChequeButtons(dlg).isEmpty());
    EXPECT_TRUE(messages.Texts().isEmpty());
    // Modifying or deleting with no account does nothing.
    ModalLog modals;
    dlg.OnModifyAccount();
    dlg.OnDeleteAccount();
    EXPECT_TRUE(modals.Dialogs().isEmpty());
}

TEST_F(ChequeManageDlgTest, AccountsAndRunsOfChequesAreAddedAndKept)
{
    std::function<int(QDialog&)> answer;
    // The log calls whatever `answer` holds at that moment, so each step can swap the reply
    // without a new log. It must be set before a click that opens a dialog, as calling an empty
    // std::function throws.
    ModalLog modals([&](QDialog& d) { return answer(d); });
    MessageLog messages;
    Dlg dlg;
    dlg.OnInitDialog();
    answer = [](QDialog& d) { return FillAccount(d, QStringLiteral("62220002")); };
    dlg.Button(Dlg::IDC_ADD_ACCOUNT)->click();
    EXPECT_EQ(modals.Dialogs(), QStringList{"CAddAccountDlg"});
    EXPECT_EQ(dlg.CurrentAccount(), "62220002");
    EXPECT_EQ(dlg.AccountList().currentItem()->text(), "62220002");
    EXPECT_EQ(EnabledChequeButtons(dlg), QStringList{"添加支票"}) << "a new, empty document";
    EXPECT_TRUE(QFileInfo::exists(DocumentPath("62220002")));
    CBankAccountInfo info;
    // Read back from the account file, so this checks what was stored and not what the window
    // still remembers. The account number serves as the section name there.
    ReadAccountInfo("62220002", info);
    EXPECT_EQ(info.BankName, "工行北京分行");
    EXPECT_TRUE(Profile::HasKey(AccountFile(), "62220002", "BankNumber"));

    // The run crosses from 0099 to 0100 to show that the number is carried while its four-digit
    // width is kept.
    answer = [](QDialog& d) { return FillCheques(d, "AB", "0098", 5); };
    dlg.Button(Dlg::IDC_ADD_CHEQUES)->click();
    EXPECT_EQ(EnabledChequeButtons(dlg), kAllChequeButtons);
    EXPECT_EQ(Column(*ReadDocument("62220002"), kColNumber),
              (QStringList{"AB0098", "AB0099", "AB0100", "AB0101", "AB0102"}));
    // A count of 0 adds nothing, yet saves and enables the buttons.
    answer = [](QDialog& d) { return FillCheques(d, "", "1", 0); };
    dlg.Button(Dlg::IDC_ADD_CHEQUES)->click();
    // Five cheques and the heading row make 6, so the run of 0 left the document at its former
    // length.
    EXPECT_EQ(ReadDocument("62220002")->GetRows(0), 6);

    // A second account; the list is sorted, and choosing an account shows its cheques.
    answer = [](QDialog& d) { return FillAccount(d, QStringLiteral("10001")); };
    dlg.Button(Dlg::IDC_ADD_ACCOUNT)->click();
    EXPECT_EQ(dlg.CurrentAccount(), "10001");
    // "10001" sorts before "62220002" and takes position 0. The new account must be current
    // because of its number, not because it was put at the end.
    EXPECT_EQ(dlg.AccountList().item(0)->text(), "10001");
    EXPECT_EQ(dlg.Grid().GetRows(0), 1);
    // Moving the current row is all a user does to change accounts; the grid has to follow from
    // that alone, without a further call.
    dlg.AccountList().setCurrentRow(1);
    EXPECT_EQ(dlg.CurrentAccount(), "62220002");
    EXPECT_EQ(Column(dlg.Grid(), kColNumber).size(), 5);
    EXPECT_EQ(dlg.Grid().GetCellText(kColState, 1, 0), "未用");
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

TEST_F(ChequeManageDlgTest, DrawWriteOffVoidAndUnvoidFollowTheStates)
{
    // Date pickers give only a day and the stored value also has a time, taken from the clock.
    // With the clock fixed, the expected dates further down can be computed exactly.
    FixedClock clock;
    std::function<int(QDialog&)> answer;
    ModalLog modals([&](QDialog& d) { return answer(d); });
    MessageLog messages;
    auto dlg = OpenWithCheques("6222", 4);
    ASSERT_EQ(dlg->Grid().GetRows(0), 5);

    // Heading row chosen: no cheque is selected.
    Select(*dlg, 0, 0);
    // No dialog may open in this loop: `answer` is still empty, so one would end the test with an
    // exception.
    for (int id : {Dlg::IDC_DRAW, Dlg::IDC_WRITE_OFF, Dlg::IDC_VOID, Dlg::IDC_CANCEL_VOID, Dlg::IDC_DELETE_CHEQUES})
        dlg->Button(id)->click();
    // Builds a list of five equal texts, one for each command clicked.
    EXPECT_EQ(messages.Texts(), QStringList(5, ChequeBook::kSelectFirst));
    messages.Clear();

    {
        answer = [](QDialog& d) {
            auto& r = static_cast<CReceiveChequeDlg&>(d);
            r.ReceiverBox().setEditText("张三");
            r.ApproverEdit().setText("李四");
            r.PurposeBox().setEditText("货款");
            r.PayeeBox().setEditText("乙公司");
            r.LimitBox().setCurrentText("千");
            r.DatePicker().setDate(QDate(2024, 3, 10));
            r.OkButton().click();
            return Result(d);
        };
        // One dialog serves both chosen rows: the values typed once are expected in row 1 and row
        // 2 alike.
        Select(*dlg, 1, 2);
        dlg->Button(Dlg::IDC_DRAW)->click();
        // Drawing a selection that holds a drawn cheque changes nothing.
        Select(*dlg, 2, 3);
        dlg->Button(Dlg::IDC_DRAW)->click();
        // Two clicks but a single dialog: the states are checked before the form is opened, so the
        // user never fills it in vain. Row 2 was drawn by the first click, row 3 is still unused.
        EXPECT_EQ(modals.Dialogs(), QStringList{"CReceiveChequeDlg"});
    }
    EXPECT_EQ(messages.Texts(), QStringList{"请选择未用的支票"});
    auto stored = ReadDocument("6222");
    EXPECT_EQ(Column(*stored, kColState), (QStringList{"领用", "领用", "未用", "未用"}));
    // The approver is stored inside the remark behind a label. Write-off later adds its own label
    // and name to the same text, so the order of the two commands shows in the result.
    EXPECT_EQ(stored->GetCellText(kColRemark, 1, 0), "审批人：李四");
    EXPECT_EQ(stored->GetCellText(kColReceiver, 2, 0), "张三");
    EXPECT_EQ(stored->GetCellText(kColPayee, 2, 0), "乙公司");
    EXPECT_EQ(stored->GetCellNumType(kColUseDate, 1, 0), kDateCellType);
    // Day from the picker, time of day from the fixed clock, joined into one OLE date number.
    EXPECT_DOUBLE_EQ(stored->GetCellNumber(kColUseDate, 1, 0),
                     ToOleDate(QDateTime(QDate(2024, 3, 10), FixedClock::kNow.time())));
    messages.Clear();

    // Write-off: only drawn cheques, below the lowest limit of those chosen.
    dlg->Grid().SetCellText(kColLimit, 2, 0, "百");
    // Row 2 is drawn and row 3 unused. One unsuitable row is enough to refuse the whole selection,
    // and no row is changed.
    Select(*dlg, 2, 3);
    dlg->Button(Dlg::IDC_WRITE_OFF)->click();
    EXPECT_EQ(messages.Texts(), QStringList{"请选择领用状态的支票"});
    messages.Clear();
    {
        // The refusal is checked inside the answer, while the dialog is still open. The first OK
        // must leave it open, or the second amount could not be entered.
        answer = [&](QDialog& d) {
            auto& v = static_cast<CVerifyChequeDlg&>(d);
            // Row 1 still has the limit 千 from the draw and row 2 now has 百, so the dialog has to
            // take the lower one. An amount of 150 is then refused and 99.5 accepted, for both
            // rows.
            EXPECT_EQ(v.Limit(), "百");
            v.NameEdit().setText("王五");
            v.AmountEdit().setText("150");
            v.OkButton().click();
            EXPECT_EQ(messages.Texts(), QStringList{ChequeBook::kOverLimit});
            v.AmountEdit().setText("99.5");
            v.DatePicker().setDate(QDate(2024, 3, 20));
            v.OkButton().click();
            return Result(d);
        };
        Select(*dlg, 1, 2);
        dlg->Button(Dlg::IDC_WRITE_OFF)->click();
    }
    stored = ReadDocument("6222");
    EXPECT_EQ(Column(*stored, kColState), (QStringList{"核销", "核销", "未用", "未用"}));
    // The write-off text follows the approver directly, with no separator, and does not replace
    // it.
    EXPECT_EQ(stored->GetCellText(kColRemark, 1, 0), "审批人：李四核销人：王五");
    EXPECT_DOUBLE_EQ(stored->GetCellNumber(kColAmount, 2, 0), 99.5);
    EXPECT_DOUBLE_EQ(stored->GetCellNumber(kColWriteOffDate, 2, 0),
                     ToOleDate(QDateTime(QDate(2024, 3, 20), FixedClock::kNow.time())));
    messages.Clear();

    // Any state may be voided; un-voiding wants every chosen row void.
    Select(*dlg, 2, 3);
    // Row 2 is written off and row 3 was never drawn, so two different states are voided with one
    // click.
    dlg->Button(Dlg::IDC_VOID)->click();
    stored = ReadDocument("6222");
    EXPECT_EQ(Column(*stored, kColState), (QStringList{"核销", "作废", "作废", "未用"}));
    // Cells hold an index into the document's colours, not the colour itself. The index is looked
    // up first and must be found, since comparing with a failed lookup would prove nothing.
    const int voidColor = stored->FindColorIndex(kVoidBillColor, 0);
    ASSERT_GE(voidColor, 0);
    EXPECT_EQ(stored->GetCellBackColor(5, 2, 0), voidColor);
    // Row 3 is void and row 4 is not, so the command must leave both as they are.
    Select(*dlg, 3, 4);
    dlg->Button(Dlg::IDC_CANCEL_VOID)->click();
    EXPECT_EQ(messages.Texts(), QStringList{"请选择作废状态的支票"});
    Select(*dlg, 2, 3);
    dlg->Button(Dlg::IDC_CANCEL_VOID)->click();
    stored = ReadDocument("6222");
    // Un-voiding goes back to 未用 and not to the state before: row 2 had been 核销. Row 1 was outside
    // both selections and keeps its state.
    EXPECT_EQ(Column(*stored, kColState), (QStringList{"核销", "未用", "未用", "未用"}));
    EXPECT_NE(stored->GetCellBackColor(5, 2, 0), voidColor);
}

TEST_F(ChequeManageDlgTest, DeletingChequesAsksAndCleansTheBatchGrid)
{
    // Cancel is the standing answer; QueueAnswer supplies a different one for a single question. A
    // deletion therefore goes through only where IDOK was queued just before it.
    MessageLog messages(IDCANCEL);
    // A bill view with a batch grid has to exist before the deletion. It is not handed to the
    // window, yet deleting cheques must also take their rows out of this grid.
    CChequeDoc doc;
    doc.OnNewDocument();
    CChequeView view(doc);
    view.OnInitialUpdate();
    ASSERT_NE(view.BatchGrid(), nullptr);
    CGridlet2000& batch = *view.BatchGrid();
    batch.SetCols(3, 0);
    batch.SetRows(3, 0);
    // The heading in column 2 marks the number column. Of the two rows, 0002 is among the cheques
    // deleted below, while 0009 is in no document here and must survive.
    batch.SetCellText(2, 0, 0, "支票号码");
    batch.SetCellText(2, 1, 0, "0002");
    batch.SetCellText(2, 2, 0, "0009");

    auto dlg = OpenWithCheques("6222", 3);
    Select(*dlg, 2, 3);
    dlg->Button(Dlg::IDC_DELETE_CHEQUES)->click();
    EXPECT_EQ(messages.Messages().value(0).text, "确定要删除此支票吗？");
    EXPECT_EQ(messages.Messages().value(0).caption, "删除支票");
    EXPECT_EQ(ReadDocument("6222")->GetRows(0), 4) << "cancelled";
    messages.QueueAnswer(IDOK);
    // The selection is not made again: after a cancelled question the same rows must still be
    // chosen.
    dlg->Button(Dlg::IDC_DELETE_CHEQUES)->click();
    EXPECT_EQ(Column(*ReadDocument("6222"), kColNumber), QStringList{"0001"});
    EXPECT_EQ(Column(batch, 2), QStringList{"0009"});
    messages.QueueAnswer(IDOK);
    // Only 0001 is left, in row 1. Deleting it empties the document, which takes the buttons back
    // to the state of a new account.
    Select(*dlg, 1, 1);
    dlg->Button(Dlg::IDC_DELETE_CHEQUES)->click();
    EXPECT_EQ(ReadDocument("6222")->GetRows(0), 1);
    EXPECT_EQ(EnabledChequeButtons(*dlg), QStringList{"添加支票"});
}

TEST_F(ChequeManageDlgTest, DeletingAccountsKeepsAPositionAndEndsEmpty)
{
    MessageLog messages(IDCANCEL);
    // Entered out of order on purpose. The list shows 100, 200, 300, so the window opens on 100
    // and 200 has to be chosen at position 1.
    AddAccount("300");
    AddAccount("100");
    auto dlg = OpenWithCheques("200", 2);
    ASSERT_EQ(dlg->CurrentAccount(), "100");
    dlg->AccountList().setCurrentRow(1);
    ASSERT_EQ(dlg->CurrentAccount(), "200");
    dlg->Button(Dlg::IDC_DELETE_ACCOUNT)->click();
    EXPECT_EQ(messages.Messages().value(0).text, "您确认删除账户200吗？");
    EXPECT_EQ(messages.Messages().value(0).caption, "删除账户");
    EXPECT_EQ(dlg->AccountNumbers().size(), 3) << "cancelled";
    messages.QueueAnswer(IDOK);
    // With 200 gone from position 1 the list is 100, 300, and position 1 now holds 300. Removing
    // that leaves a single entry at position 0, so the position must be pulled back to the last
    // one.
    dlg->Button(Dlg::IDC_DELETE_ACCOUNT)->click();
    EXPECT_FALSE(QFileInfo::exists(DocumentPath("200")));
    EXPECT_EQ(dlg->CurrentAccount(), "300") << "the entry at the old position";
    messages.QueueAnswer(IDOK);
    dlg->Button(Dlg::IDC_DELETE_ACCOUNT)->click();
    EXPECT_EQ(dlg->CurrentAccount(), "100") << "past the end: the last entry";
    messages.QueueAnswer(IDOK);
    dlg->Button(Dlg::IDC_DELETE_ACCOUNT)->click();
    EXPECT_EQ(dlg->AccountList().count(), 0);
    EXPECT_EQ(dlg->Grid().GetRows(0), 1);
    EXPECT_TRUE(EnabledChequeButtons(*dlg).isEmpty());
    // Deleting an account takes its document along: no .gdl file may remain once the list is
    // empty.
    EXPECT_TRUE(QDir(Folder()).entryList({"*.gdl"}).isEmpty());
}

TEST_F(ChequeManageDlgTest, ADamagedDocumentIsNeverWrittenOver)
{
    AddAccount("100");
    // Only the saved document is wanted, so the window is closed at once. Account 200 then serves
    // as the intact neighbour of the damaged one.
    OpenWithCheques("200", 2).reset();
    // Kept in a variable so that the file can be compared byte for byte after the commands have
    // run.
    const QByteArray damaged = QByteArray("\x89GDL") + QByteArray(64, '\xee');
    QFile f(DocumentPath("100"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(damaged);
    // Closing flushes the bytes to disk before the window reads them.
    f.close();

    // This answer would add three cheques if it were ever asked. An empty dialog log therefore
    // shows that the command stopped before its form.
    ModalLog modals([](QDialog& d) { return FillCheques(d, "", "1", 3); });
    MessageLog messages;
    Dlg dlg;
    dlg.OnInitDialog();
    // Account 100 sorts first, so the window meets the damaged file while opening and must tell of
    // it exactly once.
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].contains("账户“100”的支票簿文件无法打开")) << messages.Texts()[0].toStdString();
    EXPECT_EQ(dlg.Grid().GetRows(0), 1);
    EXPECT_TRUE(EnabledChequeButtons(dlg).isEmpty());
    EXPECT_FALSE(dlg.Button(Dlg::IDC_IMPORT)->isEnabled());
    // Commands reached anyway write nothing.
    dlg.OnAddCheques();
    // Called as a method because a click on a disabled button has no effect in Qt and would not
    // reach the command's own check.
    dlg.RunImport(CMenuButton::ID_FILE_DATABASE);
    EXPECT_TRUE(modals.Dialogs().isEmpty());
    EXPECT_EQ(Bytes(DocumentPath("100")), damaged);
    // The other account opens as usual.
    dlg.AccountList().setCurrentRow(1);
    EXPECT_EQ(dlg.Grid().GetRows(0), 3);
    EXPECT_EQ(EnabledChequeButtons(dlg), kAllChequeButtons);
    // Still the one message from opening: the refused commands and the switch to the intact
    // account add none.
    EXPECT_EQ(messages.Texts().size(), 1);
}

TEST_F(ChequeManageDlgTest, ADamagedAccountFileNeverCrashesTheWindow)
{
    // No window has run yet to create the folder, and the file below needs it.
    ASSERT_TRUE(EnsureFolder());
    static const char kGarbage[] = "\xff\xfe\x00[\x01\x02]\n[../../escape]\nAccountName=x\n[";
    // The length is passed explicitly because the text holds a zero byte, at which a plain C
    // string would end after two bytes. The minus 1 drops the literal's own terminator.
    QByteArray garbage(kGarbage, sizeof kGarbage - 1);
    garbage += QByteArray(500, '\0');
    QFile f(AccountFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(garbage);
    f.close();
    MessageLog messages;
    Dlg dlg;
    dlg.OnInitDialog();
    // Sections whose names are no safe file names are listed but never opened.
    ASSERT_TRUE(dlg.AccountNumbers().contains("../../escape"));
    // Found by name and not by position, since the rest of the garbage may yield further entries.
    const QList<QListWidgetItem*> escape = dlg.AccountList().findItems("../../escape", Qt::MatchExactly);
    ASSERT_EQ(escape.size(), 1);
    dlg.AccountList().setCurrentItem(escape[0]);
    EXPECT_EQ(dlg.CurrentAccount(), "../../escape");
    ASSERT_FALSE(messages.Texts().isEmpty());
    // Only the last message is examined, as other odd sections may have caused messages of their
    // own while the window opened.
    EXPECT_TRUE(messages.Texts().last().contains("不能用作支票簿文件名")) << messages.Texts().last().toStdString();
    // Joined to a folder, "../../escape" leads upwards. Both the account set's folder and its
    // parent are checked, so that no file may turn up at either level.
    EXPECT_FALSE(QFileInfo::exists(GetAccountSetPath() + "/escape.gdl"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(GetAccountSetPath()).path() + "/escape.gdl"));
    EXPECT_TRUE(EnabledChequeButtons(dlg).isEmpty());
    // Reading and choosing must not rewrite the account file, however odd its content.
    EXPECT_EQ(Bytes(AccountFile()), garbage);
}

TEST_F(ChequeManageDlgTest, ExportsLeaveThePasswordOut)
{
    QTemporaryDir dir;
    const QString gdl = dir.filePath("导出.gdl");
    const QString text = dir.filePath("导出.txt");
    {
        // One answer serves three exports and tells them apart by the dialog's type. The database
        // export is only looked at and then cancelled, so it writes nothing.
        ModalLog modals([&](QDialog& d) {
            if (auto* select = dynamic_cast<CSelectFileDlg*>(&d)) {
                EXPECT_EQ(select->m_strTitle, "导出到gdl文件");
                select->SetPath(gdl);
                return int(IDOK);
            }
            if (auto* chooser = qobject_cast<QFileDialog*>(&d)) {
                chooser->selectFile(text);
                return int(IDOK);
            }
            if (auto* database = dynamic_cast<CExportDatabaseDlg*>(&d)) {
                // That the number column is offered shows the list is filled; without this, the
                // missing password column could simply mean an empty list.
                EXPECT_TRUE(database->Model().Available().contains("支票号"));
                EXPECT_FALSE(database->Model().Available().contains("支票密码"));
            }
            return int(IDCANCEL);
        });
        MessageLog messages;
        auto dlg = OpenWithCheques("6222", 2);
        // Set in the open grid, so the exports have a real password they could give away.
        dlg->Grid().SetCellText(kColPassword, 1, 0, "7654321098765432");
        dlg->RunExport(CMenuButton::ID_EXPORT_GRIDLET);
        dlg->RunExport(CMenuButton::ID_EXPORT_TEXT);
        dlg->RunExport(CMenuButton::ID_FILE_DATABASE);
        EXPECT_EQ(modals.Dialogs(), (QStringList{"CSelectFileDlg", "QFileDialog", "CExportDatabaseDlg"}));
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    }
    CGridlet2000 exported;
    ASSERT_EQ(exported.OpenFile(gdl, QString()), 1);
    // Columns 0 to 11 remain; the password stood in column 12.
    EXPECT_EQ(exported.GetCols(0), 12);
    EXPECT_EQ(Column(exported, kColNumber), (QStringList{"0001", "0002"}));
    // Finding 0002 first proves that something was written. The grid file is then searched as raw
    // bytes as well, because decoding binary content as UTF-8 can alter it.
    const QString written = QString::fromUtf8(Bytes(text)) + QString::fromUtf8(Bytes(gdl));
    EXPECT_TRUE(written.contains("0002"));
    EXPECT_FALSE(written.contains("7654321098765432"));
    EXPECT_FALSE(Bytes(gdl).contains("7654321098765432"));
}

TEST_F(ChequeManageDlgTest, ImportedRowsAreSaved)
{
    QTemporaryDir dir;
    const QString book = dir.filePath("支票.xlsx");
    lxw_workbook* workbook = workbook_new(QFile::encodeName(book).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
    // The library counts rows from 0 and the range dialog from 1. The heading is row 0 here, and
    // the numbers in rows 1 and 2 are what "2" to "3" asks for.
    worksheet_write_string(sheet, 0, 0, "号码", nullptr);
    worksheet_write_string(sheet, 1, 0, "X77", nullptr);
    worksheet_write_string(sheet, 2, 0, "X78", nullptr);
    // Closing is what writes the workbook to disk, so it must come before the import opens the
    // file.
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    ModalLog modals([&](QDialog& d) {
        // The range dialog comes up while the Excel dialog is being answered, so this answer is
        // entered a second time from within itself. The log accordingly lists the Excel dialog
        // first.
        if (auto* range = dynamic_cast<CRowRangeDlg*>(&d)) {
            range->FirstEdit().setText("2");
            range->LastEdit().setText("3");
            range->OnOK();
            return Result(d);
        }
        if (auto* import = dynamic_cast<CImportExcelDlg*>(&d)) {
            EXPECT_TRUE(import->OpenSource(book));
            import->OnHeadingClick(1);
            import->OnMapChanged(kColNumber);
            import->OnOK();
            return Result(d);
        }
        // A database import fills the grid in its dialog; the cell typed
        // meanwhile stands here for what it wrote.
        return int(IDOK);
    });
    MessageLog messages;
    auto dlg = OpenWithCheques("6222", 1);
    dlg->RunImport(CMenuButton::ID_FILE_EXCEL);
    // Imported rows go behind the existing cheque and do not replace it.
    EXPECT_EQ(Column(*ReadDocument("6222"), kColNumber), (QStringList{"0001", "X77", "X78"}));
    dlg->Grid().SetCellText(kColPayee, 1, 0, "丙公司");
    dlg->RunImport(CMenuButton::ID_FILE_DATABASE);
    EXPECT_EQ(modals.Dialogs(), (QStringList{"CImportExcelDlg", "CRowRangeDlg", "CImportDatabaseDlg"}));
    // The payee was put into the grid only; finding it on disk shows that an import ended with OK
    // saves the whole table.
    EXPECT_EQ(ReadDocument("6222")->GetCellText(kColPayee, 1, 0), "丙公司");
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

TEST_F(ChequeManageDlgTest, PrintingAChequeNeedsAnUnusedChequeAndItsTemplate)
{
    MessageLog messages;
    CChequeDoc doc;
    doc.OnNewDocument();
    CChequeView view(doc);
    // The only template offered is for 现金支票, while the cheques are 转账支票, so a cheque that passes
    // the state check still has no template. The provider is static and is taken out again below,
    // or it would reach later tests.
    CChequeView::SetTemplatePathsProvider([] { return QStringList{"/x/现金支票.che"}; });
    auto dlg = OpenWithCheques("6222", 2);
    Select(*dlg, 0, 0);
    dlg->Button(Dlg::IDC_PRINT_CHEQUE)->click();
    dlg->Grid().SetCellText(kColState, 1, 0, "领用");
    // Row 1 is drawn and row 2 unused; the one drawn cheque is enough to refuse printing.
    Select(*dlg, 1, 2);
    dlg->Button(Dlg::IDC_PRINT_CHEQUE)->click();
    Select(*dlg, 2, 2);
    // A double click prints too. The signal carries column 3 and row 2, an unused cheque, so this
    // attempt gets as far as looking for the template.
    Q_EMIT dlg->Grid().GridDblClick(3, 2);
    CChequeView::SetTemplatePathsProvider({});
    EXPECT_EQ(messages.Texts(), (QStringList{ChequeBook::kSelectFirst, "只能打印未用状态的支票",
                                             "该种类型的支票模板不存在，请重新选择模板"}));
    EXPECT_TRUE(dlg->m_bPrepareNextCheque);
    // The result is still the initial 0: a failed print must not close the window.
    EXPECT_EQ(dlg->result(), 0);
}

TEST_F(ChequeManageDlgTest, AChangeThatCannotBeSavedIsTold)
{
    MessageLog messages;
    // The window has to load the document first; the file is replaced by a folder only afterwards,
    // so that the saving fails and not the opening.
    auto dlg = OpenWithCheques("6222", 2);
    // A folder where the document should be: no save can replace it.
    ASSERT_TRUE(QFile::remove(DocumentPath("6222")));
    ASSERT_TRUE(QDir().mkpath(DocumentPath("6222")));
    Select(*dlg, 1, 1);
    // Voiding suits this test because it opens no form, and no answer for one is installed here.
    dlg->Button(Dlg::IDC_VOID)->click();
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].contains("账户“6222”的支票簿无法保存")) << messages.Texts()[0].toStdString();
    EXPECT_EQ(dlg->Grid().GetCellText(kColState, 1, 0), "作废") << "the table keeps the change for another try";
}

TEST_F(ChequeManageDlgTest, EditingAChequeRewritesItsDatesOnlyOnceDrawn)
{
    std::function<int(QDialog&)> answer;
    ModalLog modals([&](QDialog& d) { return answer(d); });
    MessageLog messages;
    auto dlg = OpenWithCheques("6222", 3);
    // Row 1 holds the password. The dialog must not show it, and an edit that leaves the box alone
    // must not lose it.
    dlg->Grid().SetCellText(kColPassword, 1, 0, "1234567890123456");
    const double drawn = ToOleDate(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    // The rows get three different starting states, 未用, 领用 and 核销, because the state before the
    // edit decides which dates are written, not the one chosen in the dialog.
    dlg->Grid().SetCellText(kColState, 2, 0, "领用");
    dlg->Grid().SetCellNumType(kColUseDate, 2, 0, kDateCellType);
    dlg->Grid().SetCellNumber(kColUseDate, 2, 0, drawn);
    dlg->Grid().SetCellText(kColState, 3, 0, "核销");

    const auto edit = [&](int row, const QString& state, const QDate& use, const QDate& writeOff) {
        // State and dates are copied into the answer because it is stored outside and outlives
        // this call. Both dates are entered each time, so a date that stays empty was left out by
        // the command and not by the input.
        answer = [&, state, use, writeOff](QDialog& d) {
            auto& m = static_cast<CModifyChequeDlg&>(d);
            EXPECT_NE(m.PasswordEdit().text(), "1234567890123456");
            m.StateList().setCurrentText(state);
            m.UseDatePicker().setDate(use);
            m.VerifyDatePicker().setDate(writeOff);
            m.RemarkEdit().setText("改过");
            m.OkButton().click();
            return Result(d);
        };
        Select(*dlg, row, row);
        dlg->Button(Dlg::IDC_MODIFY_CHEQUE)->click();
    };
    // 未用 to 领用: the use date stays empty.
    edit(1, "领用", QDate(2024, 5, 1), QDate(2024, 5, 2));
    // 领用: the use date is rewritten, the write-off date is not.
    edit(2, "作废", QDate(2024, 5, 3), QDate(2024, 5, 4));
    // 核销: both dates are rewritten.
    edit(3, "核销", QDate(2024, 5, 5), QDate(2024, 5, 6));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();

    auto stored = ReadDocument("6222");
    EXPECT_EQ(Column(*stored, kColState), (QStringList{"领用", "作废", "核销"}));
    EXPECT_EQ(Column(*stored, kColRemark), (QStringList{"改过", "改过", "改过"}));
    EXPECT_EQ(stored->GetCellValueKind(kColUseDate, 1, 0), 0);
    EXPECT_EQ(stored->GetCellText(kColPassword, 1, 0), "1234567890123456") << "kept when not retyped";
    // OLE dates count days from 1899-12-30, and the cast drops the time of day: 2024-05-03 is day
    // 45415.
    EXPECT_EQ(QDate(1899, 12, 30).addDays(qint64(stored->GetCellNumber(kColUseDate, 2, 0))), QDate(2024, 5, 3));
    EXPECT_EQ(stored->GetCellValueKind(kColWriteOffDate, 2, 0), 0);
    EXPECT_EQ(stored->GetCellBackColor(5, 2, 0), stored->FindColorIndex(kVoidBillColor, 0)) << "a void look";
    EXPECT_EQ(QDate(1899, 12, 30).addDays(qint64(stored->GetCellNumber(kColUseDate, 3, 0))), QDate(2024, 5, 5));
    EXPECT_EQ(QDate(1899, 12, 30).addDays(qint64(stored->GetCellNumber(kColWriteOffDate, 3, 0))), QDate(2024, 5, 6));
    EXPECT_EQ(modals.Dialogs(), QStringList(3, "CModifyChequeDlg"));
}

TEST_F(ChequeManageDlgTest, ModifyingAnAccountKeepsItCurrent)
{
    ModalLog modals([](QDialog& d) {
        auto& dlg = static_cast<CAddAccountDlg&>(d);
        // The same dialog class serves adding and modifying, so the mode and the filled-in number
        // are what show that the right account was opened for change.
        EXPECT_EQ(dlg.m_nMode, int(CAddAccountDlg::kModify));
        EXPECT_EQ(dlg.Field(CAddAccountDlg::IDC_ACCOUNT).text(), "200");
        dlg.Field(CAddAccountDlg::IDC_BANK).setText("建行");
        dlg.OkButton().click();
        return Result(d);
    });
    MessageLog messages;
    // A second account that sorts first. If modifying refilled the list and lost its place, 100
    // would be current and the checks below would fail.
    AddAccount("100");
    auto dlg = OpenWithCheques("200", 2);
    dlg->AccountList().setCurrentRow(1);
    dlg->Button(Dlg::IDC_MODIFY_ACCOUNT)->click();
    CBankAccountInfo info;
    ReadAccountInfo("200", info);
    EXPECT_EQ(info.BankName, "建行");
    EXPECT_EQ(dlg->CurrentAccount(), "200");
    EXPECT_EQ(dlg->AccountList().currentItem()->text(), "200");
    // Heading and two cheques: changing the bank's name must leave the document shown as it was.
    EXPECT_EQ(dlg->Grid().GetRows(0), 3);
    EXPECT_TRUE(messages.Texts().isEmpty());
}
