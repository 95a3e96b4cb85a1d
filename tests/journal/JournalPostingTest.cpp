// Printed bills into the journal: a printed cheque on the direct and the
// pop-up path (with the cash cheque's second entry), a printed deposit or
// remittance form with each refusal, and the record row's 已记账, on a real
// account set with real bills; the entry windows are answered through their
// own fields and buttons.
#include "journal/JournalPosting.h"

#include "LoginStateScope.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CMoneyEdit.h"
#include "chequebook/ChequeBookSteps.h"
#include "journal/CAccountPicker.h"
#include "journal/CBoaEntryDlg.h"
#include "model/CDesignDate.h"
#include "printing/PrintSequence.h"
#include "records/CAccountQueryModel.h"
#include "records/PrintRecord.h"
#include "records/RecordFixtures.h"

#include <QTest>

#include <deque>

namespace {

// Eight digits on purpose: the entry windows show just the last four, 5678, while a direct entry
// stores the whole number.
const QString kChequeNo = QStringLiteral("12345678");

// What an entry window showed.
struct Shown {
    // The tests build expected values by position, so the order of these fields must match the
    // braces there and in Answer.
    int account = 0;
    QString debit;
    QString credit;
    QString number;
    QDate date;
    QString type;
    QString summary;
    QString oppCo;
    // Compares every field, so a test can check a whole window, or a vector of windows, with one
    // EXPECT_EQ.
    bool operator==(const Shown&) const = default;
};
// Lets GoogleTest print a readable window when a comparison fails, not raw bytes.
std::ostream& operator<<(std::ostream& os, const Shown& s)
{
    return os << s.account << " " << s.debit.toStdString() << "/" << s.credit.toStdString() << " "
              << s.number.toStdString() << " " << s.date.toString(Qt::ISODate).toStdString() << " "
              << s.type.toStdString() << " " << s.summary.toStdString() << " " << s.oppCo.toStdString();
}

// Answers each entry window with the next answer (OK clicks its button).
class EntryWindows {
public:
    // The callback holds this, so the object must stay where it was built for as long as m_log
    // lives.
    explicit EntryWindows(std::deque<bool> answers)
        : m_answers(std::move(answers)), m_log([this](QDialog& d) { return Answer(d); })
    {
    }
    std::vector<Shown> shown;

private:
    // Records the window before answering it, so a cancelled window still counts in shown.
    int Answer(QDialog& dialog)
    {
        // A dialog of another class is cancelled without being recorded and without using up an
        // answer.
        auto* entry = dynamic_cast<CBoaEntryDlg*>(&dialog);
        if (!entry)
            return IDCANCEL;
        shown.push_back(Shown{entry->AccountPicker().ChosenAccountId(), entry->DebitEdit().text(),
                              entry->CreditEdit().text(), entry->ChequeIdEdit().text(), entry->DatePicker().date(),
                              entry->ChequeTypeList().currentText(),
                              entry->TextBox(EntryLookups::Summary).currentText(),
                              entry->TextBox(EntryLookups::OppCo).currentText()});
        // When the answers run out the window is cancelled. An unexpected extra window therefore
        // does not hang the test but shows up as one entry too many in shown.
        const bool ok = !m_answers.empty() && m_answers.front();
        if (!m_answers.empty())
            m_answers.pop_front();
        if (!ok)
            return IDCANCEL;
        // The real button is clicked so that the window's own checks and writing run. If it
        // refuses, as for a deposit without an amount, the result is not Accepted and the caller
        // gets IDCANCEL although the answer was OK.
        QTest::mouseClick(&entry->OkButton(), Qt::LeftButton);
        return entry->result() == QDialog::Accepted ? IDOK : IDCANCEL;
    }
    std::deque<bool> m_answers;
    // Declared after m_answers, so the queue exists before the callback can run and outlives it on
    // destruction.
    ModalLog m_log;
};

// The posting registered with the print sequence and the account query while it lives.
struct RegisteredPosting {
    RegisteredPosting() { JournalPosting::RegisterJournalPosting(); }
    ~RegisteredPosting() { JournalPosting::UnregisterJournalPosting(); }
    // A copy would unregister the posting in its own destructor while the first object still
    // counts on it.
    RegisteredPosting(const RegisteredPosting&) = delete;
    RegisteredPosting& operator=(const RegisteredPosting&) = delete;
};

// Returns the new account's ID. The ID must be read straight after the insert, since
// last_insert_rowid gives the latest insert on the connection. EXPECT is used because ASSERT
// cannot return from a function with a value.
int AddAccount(const QString& name, int bookType, const QString& bankAccount)
{
    EXPECT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (BookName, BookType, UsedFlag, BankAccount, "
                                       "CreateDate, CloseOffDate) VALUES (?, ?, 1, ?, '2024-01-01', '2024-03-01')",
                                       {name, bookType, bankAccount})),
              0);
    return theDatabase.QueryValue("SELECT last_insert_rowid()").toInt();
}

