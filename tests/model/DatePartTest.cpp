// The date part: its size and caption boxes, the caption rules, what design,
// preview and paper show, the date window's layout and buttons, date
// formulas, the user's typing kept across repaints, dragging the captions,
// and its archive record. Text is measured by the fixed rule: "年" in the
// default font (lfHeight 40, 16 view units) is 16 x 16.

#include "PartArchiveBytes.h"
#include "ClockAt.h"
#include "TemplateFixtures.h"
#include "ZeroOffsetPrinter.h"

#include "TempProgram.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignDate.h"
#include "model/IFillView.h"
#include "model/IPartSheets.h"
#include "platform/Clock.h"
#include "platform/OleDate.h"

#include <QDateEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int kCaption = 16;   // width of "年" in view units

class DatePart : public testing::Test {
protected:
    // The fixed screen metrics are a static setting of Dc, so TearDown must switch them off again;
    // left on, they would reach tests that run later in the same process.
    void SetUp() override { Dc::SetFixedScreenMetrics(true); }
    void TearDown() override { Dc::SetFixedScreenMetrics(false); }

    // A page at 96 dpi that measures text by the fixed rule and records what is drawn. Texts
    // depends on that recording.
    static std::unique_ptr<Dc> ScreenPage()
    {
        auto dc = std::make_unique<Dc>(96, 96, CSize(), CRect(), false);
        dc->SetFixedTextMetrics(true);
        dc->SetRecording(true);
        return dc;
    }
    // Gives pointers into the page's own records, so they are good as long as the page lives and
    // nothing more is drawn on it.
    static std::vector<const DcRecord*> Texts(const Dc& dc)
    {
        std::vector<const DcRecord*> out;
        for (const DcRecord& r : dc.Records())
            if (r.kind == DcOp::DrawText)
                out.push_back(&r);
        return out;
    }
    // The OLE date as text, the form in which a date part announces and takes its value: days
    // since 30 December 1899, so 10 February 2004 gives 38027.000000.
    static QString Day(const QDate& date) { return QString::asprintf("%f", ToOleDate(QDateTime(date, QTime(0, 0)))); }

    TempProgram program;
    TestBillView view;
};

TEST_F(DatePart, NewPartIsSixCaptionsWideWithCaptionsAtOneAndThree)
{
    CDesignDate date;
    EXPECT_EQ(date.m_strName, "Date0");
    // Six captions of 16 units make 96. One view unit is 2.5 template units, so 96 x 16 is stored
    // as 240 x 40.
    EXPECT_EQ(date.m_rcScreen, CRect(0, 0, 96, 16));
    EXPECT_EQ(date.m_rcTemplate, CRect(0, 0, 240, 40));
    EXPECT_EQ(date.m_nFirstOffset, 16);
    EXPECT_EQ(date.m_nSecondOffset, 48);
    EXPECT_EQ(date.m_bRecord, 1);
    EXPECT_EQ(date.m_bShowPicker, 1);
    EXPECT_EQ(date.m_bShowSwitch, 1);

    // Drawn too narrow and too low: widened to six captions, heightened to one.
    CDesignDate drawn(CRect(10, 20, 40, 25));
    EXPECT_EQ(drawn.m_rcScreen, CRect(10, 20, 106, 36));
    EXPECT_EQ(drawn.m_nFirstOffset, 16);
    EXPECT_EQ(drawn.m_nSecondOffset, 48);
    // Wider: offsets at a third and two thirds, less a caption.
    CDesignDate wide(CRect(0, 0, 200, 16));
    // 200 / 3 = 66 and 400 / 3 = 133, each less 16. The same rule gives the offsets of the 96-wide
    // part: 32 - 16 = 16 and 64 - 16 = 48.
    EXPECT_EQ(wide.m_nFirstOffset, 50);
    EXPECT_EQ(wide.m_nSecondOffset, 117);
}

struct RuleRow {
    const char* name;
    int style;
    int width;
    int first, second;                  // before
    int expectedFirst, expectedSecond;  // after the rules
    int extentWidth;                    // DateTextExtent
};

