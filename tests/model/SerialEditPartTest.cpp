// The serial-edit part and its digit-box window: how a value is kept and
// shown column by column with its guard glyph, the column layout, typing into
// the boxes, formulas, drawing, printing and the property sheet.

#include "FillPartFixtures.h"

#include "model/CDesignSerialEdit.h"
#include "model/CDigitBoxEdit.h"
#include "model/CSerialEditWnd.h"
#include "model/CTextStatic.h"
#include "model/SymbolGlyphs.h"

#include <QApplication>
#include <QTest>

namespace {

// One value as set, as kept by the window and as read back. The last character of the kept value
// belongs to place 0; an amount is kept in hundredths without its point, so 4.5 becomes 450 and
// reads back as 4.50.
struct ValueRow {
    const char* name;
    int mode;
    int highest, lowest;
    QString text;
    QString value;
    QStringList overlays;   // from the highest place down
    int guardPlace;         // -1: no glyph
    QString got;
};

// Lets gtest name a failing row instead of dumping its bytes.
void PrintTo(const ValueRow& row, std::ostream* os) { *os << row.name; }

class SerialValues : public testing::TestWithParam<ValueRow> {};

TEST_P(SerialValues, ShowsEachPlaceAndTheGuard)
{
    const ValueRow& row = GetParam();
    TestBillView view;
    CDesignSerialEdit part(CRect(0, 0, 140, 20));
    part.m_nMode = row.mode;
    part.m_nHighest = row.highest;
    part.m_nLowest = row.lowest;
    // Mode and places are plain fields, so the window is laid out for them before the text goes
    // in.
    part.RepositionChild();
    part.SetText(row.text);

    const CSerialEditWnd* window = part.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Value(), row.value);
    EXPECT_EQ(part.GetText(), row.got);
    const int len = int(row.value.size());
    // Each place has a box with the raw character and an overlay with what is seen. With 450,
    // place 2 takes index 3 - 1 - 2 = 0, the 4, and shows 肆. Place 3 lies past the value, so its
    // box stays empty even when its overlay shows the guard.
    for (int place = row.highest; place >= row.lowest; --place) {
        const CDigitBoxEdit* box = window->Box(place);
        const QString overlay = box->Overlay()->GetWindowText();
        EXPECT_EQ(overlay, row.overlays.at(row.highest - place)) << "place " << place;
        EXPECT_EQ(box->text(), place < len ? QString(row.value.at(len - 1 - place)) : QString()) << "place " << place;
        // The letter U looks like the guard only in this symbol face, so the overlay's font
        // matters as much as its text.
        if (place == row.guardPlace) {
            EXPECT_EQ(box->Overlay()->m_lf.lfFaceName, kWingdings2Face);
        }
    }
}

// Stands for a column that shows nothing; a null QString compares equal to an empty one.
const QString k = QString();

// In amount mode the guard takes the place just above the leftmost character, if that place is
// among the columns: 450 has three characters, so place 3, while -500 has four, so place 4. With
// 1234 and highest place 3 there is no place 4 and no guard. Row names become test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, SerialValues,
    testing::Values(
        ValueRow{"amount_4_5_in_wan_to_fen_guards_the_shi_column", kSerialAmount, 6, 0, "4.5", "450",
                 {k, k, k, "U", "肆", "伍", "零"}, 3, "4.50"},
        ValueRow{"a_single_digit_at_the_lowest_place_is_guarded_too", kSerialAmount, 6, 2, "5", "500",
                 {k, k, k, "U", "伍"}, 3, "5.00"},
        ValueRow{"fifty_in_wan_to_yuan_guards_the_bai_column", kSerialAmount, 6, 2, "50.00", "5000",
                 {k, k, "U", "伍", "零"}, 4, "50.00"},
        ValueRow{"five_fen_guards_the_jiao_column", kSerialAmount, 2, 0, "0.05", "5", {k, "U", "伍"}, 1, "0.05"},
        ValueRow{"a_negative_amount_is_guarded_above_its_sign", kSerialAmount, 6, 0, "-5", "-500",
                 {k, k, "U", "负", "伍", "零", "零"}, 4, "-5.00"},
        ValueRow{"digits_up_to_the_highest_place_leave_no_room_for_a_guard", kSerialAmount, 3, 0, "12.34", "1234",
                 {"壹", "贰", "叁", "肆"}, -1, "12.34"},
        ValueRow{"more_digits_than_places_show_the_lowest", kSerialAmount, 3, 2, "123", "12300", {"贰", "叁"}, -1,
                 "123.00"},
        ValueRow{"zero_is_no_value", kSerialAmount, 6, 2, "0", "", {k, k, k, k, k}, -1, "0.00"},
        ValueRow{"less_than_a_thousandth_is_no_value", kSerialAmount, 2, 0, "0.0004", "", {k, k, k}, -1, "0.00"},
        ValueRow{"text_stands_right_aligned", kSerialText, 3, 0, "AB", "AB", {k, k, "A", "B"}, -1, "AB"},
        ValueRow{"text_keeps_its_point", kSerialText, 4, 0, "-5.00", "-5.00", {"-", "5", ".", "0", "0"}, -1,
                 "-5.00"}),
    [](const testing::TestParamInfo<ValueRow>& info) { return std::string(info.param.name); });