// Name and text of one edit part. The names matter, because the posting finds the amount, the
// accounts and the other party on the form by them.
struct Part {
    const char* name;
    const char* text;
};

class JournalPostingTest : public testing::Test {
protected:
    // The user name set here is what the written entries must carry in their Operator column.
    JournalPostingTest() { AppState().m_strUserName = QStringLiteral("出纳"); }

    // A saved bill of these edit parts and a date part (when date is valid),
    // its print record written.
    void MakeBill(const QString& name, int type, const std::vector<Part>& parts, const QDate& date)
    {
        // Replaces the bill of the previous case, so settings made on the old view or form are
        // gone and have to be made again after this call.
        m_bill = std::make_unique<SavedBill>(db, name);
        for (const Part& p : parts)
            AddEdit(m_bill->Form(), QString::fromUtf8(p.name), QString::fromUtf8(p.name) == "金额",
                    QString::fromUtf8(p.text), true);
        // With an invalid date the form gets no date part at all, which is how the test of a bill
        // without a date is set up.
        if (date.isValid())
            AddPart<CDesignDate>(m_bill->Form(), kKindDate, QStringLiteral("日期"))->SetDate(QDateTime(date, QTime(9, 0)));
        m_bill->Form().m_nBillType = type;
        m_recordId = InsertPrintRecord(m_bill->View());
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_GT(m_recordId, 0);
    }
    // Reads the record made by the last MakeBill, so MakeBill must have run first or m_bill is
    // null.
    QString Posted() const { return m_bill->Stored(m_recordId, QStringLiteral("已记账")).toString(); }
    // Rows come in the order they were written. Tests index the columns by position: 0 is the
    // account, 1 the date and 6 the signed amount, so a new column belongs at the end.
    static std::vector<QVariantList> Entries()
    {
        return RecordDatabase::Rows("SELECT AccountBookID, [Date], BookType, ChequeType, ChequeID, Summary, Money, "
                                    "MoneyDirect, Operator FROM BookOfAccount ORDER BY ID");
    }

    LoginStateScope login;
    // Declared before m_bill, so the bill is destroyed while its database is still there.
    RecordDatabase db;
    FixedClock clock;
    std::unique_ptr<SavedBill> m_bill;
    int m_recordId = 0;
};

// The apostrophe in the purpose would break any SQL text put together by plain joining, so a
// correct row also shows that the summary is passed as a value.
const std::vector<Part> kChequeParts{{"用途", "O'Brien 货款"}, {"金额", "1234.56"}, {"收款人全称", "乙公司"}};

