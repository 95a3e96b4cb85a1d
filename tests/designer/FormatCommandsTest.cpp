// The format commands on real parts: what the bar shows for a selection, and
// what bold, italic, text alignment, face and size write into the parts.

#include "model/TemplateFixtures.h"

#include "designer/CFormatCommands.h"
#include "model/CDesignDate.h"
#include "model/CDesignImage.h"
#include "model/CDesignLabel.h"
#include "model/CDesignRect.h"

#include <gtest/gtest.h>

namespace {

// Alignment bits.
constexpr int L = 1;
constexpr int R = 2;
constexpr int C = 4;
// This bit is independent of the three horizontal ones: 9 is left with the vertical bit, 10 right
// and 12 centre.
constexpr int kVertical = 8;

// The commands are called directly on a document here, with no router and no bar window. What a
// bar would show is read from m_format (the buttons) and m_boxes (face and size), which
// UpdateFormatBar works out from the selection.
class FormatCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        doc().m_nPageWidth = 4000;
        doc().m_nPageHeight = 2000;
    }
    CFormDoc& doc() { return view.Doc(); }
    template <typename Part>
    Part* Add(const QString& name)
    {
        // The position follows from the number of parts already there: the first spans 10..50, the
        // second 60..100, so no two parts overlap.
        const int x = 10 + 50 * doc().GetCount();
        auto part = std::make_unique<Part>(CRect(x, 10, x + 40, 30));
        part->m_strName = name;
        // The document owns the part after the insertion; this pointer is for looking only and
        // ends with DeleteContents.
        Part* raw = part.get();
        doc().InsertObject(std::move(part));
        return raw;
    }
    CDesignLabel* Label(const QString& name, int weight, bool italic, const QString& face, int height, int align)
    {
        CDesignLabel* label = Add<CDesignLabel>(name);
        label->m_lf.lfWeight = weight;
        label->m_lf.lfItalic = italic ? 1 : 0;
        label->m_lf.lfFaceName = face;
        label->m_lf.lfHeight = height;
        label->m_nAlign = align;
        return label;
    }
    // Inserting a part makes it the current one, so the selection is emptied before the wanted
    // parts go in.
    void Select(std::initializer_list<CDesignObject*> parts)
    {
        doc().ClearSelection();
        for (CDesignObject* part : parts)
            doc().AddToMultiSelection(part);
    }

    TestBillView view;
    CFormatCommands format;
};

} // namespace

// For several parts bold is shown as checked only if every part with a font is bold. The command
// then turns that shown state round and gives one weight to the whole selection, so a mixed
// selection becomes bold first and normal on the next call.
TEST_F(FormatCommandsTest, BoldOfAMultiSelectionShowsUncheckedThenMakesAllBold)
{
    CDesignLabel* bold = Label("粗", 700, false, "宋体", 48, L);
    CDesignLabel* normal = Label("细", 400, false, "宋体", 48, L);
    Select({bold, normal});
    // Must come before the command, which starts from the state worked out here.
    format.UpdateFormatBar(doc());
    EXPECT_EQ(format.m_format.boldChecked, 0);
    EXPECT_EQ(format.m_format.boldEnabled, 1);

    format.OnBold(doc());

    EXPECT_EQ(format.m_format.boldChecked, 1);
    EXPECT_EQ(bold->m_lf.lfWeight, 700);
    EXPECT_EQ(normal->m_lf.lfWeight, 700);
    // Again: both back to normal weight.
    format.OnBold(doc());
    EXPECT_EQ(bold->m_lf.lfWeight, 400);
    EXPECT_EQ(normal->m_lf.lfWeight, 400);
}

