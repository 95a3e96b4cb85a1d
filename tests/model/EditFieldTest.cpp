// The edit part and its input window: how a typed value is formatted when the
// user leaves the field, the cheque amount reminder, the keys a numeric field
// takes, the packed extra settings, formulas over other fields, and where the
// value prints.

#include "InputPartFixtures.h"

#include "Interceptors.h"
#include "model/CAmountGridEdit.h"
#include "model/CDesignEdit.h"
#include "model/CTextStatic.h"
#include "model/GridFormula.h"
#include "model/SymbolGlyphs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

namespace {

// The defaults describe a numeric field with two padded decimal places and nothing else switched
// on, so a row only has to name what differs.
struct Format {
    bool numeric = true;
    bool words = false;
    unsigned decimals = 2;
    bool zeroFill = true;
    bool thousands = false;
    bool percent = false;
    QString currency;
    unsigned suffix = 0;
    unsigned prefix = 0;
    int style = 0;
};

// Writes all ten settings, so the defaults of a new edit have no influence on the expected texts.
void Apply(CAmountGridEdit& edit, const Format& f)
{
    edit.m_bNumeric = f.numeric;
    edit.m_bAmountWords = f.words;
    edit.m_nDecimals = f.decimals;
    edit.m_bZeroFill = f.zeroFill;
    edit.m_bThousands = f.thousands;
    edit.m_bAutoPercent = f.percent;
    edit.m_strCurrency = f.currency;
    edit.m_nSuffix = f.suffix;
    edit.m_nPrefix = f.prefix;
    edit.m_nCapitalStyle = f.style;
}

// Positions in the suffix and prefix lists: in the rows below 13 puts 元 behind the value and 1
// puts ¤ before it.
constexpr unsigned kSuffixYuan = 13;
constexpr unsigned kPrefixCurrency = 1;

// The longest readable start of the text counts as the number, and a value beyond the double range
// gives 0, not infinity. The brackets around a negative operand matter when it is put into a
// formula: 3-(0-5) is 8, whereas 3-0-5 would be -2.
TEST(FieldTexts, NumbersAndFormulaOperands)
{
    struct Number {
        const char* name;
        QString text;
        double value;
    };
    const Number numbers[] = {
        {"digits then letters", "12abc", 12.0},
        {"blanks and a sign", "  -3.5", -3.5},
        {"no integer part", ".5", 0.5},
        {"an exponent", "1e3", 1000.0},
        {"beyond the double range", "1e999", 0.0},
        {"no number", "abc", 0.0},
        {"two signs", "--2", 0.0},
    };
    for (const Number& row : numbers) {
        SCOPED_TRACE(row.name);
        // Exact comparison is fine here because all the expected values can be represented exactly
        // as doubles.
        EXPECT_EQ(TextToDouble(row.text), row.value);
    }
    struct Operand {
        const char* name;
        QString value;
        QString operand;
    };
    const Operand operands[] = {
        {"empty is 0", "  ", "0"},
        {"trimmed", " 12 ", "12"},
        {"negative in brackets", "-5", "(0-5)"},
    };
    for (const Operand& row : operands) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormulaOperand(row.value), row.operand);
    }
}

