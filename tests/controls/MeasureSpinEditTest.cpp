// The measure spin edit: spin positions, value texts and arrow steps as
// tables, and the arrows driving a real buddy edit.
#include "controls/CMeasureSpinEdit.h"
#include "controls/EditRules.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace EditRules;

namespace {

// Shared by all the tables of this file, which works because the lambda is generic and each row
// type has a name field. GoogleTest requires these names to be unique within a table.
auto RowName = [](const auto& info) { return std::string(info.param.name); };

struct PositionsRow {
    const char* name;
    double minimum, maximum, step;
    // Empty when the step gives no usable count, so that nothing is applied.
    std::optional<int> positions;
};

[[maybe_unused]] void PrintTo(const PositionsRow& row, std::ostream* os) { *os << row.name; }

class SpinPositions : public testing::TestWithParam<PositionsRow> {};

} // namespace

TEST_P(SpinPositions, CountTheStepsOfTheRange)
{
    const PositionsRow& row = GetParam();
    EXPECT_EQ(MeasureSpinPositions(row.minimum, row.maximum, row.step), row.positions);
}

INSTANTIATE_TEST_SUITE_P(Rows, SpinPositions,
                         testing::Values(PositionsRow{"TenthsOfAThousand", 0.0, 1000.0, 0.1, 10000},
                                         PositionsRow{"Defaults", 0.0, 100.0, 1.0, 100},
                                         PositionsRow{"CutTowardZero", 0.0, 1.0, 0.3, 3},
                                         PositionsRow{"ReversedRange", 10.0, 0.0, 1.0, 10},
                                         PositionsRow{"AtMost32767", 0.0, 1e6, 1.0, 32767},
                                         PositionsRow{"ZeroStepAppliesNothing", 0.0, 50.0, 0.0, std::nullopt}),
                         RowName);

namespace {

struct PositionRow {
    const char* name;
    double value;
    double minimum, maximum;
    int positions;
    std::optional<int> position;
};

[[maybe_unused]] void PrintTo(const PositionRow& row, std::ostream* os) { *os << row.name; }

class SpinPosition : public testing::TestWithParam<PositionRow> {};

} // namespace

// Maps a value to its place among the spin positions, in proportion to where it lies between
// minimum and maximum.
TEST_P(SpinPosition, IsTheValuesShareOfTheRange)
{
    const PositionRow& row = GetParam();
    EXPECT_EQ(MeasureSpinPosition(row.value, row.minimum, row.maximum, row.positions), row.position);
}

// 2.5 of 1000 over 10000 positions is 25. 1 of 8 over 4 positions is 0.5, which rounds up to 1.
// Values outside the range stop at 0 or at the last position. With minimum equal to maximum there
// is no share to compute, so the result is empty.
INSTANTIATE_TEST_SUITE_P(Rows, SpinPosition,
                         testing::Values(PositionRow{"InRange", 2.5, 0.0, 1000.0, 10000, 25},
                                         PositionRow{"RoundsHalfUp", 1.0, 0.0, 8.0, 4, 1},
                                         PositionRow{"BelowIsZero", -1.0, 0.0, 1000.0, 10000, 0},
                                         PositionRow{"AboveIsTheLast", 2000.0, 0.0, 1000.0, 10000, 10000},
                                         PositionRow{"EmptyRangeMovesNothing", 5.0, 3.0, 3.0, 10000, std::nullopt}),
                         RowName);

namespace {

struct ValueTextRow {
    const char* name;
    double value;
    // A value of -1 asks for the shortest form that shows the value.
    int decimals;
    bool trim;
    const char* text;
};

[[maybe_unused]] void PrintTo(const ValueTextRow& row, std::ostream* os) { *os << row.name; }

class ValueText : public testing::TestWithParam<ValueTextRow> {};

} // namespace

TEST_P(ValueText, FormatsTheValue)
{
    const ValueTextRow& row = GetParam();
    EXPECT_EQ(MeasureValueText(row.value, row.decimals, row.trim, QLatin1Char('.')), QString::fromUtf8(row.text));
}