TEST_F(JournalPostingTest, APrintedChequeIsPostedDirectlyOrThroughTheEntryWindows)
{
    struct Case {
        const char* name;
        bool popUp;
        int type;  // 1 现金支票, 2 转账支票
        bool cashAccount;
        // One answer for each expected window, in the order they open: the bank's first, then the
        // cash box's.
        std::deque<bool> answers;
        int windows;
        QStringList messages;
        int entries;
        // On the pop-up path the mark follows the bank's window alone: with the bank cancelled and
        // the cash entry accepted, one entry is written and the mark stays 否. The direct path
        // writes its entry and leaves the mark at 否 too.
        const char* posted;
    } const cases[] = {
        {"direct: one credit entry, no cash entry even for a cash cheque", false, 1, true, {}, 0, {}, 1, "否"},
        {"pop-up, a transfer cheque: one window", true, 2, true, {true}, 1, {}, 1, "是"},
        {"pop-up, a cash cheque: the bank's and the cash box's entries", true, 1, true, {true, true}, 2, {}, 2, "是"},
        {"a cancelled bank entry still offers the cash entry", true, 1, true, {false, true}, 2, {}, 1, "否"},
        {"a cash cheque without a cash account", true, 1, false, {true}, 1,
         {JournalPosting::kNoCashAccountForCheque}, 1, "是"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one database, so rows left by the case before would spoil the account
        // choice and the entry count.
        ASSERT_EQ(theDatabase.Execute("DELETE FROM AccountBookInfo"), 0);
        ASSERT_EQ(theDatabase.Execute("DELETE FROM BookOfAccount"), 0);
        const int bank = AddAccount("基本户", 1, "6222");
        // The 0 is a mere filler: without a cash account no second window is expected, so it is
        // not compared.
        const int cash = c.cashAccount ? AddAccount("现金", 0, "") : 0;
        MakeBill(QStringLiteral("转账支票"), c.type, kChequeParts, QDate(2024, 3, 10));
        // Set after MakeBill because each case has a new view.
        m_bill->View().m_bPopJournalWnd = c.popUp ? 1 : 0;

        MessageLog messages;
        // Both logs must exist before the posting starts, since they take the messages and windows
        // it raises.
        EntryWindows windows(c.answers);
        JournalPosting::PostChequeToJournal(m_bill->View(), kChequeNo, m_recordId, bank);

        EXPECT_EQ(messages.Texts(), c.messages);
        // ASSERT, because the checks below index into shown.
        ASSERT_EQ(int(windows.shown.size()), c.windows);
        const QString typeName = c.type == 1 ? "现金支票" : "转账支票";
        if (c.windows > 0) {
            // A cheque takes money out of the bank, so 1234.56 stands under credit and the debit
            // is 0.00.
            EXPECT_EQ(windows.shown[0],
                      (Shown{bank, "0.00", "1234.56", "5678", QDate(2024, 3, 10), typeName, "O'Brien 货款", "乙公司"}));
        }
        if (c.windows > 1) {
            // The cash box mirrors the bank: the 1234.56 drawn with the cheque comes in as a
            // debit, with the same number, date and texts.
            EXPECT_EQ(windows.shown[1],
                      (Shown{cash, "1234.56", "0.00", "5678", QDate(2024, 3, 10), typeName, "O'Brien 货款", "乙公司"}));
        }
        const auto rows = Entries();
        ASSERT_EQ(int(rows.size()), c.entries);
        if (!c.popUp) {
            // A credit is stored as a negative amount with MoneyDirect 1, so 1234.56 on the form
            // becomes -1234.56. No window shortens the number here, so all eight digits are kept.
            const QVariantList expected{bank, "2024-03-10", 1, 0, kChequeNo, "O'Brien 货款", -1234.56, 1, "出纳"};
            EXPECT_EQ(rows[0], expected);
        }
        EXPECT_EQ(Posted(), c.posted);
    }
}

TEST_F(JournalPostingTest, TheChequesAccountIsFoundByItsNumberWhenNotGiven)
{
    const int bank = AddAccount("基本户", 1, "6222");
    // The second row puts cheque X1 in the book under account -1, so its number is found but leads
    // to no real account.
    ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO ChequeBook (AcctID, ChequeNo) VALUES (?, ?), (-1, 'X1')",
                                       {bank, kChequeNo})),
              0);
    MakeBill(QStringLiteral("转账支票"), 2, kChequeParts, QDate(2024, 3, 10));
    m_bill->View().m_bPopJournalWnd = 0;
    MessageLog messages;
    // An account of -1 means not given; the posting then has to find the bank through the cheque
    // number.
    JournalPosting::PostChequeToJournal(m_bill->View(), kChequeNo, m_recordId, -1);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0][0].toInt(), bank);

    JournalPosting::PostChequeToJournal(m_bill->View(), "X1", m_recordId, -1);
    EXPECT_EQ(messages.Texts(), QStringList{"无法得到支票号X1所在的账户"});
    // Still the one entry from the first call: the failed lookup warns and writes nothing.
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(JournalPostingTest, ABillWithoutAmountOrDatePostsZeroOnTheDayWithoutADate)
{
    const int bank = AddAccount("基本户", 1, "6222");
    MakeBill(QStringLiteral("转账支票"), 2, {{"用途", "无金额"}}, QDate());
    m_bill->View().m_bPopJournalWnd = 0;
    JournalPosting::PostChequeToJournal(m_bill->View(), kChequeNo, m_recordId, bank);
    ASSERT_EQ(Entries().size(), 1u);
    // Day zero of the OLE automation date count. A missing date is stored as this day and a
    // missing amount as 0; neither stops the direct posting.
    EXPECT_EQ(Entries()[0][1].toString(), "1899-12-30");
    EXPECT_EQ(Entries()[0][6].toDouble(), 0.0);
}