struct ColumnRow {
    const char* name;
    CRect rect;
    int highest, lowest;
    std::vector<std::pair<int, int>> columns;   // left, right from the left
};

// The rows run in a plain loop, so gtest never prints one; the attribute keeps the compiler from
// warning about an uncalled function in an unnamed namespace.
[[maybe_unused]] void PrintTo(const ColumnRow& row, std::ostream* os) { *os << row.name; }

// Column k runs from left + k * w + t - 1 to left + (k + 1) * w + t, where t steps up before a
// column while it is below the remainder. For 103 pixels w is 20 and the remainder 3, so t goes 1,
// 2, 3, 3, 3: column 0 is 0 to 21 and column 3 is 62 to 83. Once t stops, neighbours share one
// pixel.
TEST(SerialColumns, EveryColumnIsOnePixelWiderThanItsShare)
{
    const ColumnRow rows[] = {
        {"103 pixels, five columns: three side by side, then overlapping", CRect(0, 0, 103, 20), 4, 0,
         {{0, 21}, {21, 42}, {42, 63}, {62, 83}, {82, 103}}},
        {"no remainder: the first column starts left of the edge", CRect(0, 0, 100, 20), 6, 2,
         {{-1, 20}, {19, 40}, {39, 60}, {59, 80}, {79, 100}}},
        {"an offset rectangle ends at its right edge", CRect(10, 5, 17, 9), 2, 0, {{10, 13}, {12, 15}, {14, 17}}},
        // -103 / 5 = -20 remainder -3: the counter never steps, every column
        // starts one pixel left of its share.
        {"right left of left: no remainder spread", CRect(103, 0, 0, 20), 4, 0,
         {{102, 83}, {82, 63}, {62, 43}, {42, 23}, {22, 3}}},
        {"right left of left by a multiple", CRect(100, 0, 0, 20), 6, 2,
         {{99, 80}, {79, 60}, {59, 40}, {39, 20}, {19, 0}}},
        {"bottom above top changes nothing across", CRect(0, 20, 103, 0), 4, 0,
         {{0, 21}, {21, 42}, {42, 63}, {62, 83}, {82, 103}}},
    };
    for (const ColumnRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A row with too few or too many pairs has to stop here, since the loop below takes its
        // column count from the pairs.
        ASSERT_EQ(int(row.columns.size()), row.highest - row.lowest + 1);
        for (int k = 0; k < int(row.columns.size()); ++k) {
            const CRect c = SerialColumn(row.rect, row.highest, row.lowest, k);
            // Top and bottom pass through as given, even when the bottom lies above the top.
            EXPECT_EQ(c, CRect(row.columns[k].first, row.rect.top, row.columns[k].second, row.rect.bottom))
                << "column " << k;
        }
    }
}