TEST_F(FormatCommandsTest, BoldAndItalicOfTheCurrentPart)
{
    struct Row {
        int weight;
        int newWeight;
        int checked;
    };
    // Bold is a weight of exactly 700; anything else becomes 700.
    const Row rows[] = {{700, 400, 0}, {400, 700, 1}, {600, 700, 1}, {800, 700, 1}};
    CDesignLabel* label = Label("标签", 400, false, "宋体", 48, L);
    doc().SelectObject(label);
    for (const Row& row : rows) {
        // The weight is changed without a refresh, so the shown state is out of date on purpose.
        // In the third row the bar still shows 1 from the second, and turning that round would
        // give 400; the result 700 shows that a single part is judged by its own weight.
        label->m_lf.lfWeight = row.weight;
        format.OnBold(doc());
        EXPECT_EQ(label->m_lf.lfWeight, row.newWeight) << row.weight;
        EXPECT_EQ(format.m_format.boldChecked, row.checked) << row.weight;
    }
    // Italic is a plain switch between 0 and 1, so two calls lead back to the start.
    format.OnItalic(doc());
    EXPECT_EQ(label->m_lf.lfItalic, 1);
    EXPECT_EQ(format.m_format.italicChecked, 1);
    format.OnItalic(doc());
    EXPECT_EQ(label->m_lf.lfItalic, 0);
    EXPECT_EQ(format.m_format.italicChecked, 0);
}

TEST_F(FormatCommandsTest, ItalicOfAMultiSelectionFollowsTheInvertedState)
{
    CDesignLabel* a = Label("A", 400, true, "宋体", 48, L);
    CDesignDate* date = Add<CDesignDate>("日期");
    date->m_lf.lfItalic = 1;
    // The rectangle has no font and must have no say: counted as not italic, it would turn the
    // shown state to 0 and the command would then set italic instead of clearing it.
    CDesignRect* rect = Add<CDesignRect>("框");
    Select({a, date, rect});
    format.UpdateFormatBar(doc());
    EXPECT_EQ(format.m_format.italicChecked, 1) << "every part with a font is italic";

    format.OnItalic(doc());

    EXPECT_EQ(format.m_format.italicChecked, 0);
    EXPECT_EQ(a->m_lf.lfItalic, 0);
    EXPECT_EQ(date->m_lf.lfItalic, 0);
}

// The shown code is built up part by part: while it is 0 the next part's code is taken over,
// otherwise the two are combined with a bitwise and. Left, right, left gives 1, then 1 & 2 = 0,
// then 1 again, so the result depends on the order of the parts.
TEST_F(FormatCommandsTest, RunningAlignmentCodeOfAMultiSelection)
{
    struct Row {
        const char* what;
        std::vector<int> codes;
        int shown;
    };
    const Row rows[] = {
        {"left, left, right: the code ends at 0", {L, L, R}, 0},
        {"left, right, left: the third part seeds it again", {L, R, L}, L},
        {"centred with and without the vertical bit", {C | kVertical, C}, C},
        {"all right", {R, R}, R},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Removes the parts of the row before. Pointers to them are dead from here on, which is
        // why the list of parts is made anew inside the loop.
        doc().DeleteContents();
        std::vector<CDesignObject*> parts;
        for (int code : row.codes)
            parts.push_back(Label(QString::number(doc().GetCount()), 400, false, "宋体", 48, code));
        doc().ClearSelection();  // an inserted part is the current one
        for (CDesignObject* part : parts)
            doc().AddToMultiSelection(part);
        format.UpdateFormatBar(doc());
        EXPECT_EQ(format.m_format.alignEnabled, 1);
        EXPECT_EQ(format.m_format.alignCode, row.shown);
    }
}