// Trimming removes zeros only after the decimal point, and the point too when nothing is left
// behind it: 0.00 becomes 0, but 100 stays 100. In exponent form only the mantissa is trimmed, so
// 1.00e+20 becomes 1e+20 and the zero in the exponent survives.
INSTANTIATE_TEST_SUITE_P(
    Rows, ValueText,
    testing::Values(ValueTextRow{"TwoDecimalsTrimmed", 2.5, 2, true, "2.5"},
                    ValueTextRow{"ZeroTrimmedToItsPointlessForm", 0.0, 2, true, "0"},
                    ValueTextRow{"UntrimmedKeepsItsZeros", 2.5, 2, false, "2.50"},
                    ValueTextRow{"RoundedToTheDecimals", 2.456, 2, true, "2.46"},
                    ValueTextRow{"ShortestForm", 0.1, -1, true, "0.1"},
                    ValueTextRow{"ShortestFormKeepsWholeZeros", 100.0, -1, true, "100"},
                    ValueTextRow{"NoDecimalsKeepWholeZeros", 100.0, 0, true, "100"},
                    ValueTextRow{"ExponentFormTrimsItsMantissa", 1e20, 2, true, "1e+20"},
                    ValueTextRow{"ExponentFormKeepsItsDigits", 1.5e20, 2, true, "1.5e+20"},
                    ValueTextRow{"ExponentFormUntrimmed", 1e20, 2, false, "1.00e+20"}),
    RowName);

namespace {

struct FormatRow {
    const char* name;
    const char* format;
    bool valid;
};

[[maybe_unused]] void PrintTo(const FormatRow& row, std::ostream* os) { *os << row.name; }

class DoubleFormat : public testing::TestWithParam<FormatRow> {};

} // namespace

// The format is later given a single double, so a conversion of another type or a second one would
// read an argument that does not match.
TEST_P(DoubleFormat, TakesOnlyOneDoubleConversion)
{
    EXPECT_EQ(IsDoubleFormat(QString::fromUtf8(GetParam().format)), GetParam().valid);
}

// A doubled percent sign is plain text and not a conversion, so "%.1f%%" passes while "100%%" has
// none and fails. The star would take an additional int for the width, and L expects a long
// double. "%999f" has the right type but is refused for its width.
INSTANTIATE_TEST_SUITE_P(Rows, DoubleFormat,
                         testing::Values(FormatRow{"Fixed", "%.1f", true},
                                         FormatRow{"WidthAndText", "约%6.2f", true},
                                         FormatRow{"LongModifier", "%lg", true},
                                         FormatRow{"PercentSigns", "%.1f%%", true},
                                         FormatRow{"String", "%s", false},
                                         FormatRow{"Two", "%f-%f", false},
                                         FormatRow{"None", "100%%", false},
                                         FormatRow{"StarWidth", "%*f", false},
                                         FormatRow{"LongDouble", "%Lf", false},
                                         FormatRow{"HugeWidth", "%999f", false},
                                         FormatRow{"DanglingPercent", "%.2", false}),
                         RowName);

// A valid format decides the number alone, so "%.3f" keeps its zeros although trimming is on. An
// invalid one such as "%s" is ignored, and the text falls back to the decimals and trim settings,
// as with an empty format. The unit follows in each case.
TEST(MeasureBuddyText, AppendsTheUnitToTheFormatOrTheValueText)
{
    EXPECT_EQ(MeasureBuddyText(2.5, QString(), 2, true, QLatin1Char('.')), QStringLiteral("2.5 厘米"));
    EXPECT_EQ(MeasureBuddyText(2.5, QStringLiteral("%.3f"), 2, true, QLatin1Char('.')), QStringLiteral("2.500 厘米"));
    EXPECT_EQ(MeasureBuddyText(2.5, QStringLiteral("%s"), 2, true, QLatin1Char('.')), QStringLiteral("2.5 厘米"));
}

namespace {

struct ArrowRow {
    const char* name;
    double current;
    // The direction of the step: positive for up, negative for down.
    int delta;
    double expected;
};

[[maybe_unused]] void PrintTo(const ArrowRow& row, std::ostream* os) { *os << row.name; }

class ArrowValue : public testing::TestWithParam<ArrowRow> {};

} // namespace

TEST_P(ArrowValue, StepsWithinTheRange)
{
    const ArrowRow& row = GetParam();
    // Compared with a tolerance because 0.1 has no exact binary form, so a step can miss the
    // decimal result by a tiny amount.
    EXPECT_NEAR(MeasureArrowValue(row.current, row.delta, 0.1, 0.0, 1000.0), row.expected, 1e-9);
}