TEST_F(JournalPostingTest, APrintedSlipIsOfferedForItsAccountOrRefusedWithAWarning)
{
    struct Case {
        const char* name;
        const char* bill;
        // In these cases type 5 needs the part 收款人账号, types 3, 7 and 8 need 汇款人账号, and type 2 is
        // passed over without a message.
        int type;
        // The cases that lack the needed part carry the other party's account with the bank's own
        // number 6222, so reading the wrong part would find an account and fail the test.
        std::vector<Part> parts;
        bool cashAccount;
        std::deque<bool> answers;
        // 1 means that an account was matched and its window offered, not that anything was
        // written: it is also 1 when both windows are cancelled or OK is refused for want of an
        // amount.
        int result;
        QStringList messages;
        // A remittance pays out of the matched account, so 800 is a credit. A cash deposit of 50.5
        // is a debit of 50.50 for the bank and a credit of 50.50 for the cash box.
        std::vector<Shown> shown;  // account 1 is the bank, 2 the cash box
        const char* posted;
    } const cases[] = {
        {"another business type posts nothing", "转账支票", 2, {{"汇款人账号", "6222"}}, true, {}, 0, {}, {}, "否"},
        {"a remittance form without its account part", "电汇凭证", 7, {{"收款人账号", "6222"}}, true, {}, 0,
         {"没有找到汇款人账号信息，无法记账\n请确认模板中有【汇款人账号】部件"}, {}, "否"},
        {"a deposit form without its account part", "进账单", 5, {{"汇款人账号", "6222"}}, true, {}, 0,
         {"没有找到收款人账号信息，无法记账\n请确认模板中有【收款人账号】部件"}, {}, "否"},
        {"an empty account", "进账单", 5, {{"收款人账号", ""}}, true, {}, 0, {"收款人账号为空，无法记账。"}, {}, "否"},
        {"an empty remitter's account", "信汇凭证", 8, {{"汇款人账号", ""}}, true, {}, 0, {"汇款人账号为空，无法记账。"}, {},
         "否"},
        {"an account no journal account has", "电汇凭证", 3, {{"汇款人账号", "9999"}}, true, {}, 0,
         {"没有与汇款人账号相同的账户，无法记账。\n账户中的银行账号必须与汇款人账号一致"}, {}, "否"},
        {"a deposit to an unknown account", "进账单", 5, {{"收款人账号", "9999"}}, true, {}, 0,
         {"没有与收款人账号相同的账户，无法记账。\n账户中的银行账号必须与收款人账号一致"}, {}, "否"},
        {"a remittance: a payment from the remitter's account", "电汇凭证", 7,
         {{"汇款人账号", "6222"}, {"收款人全称", "丙公司"}, {"用途", "房租"}, {"金额", "800"}}, true, {true}, 1, {},
         {{1, "0.00", "800.00", "", QDate(2024, 3, 10), "电汇凭证", "房租", "丙公司"}}, "是"},
        {"a deposit form without an amount: OK asks for one", "进账单", 5,
         {{"收款人账号", "6222"}, {"汇款人全称", "丁公司"}}, true, {true}, 1, {"请填写借贷金额"},
         {{1, "0.00", "0.00", "", QDate(2024, 3, 10), "商业汇票", "", "丁公司"}}, "否"},
        {"a cash deposit: the bank's and the cash box's entries", "现金存款单", 5,
         {{"收款人账号", "6222"}, {"金额", "50.5"}}, true, {false, false}, 1, {},
         {{1, "50.50", "0.00", "", QDate(2024, 3, 10), "商业汇票", "", ""},
          {2, "0.00", "50.50", "", QDate(2024, 3, 10), "商业汇票", "", ""}},
         "否"},
        {"a cash deposit without a cash account", "现金存款单", 5, {{"收款人账号", "6222"}, {"金额", "50.5"}}, false,
         {true}, 1, {JournalPosting::kNoCashAccountForDeposit},
         {{1, "50.50", "0.00", "", QDate(2024, 3, 10), "商业汇票", "", ""}}, "是"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(theDatabase.Execute("DELETE FROM AccountBookInfo"), 0);
        // Restarts the account IDs at 1. Without it they would go on counting from the case
        // before, and the literal 1 and 2 in the table would not match.
        ASSERT_EQ(theDatabase.Execute("DELETE FROM sqlite_sequence WHERE name = 'AccountBookInfo'"), 0);
        ASSERT_EQ(AddAccount("基本户", 1, "6222"), 1);
        if (c.cashAccount) {
            // Added second so that it gets ID 2, as the table expects.
            ASSERT_EQ(AddAccount("现金", 0, ""), 2);
        }
        MakeBill(QString::fromUtf8(c.bill), c.type, c.parts, QDate(2024, 3, 10));
        MessageLog messages;
        EntryWindows windows(c.answers);
        EXPECT_EQ(JournalPosting::PostSlipToJournal(m_bill->View(), QString(), m_recordId), c.result);
        EXPECT_EQ(messages.Texts(), c.messages);
        // Compares the whole list, so a missing, extra or swapped window fails as well.
        EXPECT_EQ(windows.shown, c.shown);
        EXPECT_EQ(Posted(), c.posted);
    }
}

TEST_F(JournalPostingTest, MarkingARowThatIsNotThereChangesNothing)
{
    MakeBill(QStringLiteral("转账支票"), 2, kChequeParts, QDate(2024, 3, 10));
    MessageLog messages;
    // An ID that no record has: the call must stay silent and leave the existing record at 否.
    JournalPosting::MarkRecordPosted(m_bill->View(), m_recordId + 100, true);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Posted(), "否");
    JournalPosting::MarkRecordPosted(m_bill->View(), m_recordId, true);
    EXPECT_EQ(Posted(), "是");
    // The mark can be taken back, so the flag is written as given and not just switched on.
    JournalPosting::MarkRecordPosted(m_bill->View(), m_recordId, false);
    EXPECT_EQ(Posted(), "否");
}