// With several parts, bold and italic start as true and are cleared by the first part that
// differs. Rectangles have no font and cannot differ, so both stay checked while nothing enables
// them.
TEST_F(FormatCommandsTest, PartsWithoutAFontLeaveBoldAndItalicDisabledShowingPressed)
{
    CDesignRect* a = Add<CDesignRect>("框1");
    CDesignRect* b = Add<CDesignRect>("框2");
    Select({a, b});
    format.UpdateFormatBar(doc());
    // The fields are bold checked and enabled, italic checked and enabled, then alignment enabled
    // and its code.
    EXPECT_EQ(format.m_format, (FormatState{1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(format.m_boxes, FormatBoxes{});

    // Nothing selected: all fields 0, both boxes disabled.
    doc().ClearSelection();
    format.UpdateFormatBar(doc());
    EXPECT_EQ(format.m_format, FormatState{});
    EXPECT_EQ(format.m_boxes, FormatBoxes{});
}

// A single part without a font shows zeros throughout, unlike two such parts selected together,
// where bold and italic stay checked.
TEST_F(FormatCommandsTest, ACurrentPartWithoutAFontIgnoresTheFontCommands)
{
    CDesignRect* rect = Add<CDesignRect>("框");
    doc().SelectObject(rect);
    format.UpdateFormatBar(doc());
    EXPECT_EQ(format.m_format, FormatState{});
    EXPECT_FALSE(format.m_boxes.nameEnabled);
    EXPECT_FALSE(format.m_boxes.sizeEnabled);

    const FormatState before = format.m_format;
    // The view counts its repaints, so an unchanged count shows that none of the five commands
    // below asked for one.
    const int invalidations = view.m_invalidations;
    format.OnBold(doc());
    format.OnItalic(doc());
    format.OnHorizontalAlign(doc(), R);
    format.OnFontSizeChange(doc(), "12");
    format.OnFontNameChange(doc(), "黑体");
    EXPECT_EQ(format.m_format, before);
    EXPECT_EQ(view.m_invalidations, invalidations) << "nothing changed, nothing repainted";
}

// A single part is shown as it is: the alignment code appears whole, 12 here with its vertical
// bit, and face and size come straight from its font.
TEST_F(FormatCommandsTest, ACurrentPartShowsItsFontAndAlignment)
{
    // A height of 50 shows size 12 (50 / 4, cut); an image has an alignment but no font.
    CDesignLabel* label = Label("标签", 700, true, "黑体", 50, C | kVertical);
    doc().SelectObject(label);
    format.UpdateFormatBar(doc());
    EXPECT_EQ(format.m_format, (FormatState{1, 1, 1, 1, 1, C | kVertical}));
    EXPECT_EQ(format.m_boxes, (FormatBoxes{true, "黑体", true, "12"}));

    CDesignImage* image = Add<CDesignImage>("图");
    // GetAlign tells by its result whether the part has an alignment at all and hands the code out
    // through the pointer. The image's own default is used, so the test does not depend on its
    // value.
    int imageAlign = 0;
    ASSERT_TRUE(image->GetAlign(&imageAlign));
    doc().SelectObject(image);
    format.UpdateFormatBar(doc());
    // Font and alignment are judged apart: the four font fields are 0 while the alignment is
    // enabled.
    EXPECT_EQ(format.m_format, (FormatState{0, 0, 0, 0, 1, imageAlign}));
    EXPECT_EQ(format.m_boxes, FormatBoxes{});
}

// Sizes and heights convert by a factor of 4: 12 becomes 48 and 72 becomes 288. Reading back
// divides by 4 and drops the rest.
TEST_F(FormatCommandsTest, SizeChoiceWritesFourTimesTheSize)
{
    CDesignLabel* a = Label("A", 400, false, "宋体", 48, L);
    CDesignLabel* b = Label("B", 400, false, "宋体", 36, L);
    CDesignRect* rect = Add<CDesignRect>("框");
    doc().SelectObject(a);
    format.OnFontSizeChange(doc(), "12");
    EXPECT_EQ(a->m_lf.lfHeight, 48);
    format.OnFontSizeChange(doc(), "72");
    EXPECT_EQ(a->m_lf.lfHeight, 288);

    Select({a, b, rect});
    format.UpdateFormatBar(doc());
    // The heights 48 and 36 are sizes 12 and 9, so the size stays empty, while the face, which
    // both labels share, is still shown. The box is enabled in spite of its empty text.
    EXPECT_EQ(format.m_boxes, (FormatBoxes{true, "宋体", true, QString()})) << "sizes differ: no size shown";
    // One choice makes the two labels equal, 9 x 4 = 36, and the rectangle among them is passed
    // over.
    format.OnFontSizeChange(doc(), "9");
    EXPECT_EQ(a->m_lf.lfHeight, 36);
    EXPECT_EQ(b->m_lf.lfHeight, 36);
    format.UpdateFormatBar(doc());
    EXPECT_EQ(format.m_boxes.size, "9");

    // No entry chosen: nothing is written.
    format.OnFontSizeChange(doc(), QString());
    EXPECT_EQ(a->m_lf.lfHeight, 36);
}

// Face and size are compared separately, and across kinds of part: a label and a date with
// different faces but equal heights show the size 12 and no face.
TEST_F(FormatCommandsTest, FaceChoiceOnAMultiSelection)
{
    CDesignLabel* a = Label("A", 400, false, "宋体", 48, L);
    CDesignDate* date = Add<CDesignDate>("日期");
    date->m_lf.lfFaceName = "黑体";
    date->m_lf.lfHeight = 48;
    Select({a, date});
    format.UpdateFormatBar(doc());
    EXPECT_EQ(format.m_boxes, (FormatBoxes{true, QString(), true, "12"})) << "faces differ: no face shown";

    format.OnFontNameChange(doc(), "楷体");

    EXPECT_EQ(a->m_lf.lfFaceName, "楷体");
    EXPECT_EQ(date->m_lf.lfFaceName, "楷体");
    format.UpdateFormatBar(doc());
    EXPECT_EQ(format.m_boxes.name, "楷体");
}

// One horizontal bit is taken out and the new one is put in, so a code with two of them keeps the
// second. From 1 | 4 the left bit goes and right comes in, which gives 6; from 2 | 4 the right bit
// goes and left comes in, which gives 5.
TEST_F(FormatCommandsTest, HorizontalBitReplacement)
{
    struct Row {
        int code;
        int bit;
        int result;
    };
    // The left bit goes first, else the right bit, else the centre bit; the
    // vertical bits stay.
    const Row rows[] = {
        {L, C, C},  {R, L, L},           {C, R, R},           {0, R, R},
        {L | C, R, C | R}, {C | kVertical, L, L | kVertical}, {L | kVertical, C, C | kVertical},
        {R | C, L, C | L},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CFormatCommands::WithHorizontalAlign(row.code, row.bit), row.result) << row.code << " " << row.bit;
}

TEST_F(FormatCommandsTest, TextAlignmentOfCurrentPartAndMultiSelection)
{
    CDesignLabel* a = Label("A", 400, false, "宋体", 48, L);
    CDesignLabel* b = Label("B", 400, false, "宋体", 48, R | kVertical);
    CDesignImage* image = Add<CDesignImage>("图");
    image->SetAlign(C);
    CDesignRect* rect = Add<CDesignRect>("框");

    // For the current part alone, 2 | 8 becomes 1 | 8, and the shown code follows at once, without
    // a call of UpdateFormatBar.
    doc().SelectObject(b);
    format.OnHorizontalAlign(doc(), L);
    EXPECT_EQ(b->m_nAlign, L | kVertical);
    EXPECT_EQ(format.m_format.alignCode, L | kVertical);

    // The rectangle has no alignment, so it neither changes the shown code nor stops the command
    // for the other three.
    Select({a, b, image, rect});
    format.UpdateFormatBar(doc());
    EXPECT_EQ(format.m_format.alignCode, 0) << "1 & 9 & 4";
    // The bit is exchanged in each part separately, so every part keeps its own vertical setting:
    // a goes from 1 to 4 and b from 9 to 12.
    format.OnHorizontalAlign(doc(), C);
    EXPECT_EQ(a->m_nAlign, C);
    EXPECT_EQ(b->m_nAlign, C | kVertical);
    int imageAlign = 0;
    image->GetAlign(&imageAlign);
    EXPECT_EQ(imageAlign, C);
    // The codes are now 4, 12 and 4, and what they have in common is 4.
    EXPECT_EQ(format.m_format.alignCode, C);
}
