// Templates whose parts store absurd font heights (20,000 and 2e9 tenths of a
// millimetre, and the most negative int): they load with the height held to
// the bound, the in-place windows fit their text without running one unit
// at a time through billions of heights, and they write back the bound.

#include "InputPartFixtures.h"
#include "PartArchiveBytes.h"

#include "controls/CMultiColumnCombo.h"
#include "model/CAmountGridEdit.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignEdit.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignLabel.h"
#include "model/CDropdownInputWnd.h"
#include "model/CTextStatic.h"
#include "platform/Text.h"

#include <limits>

namespace {

const QString kDefaultProperties = "\n0\n\n0\n0.000000\n0\n0\n0\n0";
const QByteArray kNoPicture(4, '\0');
const CRect kStored(100, 100, 600, 200);   // 200 x 40 on the screen

// An edit with fit font, a drop-down with fit font and a label, each with the
// given stored height.
QByteArray TemplateWithHeight(std::int64_t height)
{
    PartBytes b;
    b.U32(2000).U32(1000).U32(RGB(255, 255, 255)).Str(kDefaultProperties).U32(2).U16(3);
    b.NewClass("CDesignEdit").Header(0, 1, kKindEdit, "Edit0", kStored, 1, "9\n0\n0\n0\n2\n0\n1\n0\n0\n1\n");
    b.U32(0).U32(1).U32(0).U32(0).U32(0).Str("").U32(1).Str("宋体").U32(height).U8(0).U32(400);
    b.NewClass("CDesignDropdown").Header(0, 2, kKindDropdown, "Dropdown0", kStored, 1, "0\n0\n0\n0\n");
    b.U32(1).U32(0).U32(0).Str("").U32(0).Str("").Str("宋体").U32(height).U8(0).U32(400);
    b.NewClass("CDesignLabel").Header(0, 0, kKindLabel, "Label0", kStored, 1);
    b.U32(0).U32(RGB(255, 255, 255)).U32(0).U32(1).Str("标签").Str("宋体").U32(height).U8(0).U32(400);
    return b.Get() + kNoPicture;
}

TEST(FontHeightBound, HugeStoredHeightsLoadHeldToTheBound)
{
    struct Row {
        const char* name;
        std::int64_t stored;
        int read;
    };
    const Row rows[] = {
        {"20,000", 20000, CDesignEdit::kMaxFontHeight},
        {"2e9", 2000000000, CDesignEdit::kMaxFontHeight},
        {"the most negative int", std::numeric_limits<std::int32_t>::min(), -CDesignEdit::kMaxFontHeight},
        {"-20,000", -20000, -CDesignEdit::kMaxFontHeight},
        {"the bound itself", 5000, 5000},
        {"an ordinary height is kept", 42, 42},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FixedScreenText fixed;
        TestBillView view;
        QString error;
        ASSERT_TRUE(view.Doc().LoadFromBytes(TemplateWithHeight(row.stored), &error)) << error.toStdString();
        ASSERT_EQ(view.Doc().GetCount(), 3);
        for (int i = 0; i < 3; ++i) {
            LOGFONT font;
            ASSERT_TRUE(view.Doc().GetObjectAt(i)->GetFont(&font));
            EXPECT_EQ(font.lfHeight, row.read) << "part " << i;
        }
        // Written back as a template that stored the bounded height is.
        const QByteArray written = view.Doc().SaveToBytes();
        TestBillView other;
        ASSERT_TRUE(other.Doc().LoadFromBytes(TemplateWithHeight(row.read)));
        EXPECT_EQ(written.toHex(' ').toStdString(), other.Doc().SaveToBytes().toHex(' ').toStdString());
    }
}

// One label stored at the given rectangle.
QByteArray TemplateWithLabelAt(const CRect& stored)
{
    PartBytes b;
    b.U32(2000).U32(1000).U32(RGB(255, 255, 255)).Str(kDefaultProperties).U32(2).U16(1);
    b.NewClass("CDesignLabel").Header(0, 0, kKindLabel, "Label0", stored, 1);
    b.U32(0).U32(RGB(255, 255, 255)).U32(0).U32(1).Str("标签").Str("宋体").U32(42).U8(0).U32(400);
    return b.Get() + kNoPicture;
}

TEST(PositionBound, PartsStoredFarOffThePageLoadHeldToTheBound)
{
    // Extents of such rectangles (right - left) would not fit an int, nor
    // would their device positions when printed.
    constexpr int kMax = CDesignObject::kMaxCoordinate;
    constexpr int kIntMin = std::numeric_limits<std::int32_t>::min();
    constexpr int kIntMax = std::numeric_limits<std::int32_t>::max();
    struct Row {
        const char* name;
        CRect stored;
        CRect read;
    };
    const Row rows[] = {
        {"spanning the int range", CRect(kIntMin, -2000000000, kIntMax, 2000000000), CRect(-kMax, -kMax, kMax, kMax)},
        {"inverted across the range", CRect(1205393623, 0, -1260269188, 10), CRect(kMax, 0, -kMax, 10)},
        {"on the bound itself", CRect(-kMax, 0, kMax, 10), CRect(-kMax, 0, kMax, 10)},
        {"an ordinary place is kept", CRect(100, 100, 600, 200), CRect(100, 100, 600, 200)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestBillView view;
        QString error;
        ASSERT_TRUE(view.Doc().LoadFromBytes(TemplateWithLabelAt(row.stored), &error)) << error.toStdString();
        ASSERT_EQ(view.Doc().GetCount(), 1);
        EXPECT_EQ(view.Doc().GetObjectAt(0)->m_rcTemplate, row.read);
        // Written back as a template that stored the bounded place is.
        TestBillView other;
        ASSERT_TRUE(other.Doc().LoadFromBytes(TemplateWithLabelAt(row.read)));
        EXPECT_EQ(view.Doc().SaveToBytes().toHex(' ').toStdString(), other.Doc().SaveToBytes().toHex(' ').toStdString());
    }
}

TEST(FontHeightBound, WindowsFitTextAtTheBoundedHeight)
{
    // The windows are 200 x 40 pixels. Twenty ASCII characters at h pixels
    // are 20 x (h / 2) wide, h / 2 cut: 21 pixels fit, 22 do not.
    const FixedScreenText fixed;
    TestBillView view;
    ASSERT_TRUE(view.Doc().LoadFromBytes(TemplateWithHeight(2000000000)));
    auto* edit = dynamic_cast<CDesignEdit*>(view.Doc().GetObjectAt(0));
    auto* dropdown = dynamic_cast<CDesignDropdown*>(view.Doc().GetObjectAt(1));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(dropdown, nullptr);
    view.Window()->show();
    edit->ShowChild(true);
    dropdown->ShowChild(true);
    const QString text(20, u'A');
    edit->SetText(text);
    dropdown->SetText(text);
    // Template heights 53 and 54 come to 21 pixels (0.4 pixel per unit).
    EXPECT_EQ(edit->InputWindow()->TextWindow()->m_lf.lfHeight, 21);
    EXPECT_EQ(dropdown->Window()->Caption()->m_lf.lfHeight, 21);
}

TEST(LazyWindowFont, HiddenWindowsTakeTheirFontWhenShown)
{
    // Stored height 50: 20 pixels on the screen at zoom 1. The windows of a
    // template just read are hidden; shown, they carry the part's font, and
    // the fitted text font is the same before and after.
    const FixedScreenText fixed;
    TestBillView view;
    ASSERT_TRUE(view.Doc().LoadFromBytes(TemplateWithHeight(50)));
    auto* edit = dynamic_cast<CDesignEdit*>(view.Doc().GetObjectAt(0));
    auto* dropdown = dynamic_cast<CDesignDropdown*>(view.Doc().GetObjectAt(1));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(dropdown, nullptr);
    // Forty ASCII characters are 40 x (h / 2) wide: 11 pixels fit the 200.
    const QString text(40, u'A');
    edit->SetText(text);
    dropdown->SetText(text);
    const int editFitted = edit->InputWindow()->TextWindow()->m_lf.lfHeight;
    const int captionFitted = dropdown->Window()->Caption()->m_lf.lfHeight;
    EXPECT_EQ(editFitted, 11);

    view.Window()->show();
    edit->ShowChild(true);
    dropdown->ShowChild(true);
    ASSERT_TRUE(edit->InputWindow()->isVisible());
    ASSERT_TRUE(dropdown->Window()->isVisible());
    EXPECT_EQ(edit->InputWindow()->font().pixelSize(), 20);
    EXPECT_EQ(dropdown->Window()->Combo()->font().pixelSize(), 20);
    EXPECT_EQ(edit->InputWindow()->TextWindow()->m_lf.lfHeight, editFitted);
    EXPECT_EQ(dropdown->Window()->Caption()->m_lf.lfHeight, captionFitted);

    // Shown windows take a new font at once.
    LOGFONT bigger = edit->m_lf;
    bigger.lfHeight = 60;   // 24 pixels
    edit->SetFont(bigger);
    edit->RepositionChild();
    dropdown->SetFont(bigger);
    dropdown->RepositionChild();
    EXPECT_EQ(edit->InputWindow()->font().pixelSize(), 24);
    EXPECT_EQ(dropdown->Window()->Combo()->font().pixelSize(), 24);
}

TEST(LazyWindowFont, AHiddenDateWindowShowsTheFontAShownOneTakesAtOnce)
{
    LOGFONT font;
    font.lfHeight = -22;
    font.lfWeight = 700;
    font.lfFaceName = QStringLiteral("宋体");
    QWidget shownParent;
    shownParent.show();
    CDateInputWnd shown(&shownParent);
    shown.show();
    shown.SetDateFont(font);
    QWidget hiddenParent;
    CDateInputWnd hidden(&hiddenParent);
    hidden.SetDateFont(font);
    hiddenParent.show();
    ASSERT_TRUE(hidden.isVisible());
    EXPECT_EQ(hidden.font(), shown.font());
    EXPECT_EQ(hidden.font().pixelSize(), shown.font().pixelSize());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(hidden.Edit(i)->font(), shown.Edit(i)->font()) << "edit " << i;
}

} // namespace
