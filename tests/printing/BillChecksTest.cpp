// The checks a filled bill passes before it prints: amounts that fit the
// digit columns of their boxes, negative amounts, and dates read from what
// the user typed into a date part's boxes.
#include "printing/BillChecks.h"

#include "TempProgram.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "platform/OleDate.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Place values of the columns: 分 0, 元 2, 亿 10.
constexpr int kFen = 0;
constexpr int kYuan = 2;
constexpr int kYi = 10;
// Numeral formats of the date part: 13 capitals of cheque dates, 3 plain figures.
constexpr int kChequeCapitals = 13;
constexpr int kFigures = 3;

// Builds a bill of four parts, a money box, an amount in words, a date and a stub date linked to
// that date, and opens it in a real view so that the checks can be run on it. The form owns the
// parts; the raw pointers only reach into it and are valid as long as m_doc keeps them.
class BillChecks : public testing::Test {
protected:
    void SetUp() override
    {
        // The rights belong to the shared application state, so the old value is kept here for
        // TearDown to put back.
        m_rights = AppState().m_nRights;
        AppState().m_nRights = kAllRights;
        m_doc.OnNewDocument();
        CFormDoc& form = m_doc.GetFormDoc();
        form.m_nPageWidth = 2000;
        form.m_nPageHeight = 1000;
        auto box = std::make_unique<CDesignCurrency>(CRect(10, 10, 400, 60));
        box->m_strName = QStringLiteral("金额");
        // The pointer has to be taken before the move, which leaves the unique_ptr empty.
        m_box = box.get();
        form.InsertObject(std::move(box));
        auto words = std::make_unique<CDesignEdit>(CRect(10, 70, 400, 100));
        words->m_strName = QStringLiteral("大写金额");
        words->m_bNumeric = 1;
        words->m_bAmountWords = 1;
        m_words = words.get();
        form.InsertObject(std::move(words));
        auto date = std::make_unique<CDesignDate>(CRect(10, 110, 300, 140));
        date->m_strName = QStringLiteral("日期");
        date->m_nFormat = kChequeCapitals;
        m_date = date.get();
        form.InsertObject(std::move(date));
        auto stub = std::make_unique<CDesignDate>(CRect(10, 150, 300, 180));
        stub->m_strName = QStringLiteral("存根日期");
        stub->m_nFormat = kFigures;
        // The link goes by name and must match the m_strName of the date above, or the stub would
        // not follow it.
        stub->m_strDataLink = QStringLiteral("日期");
        // With recording off, the stub is checked only because it prints; the stub test relies on
        // this when it clears the print state alone.
        stub->m_bRecord = 0;
        m_stub = stub.get();
        form.InsertObject(std::move(stub));
        m_view = std::make_unique<CChequeView>(m_doc);
        m_view->OnInitialUpdate();
        for (CDesignDate* d : {m_date, m_stub})
            d->RepositionChild();
    }
    void TearDown() override { AppState().m_nRights = m_rights; }

    const CFormDoc& Form() { return m_doc.GetFormDoc(); }
    // Puts the texts into the date's boxes in the order year, month, day, as a user would type
    // them. Reading them back into the part is left to TakeTypedDates.
    static void Type(CDesignDate& date, const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            date.DateWindow()->Edit(i)->setText(texts[i]);
    }

    // Members are destroyed in reverse order, so the view goes before the document it was built
    // on, and the temporary program outlasts both.
    TempProgram m_program;
    std::int16_t m_rights = 0;
    CChequeDoc m_doc;
    std::unique_ptr<CChequeView> m_view;
    CDesignCurrency* m_box = nullptr;
    CDesignEdit* m_words = nullptr;
    CDesignDate* m_date = nullptr;
    CDesignDate* m_stub = nullptr;
};