// FormatValue is called directly, so this checks the text alone without the steps of leaving the
// field. The rounding rows matter most: the value is rounded as the decimal text says, not as the
// nearest double, so 1.005 gives 1.01.
TEST(EditWindow, LeavingTheFieldFormatsTheValue)
{
    struct Row {
        const char* name;
        Format format;
        QString raw;
        QString shown;
    };
    const Format twoPlaces;
    Format money = twoPlaces;
    money.thousands = true;
    money.currency = "￥";
    Format words;
    words.words = true;
    // Copied from the words format, so that the rows differ in one setting and a failure points at
    // it.
    Format wordsAndSuffix = words;
    wordsAndSuffix.suffix = kSuffixYuan;
    Format wordsAndPrefix = words;
    wordsAndPrefix.prefix = kPrefixCurrency;
    Format wordsAndCurrency = words;
    wordsAndCurrency.currency = "￥";
    // The value times 100 is cut, not rounded: 0.125 becomes 12.5 and shows as 12, and -0.575
    // becomes -57.5 and shows as -57. Cutting the double product for 0.29 would give 28.
    Format percent;
    percent.percent = true;
    percent.zeroFill = false;
    Format whole;
    whole.decimals = 0;
    Format three;
    three.decimals = 3;
    Format noPadding;
    noPadding.zeroFill = false;
    Format text;
    text.numeric = false;
    // Words are switched on but have no effect, because the field is not numeric: -5 stays in
    // digits and keeps its minus.
    text.words = true;
    text.suffix = kSuffixYuan;

    const Row rows[] = {
        {"two places padded: 5", twoPlaces, "5", "5.00"},
        {"rounded to two places", twoPlaces, "3.14159", "3.14"},
        {"rounded half up", twoPlaces, "2.675001", "2.68"},
        {"half up on the decimal value: 1.005 is 1.00499... as a double", twoPlaces, "1.005", "1.01"},
        {"a negative 5 rounds away from zero, as its words do", twoPlaces, "-2.675", "-2.68"},
        {"thousands and currency sign", money, "1234.5", "￥1,234.50"},
        {"negative money keeps its minus inside the sign", money, "-1234.5", "￥-1,234.50"},
        {"words: the sign word before the capitals", words, "-25", "负贰拾伍元整"},
        {"words with the suffix 元 as well", wordsAndSuffix, "-25", "负贰拾伍元整元"},
        {"the prefix stands before the sign word", wordsAndPrefix, "-25", "¤负贰拾伍元整"},
        {"words take the currency sign too", wordsAndCurrency, "25", "￥贰拾伍元整"},
        {"percent: the percent text is read back as its number", percent, "0.125", "12"},
        {"percent cut on the decimal value: 0.29 * 100 is 28.99... as a double", percent, "0.29", "29"},
        {"percent of a negative value cuts toward zero", percent, "-0.575", "-57"},
        {"no decimals", whole, "2.5", "3"},
        {"three places padded", three, "1.5", "1.500"},
        {"without padding the zeros go", noPadding, "1.50", "1.5"},
        {"empty stays empty, without a currency sign", money, "", ""},
        {"unreadable counts as 0", twoPlaces, "abc", "0.00"},
        {"the symbol text stays as it is", twoPlaces, "U", "U"},
        {"a text field gets no sign word, only its suffix", text, "-5", "-5元"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new edit for each row, so that no setting or text is carried over.
        CAmountGridEdit edit;
        Apply(edit, row.format);
        EXPECT_EQ(edit.FormatValue(row.raw), row.shown);
    }
}

// The straight apostrophe is replaced by the typographic one in the raw value too, not just in the
// text shown. A caller comparing the raw value with what was typed has to expect that.
TEST(EditWindow, LeavingTheFieldKeepsTheRawValueAndShowsTheFormattedOne)
{
    CAmountGridEdit edit;
    edit.m_bNumeric = false;
    edit.m_bAmountWords = false;
    edit.setText("12'3");
    edit.FinishEditing();
    EXPECT_EQ(edit.RawText(), "12’3");
    EXPECT_EQ(edit.ShownText(), "12’3");
    // isVisibleTo asks whether the text window would show if the edit did, so the edit itself need
    // not be on screen.
    EXPECT_TRUE(edit.TextWindow()->isVisibleTo(&edit));
}

TEST(EditWindow, TheSymbolTextShowsInTheSymbolFace)
{
    CAmountGridEdit edit;
    LOGFONT font;
    font.lfHeight = 16;
    font.lfFaceName = "宋体";
    edit.SetEditFont(font);
    edit.setText("U");
    edit.FinishEditing();
    EXPECT_EQ(edit.TextWindow()->m_lf.lfFaceName, CAmountGridEdit::kSymbolFace);
    // The second value shows that the symbol face is not left behind: ordinary text gets the face
    // set through SetEditFont again.
    edit.setText("5");
    edit.FinishEditing();
    EXPECT_EQ(edit.TextWindow()->m_lf.lfFaceName, "宋体");
}

// Level n stands for 10 to the power n + 1: level 1 is 100, level 4 is 100000 and level 8 is
// 1000000000. The limit itself already counts, and the amount is compared after rounding to two
// places, so 99999.995 becomes 100000.00 and triggers the message.
TEST(EditWindow, ChequeAmountReminder)
{
    struct Row {
        const char* name;
        QString partName;
        int cheque;
        int level;
        QString typed;
        QStringList messages;
    };
    const QString above100k = "您输入的金额超过十万,请核实.";
    const Row rows[] = {
        {"just below the level", "金额", 1, 4, "99999.99", {}},
        {"at the level", "金额", 1, 4, "100000", {above100k}},
        {"half a fen below the level shows as the level", "金额", 1, 4, "99999.995", {above100k}},
        {"level 1 is a hundred", "金额", 1, 1, "100", {"您输入的金额超过一百,请核实."}},
        {"level 8 is ten hundred-millions", "金额", 1, 8, "1000000000", {"您输入的金额超过十亿,请核实."}},
        {"no reminder set", "金额", 1, 0, "100000", {}},
        {"not a cheque", "金额", 0, 4, "100000", {}},
        {"another field", "小写", 1, 4, "100000", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The edit gets no pointer to the view, yet the cheque flag and the level are in its
        // document, so the view has to exist before the field is left.
        TestBillView view;
        view.Doc().m_bCheque = row.cheque;
        view.Doc().m_nAmountReminder = row.level;
        // In place before FinishEditing, which is where the message appears.
        MessageLog log;
        CAmountGridEdit edit;
        // The reminder depends on this name: a field called 小写 with the same amount stays silent.
        edit.m_strPartName = row.partName;
        edit.setText(row.typed);
        edit.FinishEditing();
        EXPECT_EQ(log.Texts(), row.messages);
        for (const MessageRecord& m : log.Messages()) {
            EXPECT_EQ(m.caption, "提示");
            EXPECT_EQ(m.flags, unsigned(MB_ICONINFORMATION));
        }
        // The value is kept either way.
        EXPECT_EQ(edit.RawText(), row.typed);
    }
}

// Both notices carry the raw text "7", while the part shows "7.00". Receivers that calculate with
// the notice therefore get the typed value, without padding or signs.
TEST(EditWindow, NoticesGoToTheViewTwiceUnlessReadOnly)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        TestBillView view;
        TestFillView fill;
        auto owned = std::make_unique<CDesignEdit>(CRect(0, 0, 100, 20));
        CDesignEdit* part = owned.get();
        view.Doc().InsertObject(std::move(owned));
        part->m_bReadOnly = readOnly;
        // With words left on, the text would be in capitals instead of 7.00.
        part->m_bAmountWords = 0;
        // Hands the part's read-only and words settings to its input window, which does the
        // formatting and sends the notices.
        part->RepositionChild();
        part->InputWindow()->setText("7");
        part->InputWindow()->FinishEditing();
        // A read-only field still formats.
        EXPECT_EQ(part->GetText(), "7.00");
        if (readOnly) {
            EXPECT_TRUE(fill.m_notices.empty());
        } else {
            // Asserted first so that the loop below cannot pass on too few notices.
            ASSERT_EQ(fill.m_notices.size(), 2u);
            for (const auto& [who, text] : fill.m_notices) {
                EXPECT_EQ(who, part);
                EXPECT_EQ(text, "7");
            }
        }
    }
}