TEST(SerialWindow, LaysItsBoxesIntoTheCharacterAreas)
{
    FixedMetrics metrics;
    TestBillView view;
    CDesignSerialEdit part(CRect(0, 0, 103, 30));
    part.m_nHighest = 4;
    part.m_nLowest = 0;
    part.m_nEditWidth = 25;   // 10 pixels at zoom 1
    part.RepositionChild();
    const CSerialEditWnd* window = part.Window();
    ASSERT_NE(window, nullptr);

    // The font is 16 pixels high; "年" leaves (30 - 16) / 2 above and below.
    const int lefts[] = {0, 21, 42, 62, 82};
    // These edges are the 103-pixel row of the column test, so the window has to agree with
    // SerialColumn.
    const int rights[] = {21, 42, 63, 83, 103};
    for (int k = 0; k < 5; ++k) {
        const int place = 4 - k;
        SCOPED_TRACE(place);
        EXPECT_EQ(window->ColumnRect(place), CRect(lefts[k], 0, rights[k], 30));
        // The first 10 pixels of a column belong to the character and the rest to the place label.
        // The character area is also cut to the font's height, 7 to 23, and the box fills it
        // exactly.
        EXPECT_EQ(window->LabelRect(place), CRect(lefts[k] + 10, 0, rights[k], 30));
        EXPECT_EQ(window->CharacterRect(place), CRect(lefts[k], 7, lefts[k] + 10, 23));
        EXPECT_EQ(window->Box(place)->geometry(), window->CharacterRect(place).ToQRect());
    }
    // The window has a box for each possible place, not just the visible ones; those above the
    // highest place are given no area.
    for (int place = 5; place < kSerialPlaceCount; ++place)
        EXPECT_TRUE(window->Box(place)->geometry().isEmpty()) << "place " << place;
}

// One digit typed into a text: the mode, the text before, the place hit, the lowest place shown,
// and the text after.
struct WriteRow {
    const char* name;
    int mode;
    QString text;
    int place, lowest;
    QChar digit;
    QString expected;
};

TEST(SerialWriteDigit, PutsTheDigitAtItsPlace)
{
    // An amount is edited as its digits without the point. For 12.34 place 3 is the 1, giving
    // 2234, and the two places below the lowest one, 2, are cleared: 2200, or 22.00. A text is
    // edited as it stands, its point counting as a character: place 0 of 1.5 is the 5. Missing
    // places are filled with 0, so AB at place 3 becomes 70AB.
    const WriteRow rows[] = {
        {"the hidden places below the lowest become 0", kSerialAmount, "12.34", 3, 2, '2', "22.00"},
        {"an amount's place within its digits", kSerialAmount, "4.50", 1, 0, '9', "4.90"},
        {"an amount grows to the place", kSerialAmount, "0.00", 4, 2, '1', "100.00"},
        {"a text is padded with 0 up to the place", kSerialText, "AB", 3, 0, '7', "70AB"},
        {"an empty text of twelve columns", kSerialText, "", 11, 0, '5', "500000000000"},
        {"a text keeps its point", kSerialText, "1.5", 0, 0, '7', "1.7"},
    };
    for (const WriteRow& row : rows)
        EXPECT_EQ(SerialWriteDigit(row.mode, row.text, row.place, row.lowest, row.digit), row.expected) << row.name;
}

// A part of three places 百 十 元 in fill mode on a shown, active view.
class TypingIntoBoxes : public testing::Test {
protected:
    void SetUp() override
    {
        part = std::make_unique<CDesignSerialEdit>(CRect(0, 0, 120, 30));
        part->m_nHighest = 4;
        part->m_nLowest = 2;
        part->RepositionChild();
        // The boxes are typed into in fill mode, and the window is expected on the screen only
        // after the part has been drawn in it, hence the Draw call and the check behind it.
        part->m_nDisplayMode = kDisplayFill;
        view.Window()->resize(300, 100);
        view.Window()->show();
        // Without an active window the boxes would get no focus events, and every test of this
        // fixture depends on those.
        QApplication::setActiveWindow(view.Window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.Window()));
        Dc dc(96, 96, CSize());
        part->Draw(dc);
        ASSERT_TRUE(part->Window()->isVisible());
    }
    CDigitBoxEdit* Box(int place) const { return part->Window()->Box(place); }
    // A failed ASSERT here leaves only this helper, not the calling test, which then goes on and
    // reports its own failures.
    void Focus(int place) const
    {
        Box(place)->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(Box(place)->hasFocus());
    }

    // The view comes first so that it is destroyed last, after the part whose window lives in it.
    TestBillView view;
    std::unique_ptr<CDesignSerialEdit> part;
};

