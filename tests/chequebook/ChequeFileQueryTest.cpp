// "支票查询" over the documents of the cheque book: each condition, the
// accounts read, the total, damaged documents, and the dialog's lists.
#include "ChequeFileFixtures.h"

#include "chequebook/CChequeFileQueryDlg.h"
#include "chequebook/CChequeQueryResultDlg.h"
#include "chequebook/ChequeFileQuery.h"
#include "chequebook/ChequeFileRows.h"
#include "controls/CExtDateTimeCtrl.h"
#include "platform/OleDate.h"
#include "view/TemplateTreeWalk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace ChequeFileBook;
using namespace ChequeFileQuery;

namespace {

// Writes cheque documents to disk, queries them and compares the cheque numbers found, first
// through the query functions and then through the dialog. Dates are held as OLE day numbers,
// which this helper makes for midnight, and zero stands for no date. Account and TwoAccounts put
// known cheques on disk, Found runs one set of conditions over the accounts and returns column
// kColNumber, and FillResultTable turns a query's grid into the table with its total. The expected
// lists depend on the rows in TwoAccounts, so a change there has to be followed through the tests.
double Day(int y, int m, int d) { return ToOleDate(QDateTime(QDate(y, m, d), QTime(0, 0))); }

// One row to be written by Account. A useDate of 0 leaves the date cell untouched, and an empty
// state is a value the state condition can match.
struct Cheque {
    const char* number;
    const char* state;
    double amount;
    const char* payee;
    double useDate;
};

QStringList ComboItems(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

} // namespace

class ChequeFileQueryTest : public ChequeFileTest {
protected:
    // An account whose document holds the cheques, each with a password.
    static void Account(const QString& account, const std::vector<Cheque>& cheques)
    {
        AddAccount(account);
        CGridlet2000 grid;
        LayOutNewDocument(grid, true);
        for (const Cheque& c : cheques) {
            // The row count is the index just past the last row, so each cheque is appended and
            // keeps the order of the list; row 0 holds the headings.
            const int r = grid.GetRows(0);
            grid.InsertRows(r, 1, 0);
            grid.SetCellText(kColNumber, r, 0, c.number);
            grid.SetCellText(kColState, r, 0, c.state);
            grid.SetCellNumber(kColAmount, r, 0, c.amount);
            grid.SetCellText(kColPayee, r, 0, c.payee);
            grid.SetCellText(kColTemplate, r, 0, "转账支票");
            // The prefix makes a password recognisable, for example PWA1 for cheque A1, so a test
            // can search the result table for one that slipped through.
            grid.SetCellText(kColPassword, r, 0, "PW" + QString::fromUtf8(c.number));
            if (c.useDate != 0) {
                // The cell is given its date type as well as its number; the result table is later
                // checked to have kept that type.
                grid.SetCellNumType(kColUseDate, r, 0, kDateCellType);
                grid.SetCellNumber(kColUseDate, r, 0, c.useDate);
            }
        }
        // A failed ASSERT in a helper leaves only the helper, so the calling test would run on and
        // fail at its own checks.
        ASSERT_TRUE(SaveDocument(grid, account).ok);
    }

    // The two accounts most tests query.
    static void TwoAccounts()
    {
        // Account 200 is written before 100 so that the ascending order expected later comes from
        // sorting and not from the order of creation. The amounts add up to 500 - 20 + 1200.5 + 0
        // = 1680.5.
        Account("200", {{"B1", "领用", 500, "乙公司", Day(2024, 3, 5)}, {"B2", "", -20, "丙公司", 0}});
        Account("100", {{"A1", "核销", 1200.5, "甲公司", Day(2024, 3, 1)}, {"A2", "未用", 0, "", 0}});
    }

