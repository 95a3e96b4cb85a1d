// The check-box part and its button: the words it reads and answers, groups
// that behave like radio buttons, the state the user gives it against the
// view's redrawing, printing with its print-log lines, and its glyphs.

#include "FillPartFixtures.h"

#include "model/CCheckButton.h"
#include "model/CDesignCheckBox.h"
#include "model/SymbolGlyphs.h"

namespace {

struct TextRow {
    const char* name;
    QString text;
    QString answer;
};

TEST(CheckBoxText, TicksOnYesOrANonZeroNumber)
{
    const TextRow rows[] = {
        {"the word yes", "是", "是"},   {"one", "1", "是"},         {"any non-zero number", "7", "是"},
        {"the word no", "否", "否"},    {"zero", "0", "否"},        {"no number", "abc", "否"},
        {"empty", "", "否"},
    };
    for (const TextRow& row : rows) {
        // Every row runs with a view and without one, since the box must read its text either way.
        // A new box each time keeps a tick from carrying over.
        for (const bool withView : {true, false}) {
            std::unique_ptr<TestBillView> view = withView ? std::make_unique<TestBillView>() : nullptr;
            CDesignCheckBox box(CRect(0, 0, 16, 16));
            box.SetText(row.text);
            EXPECT_EQ(box.GetText(), row.answer) << row.name << (withView ? " with a view" : " alone");
            if (CCheckButton* button = box.Button()) {
                EXPECT_EQ(button->m_nState, row.answer == "是" ? 1 : 0) << row.name;
            }
        }
    }
}

// Three boxes of group A, one of group B and two without a group.
class CheckBoxGroups : public testing::Test {
protected:
    void SetUp() override
    {
        const std::pair<const char*, const char*> boxes[] = {{"A1", "A"}, {"A2", "A"}, {"A3", "A"},
                                                             {"B1", "B"}, {"N1", ""},  {"N2", ""}};
        // Name, group and child window are settled before InsertObject takes the box; afterwards
        // the tests reach it by name through Box.
        for (const auto& [name, group] : boxes) {
            auto box = std::make_unique<CDesignCheckBox>(CRect(0, 0, 16, 16));
            box->m_strName = name;
            box->m_strGroup = group;
            box->RepositionChild();
            view.Doc().InsertObject(std::move(box));
        }
    }
    // The name must be one of the six from SetUp, since the result is dereferenced at once; the
    // reference cast throws for another kind of part.
    CDesignCheckBox& Box(const char* name) const
    {
        return dynamic_cast<CDesignCheckBox&>(*view.Template()->FindObject(name));
    }
    // One digit a box in the order A1, A2, A3, B1, N1, N2, so "010110" means that A2, B1 and N1
    // are ticked.
    QString States() const
    {
        QString states;
        for (const char* name : {"A1", "A2", "A3", "B1", "N1", "N2"})
            states += Box(name).m_nCurState ? '1' : '0';
        return states;
    }