class CaptionRules : public DatePart, public testing::WithParamInterface<RuleRow> {};

TEST_P(CaptionRules, KeepGroupsApartAndInside)
{
    const RuleRow& row = GetParam();
    CDesignDate date(CRect(0, 0, row.width, 16));
    date.m_nStyle = std::int16_t(row.style);
    date.m_nFirstOffset = row.first;
    date.m_nSecondOffset = row.second;
    date.ApplyCaptionRules();
    EXPECT_EQ(date.m_nFirstOffset, row.expectedFirst);
    EXPECT_EQ(date.m_nSecondOffset, row.expectedSecond);
    // Two captions' width for each group in the style, one for the numeral and one for the
    // caption: 96 for three groups, 64 for two and 32 for one.
    EXPECT_EQ(date.DateTextExtent(), CSize(row.extentWidth, kCaption));
}

// The offsets are the left edges of the boxes. With all three groups the second may be at most the
// width less 48: 190 in a width of 200 becomes 152. The first lies between 16 and the second less
// 32: 40 before 48 becomes 16. In the other styles the last caption sits at the width less 16,
// thus 80 of 96, and a year alone puts both offsets there.
INSTANTIATE_TEST_SUITE_P(
    Rows, CaptionRules,
    testing::Values(RuleRow{"YearKeepsOneCaptionFromTheLeft", 0, 96, 0, 48, 16, 48, 96},
                    RuleRow{"YearStopsACaptionBeforeTheMonth", 0, 96, 40, 48, 16, 48, 96},
                    RuleRow{"MonthStopsTwoCaptionsBeforeTheRight", 0, 200, 5, 190, 16, 152, 96},
                    RuleRow{"YearMonthPutsTheMonthAtTheRight", 1, 96, 100, 0, 48, 80, 64},
                    RuleRow{"MonthDayPutsTheDayAtTheRight", 3, 96, 0, 0, 16, 80, 64},
                    RuleRow{"YearAloneAtTheRight", 2, 96, 16, 48, 80, 80, 32}),
    [](const testing::TestParamInfo<RuleRow>& info) { return std::string(info.param.name); });

struct CaptionRow {
    const char* name;
    int style;
    std::vector<std::pair<QString, int>> captions;   // text, left of its box
};

class DesignCaptions : public DatePart, public testing::WithParamInterface<CaptionRow> {};