TEST_F(JournalPostingTest, OnlyAPrintedChequeIsPostedAfterItsBookRowAndOnlyWithBookkeepingOn)
{
    const int bank = AddAccount("基本户", 1, "6222");
    // An optional, so that the posting can be unregistered in the middle of the test by reset.
    std::optional<RegisteredPosting> registered(std::in_place);
    struct Case {
        const char* name;
        int printed;  // 1 printed, 0 pre-issued
        int postJournal;
        bool inBook;
        int entries;
    } const cases[] = {
        {"printed with bookkeeping on", 1, 1, true, 1},
        {"pre-issued", 0, 1, true, 0},
        {"bookkeeping off", 1, 0, true, 0},
        {"a cheque the book does not hold", 1, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(theDatabase.Execute("DELETE FROM BookOfAccount"), 0);
        ASSERT_EQ(theDatabase.Execute("DELETE FROM ChequeBook"), 0);
        MakeBill(QStringLiteral("转账支票"), 2, kChequeParts, QDate(2024, 3, 10));
        // Must be set again for each case, since MakeBill has just built a new form.
        m_bill->Form().m_bCheque = 1;
        if (c.inBook) {
            ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO ChequeBook (AcctID, ChequeNo, ChequeTempl, State) "
                                               "VALUES (?, ?, '转账支票', '未用')",
                                               {bank, kChequeNo})),
                      0);
        }
        CChequeView& view = m_bill->View();
        view.m_bPostJournal = c.postJournal;
        view.m_bPopJournalWnd = 0;
        // No account is handed over here. The expected bank comes from the AcctID of the cheque's
        // book row, and without that row nothing is posted.
        ChequeBookSteps::UpdateChequeBookAfterPrint(view, kChequeNo, c.printed, m_recordId);
        const auto rows = Entries();
        ASSERT_EQ(int(rows.size()), c.entries);
        if (c.entries)
            EXPECT_EQ(rows[0][0].toInt(), bank);
    }
    registered.reset();
    // Unregistering must also take the entry dialog away from the account query, not leave a stale
    // callback behind.
    EXPECT_FALSE(GetJournalEntryDialog());
}