    TestBillView view;
};

TEST_F(CheckBoxGroups, TickingOneClearsTheOthersOfItsGroup)
{
    for (const char* name : {"A1", "A3", "B1", "N1", "N2"})
        Box(name).SetText("是");
    EXPECT_EQ(States(), "001111") << "ticking A3 cleared A1";
}

TEST_F(CheckBoxGroups, AClickWorksLikeARadioButton)
{
    for (const char* name : {"A1", "B1", "N1"})
        Box(name).SetText("1");
    Box("A3").m_nCurState = 1;   // as after reading boxes that all start ticked
    Box("A3").RepositionChild();

    // A3's field was written directly instead of through SetText, so that two boxes of group A are
    // ticked. The click on A2 has to clear both A1 and A3.
    Box("A2").Button()->click();
    EXPECT_EQ(States(), "010110");
    EXPECT_EQ(Box("A1").Button()->m_nState, 0);

    // Unlike a true radio button, a second click unticks the box, which leaves group A without a
    // tick.
    Box("A2").Button()->click();
    EXPECT_EQ(States(), "000110") << "clearing a box changes nothing else";

    Box("N2").Button()->click();
    EXPECT_EQ(States(), "000111") << "boxes without a group never affect each other";

    // N1 is ticked by now, so a click that got through would show as 0 in the fifth digit.
    Box("N1").m_bReadOnly = 1;
    Box("N1").RepositionChild();
    Box("N1").Button()->click();
    EXPECT_EQ(States(), "000111") << "a read-only box ignores clicks";
}

TEST_F(CheckBoxGroups, RedrawingKeepsWhatTheUserTicked)
{
    // A1 starts ticked by its initial state, the click on A2 clears it and N1 is ticked by text.
    // The result, 010010, differs from the initial 100000, so a redraw that went back to the
    // initial states would be noticed.
    Box("A1").m_bInitState = 1;
    Box("A1").ResetState();
    Box("A2").Button()->click();
    Box("N1").SetText("是");
    ASSERT_EQ(States(), "010010");

    // Scrolling, repositioning and drawing in design mode must not write the initial states over
    // the user's ticks. The boxes lie at (0, 0), so a scroll of (5, 7) puts the button at (-5,
    // -7).
    view.m_scroll = CPoint(5, 7);
    view.Doc().RepositionChildren();
    view.Doc().SetDisplayMode(kDisplayDesign);
    auto dc = PreviewPage();
    view.Doc().DrawObjects(*dc);
    view.Doc().SetDisplayMode(kDisplayFill);
    EXPECT_EQ(States(), "010010");
    EXPECT_EQ(Box("A2").Button()->m_nState, 1);
    EXPECT_EQ(Box("A2").Button()->geometry().topLeft(), QPoint(-5, -7));

    // Reading the template again starts every box in its initial state.
    const QByteArray bytes = view.Doc().SaveToBytes();
    // The bytes were saved while A2 and N1 were ticked, yet only A1 is ticked after loading. Box
    // looks the part up by name at each call, so no reference is held across the load.
    ASSERT_TRUE(view.Doc().LoadFromBytes(bytes));
    EXPECT_EQ(States(), "100000");
}

struct PrintRow {
    const char* name;
    QString left, top;    // the printer's offsets, millimetres
    int dpi;
    QStringList lines;
};

TEST(CheckBoxPrint, LogsWhereItPrintsAndDrawsTheTick)
{
    // Template units are tenths of a millimetre, so dots are units x dpi / 254, cut to whole dots:
    // 100 gives 118.1, thus 118. Offsets are subtracted first: 200 - 20 = 180 gives 212.6, thus
    // 212.
    const PrintRow rows[] = {
        {"300 dpi without offsets", "0", "0", 300,
         {"(*****):Check0|P|L0,T0", "(CHECK):Check0|POS:L118,T236,R165,B283"}},
        {"offsets move the box up and left", "1.5", "2.0", 300,
         {"(*****):Check0|P|L15,T20", "(CHECK):Check0|POS:L100,T212,R147,B259"}},
    };
    for (const PrintRow& row : rows) {
        SCOPED_TRACE(row.name);
        PrinterP printer(row.left, row.top);
        PrintLogLines log;
        CDesignCheckBox box;
        box.m_rcTemplate = CRect(100, 200, 140, 240);
        box.SetText("是");
        auto paper = PrinterPage(row.dpi, row.dpi);
        EXPECT_EQ(box.Print(*paper), 1);
        EXPECT_EQ(log.lines, row.lines);

        const std::vector<DcRecord> ticks = TextRecords(*paper);
        ASSERT_EQ(ticks.size(), 1u);
        const DrawnGlyph tick = InstalledGlyph(kWingdings2Face, "P");
        EXPECT_EQ(ticks[0].text, tick.text);
        EXPECT_EQ(ticks[0].text, QString(QChar(0x2713)));
        EXPECT_EQ(ticks[0].font.lfFaceName, tick.face);
        // A point font of the box's height: 47 dots as 470 tenths of a point at 96 dpi.
        EXPECT_EQ(ticks[0].font.lfHeight, -63);
    }
}

TEST(CheckBoxPrint, PreviewFrameAndNoLogLines)
{
    PrintLogLines log;
    CDesignCheckBox box(CRect(10, 10, 30, 30));
    box.m_bFrame = 1;
    auto preview = PreviewPage();
    EXPECT_EQ(box.Print(*preview), 1);
    ASSERT_FALSE(preview->Records().empty());
    EXPECT_EQ(preview->Records().front().kind, DcOp::Rectangle);
    EXPECT_EQ(preview->Records().front().rect, CRect(10, 10, 30, 30));
    EXPECT_TRUE(TextRecords(*preview).empty()) << "an empty box prints no tick";
    EXPECT_TRUE(log.lines.isEmpty());

    box.SetText("是");
    auto ticked = PreviewPage();
    box.Print(*ticked);
    const std::vector<DcRecord> ticks = TextRecords(*ticked);
    ASSERT_EQ(ticks.size(), 1u);
    // The preview shows the tick in red. The box is 20 high, which makes 8 points, and 8 x 96 / 72
    // = 10.67 is rounded to 11.
    EXPECT_EQ(ticks[0].textColor, RGB(255, 0, 0));
    EXPECT_EQ(ticks[0].font.lfHeight, -11) << "a point font of 8 units: 20 x 0.4";
}

TEST(CheckBoxGlyph, WithoutABarNothingIsDrawnOrPrinted)
{
    PrinterP printer;
    PrintLogLines log;
    TestBillView view;
    CDesignCheckBox box(CRect(0, 0, 16, 16));
    // The glyph text lacks the bar between font and character. The box is ticked on purpose, so
    // that the missing output comes from the glyph text and not from an empty box.
    box.m_strGlyphFont = "Wingdings 2P";
    box.m_bInitState = 1;
    box.ResetState();
    auto paper = PrinterPage(300, 300);
    EXPECT_EQ(box.Print(*paper), 0);
    EXPECT_TRUE(paper->Records().empty());
    EXPECT_TRUE(log.lines.isEmpty()) << "not even the log lines";

    auto screen = PreviewPage();
    box.Draw(*screen);
    EXPECT_TRUE(TextRecords(*screen).empty()) << "the design box shows only its edge";

    auto face = PreviewPage();
    box.Button()->DrawItem(*face, CRect(0, 0, 16, 16));
    EXPECT_TRUE(face->Records().empty());
}

TEST(CheckBoxGlyph, StoredGlyphsDrawAsInstalledCharacters)
{
    const struct {
        const char* stored;
        char16_t shown;
    } rows[] = {{"Wingdings 2|P", 0x2713}, {"Wingdings 2|O", 0x2717}, {"Webdings|a", 0x2713}, {"Webdings|r", 0x2715}};
    for (const auto& row : rows) {
        TestBillView view;
        CDesignCheckBox box(CRect(0, 0, 16, 16));
        box.m_strGlyphFont = row.stored;
        // Setting the initial state is enough for Draw to show the glyph; no ResetState is needed
        // here. The font height follows from the box: 16 x 96 / 72 = 21.33, rounded to 21.
        box.m_bInitState = 1;
        auto screen = PreviewPage();
        box.Draw(*screen);
        EXPECT_EQ(box.m_strGlyphFont, row.stored) << "stored as it is";
        const std::vector<DcRecord> texts = TextRecords(*screen);
        ASSERT_EQ(texts.size(), 1u) << row.stored;
        EXPECT_EQ(texts[0].text, QString(QChar(row.shown))) << row.stored;
        EXPECT_EQ(texts[0].font.lfHeight, -21) << "a point font of the box's 16 pixels";
    }
}

TEST(CheckBoxDesign, ASmallBoxShowsAtTheMinimumSize)
{
    TestBillView view;
    // The box is just 3 x 2. Its screen rectangle grows right and down from the corner (10, 10),
    // while the template rectangle stays, so showing a tiny box does not alter its stored size.
    CDesignCheckBox box(CRect(10, 10, 13, 12));
    const CRect stored = box.m_rcTemplate;
    auto screen = PreviewPage();
    box.Draw(*screen);
    EXPECT_EQ(box.m_rcScreen, CRect(10, 10, 10 + box.m_nMinWidth, 10 + box.m_nMinHeight));
    EXPECT_EQ(box.m_rcTemplate, stored);
}

TEST(CheckBoxProperties, TheSheetTakesTheInitialState)
{
    TestBillView view;
    SheetAnswers sheet;
    CDesignCheckBox box(CRect(0, 0, 16, 16));
    box.m_bPrint = 0;
    // Answers for the user and confirms with true. A tab number of 0 ends up as order 1, and the
    // new initial state ticks the box at once, as GetText shows.
    sheet.checkBoxEdit = [](CheckBoxProperties& v) {
        v.initialState = true;
        v.group = "付款方式";
        v.tabNumber = 0;
        return true;
    };
    EXPECT_EQ(box.EditProperties(), 1);
    EXPECT_TRUE(sheet.checkBox.notPrinted);
    EXPECT_EQ(sheet.checkBox.glyphFont, "Wingdings 2|P");
    EXPECT_EQ(box.m_strGroup, "付款方式");
    EXPECT_EQ(box.m_nTabOrder, 1);
    EXPECT_EQ(box.GetText(), "是");

    // Changes the frame but answers false, as a cancelled sheet does, so EditProperties returns 2
    // and the change is dropped.
    sheet.checkBoxEdit = [](CheckBoxProperties& v) {
        v.frame = true;
        return false;
    };
    EXPECT_EQ(box.EditProperties(), 2);
    EXPECT_EQ(box.m_bFrame, 0);
}

} // namespace