TEST_P(DesignCaptions, CaptionButtonsByStyle)
{
    const CaptionRow& row = GetParam();
    CDesignDate date;
    date.m_nStyle = std::int16_t(row.style);
    const auto dc = ScreenPage();
    // Draw applies the caption rules before it paints: a new date has offsets 16 and 48, yet 月
    // appears at 80 in the year-month style. 日 has no offset of its own and sits at the right
    // edge, 96 - 16 = 80.
    date.Draw(*dc);
    const auto texts = Texts(*dc);
    ASSERT_EQ(texts.size(), row.captions.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->text, row.captions[i].first);
        // The box less one pixel at the top, the bottom and the left.
        EXPECT_EQ(texts[i]->rect, CRect(row.captions[i].second + 1, 1, row.captions[i].second + kCaption, 15));
        EXPECT_EQ(texts[i]->flags, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DesignCaptions,
    testing::Values(CaptionRow{"YearMonthDay", 0, {{"年", 16}, {"月", 48}, {"日", 80}}},
                    CaptionRow{"YearMonth", 1, {{"年", 16}, {"月", 80}}},
                    CaptionRow{"Year", 2, {{"年", 80}}},
                    CaptionRow{"MonthDay", 3, {{"月", 16}, {"日", 80}}}),
    [](const testing::TestParamInfo<CaptionRow>& info) { return std::string(info.param.name); });

TEST_F(DatePart, FontGrownBeyondThePartWidensItOnTheNextDraw)
{
    CDesignDate date;
    date.m_lf.lfHeight = 50;   // "年" 20 units: six captions need 120
    const auto dc = ScreenPage();
    date.Draw(*dc);
    EXPECT_EQ(date.m_rcScreen, CRect(0, 0, 120, 20));
    // Both offsets moved by the 24 units gained, then kept two captions apart
    // and three from the right.
    EXPECT_EQ(date.m_nFirstOffset, 20);
    // Moving gives 16 + 24 = 40 and 48 + 24 = 72. The second may reach 120 - 3 x 20 = 60, and the
    // first then 60 - 2 x 20 = 20.
    EXPECT_EQ(date.m_nSecondOffset, 60);
    EXPECT_EQ(date.m_rcTemplate, CRect(0, 0, 240, 40));   // until it is moved
}

TEST_F(DatePart, PreviewPrintsTheNumeralsInTheGapsRedUnlessSwitchedOff)
{
    CDesignDate date;
    date.SetDate(QDateTime(QDate(2004, 2, 10), QTime(9, 0)));
    EXPECT_EQ(date.GetText(), "2004年2月10日");
    const auto dc = ScreenPage();
    EXPECT_EQ(date.Print(*dc), 1);
    auto texts = Texts(*dc);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->text, "贰零零肆");
    EXPECT_EQ(texts[0]->rect, CRect(0, 0, 16, 16));
    EXPECT_EQ(texts[1]->text, "零贰");
    EXPECT_EQ(texts[1]->rect, CRect(32, 0, 48, 16));
    EXPECT_EQ(texts[2]->text, "零壹拾");
    EXPECT_EQ(texts[2]->rect, CRect(64, 0, 80, 16));
    EXPECT_EQ(texts[0]->textColor, RGB(255, 0, 0));
    EXPECT_EQ(texts[0]->font.lfHeight, 16);

    // Switching off does not empty the preview: the three numerals stay and turn from red to
    // black. On paper, Print then writes no text and answers 0.
    date.DateWindow()->PrintSwitch()->click();
    EXPECT_EQ(date.m_bPrintState, 0);
    const auto off = ScreenPage();
    date.Print(*off);
    ASSERT_EQ(Texts(*off).size(), 3u);
    EXPECT_EQ(Texts(*off)[0]->textColor, RGB(0, 0, 0));

    // On paper the switched-off date leaves its field blank.
    ZeroOffsetPrinter printer;
    Dc paper(360, 180, CSize(2880, 1980));
    paper.SetFixedTextMetrics(true);
    paper.SetRecording(true);
    EXPECT_EQ(date.Print(paper), 0);
    EXPECT_TRUE(Texts(paper).empty());
    date.DateWindow()->PrintSwitch()->click();
    EXPECT_EQ(date.m_bPrintState, 1);
    EXPECT_EQ(date.Print(paper), 1);
    ASSERT_EQ(Texts(paper).size(), 3u);
    // (0, 0, 16, 16) view units: 40 x 40 template units at 360 x 180 dpi.
    EXPECT_EQ(Texts(paper)[0]->rect, CRect(0, 0, 56, 28));
    // 40 x 360 / 254 = 56.7 is cut to 56 across, and 40 x 180 / 254 = 28.3 to 28 down. The font
    // height follows the vertical resolution.
    EXPECT_EQ(Texts(paper)[0]->font.lfHeight, 28);
}

TEST_F(DatePart, MonthDayStylePrintsMonthAndDayOnly)
{
    CDesignDate date;
    date.m_nStyle = CDesignDate::kMonthDay;
    date.m_nFormat = 2;
    // Passes the new style and format to the date window before the date is set. The numerals are
    // numbered by place, so 0 is the month here and not the year.
    date.RepositionChild();
    date.SetDate(QDateTime(QDate(2004, 7, 7), QTime(0, 0)));
    EXPECT_EQ(date.DateWindow()->EditText(0), "07");
    EXPECT_EQ(date.DateWindow()->EditText(1), "07");
    const auto dc = ScreenPage();
    date.Print(*dc);
    ASSERT_EQ(Texts(*dc).size(), 2u);
}