TEST_F(JournalPostingTest, TheAccountQueryAsksThroughTheEntryWindowForEachRecord)
{
    const int bank = AddAccount("基本户", 1, "6222");
    RegisteredPosting registered;
    // An empty function here would throw when called below, so the test stops first.
    ASSERT_TRUE(GetJournalEntryDialog());
    JournalEntryRequest request;
    request.accountId = bank;
    request.bookType = 1;
    request.date = QDate(2024, 2, 20);
    // The window cuts this to its last four digits, and what the window shows is what gets stored:
    // 2345, unlike the direct cheque path.
    request.settlementNumber = "00012345";
    request.summary = "报销";
    request.counterParty = "乙公司";
    request.debit = 0;
    request.credit = 99.99;
    struct Case {
        const char* name;
        bool ok;
        bool written;
    } const cases[] = {{"OK writes the entry", true, true}, {"Cancel writes nothing", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(theDatabase.Execute("DELETE FROM BookOfAccount"), 0);
        EntryWindows windows({c.ok});
        // The return value tells the account query whether an entry was really written, so Cancel
        // must give false.
        EXPECT_EQ(GetJournalEntryDialog()(request), c.written);
        ASSERT_EQ(windows.shown.size(), 1u);
        // The request names no cheque type, so the list shows its blank item, a single space, and
        // the stored ChequeType is 0.
        EXPECT_EQ(windows.shown[0], (Shown{bank, "0.00", "99.99", "2345", QDate(2024, 2, 20), " ", "报销", "乙公司"}));
        const auto rows = Entries();
        ASSERT_EQ(rows.size(), c.written ? 1u : 0u);
        if (c.written) {
            const QVariantList expected{bank, "2024-02-20", 1, 0, "2345", "报销", -99.99, 1, "出纳"};
            EXPECT_EQ(rows[0], expected);
        }
    }
}

} // namespace
