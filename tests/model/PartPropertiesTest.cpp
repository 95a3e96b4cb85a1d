// What the parts hand their property dialogs and how they take the answers
// back. The dialogs are the designer's; here the designer's side answers.

#include "TemplateFixtures.h"

#include "model/CDesignLabel.h"
#include "model/CDesignLine.h"
#include "model/CDesignRect.h"
#include "model/CDesignSeal.h"
#include "model/CTextStatic.h"
#include "model/IPropertyDialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Shows nothing: remembers what it was given and edits it as the test says;
// false is the user's cancel.
class Designer : public IPropertyDialogs {
public:
    // Installs itself for as long as the object lives. The destructor puts nullptr back, so no
    // later test calls into a destroyed designer and parts made outside its scope meet no dialogs
    // at all.
    Designer() { SetPropertyDialogs(this); }
    ~Designer() override { SetPropertyDialogs(nullptr); }

    bool EditLabel(LabelProperties& v) override
    {
        // The copy is taken before the edit runs, so this field keeps what the part handed over
        // and not the answer; the other two dialogs work the same way.
        label = v;
        return label_edit ? label_edit(v) : true;
    }
    bool EditRect(RectProperties& v) override
    {
        rect = v;
        return rect_edit ? rect_edit(v) : true;
    }
    bool EditLine(LineProperties& v) override
    {
        line = v;
        return line_edit ? line_edit(v) : true;
    }

    LabelProperties label;
    RectProperties rect;
    LineProperties line;
    // An empty function accepts the values unchanged, as if the user had pressed OK at once.
    std::function<bool(LabelProperties&)> label_edit;
    std::function<bool(RectProperties&)> rect_edit;
    std::function<bool(LineProperties&)> line_edit;
};

// A rectangle 5 cm by 3 cm in 0.1 mm units. The screen rectangle is the same one at 0.4 pixels per
// unit, for example 600 * 0.4 = 240, so a test can tell whether both were moved together.
CDesignRect MakeRect()
{
    CDesignRect r;
    r.m_rcTemplate = CRect(100, 150, 600, 450);
    r.m_rcScreen = CRect(40, 60, 240, 180);
    r.m_nLineWidth = 2;
    r.m_nTabOrder = 3;
    return r;
}

// The result 2 means nothing was taken over, 1 that the answers were stored. The designer is
// created only after the first two calls; the seal gives 2 even with it present.
TEST(PartProperties, WithoutTheDesignerNothingChanges)
{
    CDesignRect rect = MakeRect();
    EXPECT_EQ(rect.EditProperties(), 2);
    CDesignLabel label;
    EXPECT_EQ(label.EditProperties(), 2);
    CDesignSeal seal;
    Designer designer;
    EXPECT_EQ(seal.EditProperties(), 2);
}

TEST(PartProperties, RectangleDialogInCentimetres)
{
    Designer designer;
    CDesignRect rect = MakeRect();
    designer.rect_edit = [](RectProperties& v) {
        v.lineColour = RGB(255, 0, 0);
        return true;
    };
    EXPECT_EQ(rect.EditProperties(), 1);
    // A hundred template units make one centimetre: left 100 gives 1.0, and the width is (600 -
    // 100) / 100 = 5.0.
    EXPECT_DOUBLE_EQ(designer.rect.left, 1.0);
    EXPECT_DOUBLE_EQ(designer.rect.top, 1.5);
    EXPECT_DOUBLE_EQ(designer.rect.width, 5.0);
    EXPECT_DOUBLE_EQ(designer.rect.height, 3.0);
    // The index counts from 0 while the width counts from 1, so width 2 is index 1 and index 4
    // below comes back as width 5.
    EXPECT_EQ(designer.rect.lineWidthIndex, 1);
    EXPECT_EQ(designer.rect.tabNumber, 3);
    EXPECT_FALSE(designer.rect.printed);
    // Only the colour changed: both rectangles stay.
    EXPECT_EQ(rect.m_crLine, RGB(255, 0, 0));
    EXPECT_EQ(rect.m_rcTemplate, CRect(100, 150, 600, 450));
    EXPECT_EQ(rect.m_rcScreen, CRect(40, 60, 240, 180));

    // Only the left edge is answered, so the whole rectangle shifts with its width of 500 kept:
    // 2.25 cm gives 225 to 725, on the screen 90 to 290. A tab number of 0 is stored as 1.
    designer.rect_edit = [](RectProperties& v) {
        v.left = 2.25;
        v.lineWidthIndex = 4;
        v.tabNumber = 0;
        v.printed = true;
        return true;
    };
    EXPECT_EQ(rect.EditProperties(), 1);
    EXPECT_EQ(rect.m_rcTemplate, CRect(225, 150, 725, 450));
    EXPECT_EQ(rect.m_rcScreen, CRect(90, 60, 290, 180));
    EXPECT_EQ(rect.m_nLineWidth, 5);
    EXPECT_EQ(rect.m_nTabOrder, 1);
    EXPECT_EQ(rect.m_bPrint, 1);

    // The edit writes before it cancels, so a part that passed its own fields or ignored the
    // result would lose its width of 5.
    designer.rect_edit = [](RectProperties& v) {
        v.lineWidthIndex = 0;
        return false;
    };
    EXPECT_EQ(rect.EditProperties(), 2);
    EXPECT_EQ(rect.m_nLineWidth, 5);
}