// The program's clock stands still at a chosen moment while it lives.
TEST_F(DatePart, SetTextTakesTodayWhateverTheText)
{
    struct Row {
        const char* name;
        QDateTime now;
        QString text;
        QString shown;
    };
    const Row rows[] = {
        {"a second before midnight", QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59)), "2004年2月10日",
         "2031年12月31日"},
        {"a leap day", QDateTime(QDate(2024, 2, 29), QTime(0, 0)), "", "2024年2月29日"},
        {"a text that is no date", QDateTime(QDate(2026, 7, 1), QTime(8, 30)), "abc", "2026年7月1日"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClockAt clock(row.now);
        CDesignDate date;
        // Set to 1999 first, so that a SetText without effect would show. The clock above must
        // exist before SetText is called, as today is read from it, time of day included.
        date.SetDate(QDateTime(QDate(1999, 1, 1), QTime(0, 0)));
        date.SetText(row.text);
        EXPECT_EQ(date.GetDate(), row.now);
        EXPECT_EQ(date.GetText(), row.shown);
    }
}

TEST_F(DatePart, AFormulaOverAnEmptiedDateTakesToday)
{
    const QDateTime now(QDate(2030, 1, 1), QTime(0, 0, 1));
    ClockAt clock(now);
    auto* source = new CDesignDate;   // owned by the template below
    view.Doc().InsertObject(std::unique_ptr<CDesignObject>(source));
    CDesignDate due;
    due.m_strDataLink = "Date0";
    due.SetDate(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    // An empty value stands for an emptied date and gives today. A formula that fails is
    // different: it leaves the field empty.
    due.SetValue(source, "", 0);
    EXPECT_EQ(due.GetDate(), now);
    EXPECT_EQ(due.GetText(), "2030年1月1日");
}

TEST_F(DatePart, FormulaFollowsTheNamedDatePart)
{
    auto* source = new CDesignDate;   // owned by the template below
    view.Doc().InsertObject(std::unique_ptr<CDesignObject>(source));
    CDesignDate due;
    // The template already holds Date0, so the new part gets the next name. Were it Date0 as well,
    // the formula below would name the part itself.
    ASSERT_EQ(due.m_strName, "Date1");
    due.m_strDataLink = "Date0+30";
    due.SetDate(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));

    due.SetValue(source, Day(QDate(2004, 2, 10)), 0);
    // 2004 is a leap year: 19 days lead to 29 February and 11 more to 11 March.
    EXPECT_EQ(due.GetDate().date(), QDate(2004, 3, 11));
    EXPECT_EQ(due.DateWindow()->EditText(1), "零叁");

    // An edit part of the same name changes nothing.
    KindPart edit(kKindEdit, "Date0", CRect(0, 0, 10, 10), "5");
    // The kind of the source counts along with its name: 38000 would be a valid date, but it comes
    // from an edit part.
    due.SetValue(&edit, "38000", 0);
    EXPECT_EQ(due.GetDate().date(), QDate(2004, 3, 11));

    // A formula that fails, or gives no date, leaves the field empty.
    due.m_strDataLink = "Date0/0";
    due.SetValue(source, Day(QDate(2004, 2, 10)), 0);
    EXPECT_EQ(due.GetText(), "");
    EXPECT_EQ(due.DateWindow()->EditText(0), "");
    due.m_strDataLink = "Date0*1000";
    // 38027 x 1000 can be calculated, but the result is far beyond the last day an OLE date can
    // hold.
    due.SetValue(source, Day(QDate(2004, 2, 10)), 0);
    EXPECT_EQ(due.GetText(), "");
    const auto dc = ScreenPage();
    due.Print(*dc);
    for (const DcRecord* t : Texts(*dc))
        EXPECT_TRUE(t->text.isEmpty());

    // A date set again fills it.
    due.SetDate(QDateTime(QDate(2004, 2, 10), QTime(0, 0)));
    EXPECT_EQ(due.GetText(), "2004年2月10日");
}

