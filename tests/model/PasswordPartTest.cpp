// The payment-password part: its layout of boxes and hint, the typing field
// of its window, printing the digits, and its property sheet.

#include "FillPartFixtures.h"

#include "model/CDesignPassword.h"
#include "model/CPasswordFieldWnd.h"

#include <QApplication>
#include <QTest>

namespace {

TEST(PasswordLayout, GridOfTwelveBoxesBesideTheLabel)
{
    // 300 x 150 template units at zoom 1 on the screen.
    const PasswordLayout g = LayoutPassword(CRect(0, 0, 120, 60), kPasswordGrid);
    // In the grid type the boxes take two thirds of the height, 40 of 60 pixels, and the typing
    // field gets the rest.
    EXPECT_EQ(g.upper, CRect(0, 0, 120, 40));
    EXPECT_EQ(g.lower, CRect(0, 40, 120, 60));
    EXPECT_EQ(g.unit, 17);   // (120 - 17) / 6
    // Six boxes of 17 pixels are set against the right edge: 120 - 6 * 17 = 18, so the pixels lost
    // in the division go to the label column.
    EXPECT_EQ(g.grid, CRect(18, 0, 120, 40));
    EXPECT_EQ(g.middleY, 20);
    EXPECT_EQ(g.labelTop, CRect(0, 0, 18, 20));
    EXPECT_EQ(g.labelBottom, CRect(0, 20, 18, 40));
    // Boxes run left to right, six to a row. Box 5 starts at 18 + 5 * 17 = 103, and box 6 begins
    // the second row.
    const struct {
        int box;
        CRect rect;
    } boxes[] = {
        {0, CRect(18, 0, 35, 20)},  {5, CRect(103, 0, 120, 20)},
        {6, CRect(18, 20, 35, 40)}, {11, CRect(103, 20, 120, 40)},
    };
    for (const auto& b : boxes)
        EXPECT_EQ(g.boxes[b.box], b.rect) << "box " << b.box;

    // The hint type halves the height instead. Of 61 pixels the upper part gets 31 and the lower
    // 30, so the odd one goes to the top.
    const PasswordLayout h = LayoutPassword(CRect(10, 10, 130, 71), kPasswordHint);
    EXPECT_EQ(h.upper, CRect(10, 10, 130, 41));
    EXPECT_EQ(h.lower, CRect(10, 41, 130, 71));
}

TEST(PasswordWindow, TheTypingFieldLiesUnderTheGrid)
{
    TestBillView view;
    CDesignPassword part(CRect(0, 0, 120, 60));
    EXPECT_EQ(part.m_rcTemplate, CRect(0, 0, 300, 150));
    const CPasswordFieldWnd* window = part.Window();
    ASSERT_NE(window, nullptr);
    // The field is inset by one pixel on each side of the lower area.
    EXPECT_EQ(window->Edit()->geometry(), CRect(1, 41, 119, 59).ToQRect());

    // The type is a plain field, so the part is asked to lay its window out again; the lower half
    // then starts at 30 and the edit at 31.
    part.m_nPasswordType = kPasswordHint;
    part.RepositionChild();
    EXPECT_EQ(window->Edit()->geometry(), CRect(1, 31, 119, 59).ToQRect());
}

TEST(PasswordWindow, OnlyDigitsAreTypedAndAnUnchangedFieldRepaintsNothing)
{
    TestBillView view;
    CDesignPassword part(CRect(0, 0, 120, 60));
    part.m_nDisplayMode = kDisplayFill;
    // Qt delivers focus changes only in an active window, and the value is stored on such a
    // change, so the view has to be shown and activated first.
    view.Window()->resize(300, 100);
    view.Window()->show();
    QApplication::setActiveWindow(view.Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.Window()));
    Dc dc(96, 96, CSize());
    part.Draw(dc);
    CPasswordFieldWnd* window = part.Window();
    window->Edit()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(window->Edit(), "12a3");
    EXPECT_EQ(window->Edit()->text(), "123");
    EXPECT_EQ(part.GetText(), QString()) << "the value follows when the field is left";