TEST_F(TypingIntoBoxes, DigitsMoveRightAndCountWhenTheBoxIsLeft)
{
    Focus(4);
    QTest::keyClick(Box(4), Qt::Key_A);
    EXPECT_TRUE(Box(4)->hasFocus()) << "a letter changes nothing";
    EXPECT_EQ(Box(4)->text(), QString());

    // A digit moves the focus to the next lower place, and losing the focus is what writes it into
    // the value. So the 1 counts at once: place 4 is the hundreds, giving 100.00.
    QTest::keyClick(Box(4), Qt::Key_1);
    EXPECT_TRUE(Box(3)->hasFocus());
    EXPECT_EQ(part->GetText(), "100.00");
    QTest::keyClick(Box(3), Qt::Key_2);
    EXPECT_TRUE(Box(2)->hasFocus());
    // There is no lower box to go to, so the 3 stays in its box and the value remains 120.00.
    QTest::keyClick(Box(2), Qt::Key_3);
    EXPECT_TRUE(Box(2)->hasFocus()) << "the lowest box keeps the focus";
    EXPECT_EQ(part->GetText(), "120.00") << "the lowest digit counts once its box is left";
    // Going back to the first box takes the focus from the lowest one, which now writes its 3 and
    // shows its overlay again.
    Focus(4);
    EXPECT_EQ(part->GetText(), "123.00");
    EXPECT_EQ(Box(2)->Overlay()->GetWindowText(), "叁");
    EXPECT_TRUE(Box(2)->Overlay()->isVisible());
}

TEST_F(TypingIntoBoxes, VisitingABoxChangesNothing)
{
    // Only places 4 to 2 have columns, so 34 hundredths are kept out of sight. Writing a digit
    // clears such hidden places; if merely leaving a box wrote its digit back, 12.34 would turn
    // into 12.00.
    part->SetText("12.34");
    Focus(3);
    Focus(4);
    EXPECT_EQ(part->GetText(), "12.34") << "the hidden 角 and 分 stay";
    Focus(3);
    // Here a digit really is typed over the 1 in place 3, the focus moves on, and the write gives
    // 22.00 with the hidden part gone.
    QTest::keyClick(Box(3), Qt::Key_2);
    EXPECT_EQ(part->GetText(), "22.00");
}

// Edit0 keeps its text while Edit1 is the part reported as changed; the formula may name either.
struct FormulaRow {
    const char* name;
    int mode;
    QString link;
    QString edit0;
    QString changedText;   // Edit1's new text
    QString value;         // the window's value
};