    static QStringList Found(const Conditions& c, QStringList* problems = nullptr)
    {
        // A fresh grid for each call keeps rows of an earlier query out of the result.
        CGridlet2000 result;
        RunQuery(result, c, SortedAccountNumbers(), problems);
        return Column(result, kColNumber);
    }
};

TEST_F(ChequeFileQueryTest, TextAmountAndDateConditions)
{
    // Text is compared with case, so ABC does not equal abc. Every text contains the empty value,
    // which makes "包含" pass and "不包含" fail on it. "<>" is an operator for amounts only, and for
    // text it fails even where the two differ.
    const struct {
        const char* op;
        const char* text;
        const char* value;
        bool passes;
    } texts[] = {
        {"=", "乙公司", "乙公司", true},   {"=", "ABC", "abc", false},        {"包含", "乙公司北京", "公司", true},
        {"包含", "任意", "", true},        {"不包含", "任意", "", false},     {"不包含", "乙公司", "甲", true},
        {"包含", "Abc", "abc", false},     {"<>", "a", "b", false},
    };
    for (const auto& t : texts)
        EXPECT_EQ(TextPasses(t.op, t.text, t.value), t.passes) << t.op << " " << t.text << " " << t.value;

    // An empty value counts as zero: -0.01 is below it and 0 is not. An unknown operator passes
    // nothing. The last row needs a tolerance, because 0.1 + 0.2 is not exactly 0.3 in binary
    // floating point.
    const struct {
        const char* op;
        double amount;
        const char* value;
        bool passes;
    } amounts[] = {
        {"<", -0.01, "", true},    {"<", 0, "", false},       {"=", 1200.5, "1200.50", true}, {">", 10, "9.99", true},
        {">=", 10, "10", true},    {"<=", 10, "abc", false},  {"<>", 3, "4", true},           {"~", 3, "4", false},
        {"=", 0.1 + 0.2, "0.3", true},
    };
    for (const auto& a : amounts)
        EXPECT_EQ(AmountPasses(a.op, a.amount, a.value), a.passes) << a.op << " " << a.amount << " " << a.value;

    // The times are chosen to mislead a plain comparison. On 1 March the cheque's 0.1 of a day is
    // 02:24, before the 18:00 start, and on 5 March 0.9 is 21:36, after the 01:00 end; both pass
    // because only the days count.
    const QDateTime from(QDate(2024, 3, 1), QTime(18, 0)), to(QDate(2024, 3, 5), QTime(1, 0));
    EXPECT_TRUE(DatePasses(Day(2024, 3, 1) + 0.1, from, to)) << "whole days";
    EXPECT_TRUE(DatePasses(Day(2024, 3, 5) + 0.9, to, from)) << "a range given backwards";
    EXPECT_FALSE(DatePasses(Day(2024, 3, 6), from, to));
    // Zero means the cheque has no date, and such a cheque fails any date condition that is
    // switched on.
    EXPECT_FALSE(DatePasses(0, from, to)) << "no date";
}

TEST_F(ChequeFileQueryTest, WithoutConditionsEveryChequeOfEveryAccountIsFoundAndTotalled)
{
    TwoAccounts();
    CGridlet2000 found;
    RunQuery(found, Conditions(), SortedAccountNumbers(), nullptr);
    EXPECT_EQ(Column(found, kColNumber), (QStringList{"A1", "A2", "B1", "B2"})) << "accounts in ascending order";
    EXPECT_EQ(found.GetCols(0), 12);
    CGridlet2000 table;
    EXPECT_DOUBLE_EQ(FillResultTable(table, found), 1680.5);
    EXPECT_EQ(table.GetSheetName(0), "支票查询结果");
    EXPECT_EQ(table.GetCols(0), 12);
    EXPECT_EQ(table.GetCellText(11, 0, 0), "备注");
    // One heading row, four cheques and the total row make six rows, so the last index is 5.
    const int last = table.GetRows(0) - 1;
    EXPECT_EQ(last, 5);
    EXPECT_EQ(table.GetCellText(0, last, 0), "统计");
    EXPECT_DOUBLE_EQ(table.GetCellNumber(kColAmount, last, 0), 1680.5);
    EXPECT_EQ(table.GetCellNumType(kColUseDate, 1, 0), kDateCellType);
    // The whole table is searched, headings included, so a password is caught in whichever column
    // it might turn up.
    for (int c = 0; c < table.GetCols(0); ++c)
        for (int r = 0; r < table.GetRows(0); ++r) {
            EXPECT_FALSE(table.GetCellText(c, r, 0).startsWith("PW")) << c << "," << r;
            EXPECT_NE(table.GetCellText(c, r, 0), "支票密码");
        }
}

TEST_F(ChequeFileQueryTest, EachConditionNarrowsTheRows)
{
    TwoAccounts();
    Conditions c;
    c.accountOn = true;
    c.account = "200";
    EXPECT_EQ(Found(c), (QStringList{"B1", "B2"}));
    // The same Conditions object is used again with accountOn still set, so only the account
    // differs between these three queries.
    c.account = "999";
    EXPECT_TRUE(Found(c).isEmpty()) << "an account without a document";
    c.account = "../100";
    EXPECT_TRUE(Found(c).isEmpty()) << "no path outside the folder";

    // Each expected list follows from the four rows of TwoAccounts. An unchosen state matches only
    // an empty one, which is B2, and "amount < empty" means below zero, again B2 with -20. No row
    // has a write-off date, so even a whole year finds nothing. Of the three payees containing
    // "公司", the condition above zero removes B2.
    const struct {
        const char* name;
        std::function<void(Conditions&)> set;
        QStringList found;
    } cases[] = {
        {"state not chosen", [](Conditions& c) { c.stateOn = true; }, {"B2"}},
        {"state", [](Conditions& c) { c.stateOn = true, c.state = "未用"; }, {"A2"}},
        {"amount < empty", [](Conditions& c) { c.amountOn = true, c.amountOp = "<"; }, {"B2"}},
        {"amount >=", [](Conditions& c) { c.amountOn = true, c.amountOp = ">=", c.amountValue = "500"; }, {"A1", "B1"}},
        {"payee contains", [](Conditions& c) { c.payee = {true, "包含", "公司"}; }, {"A1", "B1", "B2"}},
        {"number not containing empty", [](Conditions& c) { c.number = {true, "不包含", ""}; }, {}},
        {"template", [](Conditions& c) { c.templ = {true, "=", "转账支票"}; }, {"A1", "A2", "B1", "B2"}},
        {"use date backwards",
         [](Conditions& c) {
             // From 5 March back to 2 March: the ends are put in order, B1 on 5 March falls
             // inside, A1 on 1 March lies outside, and the undated cheques drop out.
             c.useDate = {true, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QDateTime(QDate(2024, 3, 2), QTime(0, 0))};
         },
         {"B1"}},
        {"write-off date", [](Conditions& c) { c.writeOffDate = {true, QDateTime(QDate(2024, 1, 1), QTime()), QDateTime(QDate(2024, 12, 31), QTime())}; }, {}},
        {"two conditions",
         [](Conditions& c) { c.payee = {true, "包含", "公司"}, c.amountOn = true, c.amountOp = ">", c.amountValue = "0"; },
         {"A1", "B1"}},
    };
    for (const auto& k : cases) {
        // Starting from default conditions leaves just the ones set by this case switched on.
        Conditions one;
        k.set(one);
        EXPECT_EQ(Found(one), k.found) << k.name;
    }
}

TEST_F(ChequeFileQueryTest, ADamagedDocumentIsSkippedWithAMessage)
{
    TwoAccounts();
    QFile f(DocumentPath("200"));
    // Truncate replaces the good document at the same path, so account 200 is still listed but
    // can't be read, while account 100 must still be searched.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a grid at all");
    f.close();
    QStringList problems;
    EXPECT_EQ(Found(Conditions(), &problems), (QStringList{"A1", "A2"}));
    // ASSERT rather than EXPECT, since the next line reads the first entry and must not run on an
    // empty list.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("账户“200”的支票簿文件无法读取")) << problems[0].toStdString();
}

TEST_F(ChequeFileQueryTest, TheDialogOffersItsListsAndQueriesUntilClosed)
{
    // Has to exist before the dialog is made, because the date fields start at the current day and
    // are compared with kNow below.
    FixedClock clock;
    TwoAccounts();
    // The purpose list, a payee list of the older layout, and two templates.
    CGridlet2000 purposes;
    // Column 0 is left blank and the texts stand in column 1, so a list of one column needs two.
    purposes.SetCols(2, 0);
    purposes.SetRows(3, 0);
    purposes.SetCellText(1, 0, 0, "支票用途");
    purposes.SetCellText(1, 1, 0, "货款");
    purposes.SetCellText(1, 2, 0, "差旅费");
    ASSERT_EQ(purposes.SaveFile(Folder() + "/支票用途.gdl", 0), 1);
    // Codes stand in column 1 and full names in column 2; the dialog has to offer the names and
    // still find them by code.
    CGridlet2000 payees;
    payees.SetCols(3, 0);
    payees.SetRows(2, 0);
    payees.SetCellText(1, 0, 0, "助记码");
    payees.SetCellText(2, 0, 0, "收款人全称");
    payees.SetCellText(1, 1, 0, "YGS");
    payees.SetCellText(2, 1, 0, "乙公司");
    ASSERT_EQ(payees.SaveFile(Folder() + "/收款人.gdl", 0), 1);
    const QString templates = EnsureTemplateFolder();
    QDir().mkpath(templates + "/北京");
    // Empty files are enough, as only their names are listed, without the extension. One lies in a
    // subfolder to show that the folders below are walked too.
    for (const QString& name : {templates + "/现金支票.che", templates + "/北京/转账支票.che"}) {
        QFile t(name);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    }

    CChequeFileQueryDlg dlg;
    dlg.OnInitDialog();
    using D = CChequeFileQueryDlg;
    EXPECT_EQ(dlg.windowTitle(), "支票查询");
    EXPECT_EQ(ComboItems(dlg.Combo(D::IDC_ACCOUNT)), (QStringList{"100", "200"}));
    EXPECT_EQ(dlg.Combo(D::IDC_ACCOUNT).currentText(), "100");
    EXPECT_EQ(dlg.Combo(D::IDC_NUMBER_OP).currentText(), "=");
    EXPECT_EQ(dlg.Combo(D::IDC_AMOUNT_OP).currentText(), "<");
    EXPECT_EQ(ComboItems(dlg.Combo(D::IDC_PURPOSE)).size(), 2);
    EXPECT_TRUE(ComboItems(dlg.Combo(D::IDC_PURPOSE)).contains("差旅费"));
    EXPECT_EQ(ComboItems(dlg.Combo(D::IDC_PAYEE)), QStringList{"乙公司"}) << "the full name, not the code";
    EXPECT_EQ(ComboItems(dlg.Combo(D::IDC_TEMPLATE)).size(), 2);
    EXPECT_TRUE(ComboItems(dlg.Combo(D::IDC_TEMPLATE)).contains("转账支票"));
    EXPECT_EQ(dlg.Combo(D::IDC_STATE).currentText(), QString());
    EXPECT_EQ(dlg.Date(D::IDC_USE_FROM).date(), FixedClock::kNow.date());
    // The operator and value fields follow their check box: disabled while it is clear, enabled
    // once it is ticked.
    EXPECT_FALSE(dlg.Combo(D::IDC_PAYEE).isEnabled());
    dlg.Check(D::IDC_PAYEE_ON).setChecked(true);
    EXPECT_TRUE(dlg.Combo(D::IDC_PAYEE).isEnabled());
    EXPECT_TRUE(dlg.Combo(D::IDC_PAYEE_OP).isEnabled());
    // A short code typed is looked up and replaced by the full name.
    dlg.Combo(D::IDC_PAYEE).setEditText("ygs");
    // setEditText only changes the text, so the handler for a finished edit is called here
    // directly. The lower-case "ygs" finds "YGS", so the look-up ignores case.
    dlg.OnPayeeEdited();
    EXPECT_EQ(dlg.Combo(D::IDC_PAYEE).currentText(), "乙公司");

    double total = -1;
    QStringList shown;
    // Reads the result window while it is open, since the references are good only during this
    // call, and then closes it with IDCANCEL.
    ModalLog modals([&](QDialog& d) {
        auto& result = static_cast<CChequeQueryResultDlg&>(d);
        total = result.Total();
        shown = Column(result.Grid(), kColNumber);
        return int(IDCANCEL);
    });
    MessageLog messages;
    dlg.OkButton().click();
    // The payee condition ticked above is the only one on, so both accounts are searched and only
    // B1 is paid to "乙公司". The total row has no cheque number and therefore shows as an empty
    // text.
    EXPECT_EQ(shown, (QStringList{"B1", ""})) << "the row found and the total row";
    EXPECT_DOUBLE_EQ(total, 500);
    EXPECT_EQ(dlg.result(), 0) << "the dialog stays open";
    dlg.Check(D::IDC_STATE_ON).setChecked(true);
    // No cheque has this state, so the second search, which keeps the payee condition, finds
    // nothing: a message appears and the log of dialogs still holds just the first result window.
    dlg.Combo(D::IDC_STATE).setCurrentText("作废");
    dlg.OkButton().click();
    EXPECT_EQ(messages.Texts(), QStringList{"没找到符合条件的记录"});
    EXPECT_EQ(modals.Dialogs(), QStringList{"CChequeQueryResultDlg"});
}