TEST_F(DatePart, TypedNumeralsSurviveRepositioningAndRepaints)
{
    CDesignDate date;
    date.SetDate(QDateTime(QDate(2004, 2, 10), QTime(0, 0)));
    // Typing changes the edit box and not the part's date, which stays 10 February. The date
    // therefore cannot bring the typed text back, and the steps up to the next check must leave
    // the box alone.
    date.DateWindow()->Edit(2)->setText("拾壹");
    view.m_zoom = 1.5;
    view.m_scroll = CPoint(5, 5);
    date.RepositionChild();
    const auto dc = ScreenPage();
    date.Draw(*dc);
    date.m_nDisplayMode = kDisplayFill;
    date.Draw(*dc);
    EXPECT_EQ(date.DateWindow()->EditText(2), "拾壹");

    // A new format rewrites the numerals from the date.
    date.m_nFormat = 3;
    date.RepositionChild();
    EXPECT_EQ(date.DateWindow()->EditText(2), "10");
}

struct WindowRow {
    const char* name;
    bool transparent, picker, button;
    CRect thirdCaption, pickerRect, buttonRect;
};

class DateWindowLayout : public DatePart, public testing::WithParamInterface<WindowRow> {};

TEST_P(DateWindowLayout, ControlsSitRightOfTheCaptions)
{
    const WindowRow& row = GetParam();
    CDateInputWnd window;
    LOGFONT font;
    font.lfHeight = 16;
    window.SetDateFont(font);
    window.SetCaptionPositions(40, 90);
    window.SetFlags(row.transparent, row.picker, row.button);
    window.resize(200, 24);
    // Called by hand, because Qt holds back the resize event of a widget that is not shown. Font,
    // caption positions, flags and size must be set before.
    window.LayOut();
    // The edit box is as high as the font, 16, and centred in 24: (24 - 16) / 2 = 4. It ends where
    // the first caption starts, at 40.
    EXPECT_EQ(window.LayoutRect(CDateInputWnd::kFirstEdit), CRect(1, 4, 40, 20));
    EXPECT_EQ(window.LayoutRect(CDateInputWnd::kSecondCaption), CRect(90, 0, 106, 24));
    EXPECT_EQ(window.LayoutRect(CDateInputWnd::kThirdCaption), row.thirdCaption);
    EXPECT_EQ(window.LayoutRect(CDateInputWnd::kPicker), row.pickerRect);
    EXPECT_EQ(window.LayoutRect(CDateInputWnd::kButton), row.buttonRect);
    EXPECT_EQ(window.Picker()->geometry(), row.pickerRect.IsRectEmpty() ? QRect() : row.pickerRect.ToQRect());
}

// The controls are placed from the right with one unit between them. With both in 200 units, the
// button takes 178 to 200, the picker 161 to 177 and the third caption 144 to 160. A control that
// is left out has an empty rectangle, and the caption moves right. In the transparent row the
// picker is as high as the edit boxes, 4 to 20.
INSTANTIATE_TEST_SUITE_P(
    Rows, DateWindowLayout,
    testing::Values(WindowRow{"PickerAndButton", false, true, true, {144, 0, 160, 24}, {161, 0, 177, 24}, {178, 0, 200, 24}},
                    WindowRow{"PickerOnlyTransparent", true, true, false, {168, 0, 184, 24}, {185, 4, 201, 20}, {}},
                    WindowRow{"ButtonOnly", false, false, true, {160, 0, 176, 24}, {}, {177, 0, 199, 24}},
                    WindowRow{"Neither", false, false, false, {184, 0, 200, 24}, {}, {}}),
    [](const testing::TestParamInfo<WindowRow>& info) { return std::string(info.param.name); });

// Registers itself as the fill view while it lives and clears that in its destructor, so the lives
// of two of them must not overlap. The part pointers are kept just for comparison.
class RecordingFillView : public IFillView {
public:
    RecordingFillView() { SetFillView(this); }
    ~RecordingFillView() override { SetFillView(nullptr); }
    void PartChanged(CDesignObject* part, const QString& text) override { m_changes.emplace_back(part, text); }
    QImage BackgroundPicture() const override { return QImage(); }
    std::vector<std::pair<CDesignObject*, QString>> m_changes;
};

