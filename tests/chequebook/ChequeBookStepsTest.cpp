// The cheque book's steps around a print, on a bill in a real view and a real
// account-set database: the printed cheque's row, the next number with its
// account and password, the bill query's void.
#include "chequebook/ChequeBookSteps.h"

#include "chequebook/ChequeBook.h"
#include "model/CDesignDate.h"
#include "printing/PrintSequence.h"
#include "records/ChequeBookLink.h"
#include "records/RecordFixtures.h"

using namespace ChequeBookSteps;

namespace {

const QString kTransfer = QStringLiteral("转账支票");
const QString kCash = QStringLiteral("现金支票");

QString Stored(int id, const char* column)
{
    // A column name cannot be bound as a value, so it is put into the text; the ID is bound. A row
    // that does not exist reads as "<no row>", which differs from an empty column and from the
    // "<null>" of a NULL one.
    const QStringList values = RecordDatabase::Column(
        QStringLiteral("SELECT %1 FROM ChequeBook WHERE ID = ?").arg(QLatin1String(column)), {id});
    return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
}

int AddCheque(int acct, const QString& templ, const QString& number, const QString& password = QString())
{
    const int id = ChequeBook::AddCheque(acct, templ, number);
    EXPECT_GT(id, 0);
    // The register's own call takes no password, so it is written afterwards by a direct update.
    // Without one the column is left as the register made it.
    if (!password.isEmpty()) {
        EXPECT_EQ(theDatabase.Execute(CSql("UPDATE ChequeBook SET PsWd = ? WHERE ID = ?", {password, id})), 0);
    }
    return id;
}

// A cheque bill 转账支票 with its number recorded, saved in the set.
class ChequeBill : public testing::Test {
protected:
    void SetUp() override
    {
        m_bill = std::make_unique<SavedBill>(m_db, kTransfer);
        // With this flag at 0 the steps leave the book alone and numbers just count up; two tests
        // below switch it off to show that.
        m_bill->Form().m_bCheque = 1;
        m_number = AddEdit(m_bill->Form(), "支票号码", false, "", true);
    }
    // Runs after each test, including those that registered nothing, so that steps registered in
    // one test cannot act in the next.
    void TearDown() override { ChequeBookSteps::UnregisterChequeBookSteps(); }

    // The record table with the number column, and one printed row of number.
    void Record(const QString& number)
    {
        // The table is made on the first call and reused later, so a test can look at the bill
        // while no record exists yet.
        if (m_table.isEmpty())
            m_table = MakeRecordTable(m_bill->Path(), {{"支票号码_str", GetTextColumnType(), 1, 1, 0}});
        ASSERT_EQ(theDatabase.Execute(
                      CSql(QStringLiteral("INSERT INTO %1 (Col1, Col7) VALUES ('是', ?)").arg(m_table), {number})),
                  0);
    }

    // Declared before m_bill, so it is built first and destroyed last; the bill is made from it.
    RecordDatabase m_db;
    std::unique_ptr<SavedBill> m_bill;
    CDesignEdit* m_number = nullptr;
    QString m_table;
};

} // namespace

