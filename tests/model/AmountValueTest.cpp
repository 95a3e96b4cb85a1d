// One amount, one value: an amount is rounded once to whole cents, half up on
// its decimal value, and the edit field's figures, the capital words, the
// English words and the digit boxes of a bill all show those same cents. The
// amounts below lie just below their decimal value as doubles (0.29 is
// 0.28999..., 2.675 is 2.67499...), where rounding the binary value gives a
// cent less.

#include "InputPartFixtures.h"

#include "model/AmountBox.h"
#include "model/AmountText.h"
#include "model/AmountValue.h"
#include "model/CAmountGridEdit.h"
#include "model/CAmountInputWnd.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"
#include "model/CDesignSerialEdit.h"
#include "model/CSerialEditWnd.h"
#include "model/SerialDigits.h"

#include "controls/CNumberEdit.h"

#include <QApplication>
#include <QFocusEvent>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

TEST(AmountValue, RoundsOnceHalfUpOnTheDecimalValue)
{
    struct Row {
        const char* name;
        double value;
        int decimals;
        std::int64_t units;
        bool negative;
        QString fixed;
    };
    const Row rows[] = {
        {"0.29 is 0.28999... as a double: still 29 cents", 0.29, 2, 29, false, "0.29"},
        {"1.15 is 1.14999...: 115", 1.15, 2, 115, false, "1.15"},
        {"4.35 is 4.34999...: 435", 4.35, 2, 435, false, "4.35"},
        {"8.7 is 8.69999...: 870", 8.7, 2, 870, false, "8.70"},
        {"2.675 is 2.67499...: the 5 rounds up to 268", 2.675, 2, 268, false, "2.68"},
        {"0.995 carries into the whole unit", 0.995, 2, 100, false, "1.00"},
        {"1.005 is 1.00499...: 101", 1.005, 2, 101, false, "1.01"},
        {"half a cent above a trillion", 1e12 + 0.005, 2, 100000000000001, false, "1000000000000.01"},
        {"below half a cent rounds down", 2.674, 2, 267, false, "2.67"},
        {"a negative 5 rounds away from zero", -2.675, 2, 268, true, "-2.68"},
        {"zero", 0.0, 2, 0, false, "0.00"},
        {"a negative amount that rounds to zero has no sign", -0.001, 2, 0, false, "0.00"},
        {"no decimals: 2.5 rounds up", 2.5, 0, 3, false, "3"},
        {"three decimals: 1.0005 is 1.00049...", 1.0005, 3, 1001, false, "1.001"},
        {"six decimals: 5e-7 is half a unit", 5e-7, 6, 1, false, "0.000001"},
        {"far below half a unit", 1e-300, 2, 0, false, "0.00"},
        {"decimals above six are taken as six", 0.1234567, 9, 123457, false, "0.123457"},
        {"negative decimals are taken as none", 7.5, -1, 8, false, "8"},
        {"a whole amount in exponent form", 1e16, 2, 1000000000000000000, false, "10000000000000000.00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<AmountValue> amount = RoundAmount(row.value, row.decimals);
        ASSERT_TRUE(amount.has_value());
        EXPECT_EQ(amount->units, row.units);
        EXPECT_EQ(amount->negative, row.negative);
        EXPECT_EQ(amount->FixedText(), row.fixed);
    }
}

TEST(AmountValue, NoValueBeyondSixtyFourBitUnits)
{
    struct Row {
        const char* name;
        double value;
        int decimals;
    };
    const Row rows[] = {
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 2},
        {"an infinity", std::numeric_limits<double>::infinity(), 2},
        {"10^17 is 10^19 cents", 1e17, 2},
        {"a long fixed form: 1.2345678901234568 x 10^20", 123456789012345680000.0, 0},
        {"10^13 at six decimals", -1e13, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(RoundAmount(row.value, row.decimals).has_value());
    }
    // The largest whole count of cents that fits: 9.2 x 10^16 is 9.2 x 10^18.
    EXPECT_TRUE(RoundAmount(9.2e16).has_value());
}

TEST(AmountValue, PartsOfTheValue)
{
    const std::optional<AmountValue> amount = RoundAmount(-1234.565);
    ASSERT_TRUE(amount.has_value());
    EXPECT_EQ(amount->Whole(), 1234);
    EXPECT_EQ(amount->Fraction(), 57);
    EXPECT_EQ(amount->ToDouble(), -1234.57);
    // A typed amount is read as atof reads it, then rounded the same way.
    EXPECT_EQ(RoundAmountText("2.675")->units, 268);
    EXPECT_EQ(RoundAmountText(" 12.345abc")->FixedText(), "12.35");
    EXPECT_EQ(RoundAmountText("abc")->FixedText(), "0.00");
    // 99999.995 shows as 100000.00: exactly 10^5 again.
    EXPECT_EQ(RoundAmountText("99999.995")->ToDouble(), 1e5);
}

// ---- every form of the amount on one bill -------------------------------------------------

struct AmountRow {
    const char* name;
    QString typed;
    QString figures;    // two decimals, rounded once
    QString capitals;   // style 0, 零 and 整 rules, 负 for a negative amount
    QString english;    // cheque style
    QString digits;     // cents as digits, no leading zeros
};

// Worked out by hand from the rounded cents: 2.675 -> 2.68 -> 贰元陆角捌分.
const AmountRow kAmountRows[] = {
    {"0.29", "0.29", "0.29", "贰角玖分", " SAY US DOLLARS CENTS TWENTY NINE", "29"},
    {"1.15", "1.15", "1.15", "壹元壹角伍分", " SAY US DOLLARS ONE AND CENTS FIFTEEN", "115"},
    {"4.35", "4.35", "4.35", "肆元叁角伍分", " SAY US DOLLARS FOUR AND CENTS THIRTY FIVE", "435"},
    {"8.7", "8.7", "8.70", "捌元柒角整", " SAY US DOLLARS EIGHT AND CENTS SEVENTY ONLY", "870"},
    {"2.675", "2.675", "2.68", "贰元陆角捌分", " SAY US DOLLARS TWO AND CENTS SIXTY EIGHT", "268"},
    {"0.995", "0.995", "1.00", "壹元整", " SAY US DOLLARS ONE ONLY", "100"},
    // Above 10^12 the English words give the amount's "%G" text instead.
    {"1e12 + 0.005", "1000000000000.005", "1000000000000.01", "壹兆元零壹分", "1E+12", "100000000000001"},
    {"-2.675", "-2.675", "-2.68", "负贰元陆角捌分", "负 SAY US DOLLARS TWO AND CENTS SIXTY EIGHT", "-268"},
    {"zero", "0", "0.00", "", " SAY US DOLLARS ONLY", ""},
};

constexpr int kHighestPlace = kPlaceHighestMax;

// What the amount box prints: its digits, or nothing for a negative amount
// or one with more digits than the box has columns.
QString PrintedBoxDigits(const QString& digits)
{
    if (digits.startsWith('-') || digits.size() > kHighestPlace + 1)
        return QString();
    return digits;
}

// The texts drawn, from left to right.
QString JoinedTexts(const Dc& dc)
{
    std::vector<DcRecord> records = TextRecords(dc);
    std::sort(records.begin(), records.end(),
              [](const DcRecord& a, const DcRecord& b) { return a.rect.left < b.rect.left; });
    QString joined;
    for (const DcRecord& r : records)
        joined += r.text;
    return joined;
}

// A bill whose figures field Edit0 is typed into; the capitals, the English
// words, the amount box and the serial edit all take Edit0 by formula, and
// every notice recomputes every part, as the bill view does.
class OneAmountBill : public testing::Test {
protected:
    void SetUp() override
    {
        auto figures = std::make_unique<CDesignEdit>(CRect(0, 0, 200, 20));
        figures->m_bAmountWords = 0;
        figures->RepositionChild();
        m_figures = Insert(std::move(figures), "Edit0");

        auto capitals = std::make_unique<CDesignEdit>(CRect(0, 30, 200, 50));
        capitals->m_nCapitalStyle = kCapitalZeroAndWhole;
        m_capitals = Insert(std::move(capitals), "Edit1");

        auto english = std::make_unique<CDesignEdit>(CRect(0, 60, 400, 80));
        english->m_nCapitalStyle = kCapitalEnglish;
        m_english = Insert(std::move(english), "Edit2");

        auto box = std::make_unique<CDesignCurrency>(CRect(0, 90, 240, 130));
        box->m_nHighest = kHighestPlace;
        box->m_bHeader = 0;
        box->m_bCurrencySign = 0;
        m_box = Insert(std::move(box), "Currency0");

        auto serial = std::make_unique<CDesignSerialEdit>(CRect(0, 140, 240, 160));
        serial->m_nMode = kSerialAmount;
        serial->m_nHighest = kSerialHighestPlace;
        serial->m_nLowest = 0;
        m_serial = Insert(std::move(serial), "SEdit0");

        for (CDesignObject* part : {static_cast<CDesignObject*>(m_capitals), static_cast<CDesignObject*>(m_english),
                                    static_cast<CDesignObject*>(m_box), static_cast<CDesignObject*>(m_serial)}) {
            part->RepositionChild();
            // An earlier amount, so that a zero result replaces it.
            part->SetText("1");
            part->m_strDataLink = "Edit0";
        }
    }

    template <typename Part>
    Part* Insert(std::unique_ptr<Part> part, const QString& name)
    {
        part->m_strName = name;
        Part* raw = part.get();
        m_view.Doc().InsertObject(std::move(part));
        return raw;
    }

    FixedScreenText m_fixed;
    TestBillView m_view;
    TestFillView m_fill{&m_view.Doc()};
    CDesignEdit* m_figures = nullptr;
    CDesignEdit* m_capitals = nullptr;
    CDesignEdit* m_english = nullptr;
    CDesignCurrency* m_box = nullptr;
    CDesignSerialEdit* m_serial = nullptr;
};

TEST_F(OneAmountBill, EveryFormOfATypedAmountShowsTheSameCents)
{
    for (const AmountRow& row : kAmountRows) {
        SCOPED_TRACE(row.name);
        m_figures->InputWindow()->setText(row.typed);
        m_figures->InputWindow()->FinishEditing();

        EXPECT_EQ(m_figures->RawText(), row.typed) << "the typed text stays as typed";
        EXPECT_EQ(m_figures->GetText(), row.figures);
        EXPECT_EQ(m_capitals->GetText(), row.capitals);
        EXPECT_EQ(m_english->GetText(), row.english);

        EXPECT_EQ(m_box->GetText(), row.figures);
        EXPECT_EQ(AmountDigits(m_box->GetText()), row.digits);
        const std::unique_ptr<Dc> page = PreviewPage();
        m_box->Print(*page);
        EXPECT_EQ(JoinedTexts(*page), PrintedBoxDigits(row.digits));

        EXPECT_EQ(m_serial->GetText(), row.figures);
        EXPECT_EQ(m_serial->Window()->Value(), row.digits);
    }
}

TEST(OneAmount, TypedIntoTheWordsFieldOrTheAmountBox)
{
    for (const AmountRow& row : kAmountRows) {
        SCOPED_TRACE(row.name);
        CAmountGridEdit words;
        words.m_bAmountWords = true;
        words.m_nCapitalStyle = kCapitalZeroAndWhole;
        EXPECT_EQ(words.FormatValue(row.typed), row.capitals);
        words.m_nCapitalStyle = kCapitalEnglish;
        EXPECT_EQ(words.FormatValue(row.typed), row.english);

        // A longer text set into the box rounds as its figures do.
        EXPECT_EQ(AmountDigits(row.typed), row.digits);
        EXPECT_EQ(SerialValueFromText(kSerialAmount, row.typed), row.digits);

        FixedScreenText fixed;
        TestBillView view;
        auto owned = std::make_unique<CDesignCurrency>(CRect(0, 0, 200, 40));
        CDesignCurrency* box = owned.get();
        view.Doc().InsertObject(std::move(owned));
        box->m_bReadOnly = 0;
        box->RepositionChild();
        CAmountInputWnd* window = box->InputWindow();
        window->OnLButtonDown(CPoint(5, 30));
        window->NumberEdit()->setText(row.typed);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(window->NumberEdit(), &leave);
        EXPECT_EQ(box->GetText(), row.figures);
    }
}

} // namespace
