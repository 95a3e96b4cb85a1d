// The cheque edit dialog: every field there and back, the payment password
// masked and changed only when typed, the state rule, the lists it offers
// and the payee look-up, on a real account set.
#include "chequebook/CModifyChequeDlg.h"
#include "core/SystemForms.h"
#include "ClockAt.h"

#include "chequebook/ChequeLists.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CGridlet2000.h"
#include "controls/CListCombo.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "platform/Clock.h"
#include "platform/OleDate.h"
#include "support/Interceptors.h"
#include "support/LoginStateScope.h"
#include "support/TempProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The time of day is deliberately uneven, so it can be recognised when it turns up in a stored
// write-off date.
const QDateTime kNow(QDate(2026, 3, 16), QTime(10, 20, 30));
const QString kPassword = QStringLiteral("1234567890123456");

QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// Gives each test its own program folder with an account set, cheque templates, customer-data
// lists and a fixed clock. The members are constructed before the constructor body runs, so the
// login scope and the folder are in place when the body sets the account set.
class ModifyChequeDlgTest : public testing::Test {
protected:
    ModifyChequeDlgTest()
    {
        AppState().m_strAccountSet = QStringLiteral("测试");
        const QString set = m_program.MakeAccountSet(AppState().m_strAccountSet);
        // Two templates at different depths and one text file that must stay off the list. The
        // files are left empty, as their names are enough for the template list.
        for (const char* templ : {"支票/转账支票.che", "支票/现金/现金支票.che", "支票/说明.txt"}) {
            const QString path = set + '/' + QString::fromUtf8(templ);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The first entry is the column heading and must not be offered as a purpose. 货款 stands
        // twice to show that a repeated text is listed once.
        WriteList(set + "/客户资料/用途表.gdl", {"用途", "货款", "工资", "货款"});
        // Abc公司 and ABC公司 differ in letter case alone.
        WriteList(set + "/客户资料/收款人列表.gdl", {"名称", "Abc公司", "ABC公司", "乙公司"});
        WriteList(ChequeLists::PayeeDocumentPath(), {"收款人全称", "甲公司Ltd", "丙公司"});
    }
    // A void function, because ASSERT_EQ returns without a value and so cannot stand in the
    // constructor itself. A failed save ends this helper but not the constructor that called it.
    static void WriteList(const QString& path, const QStringList& column1)
    {
        CGridlet2000 grid;
        // The texts go into column 1, so the grid needs two columns. Column 0 stays empty.
        grid.SetCols(2, 0);
        grid.SetRows(int(column1.size()), 0);
        for (int row = 0; row < column1.size(); ++row)
            grid.SetCellText(1, row, 0, column1[row]);
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_EQ(grid.SaveFile(path, 0), 1);
    }

    // Sets the dialog's fields to a drawn cheque. Call it before the dialog is initialised, and
    // change single fields after it, as the tests for the password and the state do.
    static void Fill(CModifyChequeDlg& dlg)
    {
        dlg.m_dUseDate = ToOleDate(QDateTime(QDate(2026, 3, 2), QTime(9, 15)));
        // Zero stands for no write-off date.
        dlg.m_dVerifyDate = 0;
        dlg.m_strChequeNo = "10203";
        dlg.m_strState = "领用";
        dlg.m_dCash = 1234.5;
        dlg.m_strTemplate = "转账支票";
        dlg.m_strPassword = kPassword;
        dlg.m_strReceiver = "张三";
        dlg.m_strPurpose = "货款";
        dlg.m_strLimit = "万";
        dlg.m_strPayee = "甲公司Ltd";
        dlg.m_strRemark = "备注";
    }

    LoginStateScope m_login;
    TempProgram m_program;
    ClockAt m_clock{kNow};
};

} // namespace

