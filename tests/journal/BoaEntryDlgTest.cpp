// The journal entry dialog: the account's date range, short settlement
// numbers, the choices it starts with, and the entry it writes, on a real
// account set with the real account picker.
#include "journal/CBoaEntryDlg.h"

#include "AccountSetDb.h"
#include "Interceptors.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CMoneyEdit.h"
#include "core/Paths.h"
#include "journal/BoaEntryModel.h"
#include "journal/CAccountPicker.h"
#include "platform/Profile.h"

#include <QTest>

namespace {

// An enabled account; its ID.
int AddAccount(const QString& name, int bookType, const QString& createDate, const QString& closeOffDate)
{
    // A failed insert marks the test failed but doesn't stop it, because EXPECT_TRUE records the
    // failure and goes on. The values are bound to the placeholders, so quotes in a name need no
    // escaping.
    EXPECT_TRUE(AccountSetDb::Run(QStringLiteral("INSERT INTO AccountBookInfo (BookName, BookType, UsedFlag, CreateDate, "
                                                  "CloseOffDate) VALUES (?, ?, 1, ?, ?)"),
                                   {name, bookType, createDate, closeOffDate}));
    // SQLite reports the row of the connection's latest insert, so this must run before anything
    // else is inserted.
    return theDatabase.QueryValue("SELECT last_insert_rowid()").toInt();
}

// Writes the setting to the account set's own setting.ini, so an account set must be open. The
// tests call it before they create the dialog that is to follow the setting.
void SetShortNumbers(int value)
{
    Profile::WriteString(GetAccountSetPath() + "/setting.ini", "JiZhang", "JieSuanHao", QString::number(value));
}

// GoogleTest builds a new fixture object for each test, so accounts, triggers and other rows are
// set up inside the test that needs them.
class BoaEntryTest : public testing::Test {
protected:
    AccountSetDb db;
};

TEST_F(BoaEntryTest, TheDatesRunFromTheStartToTheEndOfTheOpenMonth)
{
    // The two texts go into the account row as they stand. The last day follows from the month of
    // closeOff: 2024-02-01 gives 2024-02-29.
    struct Case {
        const char* name;
        const char* create;
        const char* closeOff;
        QDate last;
    } const cases[] = {
        {"an open December ends on the 31st", "2025-03-10", "2025-12-01", QDate(2025, 12, 31)},
        {"a leap February ends on the 29th", "2024-01-01", "2024-02-01", QDate(2024, 2, 29)},
        {"a plain February on the 28th", "2023-01-01", "2023-02-01", QDate(2023, 2, 28)},
        {"a thirty-day month", "2026-04-02", "2026-04-01", QDate(2026, 4, 30)},
    };
    for (const Case& c : cases) {
        // Accounts pile up over the loop, all under the same name, so each case has to go by the
        // ID returned here.
        const int id = AddAccount("账户", 1, c.create, c.closeOff);
        const std::optional<EntryDateRange> range = BoaEntryModel::AccountDateRange(id);
        // The optional is dereferenced below, so an empty one must end the test here.
        ASSERT_TRUE(range) << c.name;
        // The first day is the creation date itself, even where it falls after the close-off date:
        // the last case starts on 2026-04-02, not 2026-04-01.
        EXPECT_EQ(range->first, QDate::fromString(c.create, Qt::ISODate)) << c.name;
        EXPECT_EQ(range->last, c.last) << c.name;

        BoaEntryModel values;
        values.m_nAccountId = id;
        values.m_nBookType = 1;
        // Five days past the end, so the picker must pull the date back: 2026-01-05 becomes
        // 2025-12-31 in the first case.
        values.m_date = c.last.addDays(5);
        CBoaEntryDlg dlg;
        dlg.Model() = values;
        ASSERT_TRUE(dlg.OnInitDialog()) << c.name;
        EXPECT_EQ(dlg.DatePicker().maximumDate(), c.last) << c.name;
        EXPECT_EQ(dlg.DatePicker().minimumDate(), range->first) << c.name;
        EXPECT_EQ(dlg.DatePicker().date(), c.last) << c.name;
    }
    // The loop added four accounts, so no row has this ID and the range comes back empty.
    EXPECT_FALSE(BoaEntryModel::AccountDateRange(999));
}

TEST_F(BoaEntryTest, OnlyTheLastFourCharactersOfALongerNumberAreKeptWhenAsked)
{
    // A setting above zero shortens, while 0 and -1 leave the number whole. A quote counts as a
    // character: AB'12 has five, so the last four are B'12.
    struct Case {
        const char* number;
        int setting;
        const char* shown;
    } const cases[] = {
        {"12345678901", 1, "8901"}, {"12345678901", 0, "12345678901"}, {"1234", 1, "1234"},
        {"AB'12", 2, "B'12"},        {"", 1, ""},                         {"No.1'2", -1, "No.1'2"},
    };
    const int id = AddAccount("银行", 1, "2026-01-01", "2026-03-01");
    for (const Case& c : cases) {
        // The rule is checked twice per case, directly here and then through the setting file and
        // the dialog's edit box.
        EXPECT_EQ(BoaEntryModel::ShortChequeId(c.number, c.setting), c.shown) << c.number << " " << c.setting;
        SetShortNumbers(c.setting);
        CBoaEntryDlg dlg;
        dlg.Model().m_nAccountId = id;
        dlg.Model().m_nBookType = 1;
        dlg.Model().m_strChequeId = c.number;
        ASSERT_TRUE(dlg.OnInitDialog());
        EXPECT_EQ(dlg.ChequeIdEdit().text(), c.shown) << c.number << " " << c.setting;
    }
    // Unset, the option is on.
    ASSERT_TRUE(QFile::remove(GetAccountSetPath() + "/setting.ini"));
    // The last case left -1 in the file, so the 1 must come from the default and not from a
    // leftover value.
    EXPECT_EQ(BoaEntryModel::ShortChequeIdSetting(), 1);
}

TEST_F(BoaEntryTest, ChoicesAreMadeOnlyByAWholeName)
{
    // The new name is also the beginning of 转账支票, the name shown for type 2, so a lookup by prefix
    // could select the wrong item.
    ASSERT_TRUE(AccountSetDb::Run("INSERT INTO ChequeType (ID, Name, BuildIn) VALUES (50, '转账', 0)"));
    // The expected indexes follow the list's order, not this one: abc公司 goes in last but stands at
    // index 0, and 乙公司 stands at 2.
    for (const char* unit : {"ABC有限公司", "乙公司", "abc公司"})
        ASSERT_TRUE(AccountSetDb::Run("INSERT INTO UnitTable (对方单位) VALUES (?)", {QString::fromUtf8(unit)}));
    for (const char* summary : {"付货款", "货款"})
        ASSERT_TRUE(AccountSetDb::Run("INSERT INTO AccountSummary (摘要) VALUES (?)", {QString::fromUtf8(summary)}));
    const int id = AddAccount("银行", 1, "2026-01-01", "2026-03-01");
    // An index of -1 with a text means the text is kept as typed without an item being selected.
    // In typeShown, a single space is the blank first item, chosen for type 0, while an empty text
    // means no selection at all, as for the unknown type 77.
    struct Case {
        const char* name;
        int chequeType;
        const char* oppCo;
        const char* summary;
        const char* typeShown;  // the selected settlement item
        const char* oppCoShown;
        int oppCoIndex;
        const char* summaryShown;
        int summaryIndex;
    } const cases[] = {
        {"a text that begins an item stays itself", 50, "ABC", "付", "转账", "ABC", -1, "付", -1},
        {"letter case aside a whole name is chosen", 2, "abc公司", "货款", "转账支票", "abc公司", 0, "货款", 1},
        {"an item in other letter case", 0, "ABC公司", "", " ", "abc公司", 0, "", -1},
        {"an unknown type selects nothing", 77, "乙公司", "付货款", "", "乙公司", 2, "付货款", 0},
    };
    for (const Case& c : cases) {
        CBoaEntryDlg dlg;
        dlg.Model().m_nAccountId = id;
        dlg.Model().m_nBookType = 1;
        dlg.Model().m_nChequeType = c.chequeType;
        dlg.Model().m_strOppCo = c.oppCo;
        dlg.Model().m_strSummary = c.summary;
        ASSERT_TRUE(dlg.OnInitDialog());
        EXPECT_EQ(dlg.ChequeTypeList().itemText(0), " ") << c.name;
        EXPECT_EQ(dlg.ChequeTypeList().currentText(), c.typeShown) << c.name;
        // A match takes the item's spelling: ABC公司 is given and abc公司 is shown.
        EXPECT_EQ(dlg.TextBox(EntryLookups::OppCo).currentText(), c.oppCoShown) << c.name;
        EXPECT_EQ(dlg.TextBox(EntryLookups::OppCo).currentIndex(), c.oppCoIndex) << c.name;
        EXPECT_EQ(dlg.TextBox(EntryLookups::Summary).currentText(), c.summaryShown) << c.name;
        EXPECT_EQ(dlg.TextBox(EntryLookups::Summary).currentIndex(), c.summaryIndex) << c.name;
    }
}

TEST_F(BoaEntryTest, OkWritesOneEntryOfTheGivenAccountAsTyped)
{
    // The entry's Operator column is filled from this application-wide name, so it must be set
    // before OK is clicked.
    AppState().m_strUserName = "出纳";
    // With shortening on, the five-character No'12 would lose its first letter before it is
    // written.
    SetShortNumbers(0);
    const int bank = AddAccount("银行", 1, "2026-01-01", "2026-03-01");
    AddAccount("现金", 0, "2026-01-01", "2026-03-01");
    // Money is debit less credit, so 100 and 30 give 70, and a credit of -20 gives 20. The
    // direction is 1 where just a credit is entered and 0 otherwise; the sign of the money can't
    // replace it, since that credit of -20 is stored as a positive amount.
    struct Case {
        const char* name;
        const char* debit;
        const char* credit;
        std::optional<QString> refused;
        double money;
        int direct;
    } const cases[] = {
        {"a credit", "0", "150.5", std::nullopt, -150.5, 1},
        {"a debit", "88.88", "", std::nullopt, 88.88, 0},
        {"debit and credit together: the debit's side", "100", "30", std::nullopt, 70, 0},
        {"a negative credit", "", "-20", std::nullopt, 20, 1},
        {"no amount", "0", "0.00", BoaEntryModel::kNoAmount, 0, 0},
        {"less than a fen is no amount", "0.0005", "", BoaEntryModel::kNoAmount, 0, 0},
    };
    for (const Case& c : cases) {
        // Clears the previous case's entry, so the row count below speaks for this case alone.
        ASSERT_TRUE(AccountSetDb::Run("DELETE FROM BookOfAccount"));
        CBoaEntryDlg dlg;
        dlg.Model().m_nAccountId = bank;
        dlg.Model().m_nBookType = 1;
        dlg.Model().m_nChequeType = 2;
        dlg.Model().m_date = QDate(2026, 3, 9);
        dlg.Model().m_strChequeId = "No'12";
        dlg.Model().m_strSummary = "O'Brien 货款";
        ASSERT_TRUE(dlg.OnInitDialog());
        // An account given by the caller is fixed: the picker shows it but can't be changed.
        EXPECT_FALSE(dlg.AccountPicker().isEnabled()) << c.name;
        EXPECT_EQ(dlg.AccountPicker().ChosenAccountId(), bank) << c.name;
        // Typed after OnInitDialog, which fills the controls from the model, so these texts are
        // what OK has to read back.
        dlg.DebitEdit().setText(c.debit);
        dlg.CreditEdit().setText(c.credit);
        dlg.TextBox(EntryLookups::Payee).setEditText("张'三");
        MessageLog messages;
        QTest::mouseClick(&dlg.OkButton(), Qt::LeftButton);
        // The checks below address the columns by position, so a change to this list must be
        // carried over to the r[] indexes.
        const auto rows = AccountSetDb::Rows(
            "SELECT AccountBookID, [Date], BookType, Operator, ChequeType, ChequeID, Money, MoneyDirect, Summary, Payee, "
            "VoucherID, Audited, ID FROM BookOfAccount");
        if (c.refused) {
            EXPECT_EQ(messages.Texts(), QStringList{*c.refused}) << c.name;
            EXPECT_NE(dlg.result(), QDialog::Accepted) << c.name;
            EXPECT_TRUE(rows.empty()) << c.name;
            // A refused entry leaves no row, so the column checks must be skipped.
            continue;
        }
        EXPECT_TRUE(messages.Texts().isEmpty()) << c.name;
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.name;
        ASSERT_EQ(rows.size(), 1u) << c.name;
        const QVariantList& r = rows[0];
        EXPECT_EQ(r[0].toInt(), bank) << c.name;
        EXPECT_EQ(r[1].toString(), "2026-03-09") << c.name;
        EXPECT_EQ(r[2].toInt(), 1) << c.name;
        EXPECT_EQ(r[3].toString(), "出纳") << c.name;
        EXPECT_EQ(r[4].toInt(), 2) << c.name;
        EXPECT_EQ(r[5].toString(), "No'12") << c.name;
        EXPECT_DOUBLE_EQ(r[6].toDouble(), c.money) << c.name;
        EXPECT_EQ(r[7].toInt(), c.direct) << c.name;
        EXPECT_EQ(r[8].toString(), "O'Brien 货款") << c.name;
        EXPECT_EQ(r[9].toString(), "张'三") << c.name;
        EXPECT_EQ(r[10].toString(), "") << c.name;
        EXPECT_EQ(r[11].toInt(), 0) << c.name;
        // The dialog hands the new row's ID back through its model.
        EXPECT_EQ(dlg.Model().m_nNewId, r[12].toInt()) << c.name;
    }
}

TEST_F(BoaEntryTest, NoAccountCancelsTheDialogAndAFailedWriteKeepsItOpen)
{
    {
        MessageLog messages;
        // Any modal dialog would be answered with OK, so the cancel result below shows that
        // DoModal gave up before running one.
        ModalLog modals([](QDialog&) { return int(IDOK); });
        CBoaEntryDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(messages.Texts(), QStringList{BoaEntryModel::kNoAccountGiven});
        EXPECT_TRUE(modals.Dialogs().isEmpty());
    }
    const int bank = AddAccount("银行", 1, "2026-01-01", "2026-03-01");
    // The trigger makes SQLite abort each insert with this text, which stands in for a real write
    // error and must reach the user.
    ASSERT_TRUE(AccountSetDb::Run("CREATE TRIGGER refuse BEFORE INSERT ON BookOfAccount BEGIN "
                                   "SELECT RAISE(ABORT, '磁盘已满'); END"));
    CBoaEntryDlg dlg;
    dlg.Model().m_nAccountId = bank;
    dlg.Model().m_nBookType = 1;
    // Without an amount, OK would stop at the amount check and not reach the failing insert.
    dlg.Model().m_nDebit = 500;
    ASSERT_TRUE(dlg.OnInitDialog());
    MessageLog messages;
    QTest::mouseClick(&dlg.OkButton(), Qt::LeftButton);
    // Two messages are expected, the general one first and the database's own text second. Both
    // are indexed below, so a wrong count must end the test.
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_EQ(messages.Messages()[0].text, BoaEntryModel::kWriteFailed);
    EXPECT_EQ(messages.Messages()[0].caption, "错误");
    EXPECT_TRUE(messages.Messages()[1].text.contains("磁盘已满")) << messages.Messages()[1].text.toStdString();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_F(BoaEntryTest, AnAccountThePickerDoesNotOfferIsRefusedOnOk)
{
    // A disabled account is not in the picker: nothing is chosen.
    ASSERT_TRUE(AccountSetDb::Run("INSERT INTO AccountBookInfo (BookName, BookType, UsedFlag, CreateDate, CloseOffDate) "
                                   "VALUES ('停用', 1, 0, '2026-01-01', '2026-03-01')"));
    CBoaEntryDlg dlg;
    // AddAccount always sets UsedFlag to 1, so the disabled account is inserted by hand and its ID
    // read here.
    dlg.Model().m_nAccountId = theDatabase.QueryValue("SELECT last_insert_rowid()").toInt();
    dlg.Model().m_nBookType = 1;
    // An amount is given so that the missing account is what remains to be refused.
    dlg.Model().m_nDebit = 500;
    ASSERT_TRUE(dlg.OnInitDialog());
    MessageLog messages;
    QTest::mouseClick(&dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), QStringList{BoaEntryModel::kChooseAccount});
    EXPECT_EQ(AccountSetDb::Rows("SELECT ID FROM BookOfAccount").size(), 0u);
}

} // namespace