TEST(SerialFormula, ComputesTheValueFromOtherParts)
{
    // An emptied part counts as 0, so -5 plus nothing is -5, kept as -500. A negative operand must
    // act as one number: 3 * -5 is -15, kept as -1500. Division by zero and a zero result both
    // leave an empty value. Text mode keeps the result with two decimals and its point, 2.50.
    const FormulaRow rows[] = {
        {"minus five plus an emptied part", kSerialAmount, "Edit0+Edit1", "-5", "", "-500"},
        {"a negative value multiplies as a number", kSerialAmount, "3*Edit0", "-5", "", "-1500"},
        {"the changed part's new text", kSerialAmount, "Edit1*2", "", " 2.5 ", "500"},
        {"a formula that cannot be evaluated empties the columns", kSerialAmount, "Edit0/0", "4", "", ""},
        {"a zero result empties the columns", kSerialAmount, "Edit0-Edit0", "4", "", ""},
        {"text mode shows the result's characters", kSerialText, "Edit0*2", "1.25", "", "2.50"},
    };
    for (const FormulaRow& row : rows) {
        SCOPED_TRACE(row.name);
        TestBillView view;
        // The formula finds its operands by name in the document, so both parts have to be
        // inserted before the value is computed.
        view.Doc().InsertObject(std::make_unique<KindPart>(kKindEdit, "Edit0", CRect(), row.edit0));
        view.Doc().InsertObject(std::make_unique<KindPart>(kKindEdit, "Edit1", CRect(), row.changedText));
        auto owned = std::make_unique<CDesignSerialEdit>(CRect(0, 0, 140, 20));
        // The document takes the ownership, and this pointer stays for reaching the part
        // afterwards.
        CDesignSerialEdit* part = owned.get();
        view.Doc().InsertObject(std::move(owned));
        part->m_nMode = row.mode;
        part->m_nHighest = 6;
        part->m_nLowest = 0;
        part->RepositionChild();
        // Starting from 7 proves that the rows expecting an empty value really cleared the
        // columns.
        part->SetText("7");
        part->m_strDataLink = row.link;
        part->SetValue(view.Doc().FindObject("Edit1"), row.changedText, 0);
        EXPECT_EQ(part->Window()->Value(), row.value);
    }
}

// No link is set on this part, so the call must return without using its null sender or the new
// text.
TEST(SerialFormula, WithoutADataLinkTheValueStays)
{
    TestBillView view;
    CDesignSerialEdit part(CRect(0, 0, 140, 20));
    part.SetText("7");
    part.SetValue(nullptr, "1", 0);
    EXPECT_EQ(part.GetText(), "7.00");
}

TEST(SerialDesign, ANewPartShowsItsPlaceLabelsOnButtonFaces)
{
    FixedMetrics metrics;
    TestBillView view;
    CDesignSerialEdit part(CRect(0, 0, 160, 20));
    // At 0.4 pixels per template unit, 160 by 20 pixels become 400 by 50 units, and the default
    // character width of 40 units is 16 pixels on the screen.
    EXPECT_EQ(part.m_rcTemplate, CRect(0, 0, 400, 50));
    EXPECT_EQ(part.m_nEditWidth, 40);
    EXPECT_EQ(part.ColumnCount(), 5);

    auto dc = PreviewPage();
    part.Draw(*dc);
    const std::vector<DcRecord> texts = TextRecords(*dc);
    ASSERT_EQ(texts.size(), 5u);
    const QString labels[] = {"万", "千", "百", "十", "元"};
    for (int k = 0; k < 5; ++k) {
        // Each column is 160 / 5 = 32 wide with no remainder.
        EXPECT_EQ(texts[k].text, labels[k]);
        // Columns of 32 from one pixel left of the edge; the label area starts 16 in.
        EXPECT_EQ(texts[k].rect, CRect(32 * k - 1 + 16, 0, 32 * k + 32, 20));
    }
}

TEST(SerialDesign, TextModeColumnsHaveNoLabels)
{
    TestBillView view;
    CDesignSerialEdit part(CRect(0, 0, 160, 20));
    part.m_nMode = kSerialText;
    auto dc = PreviewPage();
    part.DrawPreview(*dc);
    // Text columns stand for no place of an amount, so whatever text records the drawing makes
    // must be empty.
    for (const DcRecord& r : TextRecords(*dc))
        EXPECT_TRUE(r.text.isEmpty());
}