TEST_F(ModifyChequeDlgTest, EveryFieldGoesThereAndBackAndThePasswordIsNeverShown)
{
    CModifyChequeDlg dlg;
    Fill(dlg);
    // The lambda acts as the user: it runs in place of the modal loop, on the dialog already
    // initialised, and its return value becomes the result of DoModal.
    ModalLog modals([](QDialog& d) {
        auto& m = static_cast<CModifyChequeDlg&>(d);
        EXPECT_EQ(m.windowTitle(), "修改支票");
        // The mask, and nowhere on the dialog the password itself.
        EXPECT_EQ(m.PasswordEdit().text(), kPasswordMask);
        EXPECT_EQ(m.PasswordEdit().echoMode(), QLineEdit::Password);
        // findChildren searches the whole tree, so the edit fields inside the combo boxes are
        // looked at too.
        for (const QLineEdit* edit : m.findChildren<QLineEdit*>())
            EXPECT_FALSE(edit->text().contains(kPassword)) << edit->objectName().toStdString();

        EXPECT_EQ(m.UseDatePicker().date(), QDate(2026, 3, 2));
        EXPECT_EQ(m.VerifyDatePicker().date(), kNow.date());  // no write-off date yet: today
        EXPECT_EQ(m.NumberEdit().text(), "10203");
        // The whole list is compared, so the order of the states counts as well as their names.
        EXPECT_EQ(Items(m.StateList()), (QStringList{"核销", "领用", "套打", "未用", "作废"}));
        EXPECT_EQ(m.StateList().currentText(), "领用");
        EXPECT_EQ(m.CashEdit().text(), "1234.5");
        // Templates at any depth below 支票, no other file.
        EXPECT_EQ(Items(m.TemplateList()).size(), 2);
        EXPECT_TRUE(Items(m.TemplateList()).contains("现金支票"));
        EXPECT_EQ(m.TemplateList().currentText(), "转账支票");
        // Customer-data lists: each text once whatever its letter case.
        EXPECT_EQ(Items(m.PurposeBox()), (QStringList{"工资", "货款"}));
        EXPECT_EQ(Items(m.PayeeBox()).size(), 2);
        EXPECT_EQ(m.PurposeBox().currentText(), "货款");
        EXPECT_EQ(m.LimitList().currentText(), "万");
        EXPECT_EQ(m.PayeeBox().currentText(), "甲公司Ltd");
        EXPECT_EQ(m.RemarkEdit().text(), "备注");
        EXPECT_EQ(m.ReceiverEdit().text(), "张三");

        m.StateList().setCurrentText("核销");
        // The picker is given a date alone. The time of day stored with it comes from the clock,
        // as checked at the end.
        m.VerifyDatePicker().setDate(QDate(2026, 3, 10));
        m.CashEdit().setText("999.99");
        m.PurposeBox().setEditText("差旅");
        m.LimitList().setCurrentText("十万");
        m.OkButton().click();
        return m.result();
    });
    ASSERT_EQ(dlg.DoModal(), int(IDOK));
    // The edit field held the mask when OK was pressed, and the mask must not be taken for a new
    // password.
    EXPECT_EQ(dlg.m_strPassword, kPassword);  // untouched: nothing typed
    EXPECT_EQ(dlg.m_strState, "核销");
    EXPECT_DOUBLE_EQ(dlg.m_dCash, 999.99);
    EXPECT_EQ(dlg.m_strPurpose, "差旅");
    EXPECT_EQ(dlg.m_strLimit, "十万");
    EXPECT_EQ(dlg.m_strChequeNo, "10203");
    EXPECT_EQ(dlg.m_strTemplate, "转账支票");
    // The picker showed 2 March without a time, yet the stored 09:15 survives because the date was
    // left alone.
    EXPECT_EQ(FromOleDate(dlg.m_dUseDate), QDateTime(QDate(2026, 3, 2), QTime(9, 15)));
    // The new write-off date joins the day picked with the clock's time, giving 10 March 10:20:30.
    EXPECT_EQ(FromOleDate(dlg.m_dVerifyDate), QDateTime(QDate(2026, 3, 10), kNow.time()));
}