TEST_F(ChequeBill, TheNextNumberCountsUpWhenTheBookHasNoUnusedCheque)
{
    CChequeView& view = m_bill->View();
    // With no cheque in the book the trailing digits are counted up. Leading zeros keep the width
    // (0099 to 0100), a full run grows (99 to 100), and a text without digits gets a 1.
    const struct {
        const char* last;
        const char* next;
    } cases[] = {
        {"12", "13"},   {"A09", "A10"},     {"0099", "0100"}, {"99", "100"},
        {"ABC", "ABC1"}, {"NO.9", "NO.10"}, {"", ""},         {"00123", "00124"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextNumber(view, QString::fromUtf8(c.last)), QString::fromUtf8(c.next)) << c.last;
}

TEST_F(ChequeBill, TheBooksFirstUnusedChequeFollowsWhateverWasPrinted)
{
    CChequeView& view = m_bill->View();
    AddCheque(1, kTransfer, "5");
    AddCheque(1, kTransfer, "7");
    AddCheque(1, kCash, "1");
    // Number 2 comes last and so has the largest ID. Once it is printed, the unused transfer
    // cheques are 5 and 7, and the first of them by ID is 5. The cash cheque 1 belongs to another
    // template and is passed over.
    const int two = AddCheque(1, kTransfer, "2");
    UpdateChequeBookAfterPrint(view, "2", 1, 1);
    EXPECT_EQ(Stored(two, "State"), ChequeBook::kPrinted);
    EXPECT_EQ(NextNumber(view, "2"), "5");
    // The last number plays no part while the book has an unused cheque: 100 leads to 5 just as 2
    // did.
    EXPECT_EQ(NextNumber(view, "100"), "5");
    // An empty last number stays empty, book or not.
    EXPECT_EQ(NextNumber(view, ""), "");

    // A bill that is not a cheque counts up.
    m_bill->Form().m_bCheque = 0;
    // The unused 5 is still in the book, yet the answer is 2 plus 1.
    EXPECT_EQ(NextNumber(view, "2"), "3");
}

TEST_F(ChequeBill, APrintFillsItsTemplatesRowWithTheBillsValues)
{
    // The parts are matched to columns by their names: 用途 fills Purpose, 收款人全称 RecvCo, 金额 Cash and
    // 日期 UseDate. The form has no part for UseMan.
    AddEdit(m_bill->Form(), "用途", false, "差旅'费", false);
    AddEdit(m_bill->Form(), "收款人全称", false, "", false);
    CDesignObject* amount = AddPart(m_bill->Form(), kKindCurrency, "金额");
    auto* date = AddPart<CDesignDate>(m_bill->Form(), kKindDate, "日期");
    ASSERT_NE(date, nullptr);
    date->SetDate(QDateTime(QDate(2026, 4, 1), QTime(10, 0)));
    CChequeView& view = m_bill->View();
    amount->SetText("1234.50");

    const int mine = AddCheque(1, kTransfer, "001");
    // The same number under another template and account, to show that the number alone does not
    // pick the row.
    const int other = AddCheque(2, kCash, "001");
    ASSERT_EQ(theDatabase.Execute(CSql("UPDATE ChequeBook SET RecvCo = '旧', UseMan = '张三' WHERE ID = ?", {mine})), 0);

    // A pre-issue fills the row and keeps the state.
    UpdateChequeBookAfterPrint(view, "001", 0, 1);
    EXPECT_EQ(Stored(mine, "State"), ChequeBook::kUnused);
    EXPECT_EQ(Stored(mine, "Purpose"), "差旅'费");
    EXPECT_EQ(Stored(mine, "RecvCo"), "");        // an empty part is written
    EXPECT_EQ(Stored(mine, "UseMan"), "张三");    // an absent part is not
    EXPECT_EQ(Stored(mine, "Cash"), "1234.5");
    EXPECT_EQ(Stored(mine, "UseDate"), "2026-04-01 10:00:00");

    // The third argument decides the state: 0 above left the cheque unused, 1 marks it printed.
    UpdateChequeBookAfterPrint(view, "001", 1, 1);
    EXPECT_EQ(Stored(mine, "State"), ChequeBook::kPrinted);
    EXPECT_EQ(Stored(other, "State"), ChequeBook::kUnused);
    EXPECT_EQ(Stored(other, "Purpose"), "<null>");

    // A bill that is not a cheque leaves the book alone.
    m_bill->Form().m_bCheque = 0;
    const int third = AddCheque(1, kTransfer, "002");
    UpdateChequeBookAfterPrint(view, "002", 1, 1);
    EXPECT_EQ(Stored(third, "State"), ChequeBook::kUnused);
}

TEST_F(ChequeBill, TheNextChequeBringsItsOwnAccountBankAndPassword)
{
    // Bank and account start with old texts, so the empty values checked before the first record
    // show that the step clears them.
    auto* bank = AddEdit(m_bill->Form(), "付款人开户银行", false, "旧银行", false);
    auto* account = AddEdit(m_bill->Form(), "付款人账号", false, "旧账号", false);
    auto* password = AddPart(m_bill->Form(), kKindPassword, "支票密码");
    CChequeView& view = m_bill->View();
    ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (ID, BankAccount, BookName, BankName) VALUES "
                                       "(1, '6222001', '基本户', '工商银行'), (2, '6222002', '一般户', '农业银行')")),
              0);

    // No record row yet: the number and the account stay empty.
    PrepareNextCheque(view);
    EXPECT_EQ(m_number->GetText(), "");
    EXPECT_EQ(bank->GetText(), "");
    EXPECT_EQ(account->GetText(), "");

    // This cash cheque has the same number and a lower ID. A look-up by number alone would bring
    // 农业银行 and 999999 instead of the values expected below.
    AddCheque(2, kCash, "5", "999999");
    AddCheque(1, kTransfer, "5", "111111");
    AddCheque(1, kTransfer, "7", "222222");
    // The last printed number is 2. Plain counting would give 3, but the book's first unused
    // transfer cheque is 5.
    Record("2");
    PrepareNextCheque(view);
    EXPECT_EQ(m_number->GetText(), "5");
    EXPECT_EQ(bank->GetText(), "工商银行");
    EXPECT_EQ(account->GetText(), "6222001");
    EXPECT_EQ(password->GetText(), "111111");
}