TEST(PartProperties, LineDialogMovesTheEndPoints)
{
    Designer designer;
    CDesignLine line;
    line.m_rcTemplate = CRect(100, 200, 700, 200);
    line.m_rcScreen = CRect(40, 80, 280, 80);
    // The second end point moves left of the first: 0.5 cm is 50 units and 20 pixels. The
    // rectangle must keep right below left, since swapping its sides would turn the line round.
    designer.line_edit = [](LineProperties& v) {
        v.x2 = 0.5;
        v.y2 = 3.0;
        v.lineWidthIndex = 2;
        return true;
    };
    EXPECT_EQ(line.EditProperties(), 1);
    EXPECT_DOUBLE_EQ(designer.line.x1, 1.0);
    EXPECT_DOUBLE_EQ(designer.line.y1, 2.0);
    EXPECT_DOUBLE_EQ(designer.line.x2, 7.0);
    EXPECT_EQ(line.m_rcTemplate, CRect(100, 200, 50, 300));
    EXPECT_EQ(line.m_rcScreen, CRect(40, 80, 20, 120));
    EXPECT_EQ(line.m_nLineWidth, 3);
    EXPECT_EQ(line.m_nTabOrder, 1);
}

TEST(PartProperties, LabelSheetSplitsTheAlignmentCode)
{
    Designer designer;
    // Declared before the label, the view is destroyed after it and can count the repaint that the
    // accepted sheet causes.
    TestBillView view;
    CDesignLabel label(CRect(40, 60, 240, 100));
    // The code adds 8 for vertical centring to the horizontal choice: 10 is 8 + 2, and answering 4
    // while the centring stays gives 12.
    label.m_nAlign = 10;
    label.m_strText = "旧";
    designer.label_edit = [](LabelProperties& v) {
        v.horizontalAlign = 4;
        v.text = "新";
        v.notPrinted = false;
        v.height = 2.0;
        return true;
    };
    EXPECT_EQ(label.EditProperties(), 1);
    EXPECT_EQ(designer.label.horizontalAlign, 2);
    EXPECT_TRUE(designer.label.verticalCentre);
    EXPECT_TRUE(designer.label.notPrinted);
    EXPECT_DOUBLE_EQ(designer.label.width, 5.0);
    EXPECT_EQ(label.m_nAlign, 12);
    EXPECT_EQ(label.m_bPrint, 1);
    // The new height of 2.0 cm is 200 units, so the bottom is 150 + 200 = 350, or 140 pixels.
    EXPECT_EQ(label.m_rcTemplate, CRect(100, 150, 600, 350));
    EXPECT_EQ(label.m_rcScreen, CRect(40, 60, 240, 140));
    ASSERT_NE(label.TextWindow(), nullptr);
    EXPECT_EQ(label.TextWindow()->GetWindowText(), "新");
    EXPECT_GE(view.m_invalidations, 1);
}

} // namespace