TEST_F(ModifyChequeDlgTest, ThePasswordChangesOnlyWhenANewOneIsTyped)
{
    // Each row gives the stored password, the keys pressed and the password expected after OK.
    // Typing after the mask gives 8888, not the mask followed by 8888, and a single Backspace
    // clears the whole password.
    const struct {
        const char* what;
        const char* stored;
        // The rows that type send real key events, which make a QLineEdit emit textEdited. A call
        // to setText would not.
        std::function<void(QLineEdit&)> type;
        const char* result;
    } cases[] = {
        {"typed after the mask", "1234567890123456", [](QLineEdit& e) { QTest::keyClicks(&e, "8888"); }, "8888"},
        {"the mask taken away", "1234567890123456", [](QLineEdit& e) { QTest::keyClick(&e, Qt::Key_Backspace); }, ""},
        {"no password before", "", [](QLineEdit& e) { QTest::keyClicks(&e, "77"); }, "77"},
        {"nothing typed", "4321", [](QLineEdit&) {}, "4321"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CModifyChequeDlg dlg;
        Fill(dlg);
        dlg.m_strPassword = QString::fromUtf8(c.stored);
        // Fills the controls without a modal loop, so the test can press keys and read the result
        // in plain sequence.
        dlg.OnInitDialog();
        c.type(dlg.PasswordEdit());
        // Every string contains the empty string, so the second condition leaves out the row with
        // no stored password.
        EXPECT_FALSE(dlg.PasswordEdit().text().contains(QString::fromUtf8(c.stored)) && *c.stored);
        dlg.OkButton().click();
        EXPECT_EQ(dlg.result(), int(IDOK));
        EXPECT_EQ(dlg.m_strPassword, QString::fromUtf8(c.result));
    }
}

TEST_F(ModifyChequeDlgTest, AnUnusedChequeCannotBecomePrintedAndTheAmountMustBeANumber)
{
    MessageLog messages;
    CModifyChequeDlg unused;
    Fill(unused);
    // Must be set before OnInitDialog, so that 未用 is the state the dialog starts from and returns
    // to.
    unused.m_strState = "未用";
    unused.OnInitDialog();
    unused.StateList().setCurrentText("套打");
    // The message comes at the moment of the choice, before OK, and the list then goes back to 未用.
    EXPECT_EQ(messages.Texts(), QStringList{CModifyChequeDlg::kUnusedToPrinted});
    EXPECT_EQ(unused.StateList().currentText(), "未用");

    // Empties the log, so that the next check sees messages from the second dialog alone.
    messages.Clear();
    CModifyChequeDlg drawn;
    Fill(drawn);
    drawn.OnInitDialog();
    // The same choice is accepted without a message when the cheque started as 领用.
    drawn.StateList().setCurrentText("套打");
    EXPECT_TRUE(messages.Texts().isEmpty());
    // A number written in Chinese characters is not accepted as an amount. OK then gives one
    // message and does not end the dialog with IDOK.
    drawn.CashEdit().setText("一千");
    drawn.OkButton().click();
    EXPECT_EQ(messages.Texts(), QStringList{"请输入一个数字。"});
    EXPECT_NE(drawn.result(), int(IDOK));
    // The same dialog takes a corrected amount, so a refused OK leaves it usable and keeps the
    // state chosen earlier.
    drawn.CashEdit().setText("1000");
    drawn.OkButton().click();
    EXPECT_EQ(drawn.result(), int(IDOK));
    EXPECT_EQ(drawn.m_strState, "套打");
}

TEST_F(ModifyChequeDlgTest, ThePayeeTypedIsCompletedToItsFullName)
{
    CModifyChequeDlg dlg;
    Fill(dlg);
    dlg.OnInitDialog();
    // Spaces on both sides and a lower-case ltd: the look-up ignores both differences and puts
    // back the list's own spelling.
    dlg.PayeeBox().setEditText(" 甲公司ltd ");
    // Called directly, so the test does not depend on the window system moving the focus.
    dlg.OnPayeeFocusLost();
    EXPECT_EQ(dlg.PayeeBox().currentText(), "甲公司Ltd");
    // Not in the list: kept as typed.
    dlg.PayeeBox().setEditText("丁公司");
    dlg.OnPayeeFocusLost();
    EXPECT_EQ(dlg.PayeeBox().currentText(), "丁公司");
}