// Sets the column range of the box for each row and compares both checks. A negative amount is no
// refusal: -5.00 passes AmountRefusal and is reported by HasNegativeAmount instead.
TEST_F(BillChecks, AnAmountMustFitTheColumnsOfItsBox)
{
    struct Row {
        const char* name;
        int highest;
        int lowest;
        const char* amount;
        const char* refusal;  // empty: passes
        bool negative;
    };
    // Columns 0 to 10 hold eleven digits, nine before the point and two after, so 999999999.99
    // just fits and 1000000000.00 needs a twelfth. The amount is rounded to two decimals before it
    // is measured: 999999999.995 becomes 1000000000.00 and is refused under that text. With 元 as
    // the lowest column 12.00 loses nothing, but the 30 分 of 12.30 have no column.
    const Row rows[] = {
        {"Empty", kYi, kFen, "", "", false},
        {"HighestColumnFilled", kYi, kFen, "999999999.99", "", false},
        {"OneDigitTooMany", kYi, kFen, "1000000000.00", "“金额”的金额1000000000.00超出了数字格的位数，不能套打。", false},
        {"AThousandTrillions", kYi, kFen, "1000000000000000.00",
         "“金额”的金额1000000000000000.00超出了数字格的位数，不能套打。", false},
        {"RoundedUpIntoAColumnMore", kYi, kFen, "999999999.995",
         "“金额”的金额1000000000.00超出了数字格的位数，不能套打。", false},
        {"NegativeFits", kYi, kFen, "-5.00", "", true},
        {"WholeYuanInAYuanBox", kYi, kYuan, "12.00", "", false},
        {"FenInAYuanBox", kYi, kYuan, "12.30", "“金额”的金额12.30有数字格写不下的尾数，不能套打。", false},
        {"NoNumber", kYi, kFen, "12a", "“金额”的金额“12a”不是数字，不能套打。", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_box->m_nHighest = row.highest;
        m_box->m_nLowest = row.lowest;
        m_box->SetText(QString::fromUtf8(row.amount));
        // A passing amount gives no value, which is turned into an empty string to match the empty
        // refusal in the table.
        EXPECT_EQ(AmountRefusal(Form()).value_or(QString()), QString::fromUtf8(row.refusal));
        EXPECT_EQ(HasNegativeAmount(Form()), row.negative);
    }
    // A box that does not print is not checked.
    m_box->SetText(QStringLiteral("1000000000000000.00"));
    // The last row left the full range of columns set, under which this amount was refused above,
    // so only the cleared print flag can let it pass.
    m_box->m_bPrint = 0;
    EXPECT_EQ(AmountRefusal(Form()), std::nullopt);
}

// The money box gets no text in this test, so the answer comes from the edit alone. The same "-5"
// counts as negative or not depending on m_bAmountWords.
TEST_F(BillChecks, ANegativeAmountInWordsIsAskedAbout)
{
    struct Row {
        const char* name;
        bool amountWords;
        const char* text;
        bool negative;
    };
    const Row rows[] = {
        {"WordsOfANegativeAmount", true, "-5", true},
        {"WordsOfAnAmount", true, "5", false},
        {"APlainNumberIsNoAmount", false, "-5", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_words->m_bAmountWords = row.amountWords ? 1 : 0;
        m_words->SetText(QString::fromUtf8(row.text));
        EXPECT_EQ(HasNegativeAmount(Form()), row.negative);
    }
}

// Types into the three boxes and lets TakeTypedDates carry the result to the part, its linked stub
// and the boxes themselves. Only the day is typed; the time of 9:30 the part held before must
// survive.
TEST_F(BillChecks, TheBoxesOfADateGiveTheDatePrintedAndRecorded)
{
    const QDate held(2026, 12, 18);
    struct Row {
        const char* name;
        QStringList typed;   // into 日期's year, month and day
        QDate expected;      // invalid: refused
    };
    // Figures and capitals may be mixed from box to box: "2027", "壹拾贰", "壹拾捌" is 18 December 2027.
    // A month or day can carry a leading 零, so 零壹拾 is 10 and 零贰拾 is 20. Numbers that form no
    // calendar date, such as 30 February, are refused like words are.
    const Row rows[] = {
        {"FiguresInTheYear", {"2027", "壹拾贰", "壹拾捌"}, QDate(2027, 12, 18)},
        {"CapitalsOfTheFormat", {"贰零贰柒", "叁", "零伍"}, QDate(2027, 3, 5)},
        {"RoundTens", {"2027", "零壹拾", "零贰拾"}, QDate(2027, 10, 20)},
        {"FiguresEverywhere", {"2027", "3", "5"}, QDate(2027, 3, 5)},
        {"LetterInTheYear", {"20x9", "壹拾贰", "壹拾捌"}, QDate()},
        {"WordsInTheYear", {"服务费", "壹拾贰", "壹拾捌"}, QDate()},
        {"MonthThirteen", {"2027", "13", "5"}, QDate()},
        {"NoSuchDay", {"2027", "2", "30"}, QDate()},
        {"DayMissing", {"2027", "3", ""}, QDate()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from the held date again, since an accepted row leaves its own date in
        // the part.
        m_date->SetDate(QDateTime(held, QTime(9, 30)));
        // The change is announced as a day number with the time as its fraction, here 46374.395833
        // for 18 December 2026, 9:30.
        m_view->PartChanged(m_date, QString::asprintf("%f", ToOleDate(m_date->GetDate())));
        Type(*m_date, row.typed);
        const std::optional<QString> refusal = TakeTypedDates(*m_view);
        if (!row.expected.isValid()) {
            EXPECT_EQ(refusal, QStringLiteral("“日期”不是有效的日期，不能套打。"));
            // For a refused row only the message is checked; the comparisons below need a valid
            // expected date.
            continue;
        }
        EXPECT_EQ(refusal, std::nullopt);
        // The part, the record's date and the stub computed from it agree.
        EXPECT_EQ(m_date->GetDate(), QDateTime(row.expected, QTime(9, 30)));
        EXPECT_EQ(m_stub->GetDate().date(), row.expected);
        // The boxes are written anew in the part's numerals.
        EXPECT_EQ(m_date->DateWindow()->EditText(0),
                  CDateInputWnd::FormatDatePart(kChequeCapitals, row.expected.year(), false));
        // The stub keeps its own format, so its year stands in plain figures, such as 2027, while
        // the date it follows is written in capitals.
        EXPECT_EQ(m_stub->DateWindow()->EditText(0), QString::number(row.expected.year()));
    }
}

// Month and day are good figures, so the year alone causes the refusal. The message must name the
// stub, not the date it is linked to.
TEST_F(BillChecks, AStubDateTypedAsWordsIsRefusedNamingTheStub)
{
    Type(*m_stub, {QStringLiteral("服务费"), QStringLiteral("12"), QStringLiteral("18")});
    EXPECT_EQ(TakeTypedDates(*m_view), QStringLiteral("“存根日期”不是有效的日期，不能套打。"));
    // Neither printed nor recorded: not checked.
    m_stub->m_bPrintState = 0;
    // The boxes still hold the words refused above, so no refusal now means that the part was
    // passed over.
    EXPECT_EQ(TakeTypedDates(*m_view), std::nullopt);
}

// Three empty boxes are a blank date and pass, unlike the row with only the day missing, which is
// refused.
TEST_F(BillChecks, EmptiedBoxesMakeTheDateBlank)
{
    Type(*m_date, {QString(), QString(), QString()});
    EXPECT_EQ(TakeTypedDates(*m_view), std::nullopt);
    EXPECT_TRUE(m_date->DateWindow()->IsBlank());
}

} // namespace