// Each direction is limited at its own end only. Going down from -5 stops at the minimum and so
// rises to 0, while going up from -5 just adds the step and gives -4.9, still below the range.
INSTANTIATE_TEST_SUITE_P(Rows, ArrowValue,
                         testing::Values(ArrowRow{"Up", 2.5, 1, 2.6},
                                         ArrowRow{"Down", 2.5, -1, 2.4},
                                         ArrowRow{"DownAtTheMinimumStays", 0.0, -1, 0.0},
                                         ArrowRow{"UpAtTheMaximumStays", 1000.0, 1, 1000.0},
                                         ArrowRow{"DownFromBelowRisesToTheMinimum", -5.0, -1, 0.0},
                                         ArrowRow{"UpFromBelowJustSteps", -5.0, 1, -4.9}),
                         RowName);

// Sets up a spin control with a real edit as its buddy, covering 0 to 1000 in steps of 0.1, which
// makes 10000 positions. Both widgets are children of the window, which deletes them.
class MeasureSpinWidget : public testing::Test {
protected:
    void SetUp() override
    {
        buddy = new QLineEdit(&window);
        spin = new CMeasureSpinEdit(&window);
        spin->setGeometry(120, 0, 16, 22);
        spin->SetBuddy(buddy);
        spin->SetDecimals(2);
        spin->SetRange(0.0, 1000.0, 0.1);
        window.show();
    }

    QWidget window;
    QLineEdit* buddy = nullptr;
    CMeasureSpinEdit* spin = nullptr;
};

// Setting a value does two things: it writes the text with its unit into the buddy and moves the
// position to 2.5 / 1000 * 10000 = 25.
TEST_F(MeasureSpinWidget, SetValueShowsCentimetresAndMovesThePosition)
{
    EXPECT_EQ(spin->SpinPositions(), 10000);
    spin->SetValue(2.5);
    EXPECT_EQ(buddy->text(), QStringLiteral("2.5 厘米"));
    EXPECT_EQ(spin->GetPos(), 25);
    EXPECT_DOUBLE_EQ(spin->GetValue(), 2.5);
}

TEST_F(MeasureSpinWidget, ArrowsStepTheBuddysValue)
{
    spin->SetValue(2.5);
    QTest::mouseClick(spin->UpButton(), Qt::LeftButton);
    EXPECT_EQ(buddy->text(), QStringLiteral("2.6 厘米"));
    EXPECT_EQ(spin->GetPos(), 26);
    // A step replaces the buddy's text and leaves the cursor at its start.
    EXPECT_EQ(buddy->cursorPosition(), 0);

    // At the minimum a further step down changes neither the text nor the position.
    spin->SetValue(0.0);
    QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
    EXPECT_EQ(buddy->text(), QStringLiteral("0 厘米"));
    EXPECT_EQ(spin->GetPos(), 0);
}

TEST_F(MeasureSpinWidget, ArrowKeysInTheBuddyStepToo)
{
    // The text is written into the edit directly and not through SetValue, so the step has to
    // start from what the edit shows: 1.25 goes up to 1.35, then down twice to 1.15.
    buddy->setText(QStringLiteral("1.25 厘米"));
    QTest::keyClick(buddy, Qt::Key_Up);
    EXPECT_EQ(buddy->text(), QStringLiteral("1.35 厘米"));
    QTest::keyClick(buddy, Qt::Key_Down);
    QTest::keyClick(buddy, Qt::Key_Down);
    EXPECT_EQ(buddy->text(), QStringLiteral("1.15 厘米"));
}

TEST_F(MeasureSpinWidget, ShortestFormAndAZeroStep)
{
    spin->SetDecimals(CMeasureSpinEdit::kShortestForm);
    spin->SetValue(0.1);
    EXPECT_EQ(buddy->text(), QStringLiteral("0.1 厘米"));
    // A zero step yields no new count, so the 10000 positions from SetUp stay in force.
    spin->SetRange(0.0, 50.0, 0.0);
    EXPECT_EQ(spin->SpinPositions(), 10000);
}

// Without a buddy there is no text to read, so GetValue gives 0 even after SetValue(30). The
// position is kept by the control itself and still follows: 30 after SetValue, then 31 after one
// step up.
TEST(MeasureSpinEdit, WithoutABuddyReadsZeroAndWritesNothing)
{
    CMeasureSpinEdit spin;
    EXPECT_EQ(spin.SpinPositions(), CMeasureSpinEdit::kDefaultSpinPositions);
    spin.SetValue(30.0);
    EXPECT_EQ(spin.GetValue(), 0.0);
    EXPECT_EQ(spin.GetPos(), 30);
    spin.OnDeltaPos(1);
    EXPECT_EQ(spin.GetPos(), 31);
}