// The filter looks at the character and at what the field already holds, not at the position. In
// the first row the minus after 4 is the first one and is taken, the one after 5 is dropped, and
// the result is 12.34-5.
TEST(EditWindow, KeysOfANumericField)
{
    struct Row {
        const char* name;
        bool numeric;
        bool readOnly;
        QString start;
        QString typed;
        QString result;
    };
    const Row rows[] = {
        {"letters, a second point and a second minus are dropped", true, false, "", "12a.3.4-5-", "12.34-5"},
        {"backspace passes", true, false, "12", "\b", "1"},
        {"a text field takes anything", false, false, "", "a.b.-", "a.b.-"},
        {"read-only takes nothing", true, true, "9", "12\b", "9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAmountGridEdit edit;
        edit.m_bNumeric = row.numeric;
        edit.m_bReadOnly = row.readOnly;
        edit.setText(row.start);
        for (const QChar c : row.typed) {
            // Backspace has to go in as a key press of its own, because keyClicks types text.
            // Sending one character at a time lets the filter see each on its own.
            if (c == '\b')
                QTest::keyClick(&edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(&edit, QString(c));
        }
        EXPECT_EQ(edit.text(), row.result);
    }
}

// On entering a numeric field a content that is no number is thrown away, so the user does not
// have to delete it before typing. The symbol text U is exempt, though it is no number either.
TEST(EditWindow, ANumericFieldHoldingSomethingElseStartsEmpty)
{
    struct Row {
        const char* name;
        bool numeric;
        QString raw;
        QString kept;
    };
    const Row rows[] = {
        {"letters", true, "ABC", ""},
        {"two points", true, "1.2.3", ""},
        {"a negative number", true, "-1.5", "-1.5"},
        {"the symbol text", true, "U", "U"},
        {"a text field keeps its text", false, "ABC", "ABC"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAmountGridEdit edit;
        edit.m_bNumeric = row.numeric;
        edit.setText(row.raw);
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        // sendEvent delivers the event at once, so the result can be checked in the next line
        // without an event loop or an active window.
        QApplication::sendEvent(&edit, &focus);
        EXPECT_EQ(edit.text(), row.kept);
        // The text window covers the edit while the field is not in use, so it has to go away for
        // typing.
        EXPECT_FALSE(edit.TextWindow()->isVisibleTo(&edit));
    }
}

// The third row traced: 35 units are 14 pixels, 7 per character and 70 in all, still too wide; 34
// units are 13 pixels, 6 per character and 60 in all, which fits. In the last row nothing fits,
// and the limit ends the loop.
TEST(EditWindow, FittingShrinksTheFontUntilTheTextFits)
{
    struct Row {
        const char* name;
        bool fit;
        int width;
        int height;   // of the text window's font
    };
    // Ten ASCII characters at 16 pixels are 80 wide. Fitting works in template
    // units (40) and shrinks one unit at a time: at 34 (13 pixels) they are 60
    // wide; it stops once the height is below 10 units (9: 3 pixels).
    const Row rows[] = {
        {"no fitting", false, 60, 16},
        {"wide enough", true, 100, 16},
        {"shrunk to fit", true, 60, 13},
        {"never below 10 units", true, 5, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The numbers below depend on its fixed character widths, so it must live until
        // ShowFormatted has measured the text.
        FixedScreenText fixed;
        CAmountGridEdit edit;
        // Width, switch and font are set before ShowFormatted, as the fitting works from all
        // three.
        edit.resize(row.width, 20);
        edit.m_bFitFont = row.fit;
        LOGFONT font;
        font.lfHeight = 16;
        edit.SetEditFont(font);
        edit.ShowFormatted("ABCDEFGHIJ");
        EXPECT_EQ(edit.TextWindow()->m_lf.lfHeight, row.height);
    }
}

// ---- the part -----------------------------------------------------------------------

TEST(EditPart, ANewPartAndItsPackedSettings)
{
    TestBillView view;
    CDesignEdit part(CRect(0, 0, 100, 20));
    EXPECT_EQ(part.m_strName, "Edit0");
    EXPECT_EQ(part.m_nType, kKindEdit);
    EXPECT_EQ(part.m_nMinWidth, 10);
    EXPECT_EQ(part.m_lf.lfHeight, 40);
    EXPECT_EQ(part.m_lf.lfFaceName, "宋体");
    EXPECT_EQ(part.PackSettings(), "9\n0\n0\n0\n2\n0\n1\n0\n0\n1\n");
    EXPECT_TRUE(part.TakesTabInput());
    // The input window is a child of the view's window, so its position is given in that window's
    // coordinates.
    EXPECT_EQ(part.InputWindow()->parentWidget(), view.Window());
}

TEST(EditPart, TheInputWindowFollowsZoomScrollAndSettings)
{
    TestBillView view;
    view.m_zoom = 2.0;
    view.m_scroll = CPoint(5, 7);
    CDesignEdit part(CRect(10, 10, 60, 30));
    part.m_nHAlign = 12;
    part.m_nVAlign = 2;
    part.m_bMultiLine = 1;
    // This spare field holds the switch for spreading the characters; it arrives in the text
    // window as m_bSpread.
    part.m_dwSpare1 = 1;
    part.m_bReadOnly = 1;
    part.m_nDecimals = 4;
    // None of the settings above reaches the window before this call.
    part.RepositionChild();
    const CAmountGridEdit* window = part.InputWindow();
    // Zoom comes first, then the scroll position: 10 * 2 - 5 = 15 and 10 * 2 - 7 = 13. The size is
    // only zoomed, 50 x 20 to 100 x 40.
    EXPECT_EQ(window->geometry(), QRect(15, 13, 100, 40));
    // A font of 40 units is 16 pixels at 0.4, and twice that at this zoom.
    EXPECT_EQ(window->EditFont().lfHeight, 32);
    EXPECT_EQ(window->m_nDecimals, 4u);
    EXPECT_TRUE(window->m_bReadOnly);
    // A read-only field can still be clicked but is left out of the tab order, which TakesTabInput
    // confirms below.
    EXPECT_EQ(window->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(window->TextWindow()->GetDrawFormat() & ~DT_NOPREFIX,
              DT_CENTER | DT_WORDBREAK | kDrawTextEditControl | DT_BOTTOM);
    EXPECT_EQ(window->TextWindow()->GetVerticalAlign(), 2u);
    EXPECT_EQ(window->TextWindow()->m_bSpread, 1);
    EXPECT_FALSE(part.TakesTabInput());
}

TEST(EditPart, DesignDrawing)
{
    // On a printer (the template printed in design): a plain rectangle of the
    // template rectangle at each axis' resolution (360 x 180), not filled.
    CDesignEdit part;
    part.m_rcTemplate = CRect(300, 200, 800, 300);
    const auto dc = DotMatrixPage();
    part.Draw(*dc);
    ASSERT_EQ(dc->Records().size(), 1u);
    EXPECT_EQ(dc->Records()[0].kind, DcOp::Rectangle);
    // The axes are scaled separately and cut: 300 * 360 / 254 is 425 across, 200 * 180 / 254 is
    // 141 down. No printer offsets are subtracted, unlike in Print.
    EXPECT_EQ(dc->Records()[0].rect, CRect(425, 141, 1133, 212));
    EXPECT_EQ(dc->Records()[0].brush.style, BS_NULL);

    // On the screen: a sunken white field over the zoomed rectangle, widened
    // to the minimum size first.
    TestBillView view;
    view.m_zoom = 2.0;
    // Only 4 wide, below the minimum width of 10, so drawing has to widen it.
    CDesignEdit small(CRect(10, 10, 14, 30));
    const auto screen = PreviewPage();
    small.Draw(*screen);
    // Draw changes the part itself here: the right edge moves from 14 to 20 and stays there.
    EXPECT_EQ(small.m_rcScreen, CRect(10, 10, 20, 30));
    ASSERT_FALSE(screen->Records().empty());
    EXPECT_EQ(screen->Records().back().kind, DcOp::FillSolidRect);
    // The zoomed rectangle is (20, 20, 40, 60); the white field lies 2 pixels inside it on all
    // sides, leaving room for the sunken edge.
    EXPECT_EQ(screen->Records().back().rect, CRect(22, 22, 38, 58));
    EXPECT_EQ(screen->Records().back().bkColor, RGB(255, 255, 255));
    // While the part is drawn in design, its input window must not cover the drawing.
    EXPECT_FALSE(small.InputWindow()->isVisibleTo(view.Window()));
}

TEST(EditPart, ReadingThePackedSettings)
{
    struct Row {
        const char* name;
        QString packed;
        int hAlign, decimals, zeroFill, suffix, vAlign;
        QString defaultText;
    };
    // Every row starts from hAlign 2, decimals 4, no padding, suffix 3, vAlign 2, default "x".
    const Row rows[] = {
        {"empty: only padding and the default text change", "", 2, 4, 1, 3, 2, ""},
        {"short: the missing lines stay", "12\n0\n0\n0\n3", 12, 3, 1, 3, 2, ""},
        {"all eleven lines", "4\n1\n0\n0\n6\n0\n0\n13\n1\n0\n默认", 4, 6, 0, 13, 0, "默认"},
        {"a two-line default text keeps its first line", "9\n0\n0\n0\n2\n0\n1\n0\n0\n1\n甲\n乙", 9, 2, 1, 0, 1, "甲"},
        {"a switch is on unless its line is 0", "9\n0\n0\n0\n2\n0\nyes", 9, 2, 1, 3, 2, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDesignEdit part;
        // These starting values differ from those of a new part, so a value that was kept can be
        // told from one that was reset.
        part.m_nHAlign = 2;
        part.m_nDecimals = 4;
        part.m_bZeroFill = 0;
        part.m_nSuffix = 3;
        part.m_nVAlign = 2;
        part.m_strDefault = "x";
        part.UnpackSettings(row.packed);
        EXPECT_EQ(part.m_nHAlign, row.hAlign);
        EXPECT_EQ(part.m_nDecimals, row.decimals);
        EXPECT_EQ(part.m_bZeroFill, row.zeroFill);
        EXPECT_EQ(part.m_nSuffix, row.suffix);
        EXPECT_EQ(part.m_nVAlign, row.vAlign);
        EXPECT_EQ(part.m_strDefault, row.defaultText);
    }
}

// SetText does not round or pad as leaving the field does: -1234567.5 keeps its single decimal
// place and only gains the commas. Formatted text must still not replace the raw value, which
// stays as it was passed in.
TEST(EditPart, SetTextShowsWordsOrGroupedDigits)
{
    struct Row {
        const char* name;
        int words;
        int thousands;
        QString currency;
        QString text;
        QString shown;
    };
    const Row rows[] = {
        {"words of a negative amount", 1, 0, "", "-25", "负贰拾伍元整"},
        {"grouped with the minus outside", 0, 1, "", "-1234567.5", "-1,234,567.5"},
        {"currency sign before a number", 0, 0, "$", "12.00", "$12.00"},
        {"nothing before an empty text", 0, 0, "$", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDesignEdit part;
        part.m_bAmountWords = row.words;
        // The spare fields carry settings: this one the thousands switch, the next the currency
        // sign.
        part.m_dwSpare2 = std::uint32_t(row.thousands);
        part.m_strSpare1 = row.currency;
        part.SetText(row.text);
        EXPECT_EQ(part.RawText(), row.text);
        EXPECT_EQ(part.GetText(), row.shown);
    }
}

TEST(EditPart, TheDefaultTextNeverOverwritesWhatWasTyped)
{
    TestBillView view;
    CDesignEdit part(CRect(0, 0, 100, 20));
    part.m_bNumeric = 0;
    part.m_strDefault = "现金支票";
    // An empty field takes the default text at this point. The same call further down must leave
    // 转账 alone, since repositioning also happens after the user has typed.
    part.RepositionChild();
    EXPECT_EQ(part.RawText(), "现金支票");

    part.InputWindow()->setText("转账");
    part.InputWindow()->FinishEditing();
    part.RepositionChild();
    EXPECT_EQ(part.RawText(), "转账");
    EXPECT_EQ(part.GetText(), "转账");

    // Preparing a new bill puts it back.
    part.ApplyDefaultText();
    EXPECT_EQ(part.GetText(), "现金支票");
}

// Two numeric fields without words; Edit1 computes from Edit0.
class EditFormula : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            // Each part is inserted before the next one is built. The formulas in the tests rely
            // on the two being called Edit0 and Edit1, although no name is set here.
            auto part = std::make_unique<CDesignEdit>(CRect(0, 30 * i, 100, 30 * i + 20));
            part->m_bAmountWords = 0;
            // Taken before the move; the document owns the parts and the array just points to
            // them.
            parts[i] = part.get();
            view.Doc().InsertObject(std::move(part));
        }
    }
    TestBillView view;
    CDesignEdit* parts[2] = {};
};

// Empty operands count as 0 in the calculation, but a result made of empty fields alone is shown
// as empty. A filled 0 is different: it replaces an old 3.00 by 0.00, yet leaves a field empty
// that was empty before.
TEST_F(EditFormula, NumericFormulas)
{
    struct Row {
        const char* name;
        QString formula;
        QString input;      // Edit0's raw text
        QString before;     // Edit1's text before
        QString after;
    };
    const Row rows[] = {
        {"a negative operand is bracketed", "Edit0*2", "-5", "", "-10.00"},
        {"every named field empty: empty, not 0.00", "Edit0*2", "", "3.00", ""},
        {"a zero result of empty fields shows nothing", "Edit0*2", "", "", ""},
        {"a zero result of a filled field clears nothing that was empty", "Edit0*2", "0", "", ""},
        {"a zero result of a filled field replaces a value", "Edit0*2", "0", "3.00", "0.00"},
        {"division by zero leaves the field empty", "Edit0/0", "5", "3.00", ""},
        {"a formula that does not parse leaves the field empty", "Edit0+", "5", "3.00", ""},
        {"decimal places of the field", "Edit0/3", "10", "", "3.33"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        parts[1]->m_strDataLink = row.formula;
        // Set before the calculation, because the outcome for a zero result depends on whether the
        // field held something.
        parts[1]->SetText(row.before);
        parts[0]->SetText(row.input);
        // Called by hand, since this test has no fill view that would pass on the change of Edit0.
        parts[1]->SetValue(parts[0], row.input, kPartChangedMessage);
        // The result is stored rounded as well as shown rounded: 10 / 3 leaves 3.33 in the raw
        // text too.
        EXPECT_EQ(parts[1]->RawText(), row.after);
        EXPECT_EQ(parts[1]->GetText(), row.after);
    }
}

TEST_F(EditFormula, ANoticeFromTheWindowRecomputesTheFormulas)
{
    // It is given the document, so a notice from one window can reach the formulas of the other
    // parts. It must exist before FinishEditing sends the notice.
    TestFillView fill(&view.Doc());
    parts[1]->m_strDataLink = "Edit0*3";
    parts[0]->InputWindow()->setText("1.5");
    parts[0]->InputWindow()->FinishEditing();
    // The typed 1.5 gives 1.5 * 3 = 4.5, padded to two places.
    EXPECT_EQ(parts[1]->GetText(), "4.50");
}

TEST_F(EditFormula, AFormulaNamingItsOwnFieldKeepsTheTypedText)
{
    parts[1]->m_strDataLink = "Edit1+Edit0";
    parts[1]->InputWindow()->setText("2");
    parts[0]->SetText("3");
    parts[1]->SetValue(parts[0], "3", kPartChangedMessage);
    EXPECT_EQ(parts[1]->m_bSelfRef, 1);
    // The typed 2 has to stay as the raw text while 2 + 3 = 5.00 is shown. If the result replaced
    // it, the next calculation would start from 5 and give 8.
    EXPECT_EQ(parts[1]->RawText(), "2");
    EXPECT_EQ(parts[1]->GetText(), "5.00");
}

TEST_F(EditFormula, TextFormulasGoToTheGrid)
{
    parts[1]->m_bNumeric = 0;
    // The names are replaced by quoted texts for the grid, so the quotation marks around 元 have to
    // be part of the formula already.
    parts[1]->m_strDataLink = "Edit0 & \"元\"";
    parts[0]->SetText("abc");
    parts[1]->SetValue(parts[0], "abc", kPartChangedMessage);
    EXPECT_EQ(parts[1]->GetText(), "") << "no grid, no result";

    QString seen;
    SetGridFormulaEvaluator([&seen](const QString& formula) {
        seen = formula;
        return QStringLiteral("abc元");
    });
    parts[1]->SetValue(parts[0], "abc", kPartChangedMessage);
    // Taken out straight after use, because the evaluator is global and refers to the local
    // variable.
    SetGridFormulaEvaluator({});
    EXPECT_EQ(seen, "\"abc\" & \"元\"");
    EXPECT_EQ(parts[1]->GetText(), "abc元");
}

// ---- printing -----------------------------------------------------------------------------

TEST(EditPrint, TheValueLandsWhereTheFormulaPutsIt)
{
    struct Row {
        const char* name;
        int hAlign;
        int vAlign;
        QString text;
        CRect drawn;
        unsigned flags;
    };
    // The field (300, 200, 800, 300) less the offsets (15, 20): (403, 127, 1112, 198)
    // at 360 x 180 dpi; a font of 40 is 28 dots high, an ASCII character 14 wide.
    const Row rows[] = {
        {"left, centred vertically", 9, 1, "1234.50", {403, 148, 501, 176},
         DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX},
        {"centred", 12, 1, "1234.50", {708, 148, 806, 176}, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX},
        {"right and bottom", 2, 2, "1234.50", {1014, 170, 1112, 198},
         DT_RIGHT | DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX},
        {"an ampersand is printed as itself", 9, 0, "A&B", {403, 127, 445, 155}, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Supplies the offsets 15 and 20 that appear in the log and in the positions, so it has to
        // be there before printing.
        PrinterSetup printer;
        RecordingLogSink log;
        CDesignEdit part;
        part.m_rcTemplate = CRect(300, 200, 800, 300);
        part.m_rcScreen = CRect(120, 80, 320, 120);
        part.m_bNumeric = 0;
        // Fitting is off so that the font stays at 28 dots and the rectangles can be worked out by
        // hand.
        part.m_bFitFont = 0;
        part.m_nHAlign = row.hAlign;
        part.m_nVAlign = row.vAlign;
        part.SetText(row.text);

        const auto dc = DotMatrixPage();
        EXPECT_EQ(part.Print(*dc), 1);
        const auto texts = TextRecords(*dc);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, row.text);
        // Seven characters of 14 dots are 98 wide in a field of 709 x 71. Centred they start at
        // 403 + (709 - 98) / 2 = 708, and vertically at 127 + (71 - 28) / 2 = 148; against the
        // right edge they start at 1112 - 98 = 1014.
        EXPECT_EQ(texts[0].rect, row.drawn);
        EXPECT_EQ(texts[0].flags, row.flags);
        EXPECT_EQ(texts[0].font.lfHeight, 28);
        // The second line gives the rectangle in printer dots after the offsets, the third the
        // template rectangle in tenths of a millimetre before them.
        EXPECT_EQ(log.m_lines, QStringList({"(****):Edit0|LQ24|L15,T20", "(EDIT):Edit0|POS:L403,T127,R1112,B198",
                                            "( mm ):Edit0|POS:L300,T200,R800,B300"}));
    }
}

// One part goes through all the cases, so a switch set for one case stays on for the next unless
// it is put back. Each case prints on a page of its own, which keeps the record counts separate.
TEST(EditPrint, FittedSpreadSymbolAndPreview)
{
    PrinterSetup printer;
    RecordingLogSink log;
    CDesignEdit part;
    part.m_rcTemplate = CRect(300, 200, 800, 300);
    part.m_rcScreen = CRect(120, 80, 320, 120);
    part.m_bNumeric = 0;

    // Fitted: 20 ASCII characters at 40 (28 dots, 14 wide each = 280) fit the
    // 200-unit field (354 dots); at 40 they would not fit 150 units (265 dots).
    part.m_rcScreen = CRect(120, 80, 270, 120);
    part.SetText(QString(20, 'x'));
    {
        const auto dc = DotMatrixPage();
        part.Print(*dc);
        const auto texts = TextRecords(*dc);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_LT(texts[0].font.lfHeight, 28);
        EXPECT_LE(texts[0].rect.Width(), 265);
    }

    // Spread: one slot per character.
    part.m_bFitFont = 0;
    // Spreading draws the four characters one by one, hence four text records instead of one.
    part.m_dwSpare1 = 1;
    part.SetText("ABCD");
    {
        const auto dc = DotMatrixPage();
        part.Print(*dc);
        EXPECT_EQ(TextRecords(*dc).size(), 4u);
    }

    // The symbol text prints as the guard glyph it stands for (a circled
    // times), in the face that has it, not as the letter U.
    part.m_dwSpare1 = 0;
    part.InputWindow()->setText("U");
    part.InputWindow()->FinishEditing();
    {
        const auto dc = DotMatrixPage();
        part.Print(*dc);
        ASSERT_EQ(TextRecords(*dc).size(), 1u);
        EXPECT_EQ(TextRecords(*dc)[0].text, QString(QChar(0x2297)));
        // The face is looked up rather than written down, because it depends on the fonts
        // installed on the machine.
        EXPECT_EQ(TextRecords(*dc)[0].font.lfFaceName, InstalledGlyph(CAmountGridEdit::kSymbolFace, "U").face);
    }

    // The preview: the screen rectangle, the font x 0.4, in red; no log.
    log.m_lines.clear();
    part.SetText("12");
    {
        const auto dc = PreviewPage();
        part.Print(*dc);
        const auto texts = TextRecords(*dc);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].font.lfHeight, 16);
        EXPECT_EQ(texts[0].textColor, RGB(255, 0, 0));
        // Two characters of 8 pixels make 16 across, and the 16 high text is centred in the 40
        // high field: 80 + (40 - 16) / 2 = 92.
        EXPECT_EQ(texts[0].rect, CRect(120, 92, 136, 108));
        // The red is used for the text alone; the page gets its old colour back, so what is drawn
        // next is not red.
        EXPECT_EQ(dc->GetTextColor(), RGB(0, 0, 0));
    }
    EXPECT_TRUE(log.m_lines.isEmpty());

    part.m_bPrint = 0;
    const auto dc = DotMatrixPage();
    EXPECT_EQ(part.Print(*dc), 0);
    // The return value 0 goes with a page that was not touched.
    EXPECT_TRUE(dc->Records().empty());
}

TEST(EditPart, EqualityIgnoresTheFormattingButNotTheCurrencySign)
{
    CDesignEdit a;
    a.m_strName = "Edit0";
    // The clone belongs to b; the typed pointer below is just another way to reach it.
    const auto b = a.Clone();
    EXPECT_TRUE(a.IsEqual(b.get(), 0));
    auto* edit = static_cast<CDesignEdit*>(b.get());
    // The ignored settings are changed first, while the parts still count as equal. The currency
    // sign is then the sole new difference, so it must be what makes them unequal.
    edit->m_nDecimals = 4;
    edit->m_nHAlign = 2;
    EXPECT_TRUE(a.IsEqual(edit, 0));
    edit->m_strSpare1 = "$";
    EXPECT_FALSE(a.IsEqual(edit, 0));
}

} // namespace
