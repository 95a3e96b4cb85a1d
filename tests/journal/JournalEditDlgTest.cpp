// The journal row editor: the amount and settlement rules of OK on the
// window-free model, what an existing row shows, and the dialog's wiring
// (lists from the preset tables, read-only rows, the refusal) on a real
// account set.
#include "journal/CJournalEditDlg.h"

#include "AccountSetDb.h"
#include "Interceptors.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CMoneyEdit.h"
#include "journal/JournalEditModel.h"

#include <QLineEdit>
#include <QTest>

namespace {

QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

class JournalEditTest : public testing::Test {
protected:
    AccountSetDb db;
};

// Apply turns the typed texts into signed fen and a side. A debit keeps its sign, a credit is
// negated: 150.5 becomes -15050, and a credit of -12.34 becomes +1234 while staying on the credit
// side.
TEST_F(JournalEditTest, OkTakesTheDebitFirstAndRefusesNoAmount)
{
    // A type whose name begins another one's (转账 / 转账支票).
    ASSERT_TRUE(AccountSetDb::Run("INSERT INTO ChequeType (ID, Name, BuildIn) VALUES (50, '转账', 0)"));
    // Built after the insert, so that the list contains type 50. Names must match in full: 转账
    // gives 50 and not 2, and 转账支票 with a trailing space matches nothing and gives 0.
    const CChequeTypeList types;
    struct Case {
        const char* name;
        const char* debit;
        const char* credit;
        const char* type;
        std::optional<QString> error;
        Fen money;
        int direct;
        int chequeType;
    } const cases[] = {
        {"debit and credit together: the debit", "100", "50", "转账支票", std::nullopt, 10000, kDebitSide, 2},
        {"a debit below a fen counts as none", "0.0005", "20", "转账", std::nullopt, -2000, kCreditSide, 50},
        {"a credit below a fen is no amount", "0", "0.0009", "", JournalEditModel::kNoAmount, 0, kCreditSide, 0},
        {"both empty is no amount", "", "", "现金支票", JournalEditModel::kNoAmount, 0, kCreditSide, 1},
        {"a negative debit stays a debit", "-30", "0", "转账支票 ", std::nullopt, -3000, kDebitSide, 0},
        {"a credit alone", "0.00", "150.5", "自填方式", std::nullopt, -15050, kCreditSide, 0},
        {"a negative credit keeps its side", "", "-12.34", "转账", std::nullopt, 1234, kCreditSide, 50},
        {"letter case of a type counts", "1", "", "现金支票", std::nullopt, 100, kDebitSide, 1},
        {"a fraction of a fen rounds", "12.345", "", "", std::nullopt, 1235, kDebitSide, 0},
    };
    for (const Case& c : cases) {
        JournalEditModel model;
        // A value that no case expects, so a type of 0 in the result proves that Apply wrote it
        // and did not just leave the field alone.
        model.m_nChequeType = 9;
        const JournalEditFields fields{QString::fromUtf8(c.type), "12345", "记-7", QString::fromUtf8(c.debit),
                                       QString::fromUtf8(c.credit), "摘要", "对方", "部门", "项目", "资金", "张三"};
        // A refused row still changes the model: amount 0, the credit side, the type, the cheque
        // number and the voucher number are all set before the refusal is returned.
        EXPECT_EQ(model.Apply(fields, types), c.error) << c.name;
        EXPECT_EQ(model.m_nMoney, c.money) << c.name;
        EXPECT_EQ(model.m_nMoneyDirect, c.direct) << c.name;
        EXPECT_EQ(model.m_nChequeType, c.chequeType) << c.name;
        EXPECT_EQ(model.m_strChequeId, "12345") << c.name;
        EXPECT_EQ(model.m_strVoucherId, "记-7") << c.name;
        // The texts are taken only when the row is accepted.
        EXPECT_EQ(model.m_strPayee, c.error ? QString() : QStringLiteral("张三")) << c.name;
    }

    JournalEditModel model;
    // The fourth text is the debit. One that is no number gets its own message and is not treated
    // as an empty amount.
    EXPECT_EQ(model.Apply({"", "", "", "1x", "", "", "", "", "", "", ""}, types), EntryLookups::kNotANumber);
}

// The way back from stored fen to the two amount fields. The row's side alone decides which field
// is filled, the other shows 0, and a credit is negated again: -2000 shows as 20.00, +10000 as
// -100.00.
TEST_F(JournalEditTest, AnExistingRowShowsItsSideAndItsOwnType)
{
    ASSERT_TRUE(AccountSetDb::Run("INSERT INTO ChequeType (ID, Name, BuildIn) VALUES (50, '转账', 0)"));
    ASSERT_TRUE(AccountSetDb::Run("INSERT INTO ChequeType (ID, Name, BuildIn) VALUES (51, 'abc', 0)"));
    // Types 50 and 51 come last in the list, so the cases address them as count - 2 and count - 1
    // and don't depend on how many built-in types there are.
    const CChequeTypeList types;  // the built-in types, then 转账, abc
    const int count = types.GetCount();
    ASSERT_GE(count, 8);
    ASSERT_EQ(types.Entries()[1].name, "转账支票");
    struct Case {
        const char* name;
        Fen money;
        int direct;
        int type;
        const char* debit;
        const char* credit;
        // Type 0 means none and gives -1, no selection; a type number that is not in the list
        // falls back to item 0.
        int typeIndex;
    } const cases[] = {
        {"a debit", 10000, kDebitSide, 2, "100.00", "0", 1},
        {"a credit", -2000, kCreditSide, 50, "0", "20.00", count - 2},
        {"a negative credit", 10000, kCreditSide, 1, "0", "-100.00", 0},
        {"no type leaves the field empty", 5, kDebitSide, 0, "0.05", "0", -1},
        {"an unknown type gives the first item", 5, kDebitSide, 99, "0.05", "0", 0},
        {"the last type", 5, kDebitSide, 51, "0.05", "0", count - 1},
    };
    for (const Case& c : cases) {
        JournalEditModel model;
        model.m_nMoney = c.money;
        model.m_nMoneyDirect = c.direct;
        model.m_nChequeType = c.type;
        EXPECT_EQ(model.DebitText(), QString::fromUtf8(c.debit)) << c.name;
        EXPECT_EQ(model.CreditText(), QString::fromUtf8(c.credit)) << c.name;
        EXPECT_EQ(model.ChequeTypeIndex(types), c.typeIndex) << c.name;
    }
}

TEST_F(JournalEditTest, TheDialogShowsTheRowAndHandsBackWhatWasTyped)
{
    for (const char* unit : {"乙公司", "ABC有限公司", "abc", "甲公司"})
        ASSERT_TRUE(AccountSetDb::Run("INSERT INTO UnitTable (对方单位) VALUES (?)", {QString::fromUtf8(unit)}));
    // A row without a name must not become an empty item: the payee list below holds only 王五.
    ASSERT_TRUE(AccountSetDb::Run("INSERT INTO OwnerTable (姓名) VALUES (NULL)"));
    ASSERT_TRUE(AccountSetDb::Run("INSERT INTO OwnerTable (姓名) VALUES ('王五')"));

    CJournalEditDlg dlg;
    // A reference to the dialog's own model. It has to be filled before OnInitDialog, which copies
    // it into the controls, and it holds the result after OK.
    JournalEditModel& m = dlg.Model();
    m.m_bNew = false;
    m.m_date = QDate(2026, 3, 5);
    m.m_nChequeType = 2;
    m.m_strChequeId = "00012345";
    m.m_strVoucherId = "记-1";
    m.m_nMoney = -15050;
    m.m_nMoneyDirect = kCreditSide;
    m.m_strOppCo = "ABC";
    m.m_strPayee = "王五";
    dlg.OnInitDialog();

    EXPECT_FALSE(dlg.DatePicker().isEnabled());
    EXPECT_EQ(dlg.DatePicker().date(), QDate(2026, 3, 5));
    EXPECT_TRUE(dlg.OkButton().isEnabled());
    EXPECT_EQ(dlg.ChequeTypeBox().currentText(), "转账支票");
    EXPECT_EQ(dlg.ChequeIdEdit().text(), "00012345");
    EXPECT_EQ(dlg.VoucherEdit().text(), "记-1");
    EXPECT_EQ(dlg.DebitEdit().text(), "0.00");
    EXPECT_EQ(dlg.CreditEdit().text(), "150.50");
    // Sorted without regard to letter case, so abc stands before ABC有限公司; by plain character codes
    // the capitals would come first.
    EXPECT_EQ(Items(dlg.TextBox(EntryLookups::OppCo)), QStringList({"abc", "ABC有限公司", "乙公司", "甲公司"}));
    EXPECT_EQ(Items(dlg.TextBox(EntryLookups::Payee)), QStringList({"王五"}));
    // ABC is the beginning of one item and equals another but for its case. The field must still
    // show the stored text and not jump to either item.
    EXPECT_EQ(dlg.TextBox(EntryLookups::OppCo).currentText(), "ABC");

    // The user changes the debit and the payee and presses OK.
    MessageLog messages;
    dlg.DebitEdit().setText("88.8");
    // The credit is emptied, and the row moves from the credit to the debit side: 88.8 is handed
    // back as +8880 fen.
    dlg.CreditEdit().setText("");
    // A name that is not in the list, with a quote in it, must come back exactly as typed.
    dlg.TextBox(EntryLookups::Payee).setEditText("赵六'");
    QTest::mouseClick(&dlg.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m.m_nMoney, 8880);
    EXPECT_EQ(m.m_nMoneyDirect, kDebitSide);
    // The type was not touched, so its name in the box has to lead back to the same number.
    EXPECT_EQ(m.m_nChequeType, 2);
    EXPECT_EQ(m.m_strPayee, "赵六'");
    EXPECT_EQ(m.m_strOppCo, "ABC");
    EXPECT_EQ(m.m_date, QDate(2026, 3, 5));
}

// m_bNew is left at its default, which makes this a new row. Type and cheque number are set in the
// model only to show that the dialog ignores them for such a row and takes over the date alone.
TEST_F(JournalEditTest, ANewRowShowsOnlyItsDateAndNoAmountIsRefused)
{
    CJournalEditDlg dlg;
    dlg.Model().m_date = QDate(2026, 2, 28);
    dlg.Model().m_nChequeType = 2;
    dlg.Model().m_strChequeId = "not shown";
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.DatePicker().date(), QDate(2026, 2, 28));
    EXPECT_EQ(dlg.ChequeTypeBox().currentText(), "");
    EXPECT_EQ(dlg.ChequeIdEdit().text(), "");
    EXPECT_EQ(Items(dlg.ChequeTypeBox()).first(), "现金支票");  // no empty item

    MessageLog messages;
    // Nothing was typed, so both amounts are empty. OK has to give exactly one warning and leave
    // the dialog unaccepted.
    QTest::mouseClick(&dlg.OkButton(), Qt::LeftButton);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, "请输入借贷金额");
    EXPECT_EQ(messages.Messages()[0].caption, "提示");
    EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_ICONWARNING));
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_F(JournalEditTest, AReadOnlyRowCannotBeConfirmed)
{
    CJournalEditDlg dlg;
    dlg.Model().m_bNew = false;
    dlg.Model().m_bReadOnly = true;
    // 100 fen with the side left at its default appears in the debit field as 1.00: a read-only
    // row is still filled in, only OK is disabled.
    dlg.Model().m_nMoney = 100;
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.OkButton().isEnabled());
    EXPECT_EQ(dlg.DebitEdit().text(), "1.00");
}

} // namespace