TEST_F(DatePart, PickingADateAnnouncesItOnceAfterTheNumerals)
{
    CDesignDate date;
    date.SetDate(QDateTime(QDate(2004, 2, 10), QTime(0, 0)));
    RecordingFillView fill;
    // setDate on the picker emits Qt's change signal as a choice by the user does, so it stands
    // for a pick. The text announced is the OLE number that SetValue takes in the formula tests.
    date.DateWindow()->Picker()->setDate(QDate(2004, 12, 25));
    ASSERT_EQ(fill.m_changes.size(), 1u);
    EXPECT_EQ(fill.m_changes[0].first, &date);
    EXPECT_EQ(fill.m_changes[0].second, Day(QDate(2004, 12, 25)));
    EXPECT_EQ(date.DateWindow()->EditText(1), "壹拾贰");
    // A date set by the program is not announced.
    date.SetDate(QDateTime(QDate(2005, 1, 1), QTime(0, 0)));
    EXPECT_EQ(fill.m_changes.size(), 1u);
}

struct DragRow {
    const char* name;
    CPoint press;
    int releaseX;
    int expectedFirst, expectedSecond;
};

class CaptionDrag : public DatePart, public testing::WithParamInterface<DragRow> {};

TEST_P(CaptionDrag, StopsAtItsLimits)
{
    const DragRow& row = GetParam();
    CDesignDate date(CRect(0, 0, 200, 16));   // captions at 50 and 117
    const auto dc = ScreenPage();
    date.OnLButtonDown(*dc, row.press.x, row.press.y);
    date.OnMouseMove(*dc, row.releaseX, row.press.y);
    date.OnLButtonUp(*dc, row.releaseX, row.press.y);
    EXPECT_EQ(date.m_nFirstOffset, row.expectedFirst);
    EXPECT_EQ(date.m_nSecondOffset, row.expectedSecond);
    EXPECT_FALSE(date.m_bTracking);
}

// A press at 55 or 120 catches the caption at 50 or 117, each 16 wide. The year stops at 117 - 32
// = 85 and at 16, the month at 200 - 48 = 152 and 50 + 32 = 82. Dragging the left handle to 20
// takes 20 off both offsets, as they count from the left edge: 30 and 97 are the same places on
// the paper.
INSTANTIATE_TEST_SUITE_P(
    Rows, CaptionDrag,
    testing::Values(DragRow{"YearTowardsMonthStopsACaptionBefore", {55, 8}, 300, 85, 117},
                    DragRow{"YearLeftStopsACaptionFromTheEdge", {55, 8}, -100, 16, 117},
                    DragRow{"MonthRightStopsTwoCaptionsFromTheEdge", {120, 8}, 300, 50, 152},
                    DragRow{"MonthLeftStopsACaptionAfterTheYear", {120, 8}, -100, 50, 82},
                    DragRow{"LeftHandleKeepsCaptionsOnThePaper", {-3, 8}, 20, 30, 97}),
    [](const testing::TestParamInfo<DragRow>& info) { return std::string(info.param.name); });

TEST_F(DatePart, HitCodesOfTheCaptionBoxes)
{
    CDesignDate date(CRect(0, 0, 200, 16));
    EXPECT_EQ(date.HitTest(55, 8), CDesignDate::kHitFirstCaption);
    EXPECT_EQ(date.HitTest(120, 8), CDesignDate::kHitSecondCaption);
    EXPECT_EQ(date.HitTest(10, 8), kHitBody);
    EXPECT_EQ(date.HitTest(-3, 8), kHitLeftMiddle);
    // A year alone has its caption fixed at the right, so there is nothing to drag and the old
    // caption place counts as the body.
    date.m_nStyle = CDesignDate::kYear;
    EXPECT_EQ(date.HitTest(55, 8), kHitBody);
}

