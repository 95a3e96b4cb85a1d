// The line and rectangle dialogs on the real parts: what they show, what OK
// and Cancel give back, the checks of the typed positions and TAB number.

#include "SheetsProvider.h"

#include "Interceptors.h"
#include "designer/CLineSampleStatic.h"
#include "designer/LineRectModel.h"
#include "model/CDesignLine.h"
#include "model/CDesignRect.h"

#include "controls/CColorButton.h"
#include "controls/CMeasureSpinEdit.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

namespace {

// Used by the tests that open the dialog through EditProperties. Left/top and right/bottom are the
// two end points, so the four position fields show 100, 150, 600 and 450 in that order; a number
// changed here changes the expected texts and the untouched fields further down.
CDesignLine MakeLine()
{
    CDesignLine line;
    line.m_rcTemplate = CRect(100, 150, 600, 450);
    line.m_nLineWidth = 3;
    line.m_nTabOrder = 4;
    line.m_bPrint = 1;
    return line;
}

// Same corners as the line, but the third and fourth fields are a width and a height here: 600 -
// 100 = 500 shows as 5.00 and 450 - 150 = 300 as 3.00.
CDesignRect MakeRect()
{
    CDesignRect rect;
    rect.m_rcTemplate = CRect(100, 150, 600, 450);
    rect.m_nLineWidth = 2;
    rect.m_nTabOrder = 3;
    return rect;
}

// A cast to a reference throws std::bad_cast for a dialog of another class, so no caller has to
// test for null.
CLineAttrDlg& AsDialog(QDialog& d) { return dynamic_cast<CLineAttrDlg&>(d); }

TEST(LineDialog, ShowsTheEndPointsAndTheWidth)
{
    PartSheetsScope dialogs;
    CDesignLine line = MakeLine();
    QStringList shown;
    // QComboBox gives -1 for no selection, so -2 left in widthEntry means that the handler never
    // ran.
    int widthEntry = -2, sampleWidth = 0, sampleKind = 0;
    QString caption;
    // Must exist before EditProperties is called: the handler acts as the user of the dialog, and
    // the number it returns is the answer EditProperties gives back.
    ModalLog modal([&](QDialog& d) {
        CLineAttrDlg& dlg = AsDialog(d);
        caption = dlg.windowTitle();
        for (QLineEdit* e : dlg.m_editPosition)
            shown.append(e->text());
        widthEntry = dlg.m_comboWidth->currentIndex();
        sampleWidth = dlg.m_sample->m_nWidth;
        sampleKind = dlg.m_sample->m_nKind;
        return 2;
    });
    EXPECT_EQ(line.EditProperties(), 2);
    EXPECT_EQ(caption, QStringLiteral("直线属性"));
    // Template units are 0.1 mm: 100 is 1 cm, shown with two decimals and the unit.
    EXPECT_EQ(shown, QStringList({"1.00 厘米", "1.50 厘米", "6.00 厘米", "4.50 厘米"}));
    EXPECT_EQ(widthEntry, 2);   // width 3
    EXPECT_EQ(sampleWidth, 3);
    EXPECT_EQ(sampleKind, CLineSampleStatic::kLine);
}

TEST(LineDialog, OkWritesBackAndCancelLeavesThePart)
{
    PartSheetsScope dialogs;
    for (const bool ok : {true, false}) {
        CDesignLine line = MakeLine();
        ModalLog modal([&](QDialog& d) {
            CLineAttrDlg& dlg = AsDialog(d);
            // In double arithmetic 2.3 * 100 is 229.99999999999997, so cutting off the fraction
            // would store 229; the check for 230 holds only with rounding.
            Type(dlg.m_editPosition[0], "2.3");
            // The unit may be typed or left out. 115 lies above the first point's 150, so the
            // stored rectangle has its bottom below its top value; sorting the corners would turn
            // the slope of the line round.
            Type(dlg.m_editPosition[3], "1.15 厘米");
            // Entries count from 0 and widths from 1, so index 4 is width 5.
            dlg.m_comboWidth->setCurrentIndex(4);
            dlg.m_checkPrint->setChecked(false);
            dlg.m_btnColour->SetColor(RGB(0, 0, 255));
            Type(dlg.m_editTabOrder, "0");
            return ok ? ClickAndAnswer(d, dlg.m_btnOK) : ClickAndAnswer(d, dlg.m_btnCancel);
        });
        EXPECT_EQ(line.EditProperties(), ok ? 1 : 2);
        if (ok) {
            // 2.3 cm is 230 units exactly; the end points are taken as typed.
            EXPECT_EQ(line.m_rcTemplate, CRect(230, 150, 600, 115));
            EXPECT_EQ(line.m_nLineWidth, 5);
            EXPECT_EQ(line.m_bPrint, 0);
            EXPECT_EQ(line.m_crLine, RGB(0, 0, 255));
            EXPECT_EQ(line.m_nTabOrder, 1);   // 0 is taken as 1 by the part
        } else {
            EXPECT_EQ(line.m_rcTemplate, CRect(100, 150, 600, 450));
            EXPECT_EQ(line.m_nLineWidth, 3);
            EXPECT_EQ(line.m_bPrint, 1);
            EXPECT_EQ(line.m_crLine, RGB(0, 0, 0));
            EXPECT_EQ(line.m_nTabOrder, 4);
        }
    }
}

TEST(RectDialog, WidthAndHeightGiveTheRightAndBottom)
{
    PartSheetsScope dialogs;
    CDesignRect rect = MakeRect();
    QString caption;
    QStringList shown;
    ModalLog modal([&](QDialog& d) {
        CLineAttrDlg& dlg = AsDialog(d);
        caption = dlg.windowTitle();
        for (QLineEdit* e : dlg.m_editPosition)
            shown.append(e->text());
        EXPECT_EQ(dlg.m_sample->m_nKind, CLineSampleStatic::kRectangle);
        // Moving the left edge carries the right one along, because the width is what the dialog
        // holds: right is 0 + 115 = 115, and bottom stays 150 + 300 = 450.
        Type(dlg.m_editPosition[0], "0");
        Type(dlg.m_editPosition[2], "1.15");
        return ClickAndAnswer(d, dlg.m_btnOK);
    });
    EXPECT_EQ(rect.EditProperties(), 1);
    EXPECT_EQ(caption, QStringLiteral("矩形属性"));
    EXPECT_EQ(shown, QStringList({"1.00 厘米", "1.50 厘米", "5.00 厘米", "3.00 厘米"}));
    EXPECT_EQ(rect.m_rcTemplate, CRect(0, 150, 115, 450));
}

TEST(LineDialog, OkUntouchedKeepsTheRectangle)
{
    PartSheetsScope dialogs;
    CDesignLine line = MakeLine();
    // Every value is a whole number of 0.01 cm, such as 7 for 0.07 and 1001 for 10.01, so two
    // decimals lose nothing when OK reads the texts back.
    line.m_rcTemplate = CRect(7, 251, 333, 1001);
    ModalLog modal([&](QDialog& d) { return ClickAndAnswer(d, AsDialog(d).m_btnOK); });
    EXPECT_EQ(line.EditProperties(), 1);
    EXPECT_EQ(line.m_rcTemplate, CRect(7, 251, 333, 1001));
}

TEST(LineDialog, BadTextsKeepTheDialogOpen)
{
    struct Row {
        const char* what;
        int edit;              // 0-3 a position, 4 the TAB number
        const char* text;
        const char* message;
    };
    // 1001 is the first number past the upper bound. 0 is no bad text: the dialog accepts it, and
    // the part stores 1.
    const Row rows[] = {
        {"a comma in a position", 0, "1,5", "不是有效的度量单位！"},
        {"a letter after the number", 2, "2.5cm", "不是有效的度量单位！"},
        {"TAB number above the range", 4, "1001", "请输入一个介于 0 和 1000 之间的整数。"},
        {"no TAB number", 4, "", "请输入一个整数。"},
    };
    PartSheetsScope dialogs;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CDesignLine line = MakeLine();
        MessageLog messages;
        bool stayedOpen = false;
        ModalLog modal([&](QDialog& d) {
            CLineAttrDlg& dlg = AsDialog(d);
            // A good change beside the bad one: top must still be 150 afterwards and not 300,
            // which shows that a refusal writes back none of the fields. The TAB rows depend on
            // this, as their positions are all valid.
            Type(dlg.m_editPosition[1], "3");
            Type(row.edit < 4 ? dlg.m_editPosition[row.edit] : dlg.m_editTabOrder, QString::fromUtf8(row.text));
            const int answer = ClickAndAnswer(d, dlg.m_btnOK);
            // OK was clicked, yet the answer is 2, the same as for Cancel; that is how a refused
            // OK shows here.
            stayedOpen = answer == 2;
            return answer;
        });
        EXPECT_EQ(line.EditProperties(), 2);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(messages.Texts(), QStringList({QString::fromUtf8(row.message)}));
        EXPECT_EQ(line.m_rcTemplate, CRect(100, 150, 600, 450));
    }
}

