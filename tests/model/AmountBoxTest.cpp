// The amount box: the digit text of an amount, the columns and where each
// digit and the currency sign go, printing with its print-log lines, the
// input window with its number edit and magnitude list, and the box's
// formula.

#include "InputPartFixtures.h"
#include "PartArchiveBytes.h"

#include "controls/CNumberEdit.h"
#include "model/AmountBox.h"
#include "model/CAmountInputWnd.h"
#include "model/CAmountUnitList.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"

#include <QApplication>
#include <QFocusEvent>

namespace {

TEST(AmountText, DigitTextOfAnAmount)
{
    struct Row {
        const char* name;
        QString amount;
        QString digits;
    };
    // The digit text counts whole fen, so its length tells the highest place in use: 1234.5
    // becomes 123450, six digits for places 5 to 0. 12.345 is 1234.5 fen and goes up to 1235.
    const Row rows[] = {
        {"one decimal is padded", "1234.5", "123450"},
        {"leading zeros go", "0.05", "5"},
        {"zero is the empty text", "0", ""},
        {"zero with decimals too", "0.00", ""},
        {"no point: two zero decimals", "12", "1200"},
        {"a bare point", "12.", "1200"},
        {"more decimals round half up to whole fen", "12.345", "1235"},
        {"no integer part", ".5", "50"},
        {"a negative amount keeps its minus", "-3.00", "-300"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AmountDigits(row.amount), row.digits);
    }
}

TEST(AmountText, AmountTextsAndCapitalDigits)
{
    struct Row {
        const char* name;
        QString text;
        bool amount;
    };
    // A text qualifies with digits, at most one point and a leading minus; the empty text does
    // not, though AmountDigits also returns an empty text for zero.
    const Row rows[] = {
        {"empty", "", false},
        {"digits and a point", "1234.50", true},
        {"minus", "-3", true},
        {"two points", "1.2.3", false},
        {"a letter", "12a", false},
        {"a blank", "1 2", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsAmountText(row.text), row.amount);
    }
    EXPECT_EQ(CapitalDigit(0), "零");
    EXPECT_EQ(CapitalDigit(9), "玖");
    // Outside 0 to 9 the result is an empty text, so a caller need not check the range first.
    EXPECT_EQ(CapitalDigit(10), "");
    EXPECT_EQ(CapitalDigit(-1), "");
}

TEST(AmountColumnsTest, TheRemainderGoesToTheLeftmostColumns)
{
    struct Row {
        const char* name;
        int left, width, highest, lowest;
        int count;
        std::vector<int> separators;
        int firstSlotLeft, lastSlotRight;
    };
    // In the first row 101 / 10 gives columns of 10 with 1 over. The first separator is at 50 + 10
    // + 1 = 61 and the later ones follow in steps of 10. With nothing over, the first slot starts
    // one unit left of the box, hence the -1 values.
    const Row rows[] = {
        {"101 wide, ten columns: remainder 1", 50, 101, 9, 0, 10, {61, 71, 81, 91, 101, 111, 121, 131, 141}, 50, 151},
        {"100 wide, ten columns", 0, 100, 9, 0, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90}, -1, 100},
        {"three columns of 7 with 2 over", 0, 23, 2, 0, 3, {8, 16}, 0, 23},
        {"highest below lowest: one column, no division by zero", 0, 40, 3, 6, 1, {}, -1, 40},
        {"highest just below lowest", 0, 40, 5, 6, 1, {}, -1, 40},
        {"no width", 0, 0, 9, 0, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AmountColumns columns(row.left, row.width, row.highest, row.lowest);
        ASSERT_EQ(columns.Count(), row.count);
        std::vector<int> separators;
        for (int k = 1; k < columns.Count(); ++k)
            separators.push_back(columns.SeparatorX(k));
        // Separators lie between columns, so n columns have n - 1 of them and a single column has
        // none.
        EXPECT_EQ(separators, row.separators);
        EXPECT_EQ(columns.SlotLeft(1), row.firstSlotLeft);
        EXPECT_EQ(columns.SlotRight(columns.Count()), row.lastSlotRight);
    }
}

// The slot of column k (1 at the left) of a box from left, width wide, with n
// columns, worked out by the rule: c = width / n, r = width mod n and
// e(k) = min(k, r); the slot runs from left + c (k - 1) + e(k) - 1 to
// left + c k + e(k).
CRect RuleSlot(int left, int width, int n, int k, int top, int bottom)
{
    const int c = width / n;
    const int r = width % n;
    const int e = std::min(k, r);
    // For left 5, width 103 and ten columns, slot 1 runs from 5 to 16 and slot 2 from 16 to 27.
    // Past the remainder the slots overlap by one unit: slot 3 ends at 38 and slot 4 starts at 37.
    // The rule is worked out here without AmountColumns, so the placement tests do not depend on
    // that class.
    return CRect(left + c * (k - 1) + e - 1, top, left + c * k + e, bottom);
}

// What each column of a box shows, left to right, after DrawAmountDigits: a
// text drawn anywhere but in a column's slot is added as "stray: text".
QStringList ColumnTexts(const AmountFace& face, const QString& amount)
{
    // A box whose highest column lies below its lowest keeps one column.
    const int n = std::max(face.highest - face.lowest + 1, 1);
    // Ten units a column and three over, for the leftmost columns.
    const int left = 5;
    const int width = 10 * n + 3;
    Dc dc(96, 96, CSize(), CRect(), false);
    // Switched on before drawing, since the columns are read back from the records and not from
    // pixels.
    dc.SetRecording(true);
    dc.SetFixedTextMetrics(true);
    LOGFONT font;
    font.lfHeight = 8;
    dc.SelectFont(font);
    DrawAmountDigits(dc, CRect(left, 0, left + width, 20), face, amount);
    // Starts with one empty text for each column. Stray texts are appended behind these, which
    // makes the list longer than the expected one and fails the comparison.
    QStringList shown(n);
    for (const DcRecord& r : dc.Records()) {
        // Zero means that no slot has matched; columns count from 1, and the loop stops at the
        // first match.
        int column = 0;
        for (int k = 1; k <= n && !column; ++k)
            if (r.rect == RuleSlot(left, width, n, k, 0, 20))
                column = k;
        // Texts are added to what the column already shows, so a digit drawn twice appears as "11"
        // and is not hidden.
        if (column)
            shown[column - 1] += r.text;
        else
            shown << QStringLiteral("stray: ") + r.text;
    }
    return shown;
}

TEST(AmountDigitsPlacement, DigitsAndSignInTheirColumns)
{
    struct Row {
        const char* name;
        AmountFace face;
        QString amount;
        QStringList shown;   // from the highest column to the lowest
    };
    // Builds a face from its highest and lowest place, 0 being 分 and 9 being 千万. The defaults are
    // a currency sign, ordinary digits and -1, which stands for no limit.
    const auto face = [](int highest, int lowest, bool sign = true, bool capital = false, int limit = -1) {
        AmountFace f;
        f.highest = highest;
        f.lowest = lowest;
        f.currencySign = sign;
        f.capital = capital;
        f.sign = "￥";
        f.limitPlace = limit;
        return f;
    };
    // The last digit belongs to place 0 and the sign goes one place above the first digit. For
    // 1234.5 the text 123450 fills places 5 to 0, so the sign takes place 6, the fourth column
    // from 千万. A limit place decides where the sign goes when there are no digits.
    const Row rows[] = {
        {"1234.5 in 千万..分: the sign in 万", face(9, 0), "1234.5",
         {"", "", "", "￥", "1", "2", "3", "4", "5", "0"}},
        {"lowest 元: 角 and 分 are not shown", face(9, 2), "1234.5", {"", "", "", "￥", "1", "2", "3", "4"}},
        {"0.05: only 分, the sign in 角", face(9, 0), "0.05", {"", "", "", "", "", "", "", "", "￥", "5"}},
        {"digits up to the highest column: no sign", face(9, 0), "12345678.00",
         {"1", "2", "3", "4", "5", "6", "7", "8", "0", "0"}},
        {"more digits than columns: nothing rather than a cut amount", face(9, 0), "123456789.00",
         {"", "", "", "", "", "", "", "", "", ""}},
        {"a negative amount: no '-' in a digit column", face(9, 0), "-3.00", {"", "", "", "", "", "", "", "", "", ""}},
        {"no amount text", face(9, 0), "abc", {"", "", "", "", "", "", "", "", "", ""}},
        {"capital digits", face(9, 0, true, true), "1234.5", {"", "", "", "￥", "壹", "贰", "叁", "肆", "伍", "零"}},
        {"without the sign", face(9, 0, false), "1234.5", {"", "", "", "", "1", "2", "3", "4", "5", "0"}},
        {"empty with a limit at 万", face(9, 0, true, false, 6), "", {"", "", "", "￥", "", "", "", "", "", ""}},
        {"zero with a limit at 万", face(9, 0, true, false, 6), "0.00", {"", "", "", "￥", "", "", "", "", "", ""}},
        {"a limit above the box is not drawn", face(5, 0, true, false, 8), "", {"", "", "", "", "", ""}},
        {"the sign below the lowest column is not drawn", face(9, 2), "0.05", {"", "", "", "", "", "", "", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ColumnTexts(row.face, row.amount), row.shown);
    }
}

// ---- the part ------------------------------------------------------------------------

TEST(AmountPart, ANewBox)
{
    FixedScreenText fixed;
    TestBillView view;
    // A new box is read-only and has ten columns, 9 down to 0. Several tests below build on these
    // defaults without setting them.
    CDesignCurrency part;
    EXPECT_EQ(part.m_strName, "Currency0");
    EXPECT_EQ(part.m_nType, kKindCurrency);
    EXPECT_EQ(part.m_bReadOnly, 1);
    EXPECT_EQ(part.m_bHeader, 1);
    EXPECT_EQ(part.m_bCurrencySign, 1);
    EXPECT_EQ(part.m_nHighest, 9);
    EXPECT_EQ(part.m_nLowest, 0);
    EXPECT_EQ(part.m_crLine, RGB(0, 0, 0));
    EXPECT_EQ(part.m_bCapital, 0);
    EXPECT_FALSE(part.TakesTabInput());
    // "分" at 40 is 16 x 16 on the screen: nine wide, two high.
    EXPECT_EQ(part.m_rcScreen, CRect(0, 0, 144, 32));
    EXPECT_EQ(part.PackSettings(), "0\n0\n");

    // Drawn by the user: at least nine "分" wide, cut to a multiple of nine.
    CDesignCurrency drawn(CRect(10, 10, 200, 20));
    // The width of 190 is cut to 9 x 21 = 189, so the right edge moves from 200 to 199. The height
    // of 10 is raised to 32, which puts the bottom at 42.
    EXPECT_EQ(drawn.m_rcScreen, CRect(10, 10, 199, 42));
    // The template rectangle comes from the rectangle as drawn, at 2.5 units a pixel: 200 gives
    // 500 and 20 gives 50. The fitted edges 199 and 42 do not enter into it.
    EXPECT_EQ(drawn.m_rcTemplate, CRect(25, 25, 500, 50));
}

TEST(AmountPart, StoredPlacesBeyondTheLabelsAreHeldToThem)
{
    // Place labels run from 0 (分) to 11; a damaged file may claim billions of
    // columns, which drawing would walk one by one.
    struct Row {
        const char* name;
        std::int32_t highest, lowest;
        int readHighest, readLowest;
    };
    // Both places are held to the range 0 to kPlaceHighestMax, the nearer end replacing a value
    // outside it: -5 becomes 0. Values inside the range must come back unchanged.
    const Row rows[] = {
        {"billions of places", 2000000000, 2000000000, kPlaceHighestMax, kPlaceHighestMax},
        {"negative places", -5, -2000000000, 0, 0},
        {"the largest box is kept", kPlaceHighestMax, 6, kPlaceHighestMax, 6},
        {"an ordinary box is kept", 9, 2, 9, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FixedScreenText fixed;
        TestBillView view;
        CDesignCurrency stored;
        stored.m_nHighest = row.highest;
        stored.m_nLowest = row.lowest;
        CDesignCurrency read;
        // The fields above took the values unchecked; the test looks at what a fresh part holds
        // after the trip through the archive.
        ReadPart(read, WritePart(stored));
        EXPECT_EQ(read.m_nHighest, row.readHighest);
        EXPECT_EQ(read.m_nLowest, row.readLowest);
    }
}

TEST(AmountPart, FormulaOverAnEditField)
{
    struct Row {
        const char* name;
        QString formula;
        QString edit;
        QString amount;
    };
    // The result is written with two decimals: -5 * 2 gives "-10.00". Where there is no result,
    // the box must end up empty and not show 0.00.
    const Row rows[] = {
        {"a negative field", "Edit0*2", "-5", "-10.00"},
        {"an empty field counts as 0", "Edit0+1", "", "1.00"},
        {"division by zero leaves the box empty", "Edit0/0", "5", ""},
        {"a formula that does not parse leaves the box empty", "Edit0*", "5", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestBillView view;
        auto edit = std::make_unique<CDesignEdit>(CRect(0, 0, 100, 20));
        // The document takes over the part with InsertObject, so the plain pointer is fetched
        // first. It stays usable while the view and its document live.
        CDesignEdit* field = edit.get();
        view.Doc().InsertObject(std::move(edit));
        auto box = std::make_unique<CDesignCurrency>(CRect(0, 40, 200, 80));
        CDesignCurrency* amount = box.get();
        view.Doc().InsertObject(std::move(box));
        // An amount from before the calculation, so that an empty result shows the box was cleared
        // and not just left alone.
        amount->SetText("7.00");
        amount->m_strDataLink = row.formula;
        field->SetText(row.edit);
        // The formula is run by hand here: the call passes the field that changed and its new
        // text.
        amount->SetValue(field, row.edit, kPartChangedMessage);
        EXPECT_EQ(amount->GetText(), row.amount);
    }
}

TEST(AmountPrint, DigitsLandInTheirColumnsWithTheLogLines)
{
    PrinterSetup printer;
    RecordingLogSink log;
    CDesignCurrency part;
    // Tenths of a millimetre. The L15,T20 in the log is taken off before converting to dots at 360
    // x 180 dpi: (300 - 15) x 360 / 254 = 403.9 gives 403, and (200 - 20) x 180 / 254 = 127.6
    // gives 127.
    part.m_rcTemplate = CRect(300, 200, 800, 300);
    part.SetText("1234.5");

    const auto dc = DotMatrixPage();
    EXPECT_EQ(part.Print(*dc), 1);
    // The box (403, 127, 1112, 198): ten columns of 70 dots, 9 over. The
    // labels are 28 high, plus 10 x 0.70866 = 7: the digits start at 162.
    struct Cell {
        QString text;
        CRect rect;
    };
    // Drawing starts at 分 and works upwards, with the sign last. Column 10 begins at 403 + 9 x 70
    // + 9 - 1 = 1041, column 4 at 403 + 3 x 70 + 4 - 1 = 616.
    const Cell cells[] = {
        {"0", {1041, 162, 1112, 198}},   // 分, column 10
        {"5", {971, 162, 1042, 198}},
        {"4", {900, 162, 971, 198}},
        {"3", {829, 162, 900, 198}},
        {"2", {758, 162, 829, 198}},
        {"1", {687, 162, 758, 198}},     // 千, column 5
        {"￥", {616, 162, 687, 198}},    // 万, column 4
    };
    const auto texts = TextRecords(*dc);
    ASSERT_EQ(texts.size(), std::size(cells));
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(cells[i].text.toStdString());
        EXPECT_EQ(texts[i].text, cells[i].text);
        EXPECT_EQ(texts[i].rect, cells[i].rect);
        EXPECT_EQ(texts[i].font.lfHeight, 28);
        EXPECT_EQ(texts[i].flags, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The second line gives the box in dots after the shift, the third the template rectangle as
    // it is stored.
    EXPECT_EQ(log.m_lines,
              QStringList({"(********):Currency0|LQ24|L15,T20", "(CURRENCY):Currency0|POS:L403,T127,R1112,B198",
                           "(   mm   ):Currency0|POS:L300,T200,R800,B300"}));
}

TEST(AmountPrint, WithoutHeaderInThePreviewAndNotPrinted)
{
    CDesignCurrency part;
    part.m_rcScreen = CRect(0, 0, 100, 20);
    // Without the label strip the digits get the full height, which is why the rectangles below
    // run from 0 to 20.
    part.m_bHeader = 0;
    part.m_nHighest = 4;
    part.m_nLowest = 0;
    part.SetText("12.3");
    {
        const auto dc = PreviewPage();
        part.Print(*dc);
        const auto texts = TextRecords(*dc);
        // 百 十 元 角 分 in 20-unit columns over the whole height: sign, 1 2 3 0.
        ASSERT_EQ(texts.size(), 5u);
        // Five columns of 20 with nothing over: the last slot starts at 4 x 20 - 1 = 79, and the
        // first, holding the sign, at -1.
        EXPECT_EQ(texts[0].text, "0");
        EXPECT_EQ(texts[0].rect, CRect(79, 0, 100, 20));
        EXPECT_EQ(texts[4].text, "￥");
        EXPECT_EQ(texts[4].rect, CRect(-1, 0, 20, 20));
        EXPECT_EQ(texts[0].textColor, RGB(255, 0, 0));
        EXPECT_EQ(texts[0].font.lfHeight, 16);
    }
    part.m_bPrint = 0;
    const auto dc = DotMatrixPage();
    // A part not meant for printing returns 0 and leaves no record at all, not even its frame.
    EXPECT_EQ(part.Print(*dc), 0);
    EXPECT_TRUE(dc->Records().empty());
}

TEST(AmountDraw, DesignShowsTheGridWithoutDigits)
{
    FixedScreenText fixed;
    CDesignCurrency part;
    part.m_rcScreen = CRect(0, 0, 100, 40);
    part.m_nHighest = 4;
    part.SetText("12.30");
    const auto dc = PreviewPage();
    part.DrawPreview(*dc);
    std::vector<int> verticals;
    int headerLines = 0;
    for (const DcRecord& r : dc->Records()) {
        if (r.kind != DcOp::Line)
            continue;
        // Equal x at both ends marks a column separator. Of the other lines, those at y 16 are
        // counted, the lower edge of the labels.
        if (r.points[0].x == r.points[1].x)
            verticals.push_back(r.points[0].x);
        else if (r.points[0].y == 16)
            ++headerLines;
    }
    EXPECT_EQ(verticals, std::vector<int>({20, 40, 60, 80}));
    EXPECT_EQ(headerLines, 1);
    QStringList labels;
    for (const DcRecord& r : TextRecords(*dc))
        labels << r.text;
    // The part holds 12.30, yet neither its digits nor the sign may show up among the texts.
    EXPECT_EQ(labels, QStringList({"百", "十", "元", "角", "分"}));
}

TEST(AmountDraw, TemplatePrintedInDesign)
{
    // The box (300, 200, 800, 300) at 360 x 180 dpi: (425, 141, 1133, 212);
    // ten columns of 70 with 8 over; the labels 56 dots high (a font of 40).
    CDesignCurrency part;
    // The same rectangle as in the print test, but drawn without the shift of the print position:
    // 300 x 360 / 254 = 425.2 gives 425, where Print gives 403.
    part.m_rcTemplate = CRect(300, 200, 800, 300);
    part.m_crLine = RGB(0, 0, 255);
    const auto dc = DotMatrixPage();
    part.Draw(*dc);
    const auto& records = dc->Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].kind, DcOp::Rectangle);
    EXPECT_EQ(records[0].rect, CRect(425, 141, 1133, 212));
    EXPECT_EQ(records[0].pen.color, RGB(0, 0, 255));
    // Records 1 to 9 are the nine separators, the first at 425 + 70 + 1 = 496. Record 10 is the
    // line under the labels, at 141 + 56 = 197.
    ASSERT_EQ(records[1].kind, DcOp::Line);
    EXPECT_EQ(records[1].points[0], CPoint(496, 141));
    EXPECT_EQ(records[1].points[1], CPoint(496, 212));
    ASSERT_EQ(records[10].kind, DcOp::Line);
    EXPECT_EQ(records[10].points[0], CPoint(425, 197));
    const auto texts = TextRecords(*dc);
    // Ten labels and the currency sign; the part has no amount, so there are no digits.
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts[0].text, "千");
    EXPECT_EQ(texts[9].text, "分");
    // The sign stands in the rightmost column, below the labels.
    EXPECT_EQ(texts[10].text, "￥");
    EXPECT_EQ(texts[10].rect, CRect(1062, 197, 1133, 212));
    EXPECT_EQ(texts[10].font.lfHeight, 56);
    EXPECT_EQ(texts[10].bkMode, TRANSPARENT);
}

// ---- the input window ------------------------------------------------------------------

TEST(AmountWindow, TheEditShowsTheAmountAndStoresTwoDecimals)
{
    struct Row {
        const char* name;
        QString amount;
        QString editText;
        QString typed;
        QString stored;
    };
    // The edit text comes from the digit text, so 0.05 opens as ".05" and zero as an empty edit.
    // Whatever is typed is stored with two decimals, 12.346 as 12.35, and text that is no number
    // as 0.00.
    const Row rows[] = {
        {"typing 88 over 1234.50", "1234.50", "1234.50", "88", "88.00"},
        {"a digit text of one character", "0.05", ".05", "12.346", "12.35"},
        {"an amount without a point", "1234", "1234", "-3", "-3.00"},
        {"zero", "0.00", "", "", "0.00"},
        {"unreadable is 0.00", "", "", "abc", "0.00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FixedScreenText fixed;
        TestBillView view;
        TestFillView fill;
        auto box = std::make_unique<CDesignCurrency>(CRect(0, 0, 200, 40));
        CDesignCurrency* part = box.get();
        view.Doc().InsertObject(std::move(box));
        // Set again because the constructor cuts the width to a multiple of nine, 200 to 198, and
        // the geometry below is worked out for 200.
        part->m_rcScreen = CRect(0, 0, 200, 40);
        // A new box is read-only, and a read-only window does not open its edit on a click.
        part->m_bReadOnly = 0;
        part->RepositionChild();
        part->SetText(row.amount);
        CAmountInputWnd* window = part->InputWindow();
        // Below the 16-pixel labels a 16-pixel edit, centred in the 24 left,
        // one column (200 / 11) short of the right edge.
        EXPECT_EQ(window->NumberEdit()->geometry(), QRect(1, 20, 181, 16));

        window->OnLButtonDown(CPoint(5, 30));
        EXPECT_EQ(window->NumberEdit()->text(), row.editText);
        // isVisibleTo asks whether the edit would show together with its window, so the check
        // works without the window being on the screen.
        EXPECT_TRUE(window->NumberEdit()->isVisibleTo(window));

        window->NumberEdit()->setText(row.typed);
        // Leaving the edit is what stores the text. sendEvent delivers the event before it
        // returns, so the result can be tested on the next line.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(window->NumberEdit(), &leave);
        EXPECT_EQ(part->GetText(), row.stored);
        EXPECT_FALSE(window->NumberEdit()->isVisibleTo(window));
        // Exactly one notice: the SetText above must not send one, only the amount entered by the
        // user.
        ASSERT_EQ(fill.m_notices.size(), 1u);
        EXPECT_EQ(fill.m_notices[0].first, part);
        EXPECT_EQ(fill.m_notices[0].second, row.stored);
    }
}

TEST(AmountWindow, AReadOnlyWindowNeverOpensTheEdit)
{
    TestBillView view;
    CDesignCurrency part(CRect(0, 0, 200, 40));
    part.SetText("12.00");
    CAmountInputWnd* window = part.InputWindow();
    window->OnLButtonDown(CPoint(5, 30));
    EXPECT_FALSE(window->NumberEdit()->isVisibleTo(window));
    // Focus reached with the tab key is the second way in, besides the click, and must leave the
    // edit closed too.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(window, &focus);
    EXPECT_FALSE(window->NumberEdit()->isVisibleTo(window));
}

TEST(AmountWindow, PaintsTheGridTheDigitsAndTheLimitBox)
{
    CAmountInputWnd window;
    window.resize(110, 40);
    // The window stands alone without a part, so the test sets the values it paints from. Of the
    // 110 units the limit box takes 10, which leaves five columns of 20.
    window.m_nHighest = 4;
    window.m_nLowest = 0;
    window.m_bLimitBox = true;
    window.m_nLimitWidth = 10;
    window.m_strAmount = "12.30";
    LOGFONT font;
    font.lfHeight = 10;
    window.SetAmountFont(font);
    const auto dc = PreviewPage();
    window.Paint(*dc);

    QStringList texts;
    CRect limitTop, limitBottom;
    for (const DcRecord& r : TextRecords(*dc)) {
        texts << r.text;
        if (r.text == "限")
            limitTop = r.rect;
        if (r.text == "额")
            limitBottom = r.rect;
    }
    // Labels, then the digits from 分 up and the sign, then the limit box.
    EXPECT_EQ(texts, QStringList({"百", "十", "元", "角", "分", "0", "3", "2", "1", "￥", "限", "额"}));
    EXPECT_EQ(limitTop, CRect(100, 0, 110, 20));
    EXPECT_EQ(limitBottom, CRect(100, 20, 110, 40));
    // The grid ends where the limit box begins.
    ASSERT_FALSE(dc->Records().empty());
    EXPECT_EQ(dc->Records()[0].kind, DcOp::Rectangle);
    EXPECT_EQ(dc->Records()[0].rect, CRect(0, 0, 100, 40));
}

TEST(AmountWindow, MagnitudeListPlaces)
{
    struct Row {
        int item;
        int place;
    };
    // Item 0 stands for no limit and maps to -1. From item 1 on the place is 12 minus the item:
    // item 1 is 11, item 6 is 6, which is 万, and item 8 is 4. The two functions must stay inverse
    // to each other.
    const Row rows[] = {{0, -1}, {1, 11}, {2, 10}, {6, 6}, {8, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        EXPECT_EQ(CAmountUnitList::PlaceOfItem(row.item), row.place);
        EXPECT_EQ(CAmountUnitList::ItemOfPlace(row.place), row.item);
    }
    EXPECT_EQ(CAmountUnitList::Items().size(), 9);
    EXPECT_EQ(CAmountUnitList::Items()[6], "万");
}

TEST(AmountWindow, ChoosingALimitClearsTheAmountAndPutsTheSignThere)
{
    PrinterSetup printer;
    TestBillView view;
    // Set before the part is placed: in a cheque document the input window gets a limit box.
    view.Doc().m_bCheque = 1;
    TestFillView fill;
    auto box = std::make_unique<CDesignCurrency>(CRect(0, 0, 200, 40));
    CDesignCurrency* part = box.get();
    view.Doc().InsertObject(std::move(box));
    part->m_rcScreen = CRect(0, 0, 200, 40);
    part->RepositionChild();
    part->SetText("12.00");
    CAmountInputWnd* window = part->InputWindow();
    EXPECT_TRUE(window->m_bLimitBox);
    // The limit box takes one column: 200 / 10.
    EXPECT_EQ(window->m_nLimitWidth, 20);
    // The limit box is added to the right of the 200 units and takes nothing from the columns, so
    // x from 200 to 220 belongs to it.
    EXPECT_EQ(window->width(), 220);

    // A click in the rightmost column's width opens the list.
    window->OnLButtonDown(CPoint(215, 10));
    EXPECT_TRUE(window->UnitList()->isVisibleTo(view.Window()));
    // Selecting a row changes nothing yet; ChooseSelected applies it and closes the list.
    window->UnitList()->setCurrentRow(CAmountUnitList::ItemOfPlace(6));
    window->UnitList()->ChooseSelected();
    EXPECT_FALSE(window->UnitList()->isVisibleTo(view.Window()));
    EXPECT_EQ(window->m_nLimitPlace, 6);
    // The old 12.00 is dropped when a limit is chosen, and the filling side hears of it through
    // one notice with an empty text.
    EXPECT_EQ(part->GetText(), "");
    ASSERT_EQ(fill.m_notices.size(), 1u);
    EXPECT_EQ(fill.m_notices[0].second, "");

    // On paper the sign stands in 万.
    part->m_rcTemplate = CRect(300, 200, 800, 300);
    RecordingLogSink log;
    {
        const auto dc = DotMatrixPage();
        part->Print(*dc);
        const auto texts = TextRecords(*dc);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "￥");
        // Place 6 is the fourth of ten columns, so this is the rectangle the sign had in the print
        // test for 1234.5.
        EXPECT_EQ(texts[0].rect, CRect(616, 162, 687, 198));
    }

    // 无 takes it away.
    window->UnitList()->setCurrentRow(0);
    window->UnitList()->ChooseSelected();
    EXPECT_EQ(window->m_nLimitPlace, -1);
    const auto dc = DotMatrixPage();
    part->Print(*dc);
    // With no amount and no limit left, nothing is printed as text, not even the sign.
    EXPECT_TRUE(TextRecords(*dc).empty());
}

TEST(AmountWindow, NoSettingDividesByZero)
{
    struct Row {
        const char* name;
        int highest, lowest;
        double zoom;
        int limitWidth;
    };
    // The limit box is one column wide: the box's width at the zoom divided
    // by its column count, one column when the highest lies below the lowest.
    const Row rows[] = {
        {"highest equal to lowest at zoom 1", 4, 4, 1.0, 200},
        {"highest two below lowest", 4, 6, 1.0, 200},
        {"highest one below lowest", 5, 6, 1.0, 200},
        {"zoom 20 %", 3, 3, 0.2, 40},
        {"three columns at zoom 1", 5, 3, 1.0, 66},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestBillView view;
        view.Doc().m_bCheque = 1;
        // The zoom has to be set before RepositionChild, which works out the width of the limit
        // box from it.
        view.m_zoom = row.zoom;
        CDesignCurrency part(CRect(0, 0, 200, 40));
        // Restores the full 200, which the constructor has cut to a multiple of nine.
        part.m_rcScreen = CRect(0, 0, 200, 40);
        part.m_nHighest = row.highest;
        part.m_nLowest = row.lowest;
        part.RepositionChild();
        CAmountInputWnd* window = part.InputWindow();
        EXPECT_EQ(window->m_nLimitWidth, row.limitWidth);
        // The click, the painting and the printing each run through the column arithmetic. Their
        // output is not compared, since the point is that they come to an end.
        window->OnLButtonDown(CPoint(1, 1));
        const auto dc = PreviewPage();
        window->Paint(*dc);
        part.SetText("1.00");
        const auto printed = PreviewPage();
        EXPECT_EQ(part.Print(*printed), 1);
    }
}

TEST(AmountPart, EqualityIgnoresLowestColumnColourAndCapitals)
{
    CDesignCurrency a;
    const auto b = a.Clone();
    // The clone stays owned by b; the cast gives access to the fields of the amount box.
    auto* box = static_cast<CDesignCurrency*>(b.get());
    box->m_nLowest = 2;
    box->m_crLine = RGB(1, 2, 3);
    box->m_bCapital = 1;
    EXPECT_TRUE(a.IsEqual(box, 0));
    // Shows that the comparison does look at fields: this single change makes the boxes differ,
    // while the three above did not.
    box->m_nSpare3 = 1;
    EXPECT_FALSE(a.IsEqual(box, 0));
}

} // namespace