    // Moving the focus to the view takes it from the field, which is the moment the part picks up
    // the digits.
    view.Window()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(part.GetText(), "123");
    // The count is taken after the value was stored, so one more visit without typing must leave
    // it exactly as it is.
    const int repaints = view.m_invalidations;
    window->Edit()->setFocus(Qt::MouseFocusReason);
    view.Window()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(view.m_invalidations, repaints);
}

TEST(PasswordPrint, DigitsGoIntoTheBoxesOrUnderTheHint)
{
    FixedMetrics metrics;
    TestBillView view;
    CDesignPassword part(CRect(0, 0, 120, 60));
    // Fourteen digits exceed the twelve boxes: the grid drops the last two, while the hint type
    // prints them all as one text.
    part.SetText("12345678901234");

    auto grid = PreviewPage();
    EXPECT_EQ(part.Print(*grid), 1);
    const std::vector<DcRecord> digits = TextRecords(*grid);
    ASSERT_EQ(digits.size(), 12u) << "only the first twelve";
    const PasswordLayout layout = LayoutPassword(part.m_rcScreen, kPasswordGrid);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(digits[i].text, QString("123456789012").mid(i, 1));
        EXPECT_EQ(digits[i].rect, layout.boxes[i]);
        EXPECT_EQ(digits[i].textColor, RGB(255, 0, 0));
    }

    part.m_nPasswordType = kPasswordHint;
    auto hint = PreviewPage();
    part.Print(*hint);
    const std::vector<DcRecord> whole = TextRecords(*hint);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].text, "12345678901234");
    // The text goes into the lower half, from 60 / 2 = 30 down.
    EXPECT_EQ(whole[0].rect, CRect(0, 30, 120, 60));

    part.m_bPrint = 0;
    auto none = PreviewPage();
    EXPECT_EQ(part.Print(*none), 0);
    EXPECT_TRUE(none->Records().empty());
}

TEST(PasswordProperties, PositionInCentimetresWithTwoThirdsOfTheHeight)
{
    TestBillView view;
    SheetAnswers sheet;
    CDesignPassword part;
    // The value 2.51 has no exact binary form, and 2.51 * 100 comes out just under 251. A cut
    // toward zero would move the part to 250 each time the sheet is accepted.
    part.m_rcTemplate = CRect(251, 100, 551, 250);
    part.m_nTabOrder = 0;
    part.m_bPrint = 0;

    EXPECT_EQ(part.EditProperties(), 1);
    // The sheet shows two thirds of the part's height: 150 units become 100, or 1.0 cm. The way
    // back multiplies by 3/2, so 2/3 cm below gives 100 units.
    EXPECT_DOUBLE_EQ(sheet.password.height, 1.0);
    EXPECT_TRUE(sheet.password.notPrinted);
    EXPECT_EQ(part.m_rcTemplate, CRect(251, 100, 551, 250)) << "an unchanged position stays";
    EXPECT_EQ(part.m_nTabOrder, 1) << "TAB number 0 is stored as 1";

    sheet.passwordEdit = [](PasswordProperties& v) {
        v.left = 2.51;   // as typed
        v.width = 3.5;
        v.height = 2.0 / 3.0;
        return true;
    };
    EXPECT_EQ(part.EditProperties(), 1);
    EXPECT_EQ(part.m_rcTemplate, CRect(251, 100, 601, 200));
    // Screen edges are 0.4 of the template ones with the fraction gone: 251 gives 100 and 601
    // gives 240.
    EXPECT_EQ(part.m_rcScreen, CRect(100, 40, 240, 80));

    sheet.passwordEdit = [](PasswordProperties& v) {
        v.type = kPasswordHint;
        return false;
    };
    EXPECT_EQ(part.EditProperties(), 2);
    EXPECT_EQ(part.m_nPasswordType, kPasswordGrid);
}

} // namespace