TEST(SerialPrint, WritesEachColumnsCharacterAndTheGuardGlyph)
{
    FixedMetrics metrics;
    TestBillView view;
    CDesignSerialEdit part(CRect(0, 0, 140, 20));
    part.m_nHighest = 6;
    part.m_nLowest = 0;
    part.m_nEditWidth = 25;
    part.RepositionChild();
    // The value is kept as 450, so 肆, 伍 and 零 take places 2 to 0 and the guard goes into place 3.
    part.SetText("4.5");

    auto preview = PreviewPage();
    EXPECT_EQ(part.Print(*preview), 1);
    std::vector<DcRecord> drawn;
    // Columns without a character still write a record with empty text; leaving those out keeps
    // the four visible ones, from the highest place down.
    for (const DcRecord& r : TextRecords(*preview))
        if (!r.text.isEmpty())
            drawn.push_back(r);
    ASSERT_EQ(drawn.size(), 4u);
    // 140 wide, seven columns of 20: 十 is column 3 from the left, its
    // character area the left 10 units.
    EXPECT_EQ(drawn[0].text, QString(QChar(0x2297))) << "the guard as the glyph it stands for";
    // In the window the guard is a letter in a symbol font, while in print it is the character
    // itself, in whatever face the lookup finds installed. The test asks the same lookup because
    // fonts differ between machines.
    EXPECT_EQ(drawn[0].font.lfFaceName, InstalledGlyph(kWingdings2Face, kGuardGlyph).face);
    EXPECT_EQ(drawn[0].rect, CRect(59, 0, 69, 20));
    EXPECT_EQ(drawn[1].text, "肆");
    EXPECT_EQ(drawn[1].font.lfFaceName, "宋体");
    EXPECT_EQ(drawn[1].font.lfHeight, 16);
    for (const DcRecord& r : drawn)
        EXPECT_EQ(r.textColor, RGB(255, 0, 0)) << "the preview prints in red";

    PrinterP printer;
    auto paper = PrinterPage(300, 300);
    part.Print(*paper);
    for (const DcRecord& r : TextRecords(*paper))
        EXPECT_EQ(r.textColor, RGB(0, 0, 0)) << "paper takes the context's colour";
}

TEST(SerialProperties, TheSheetSetsModeAndPlaces)
{
    TestBillView view;
    RecordTables tables;
    view.Doc().SetObserver(&tables);
    auto owned = std::make_unique<CDesignSerialEdit>(CRect(0, 0, 160, 20));
    CDesignSerialEdit* part = owned.get();
    view.Doc().InsertObject(std::move(owned));
    SheetAnswers sheet;

    // The answers are changed and then cancelled, so a part that handed out its own fields would
    // fail the mode check.
    sheet.serialEdit = [](SerialEditProperties& v) {
        v.modeIndex = kSerialText;
        v.columnCountIndex = 0;   // "2"
        v.name = "金额";
        return false;
    };
    EXPECT_EQ(part->EditProperties(), 2);
    EXPECT_EQ(part->m_nMode, kSerialAmount) << "cancel changes nothing";
    // The list of column counts starts at 2, so five columns are index 3. The character width of
    // 40 units appears as 0.4 cm.
    EXPECT_EQ(sheet.serial.columnCountIndex, 3);
    EXPECT_DOUBLE_EQ(sheet.serial.editWidth, 0.4);

    // The observer should hear only of changes that concern the records; the font is stored and no
    // counter moves.
    sheet.serialEdit = [](SerialEditProperties& v) {
        v.font.lfHeight = 60;
        return true;
    };
    EXPECT_EQ(part->EditProperties(), 1);
    EXPECT_EQ(part->m_lf.lfHeight, 60);
    EXPECT_TRUE(tables.renamed.isEmpty());
    EXPECT_EQ(tables.recordingChanged + tables.digitsChanged, 0) << "a font alone tells the record tables nothing";

    // Text columns are counted from place 0, so index 0, two columns, gives places 1 and 0 instead
    // of the amount's range. The new name and the new column count are each reported once.
    sheet.serialEdit = [](SerialEditProperties& v) {
        v.modeIndex = kSerialText;
        v.columnCountIndex = 0;
        v.name = "金额";
        return true;
    };
    EXPECT_EQ(part->EditProperties(), 1);
    EXPECT_EQ(part->m_nLowest, 0);
    EXPECT_EQ(part->m_nHighest, 1) << "two columns";
    EXPECT_EQ(tables.renamed, QStringList{"SEdit0"});
    EXPECT_EQ(tables.digitsChanged, 1);
    // The tables were declared after the view and are destroyed before it, so the document must
    // let go of its pointer to them first.
    view.Doc().SetObserver(nullptr);
}

} // namespace
