// The money and number edits: their typing and text rules as tables, and the
// rules wired into the widgets.
#include "controls/CMoneyEdit.h"
#include "controls/CNumberEdit.h"
#include "controls/EditRules.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace EditRules;

namespace {

// Shared by both focus suites: the text before the focus change and the text wanted after it, in
// UTF-8.
struct TextRow {
    const char* name;
    const char* input;
    const char* expected;
};

[[maybe_unused]] void PrintTo(const TextRow& row, std::ostream* os) { *os << row.name; }

// Generic, so every row type with a name member can use it. Google Test accepts only unique names
// of letters, digits and underscores from it.
auto RowName = [](const auto& info) { return std::string(info.param.name); };

class MoneyFocusLoss : public testing::TestWithParam<TextRow> {};
class MoneyFocusGain : public testing::TestWithParam<TextRow> {};

} // namespace

// Leaving the edit pads the text to at least two decimals and never rounds: 12.5 becomes 12.50,
// but 12.345 stays.
TEST_P(MoneyFocusLoss, ShowsTwoDecimals)
{
    EXPECT_EQ(MoneyTextOnFocusLoss(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

// Leading zeros go while the sign stays: "-007.5" loses its zeros to give -7.5 and is then padded
// to "-7.50". A bare point gains a zero, and an empty text counts as zero.
INSTANTIATE_TEST_SUITE_P(Rows, MoneyFocusLoss,
                         testing::Values(TextRow{"Empty", "", "0.00"},
                                         TextRow{"Zero", "0", "0.00"},
                                         TextRow{"ZeroesOnly", "000", "0.00"},
                                         TextRow{"Whole", "12", "12.00"},
                                         TextRow{"NegativeWhole", "-5", "-5.00"},
                                         TextRow{"OneDecimal", "12.5", "12.50"},
                                         TextRow{"LeadingPoint", ".5", "0.50"},
                                         TextRow{"ZeroBeforePointStays", "0.5", "0.50"},
                                         TextRow{"NegativeLeadingZeros", "-007.5", "-7.50"},
                                         TextRow{"NegativeLeadingPoint", "-.5", "-0.50"},
                                         TextRow{"ThreeDecimalsStay", "12.345", "12.345"},
                                         TextRow{"TwoDecimalsStay", "12.34", "12.34"},
                                         TextRow{"TrailingPointGetsTwoZeros", "12.", "12.00"}),
                         RowName);

// Not a full inverse of the focus-loss rule. Zeros are trimmed from a text with two decimals and a
// digit before the point, so "12.50" gives "12.5", while "12.300" and ".50" come back unchanged.
TEST_P(MoneyFocusGain, DropsZeroDecimals)
{
    EXPECT_EQ(MoneyTextOnFocusGain(QString::fromUtf8(GetParam().input)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, MoneyFocusGain,
                         testing::Values(TextRow{"TwoZeroDecimals", "12.00", "12"},
                                         TextRow{"TrailingZero", "12.50", "12.5"},
                                         TextRow{"BelowOne", "0.50", "0.5"},
                                         TextRow{"NoZeroStays", "12.05", "12.05"},
                                         TextRow{"WholeStays", "12", "12"},
                                         TextRow{"ThreeDecimalsKeepTheirValue", "12.300", "12.300"},
                                         TextRow{"PointFirstStays", ".50", ".50"},
                                         TextRow{"Empty", "", ""}),
                         RowName);

namespace {

// One character judged by both rules. The money rule takes only the character, so text matters to
// the number rule alone.
struct CharRow {
    const char* name;
    QChar ch;
    const char* text;   // the edit's text (number edit)
    bool money;
    bool number;
};

[[maybe_unused]] void PrintTo(const CharRow& row, std::ostream* os) { *os << row.name; }

class TypedCharacter : public testing::TestWithParam<CharRow> {};

} // namespace

TEST_P(TypedCharacter, PassesOrIsDropped)
{
    const CharRow& row = GetParam();
    // As the money rule does not see the text, a second point passes it; the number rule compares
    // against "1.2" and drops the same point.
    EXPECT_EQ(MoneyEditAccepts(row.ch), row.money);
    EXPECT_EQ(NumberEditAccepts(row.ch, QString::fromUtf8(row.text)), row.number);
}

// 0x16 and 0x03 are the control codes that Ctrl+V and Ctrl+C type. The money edit lets them
// through and the number edit drops them, which decides whether the clipboard keys work in each.
INSTANTIATE_TEST_SUITE_P(
    Rows, TypedCharacter,
    testing::Values(CharRow{"Digit", QLatin1Char('7'), "", true, true},
                    CharRow{"Minus", QLatin1Char('-'), "", true, true},
                    CharRow{"FirstPoint", QLatin1Char('.'), "12", true, true},
                    CharRow{"SecondPoint", QLatin1Char('.'), "1.2", true, false},
                    CharRow{"Backspace", kBackspace, "1.2", true, true},
                    CharRow{"Letter", QLatin1Char('a'), "", false, false},
                    CharRow{"Blank", QLatin1Char(' '), "", false, false},
                    CharRow{"ChineseCharacter", QChar(0x5143), "", false, false},
                    CharRow{"CtrlV", QChar(0x16), "", true, false},
                    CharRow{"CtrlC", QChar(0x03), "", true, false}),
    RowName);

namespace {

// A key event and the text the rules should judge for it; an empty expected text means the key
// types no character.
struct KeyRow {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;        // the event's own text
    QString expected;
};

[[maybe_unused]] void PrintTo(const KeyRow& row, std::ostream* os) { *os << row.name; }

class KeyCharacter : public testing::TestWithParam<KeyRow> {};

} // namespace

TEST_P(KeyCharacter, IsWhatTheKeyTypes)
{
    const KeyRow& row = GetParam();
    // The event is built by hand and sent to no widget, so the translation is tested apart from
    // the edits.
    const QKeyEvent key(QEvent::KeyPress, row.key, row.modifiers, QString::fromUtf8(row.text));
    EXPECT_EQ(TypedText(key), row.expected);
}

// Ctrl with a letter gives the letter's code less 0x40: V is 0x56, so the result is 0x16 even
// though the event's own text is "v". Delete and Return carry text of their own, yet must yield
// none.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeyCharacter,
    testing::Values(KeyRow{"Digit", Qt::Key_5, Qt::NoModifier, "5", QStringLiteral("5")},
                    KeyRow{"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", QString(kBackspace)},
                    KeyRow{"CtrlLetterIsItsControlCode", Qt::Key_V, Qt::ControlModifier, "v", QString(QChar(0x16))},
                    KeyRow{"CtrlOtherTypesNothing", Qt::Key_Insert, Qt::ControlModifier, "", QString()},
                    KeyRow{"DeleteIsNoCharacter", Qt::Key_Delete, Qt::NoModifier, "\x7f", QString()},
                    KeyRow{"ReturnIsTheDialogs", Qt::Key_Return, Qt::NoModifier, "\r", QString()},
                    KeyRow{"ArrowTypesNothing", Qt::Key_Left, Qt::NoModifier, "", QString()}),
    RowName);

TEST(NumberEditRule, EmptyTextBecomesZero)
{
    EXPECT_EQ(NumberTextOnFocusLoss(QString()), QStringLiteral("0"));
    // Only an empty text is replaced; a number is not padded as the money edit would do.
    EXPECT_EQ(NumberTextOnFocusLoss(QStringLiteral("-3.5")), QStringLiteral("-3.5"));
}

TEST(NumberEditRule, TypedTextKeepsOnlyOnePoint)
{
    // Characters are judged one at a time against what has been accepted so far: 1, the point and
    // 2 pass, the second point is dropped, 3 passes and x is dropped, which leaves 1.23.
    EXPECT_EQ(AcceptedPart(QStringLiteral("1.2.3x"), QString(), NumberEditAccepts), QStringLiteral("1.23"));
    // The second argument is the text already in the edit. It has a point, so the new one is
    // dropped and only the 5 is left.
    EXPECT_EQ(AcceptedPart(QStringLiteral(".5"), QStringLiteral("0.1"), NumberEditAccepts), QStringLiteral("5"));
}

namespace {

// A text and the value read from it, where 0.0 also stands for a text that holds no number.
struct NumberRow {
    const char* name;
    const char* text;
    double value;
};

[[maybe_unused]] void PrintTo(const NumberRow& row, std::ostream* os) { *os << row.name; }

class ReadNumberRow : public testing::TestWithParam<NumberRow> {};

} // namespace

// Reading skips leading blanks and stops at the first character that cannot continue the number,
// so "2.5 厘米" is 2.5. When nothing can be read, as in "--1", the result is 0, and a number too
// large for a double gives 0 as well, not infinity.
TEST_P(ReadNumberRow, ReadsLikeAtof)
{
    EXPECT_DOUBLE_EQ(TextToDouble(QString::fromUtf8(GetParam().text)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadNumberRow,
                         testing::Values(NumberRow{"TwoDecimals", "12.50", 12.5},
                                         NumberRow{"Empty", "", 0.0},
                                         NumberRow{"StopsAtTheUnit", "2.5 厘米", 2.5},
                                         NumberRow{"LeadingBlanksAndSign", "  -3", -3.0},
                                         NumberRow{"LeadingPoint", ".5", 0.5},
                                         NumberRow{"NoNumber", "abc", 0.0},
                                         NumberRow{"TwoSigns", "--1", 0.0},
                                         NumberRow{"BeyondTheRange", "1e999", 0.0}),
                         RowName);

// Real edits in a shown window. The plain line edit is there to take the focus, which makes the
// other two run their leaving rules.
class NumberEditsWidget : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        // Created without parents: the layout belongs to the window, so adding the edits makes
        // them its children, to be deleted with it.
        money = new CMoneyEdit;
        number = new CNumberEdit;
        other = new QLineEdit;
        layout->addWidget(money);
        layout->addWidget(number);
        layout->addWidget(other);
        window.show();
        // Qt sends focus events only within the active window. Without this wait setFocus would
        // not trigger the formatting, and the tests would fail for the wrong reason.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    CMoneyEdit* money = nullptr;
    CNumberEdit* number = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(NumberEditsWidget, MoneyEditFormatsOnLeavingAndTrimsOnEntering)
{
    money->setFocus();
    EXPECT_TRUE(money->IsEditing());
    // The keys arrive one by one, and a, the blank and x are dropped on the way, leaving 12.5.
    QTest::keyClicks(money, QStringLiteral("12a.5 x"));
    EXPECT_EQ(money->text(), QStringLiteral("12.5"));
    // Losing the focus turns 12.5 into 12.50 and moves it to the right; the value read stays 12.5.
    other->setFocus();
    EXPECT_FALSE(money->IsEditing());
    EXPECT_EQ(money->text(), QStringLiteral("12.50"));
    EXPECT_TRUE(money->alignment() & Qt::AlignRight);
    EXPECT_DOUBLE_EQ(money->GetValue(), 12.5);

    // Entering again undoes both steps, the added zero and the right alignment.
    money->setFocus();
    EXPECT_EQ(money->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(money->alignment() & Qt::AlignLeft);
}

TEST_F(NumberEditsWidget, MoneyEditOwnerFormatsASetAmount)
{
    money->setText(QStringLiteral("-.5"));
    // The handler is called directly with no focus change, the way an owner can format an amount
    // it has just set by program.
    money->OnKillFocus();
    EXPECT_EQ(money->text(), QStringLiteral("-0.50"));
    EXPECT_TRUE(money->alignment() & Qt::AlignRight);
    money->setText(QString());
    // FormatText fills an empty edit in the same way: the text becomes 0.00 and the value reads as
    // 0.
    money->FormatText();
    EXPECT_EQ(money->text(), QStringLiteral("0.00"));
    EXPECT_DOUBLE_EQ(money->GetValue(), 0.0);
}

TEST_F(NumberEditsWidget, MoneyEditDropsCommittedLetters)
{
    money->setFocus();
    // Text committed by an input method comes as one string and not as key presses, so it needs
    // filtering of its own. Of the three characters only the 5 is kept.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("元5角"));
    QApplication::sendEvent(money, &commit);
    EXPECT_EQ(money->text(), QStringLiteral("5"));
}

TEST_F(NumberEditsWidget, NumberEditRefusesASecondPointLettersAndCtrlKeys)
{
    number->setFocus();
    // The second point and the b are refused while the 5 after the point is still taken, so
    // -1.2.5b ends as -1.25.
    QTest::keyClicks(number, QStringLiteral("-1.2.5b"));
    EXPECT_EQ(number->text(), QStringLiteral("-1.25"));
    // The clipboard holds digits, which the character rule would accept, so an unchanged text
    // shows that the shortcut itself was refused.
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(number->text(), QStringLiteral("-1.25"));
    // Backspace is a control character too, but it has to pass or typed text could not be
    // corrected.
    QTest::keyClick(number, Qt::Key_Backspace);
    EXPECT_EQ(number->text(), QStringLiteral("-1.2"));
}

TEST_F(NumberEditsWidget, NumberEditLeftEmptyPutsZero)
{
    // Nothing is typed between entering and leaving, so the 0 comes from the focus loss alone.
    number->setFocus();
    other->setFocus();
    EXPECT_EQ(number->text(), QStringLiteral("0"));
}