TEST_F(DatePart, ArchiveRecordFieldByField)
{
    CDesignDate date;
    date.m_nFormat = 13;
    date.m_nStyle = CDesignDate::kYearMonth;
    date.m_nFirstOffset = 20;
    date.m_nSecondOffset = 76;
    date.m_bRecord = 0;
    date.m_bTransparent = 1;
    date.m_bShowPicker = 0;
    date.m_bShowSwitch = 0;
    date.m_strDataLink = "Date1+30";
    date.m_lf.lfHeight = 48;
    date.m_lf.lfItalic = 1;
    date.m_lf.lfWeight = 700;
    date.m_nTabOrder = 4;
    date.m_bPrintState = 0;   // not stored

    // The record in file order: header, format and style in 16 bits, the offsets and three flags
    // in 32 bits, then formula, font face, height, italic and weight. Stored templates depend on
    // these widths and their order. The font's character set is not among them.
    const QByteArray expected = PartBytes()
                                    .Header(0, 4, kKindDate, "Date0", CRect(0, 0, 240, 40), 1)
                                    .U16(13).U16(1).U32(20).U32(76).U32(0).U32(1).U32(0)
                                    .Str("Date1+30").Str("宋体").U32(48).U8(1).U32(700)
                                    .Get();
    const QByteArray written = WritePart(date);
    EXPECT_EQ(Hex(written), Hex(expected));

    CDesignDate read;
    ReadPart(read, written);
    EXPECT_EQ(read.m_bShowSwitch, 0);
    EXPECT_EQ(read.m_bPrintState, 1);
    EXPECT_EQ(read.m_lf.lfCharSet, 1);
    EXPECT_TRUE(read.IsEqual(&date, 0));
    EXPECT_EQ(Hex(WritePart(read)), Hex(written));
}

TEST_F(DatePart, EqualityIgnoresPickerAndSwitch)
{
    CDesignDate a, b;
    b.m_strName = a.m_strName;
    b.m_bShowPicker = 0;
    b.m_bShowSwitch = 0;
    EXPECT_TRUE(a.IsEqual(&b, 0));
    b.m_nFormat = 3;
    EXPECT_FALSE(a.IsEqual(&b, 0));
}

} // namespace

namespace {

// Stands for the user at the property sheet. seen keeps what the part offered, copied before any
// change; confirm decides between entering new values and cancelling with false.
class DateSheet : public IPartSheets {
public:
    DateSheet() { SetPartSheets(this); }
    ~DateSheet() override { SetPartSheets(nullptr); }
    bool EditDate(DateProperties& v) override
    {
        seen = v;
        if (!confirm)
            return false;
        v.name = "出票日期";
        v.style = CDesignDate::kYear;
        v.tabNumber = 0;
        v.width = 2.346;   // 234.6 template units, rounded (not cut) to 235
        return true;
    }
    bool EditImage(ImageProperties&) override { return false; }
    bool EditBarcode(BarcodeProperties&) override { return false; }
    bool confirm = true;
    DateProperties seen;
};

TEST_F(DatePart, PropertySheetTakesItsValuesOnlyWhenConfirmed)
{
    DateSheet sheet;
    CDesignDate date;
    sheet.confirm = false;
    EXPECT_EQ(date.EditProperties(), 2);
    EXPECT_EQ(date.m_strName, "Date0");
    EXPECT_FALSE(sheet.seen.nameReadOnly);
    EXPECT_TRUE(sheet.seen.pickerShown);

    sheet.confirm = true;
    EXPECT_EQ(date.EditProperties(), 1);
    EXPECT_EQ(date.m_strName, "出票日期");
    EXPECT_EQ(date.m_nStyle, CDesignDate::kYear);
    EXPECT_EQ(date.m_nTabOrder, 1);
    // The height stays 40, and the screen rectangle follows the new width at once: 235 x 0.4 = 94.
    EXPECT_EQ(date.m_rcTemplate, CRect(0, 0, 235, 40));
    EXPECT_EQ(date.m_rcScreen, CRect(0, 0, 94, 16));
    // Redrawn as a year alone, both captions sit at the right.
    const auto dc = ScreenPage();
    date.Draw(*dc);
    EXPECT_EQ(date.m_nFirstOffset, 94 - kCaption);
    EXPECT_EQ(date.m_nSecondOffset, 94 - kCaption);
}

} // namespace