TEST(LineDialog, OneArrowStepIsOneMillimetre)
{
    PartSheetsScope dialogs;
    CDesignLine line = MakeLine();
    ModalLog modal([&](QDialog& d) {
        CLineAttrDlg& dlg = AsDialog(d);
        // value(1) gives null when there are fewer than two spin controls, so the buddy check
        // fails without reading past the list.
        auto* spin = dlg.findChildren<CMeasureSpinEdit*>().value(1);
        EXPECT_EQ(spin ? spin->GetBuddy() : nullptr, dlg.m_editPosition[1]);
        if (spin)
            spin->OnDeltaPos(1);
        return ClickAndAnswer(d, dlg.m_btnOK);
    });
    EXPECT_EQ(line.EditProperties(), 1);
    // One step adds 1 mm, which is 10 units: 150 + 10 = 160.
    EXPECT_EQ(line.m_rcTemplate.top, 160);
}

TEST(LineDialog, SampleFollowsWidthAndColour)
{
    LineRectModel model;
    LineProperties values;
    values.lineWidthIndex = 2;
    model.Load(values);
    // Built straight on a model, without a part or a modal run, so the sample can be read after
    // each single change.
    CLineAttrDlg dlg(model, CLineSampleStatic::kLine);
    EXPECT_EQ(dlg.m_sample->m_nWidth, 3);
    dlg.m_comboWidth->setCurrentIndex(4);
    EXPECT_EQ(dlg.m_sample->m_nWidth, 5);
    dlg.m_btnColour->SetColor(RGB(255, 0, 0));
    // The signal is emitted by hand in place of a user's pick, after the button already holds the
    // new colour.
    Q_EMIT dlg.m_btnColour->SelEndOk(RGB(255, 0, 0));
    EXPECT_EQ(dlg.m_sample->m_crColor, RGB(255, 0, 0));
}

TEST(LineRectModel, AWidthOutsideTheListIsKept)
{
    // 0 and 8 are in the list; -1 and 11 are not, and both show as no selection. 11 must still be
    // saved as 11, not as -1.
    const struct {
        int loaded;
        int selection;
        int stored;
    } rows[] = {{0, 0, 0}, {8, 8, 8}, {-1, -1, -1}, {11, -1, 11}};
    for (const auto& row : rows) {
        LineRectModel model;
        RectProperties values;
        values.lineWidthIndex = row.loaded;
        model.Load(values);
        EXPECT_EQ(model.WidthSelection(), row.selection) << row.loaded;
        // An empty selection must not replace the stored width: after loading 8 this call leaves 8
        // to be saved.
        model.SelectWidth(-1);
        ASSERT_TRUE(model.Apply().isEmpty());
        RectProperties out;
        model.Save(out);
        EXPECT_EQ(out.lineWidthIndex, row.stored) << row.loaded;
    }
}

} // namespace