TEST_F(ChequeBill, RegisteredStepsRunFromThePrintAndTheBillQuery)
{
    MessageLog messages;
    CChequeView& view = m_bill->View();
    RegisterChequeBookSteps();
    const int five = AddCheque(1, kTransfer, "5");
    const int six = AddCheque(1, kTransfer, "6");
    Record("5");

    // From here the calls go through PrintSequence and ChequeBookLink, which reach the book
    // through the registered steps.
    PrintSequence::UpdateChequeBookAfterPrint(view, "5", 1, 1);
    EXPECT_EQ(Stored(five, "State"), ChequeBook::kPrinted);
    PrintSequence::PrepareNextCheque(view);
    EXPECT_EQ(m_number->GetText(), "6");

    ChequeBookLink::ChequeVoided(kTransfer, "5", true);
    EXPECT_EQ(Stored(five, "State"), ChequeBook::kVoid);
    // Taking the void back makes the cheque unused, not printed as it was before the void.
    ChequeBookLink::ChequeVoided(kTransfer, "5", false);
    EXPECT_EQ(Stored(five, "State"), ChequeBook::kUnused);
    EXPECT_TRUE(messages.Texts().isEmpty());

    ChequeBookLink::ChequeVoided(kTransfer, "9", true);
    // A second 6 under the same template makes the bill's number ambiguous. The book reports this
    // and leaves the cheque as it was, as it did for the unknown 9.
    AddCheque(2, kTransfer, "6");
    ChequeBookLink::ChequeVoided(kTransfer, "6", true);
    EXPECT_EQ(messages.Texts(), QStringList({"在支票簿中没有找到对应票据信息!", "在支票簿中有多个对应票据信息!"}));
    EXPECT_EQ(Stored(six, "State"), ChequeBook::kUnused);

    UnregisterChequeBookSteps();
    // Without registered steps the same call passes without effect, and cheque 6 stays unused.
    PrintSequence::UpdateChequeBookAfterPrint(view, "6", 1, 1);
    EXPECT_EQ(Stored(six, "State"), ChequeBook::kUnused);
}

TEST_F(ChequeBill, OnlyANumberReachesTheAmountColumn)
{
    auto* amount = AddEdit(m_bill->Form(), "金额", true, "", false);
    CChequeView& view = m_bill->View();
    const int id = AddCheque(1, kTransfer, "001");
    ASSERT_EQ(theDatabase.Execute(CSql("UPDATE ChequeBook SET Cash = 7.5 WHERE ID = ?", {id})), 0);

    // The cases run in order on one row, so each expected amount builds on the one before: 7.5
    // survives the first two and is then replaced twice. The text decides, not the numeric flag,
    // since 88 is written from a part that is not numeric.
    const struct {
        bool numeric;
        const char* text;
        const char* cash;
    } cases[] = {
        {true, "", "7.5"},           // empty keeps the amount
        {false, "一千元", "7.5"},    // not a number keeps it too
        {true, "1234.50", "1234.5"},
        {false, "88", "88"},
    };
    for (const auto& c : cases) {
        amount->m_bNumeric = c.numeric ? 1 : 0;
        amount->SetText(QString::fromUtf8(c.text));
        UpdateChequeBookAfterPrint(view, "001", 0, 1);
        EXPECT_EQ(Stored(id, "Cash"), c.cash) << c.text;
    }
}
