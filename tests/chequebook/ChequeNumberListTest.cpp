// The bill's cheque-number drop-down and the account of a cheque, on a real
// account set, and the auto-numbered edit boxes of other bills.
#include "chequebook/ChequeBook.h"
#include "chequebook/ChequeBookSteps.h"

#include "controls/CMultiColumnCombo.h"
#include "model/CDesignDropdown.h"
#include "model/CDropdownInputWnd.h"
#include "records/RecordFixtures.h"

#include <QTableWidget>

using namespace ChequeBookSteps;

namespace {

const QString kTransfer = QStringLiteral("转账支票");
const QString kCash = QStringLiteral("现金支票");

// Returns the first column of the list in display order. A part without a list gives a marker
// text, so it cannot be mistaken for a list that is merely empty.
QStringList Offered(CDesignObject* part)
{
    QStringList items;
    auto* dropdown = dynamic_cast<CDesignDropdown*>(part);
    if (!dropdown || !dropdown->Window())
        return {"<no list>"};
    // The list is read from the drop-down's own window, so the tests see what a user would be
    // offered.
    const QTableWidget* list = dropdown->Window()->Combo()->GetListCtrl();
    for (int row = 0; row < list->rowCount(); ++row)
        items << (list->item(row, 0) ? list->item(row, 0)->text() : QString());
    return items;
}

// Two accounts share six cheques, arranged so that each reason to leave one out occurs: a repeated
// number, another template, another account and a state that is no longer unused.
class ChequeNumberList : public testing::Test {
protected:
    void SetUp() override
    {
        // The ids are fixed at 1 and 2 because the cheques below refer to their account by them.
        ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (ID, BankAccount, BookName, BankName) VALUES "
                                           "(1, '6222001', '基本户', '工商银行'), (2, '6222002', '一般户', '农业银行')")),
                  0);
        // The order of entry matters: 007 comes before 005, so a list sorted by number would
        // differ from one in book order. 005 is entered twice for the same account and template.
        for (const auto& [acct, templ, number] :
             std::initializer_list<std::tuple<int, QString, const char*>>{{2, kTransfer, "007"},
                                                                          {1, kTransfer, "005"},
                                                                          {1, kTransfer, "005"},
                                                                          {1, kCash, "006"},
                                                                          {1, kTransfer, "008"},
                                                                          {2, kTransfer, "009"}})
            ASSERT_GT(ChequeBook::AddCheque(acct, templ, QString::fromUtf8(number)), 0);
        // Takes 009 out of the unused cheques; it would otherwise be offered for account 2.
        ASSERT_EQ(theDatabase.Execute(CSql("UPDATE ChequeBook SET State = '套打' WHERE ChequeNo = '009'")), 0);
    }
    RecordDatabase db;
};

} // namespace

TEST_F(ChequeNumberList, OffersTheUnusedChequesOfTheTemplateOnceInBookOrder)
{
    SavedBill bill(db, kTransfer);
    // The mark that makes this bill a cheque; without it the list would be left as it is.
    bill.Form().m_bCheque = 1;
    CDesignObject* number = AddPart(bill.Form(), kKindDropdown, "支票号码");
    CDesignEdit* account = AddEdit(bill.Form(), "付款人账号", false, "", false);
    CChequeView& view = bill.View();

    // No payer account, or one the book does not know: every account's cheques.
    for (const char* payer : {"", "0000"}) {
        account->SetText(QString::fromUtf8(payer));
        FillChequeNumberList(view);
        // Of the six entries, the second 005 is a repeat, 006 belongs to the cash template and 009
        // is printed, which leaves 007, 005, 008.
        EXPECT_EQ(Offered(number), QStringList({"007", "005", "008"})) << payer;
    }
    account->SetText("6222001");
    FillChequeNumberList(view);
    EXPECT_EQ(Offered(number), QStringList({"005", "008"}));
    account->SetText("6222002");
    FillChequeNumberList(view);
    // Account 2 owns 007 and 009, and 009 is no longer unused.
    EXPECT_EQ(Offered(number), QStringList({"007"}));
}

TEST_F(ChequeNumberList, LeavesOtherBillsAndOtherPartsAlone)
{
    // A bill that is no cheque keeps its list.
    SavedBill slip(db, kTransfer);
    CDesignObject* number = AddPart(slip.Form(), kKindDropdown, "支票号码");
    CChequeView& view = slip.View();
    auto* dropdown = dynamic_cast<CDesignDropdown*>(number);
    ASSERT_NE(dropdown->Window(), nullptr);
    // A marker entry: any refill would remove it or add to it.
    dropdown->Window()->Combo()->InsertItem("keep");
    FillChequeNumberList(view);
    EXPECT_EQ(Offered(number), QStringList({"keep"}));
    // A cheque whose number part is an edit box has no list to fill.
    slip.Form().m_bCheque = 1;
    // The drop-down gives up its name so that the new edit box is the only part called 支票号码. The
    // old list must then stay untouched even though the bill is now a cheque.
    number->m_strName = "号码";
    AddEdit(slip.Form(), "支票号码", false, "x", true);
    FillChequeNumberList(view);
    EXPECT_EQ(Offered(number), QStringList({"keep"}));
}

TEST_F(ChequeNumberList, TheAccountOfAChequeIsThatOfItsTemplatesRowElseTheFirstRow)
{
    EXPECT_EQ(GetChequeBankAccount("005"), "6222001");
    // No template was named for 005 above; here the template picks the row of 007.
    EXPECT_EQ(GetChequeBankAccount("007", kTransfer), "6222002");
    EXPECT_EQ(GetChequeBankAccount("006", kTransfer), "6222001");  // only the cash cheque bears it
    // An unknown or empty number gives an empty account, not the first one in the book.
    EXPECT_EQ(GetChequeBankAccount("404"), "");
    EXPECT_EQ(GetChequeBankAccount(""), "");
}

TEST_F(ChequeNumberList, AutoNumberedEditBoxesOfOtherBillsCountUp)
{
    SavedBill bill(db, QStringLiteral("进账单"));
    CDesignEdit* serial = AddEdit(bill.Form(), "编号", false, "", true);
    // Only a box with this mark is counted up; the second box lacks it and must keep its text.
    serial->m_bAutoSerial = 1;
    CDesignEdit* plain = AddEdit(bill.Form(), "摘要", false, "原样", true);
    CChequeView& view = bill.View();
    const QString table = MakeRecordTable(bill.Path(), {{"编号_str", GetTextColumnType(), 1, 1, 0}});
    // The saved record supplies the last number used, since the box itself is empty. Counting goes
    // on from the trailing digits: NO.9 becomes NO.10, with the text before them kept.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (Col7) VALUES ('NO.9')").arg(table))), 0);

    AdvanceAutoNumbers(view);
    EXPECT_EQ(serial->GetText(), "NO.10");
    EXPECT_EQ(plain->GetText(), "原样");
    // A cheque template's numbers come from the cheque book instead.
    bill.Form().m_bCheque = 1;
    // The same marked box now holds a known text, so that any renumbering would show.
    serial->SetText("x");
    AdvanceAutoNumbers(view);
    EXPECT_EQ(serial->GetText(), "x");
}
