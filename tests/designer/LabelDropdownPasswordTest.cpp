// The label, drop-down and payment-password sheets on real parts: alignment
// codes and the two radio buttons of the label, the drop-down's lists, its
// excluding switches and its entries, the password's height shown at two
// thirds.

#include "SheetsProvider.h"

#include "Interceptors.h"
#include "controls/CColorButton.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignLabel.h"
#include "model/CDesignPassword.h"
#include "model/TemplateFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// A label's code holds the horizontal setting in 1, 2 and 4 and the vertical centring in 8;
// several lines is a separate flag. The two radio buttons tie them together on OK: centred adds 8
// and clears the flag, several lines takes 8 away and sets it. So 9 becomes 1 with the flag, and 2
// with the flag becomes 10 without it.
TEST(LabelSheet, AlignmentAndLineModes)
{
    const struct {
        const char* what;
        int align;
        int multiLine;
        const char* shownAlign;
        bool shownCentre, shownMulti;
        int click;            // 0 nothing, 1 "垂直居中", 2 "多行显示"
        int storedAlign, storedMulti;
    } rows[] = {
        {"left, centred, kept", 9, 0, "水平居左", true, false, 0, 9, 0},
        {"left, centred, to several lines", 9, 0, "水平居左", true, false, 2, 1, 1},
        {"neither set becomes several lines", 4, 0, "水平居中", false, false, 0, 4, 1},
        {"right, several lines, to centred", 2, 1, "水平居右", false, true, 1, 10, 0},
        {"code 0 shows no entry and stays", 0, 1, "", false, true, 0, 0, 1},
        {"code 0 centred", 8, 0, "", true, false, 0, 8, 0},
    };
    PartSheetsScope dialogs;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The label belongs to no document; the sheet works on the part alone.
        CDesignLabel label;
        label.m_nAlign = row.align;
        label.m_bMultiLine = row.multiLine;
        QString shownAlign;
        bool shownCentre = false, shownMulti = false;
        ModalLog modal([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("标签属性"));
            CPropertyLabelPage& page = PageOf<CPropertyLabelPage>(d);
            // What the sheet shows is recorded before any click, because the clicks below change
            // it.
            shownAlign = page.m_comboAlign->currentText();
            shownCentre = page.m_radioCentre->isChecked();
            shownMulti = page.m_radioMultiLine->isChecked();
            // With no click at all OK still writes both values. A label that was neither centred
            // nor on several lines therefore leaves the sheet with the flag set.
            if (row.click == 1)
                page.m_radioCentre->click();
            if (row.click == 2)
                page.m_radioMultiLine->click();
            return ClickAndAnswer(d, Sheet(d).OkButton());
        });
        EXPECT_EQ(label.EditProperties(), 1);
        EXPECT_EQ(shownAlign, QString::fromUtf8(row.shownAlign));
        EXPECT_EQ(shownCentre, row.shownCentre);
        EXPECT_EQ(shownMulti, row.shownMulti);
        EXPECT_EQ(label.m_nAlign, row.storedAlign);
        EXPECT_EQ(label.m_bMultiLine, row.storedMulti);
    }
}

TEST(LabelSheet, OkWritesBackCancelDoesNot)
{
    PartSheetsScope dialogs;
    for (const bool ok : {true, false}) {
        CDesignLabel label;
        label.m_strText = QStringLiteral("收款人");
        label.m_rcTemplate = CRect(0, 0, 200, 50);
        label.m_nTabOrder = 2;
        label.m_bPrint = 1;
        ModalLog modal([&](QDialog& d) {
            CPropertyLabelPage& page = PageOf<CPropertyLabelPage>(d);
            Type(page.m_editText, "付款人");
            // Entry 2 of this list is the right alignment, whose code is also 2.
            page.m_comboAlign->setCurrentIndex(2);
            page.m_checkNotPrinted->setChecked(true);
            // 1.15 cm gives 115 units, so the right edge moves from 200 to 115 while the height of
            // 50 stays.
            Type(page.m_editPosition[2], "1.15");
            return ClickAndAnswer(d, ok ? Sheet(d).OkButton() : Sheet(d).CancelButton());
        });
        EXPECT_EQ(label.EditProperties(), ok ? 1 : 2);
        EXPECT_EQ(label.m_strText, ok ? QStringLiteral("付款人") : QStringLiteral("收款人"));
        EXPECT_EQ(label.m_bPrint, ok ? 0 : 1);
        EXPECT_EQ(label.m_rcTemplate, ok ? CRect(0, 0, 115, 50) : CRect(0, 0, 200, 50));
        if (ok) {
            // The remainder by 8 drops the vertical bit, which depends on the radio buttons and is
            // not the subject here.
            EXPECT_EQ(label.m_nAlign % 8, 2);   // "水平居右"
        }
    }
}

// Both ends of the range are accepted, but 0 is stored as 1, so the smallest number a part can get
// from this sheet is 1. With 1001 the message appears and the label keeps its 2.
TEST(LabelSheet, TabNumberRange)
{
    const struct {
        const char* typed;
        const char* message;
        int stored;
    } rows[] = {{"0", "", 1}, {"1000", "", 1000}, {"1001", "请输入一个介于 0 和 1000 之间的整数。", 2}};
    PartSheetsScope dialogs;
    for (const auto& row : rows) {
        CDesignLabel label;
        label.m_nTabOrder = 2;
        MessageLog messages;
        ModalLog modal([&](QDialog& d) {
            Type(PageOf<CPropertyLabelPage>(d).m_editTabOrder, QString::fromUtf8(row.typed));
            return ClickAndAnswer(d, Sheet(d).OkButton());
        });
        const QString message = QString::fromUtf8(row.message);
        EXPECT_EQ(label.EditProperties(), message.isEmpty() ? 1 : 2) << row.typed;
        EXPECT_EQ(messages.Texts(), message.isEmpty() ? QStringList() : QStringList({message})) << row.typed;
        EXPECT_EQ(label.m_nTabOrder, row.stored) << row.typed;
    }
}

// The lists treat wrong values differently. A sort of -1 or 7 falls back to entry 0, while 3
// passes as a known value that has no entry and shows nothing. For the alignments anything outside
// 0..2 shows nothing, which is -1 in a combo box.
TEST(DropdownPageModel, ListSelectionsAsLoaded)
{
    const struct {
        int sort, hAlign, vAlign;
        int shownSort, shownH, shownV;
    } rows[] = {
        {0, 0, 0, 0, 0, 0},
        {2, 2, 1, 2, 2, 1},
        {7, 5, -1, 0, -1, -1},   // a sort out of range shows "不排序"
        {3, 3, 3, -1, -1, -1},   // sort 3 shows no entry
        {-1, 1, 2, 0, 1, 2},
    };
    for (const auto& row : rows) {
        DropdownPageModel model;
        DropdownProperties values;
        values.sortOrder = row.sort;
        values.horizontalAlign = row.hAlign;
        values.verticalAlign = row.vAlign;
        model.Load(values, {});
        EXPECT_EQ(model.m_nSort, row.shownSort) << row.sort;
        EXPECT_EQ(model.m_nHAlign, row.shownH) << row.hAlign;
        EXPECT_EQ(model.m_nVAlign, row.shownV) << row.vAlign;
    }
}

// Wrapping and shrinking exclude each other by greying: checking one disables the other, and
// clearing it enables the other again. Values that come with both set grey both boxes, so a user
// could not get out of that state with the mouse.
TEST(DropdownSheet, SwitchesExcludeEachOther)
{
    DropdownProperties values;
    values.name = QStringLiteral("下拉1");
    values.wordWrap = true;
    values.fitFont = true;
    ModalLog modal([&](QDialog& d) {
        CPropertyDroplistPage& page = PageOf<CPropertyDroplistPage>(d);
        // Both set: both shown checked and greyed.
        EXPECT_TRUE(page.m_checkAutoWrap->isChecked());
        EXPECT_TRUE(page.m_checkAutoShrink->isChecked());
        EXPECT_FALSE(page.m_checkAutoWrap->isEnabled());
        EXPECT_FALSE(page.m_checkAutoShrink->isEnabled());
        // setChecked emits no clicked signal, and click does nothing on a disabled box. Both are
        // therefore cleared and enabled from code first, to give the clicks below a clean start.
        page.m_checkAutoWrap->setChecked(false);
        page.m_checkAutoShrink->setChecked(false);
        page.m_checkAutoWrap->setEnabled(true);
        page.m_checkAutoShrink->setEnabled(true);
        page.m_checkAutoWrap->click();
        EXPECT_FALSE(page.m_checkAutoShrink->isEnabled());
        page.m_checkAutoWrap->click();
        EXPECT_TRUE(page.m_checkAutoShrink->isEnabled());
        // Shrinking is the switch left on at the end, and the stored values have to show just that
        // one.
        page.m_checkAutoShrink->click();
        EXPECT_FALSE(page.m_checkAutoWrap->isEnabled());
        return ClickAndAnswer(d, Sheet(d).OkButton());
    });
    // The sheet is run on plain values without a part. They come back changed in the same
    // structure when the result is true.
    EXPECT_TRUE(RunDropdownSheet(values));
    EXPECT_FALSE(values.wordWrap);
    EXPECT_TRUE(values.fitFont);
}

// The name of a required element is fixed, so its box is grey and the old name comes back even if
// other text was put into it. OK as such is still accepted.
TEST(DropdownSheet, RequiredElementKeepsItsName)
{
    for (const bool required : {true, false}) {
        DropdownProperties values;
        values.name = QStringLiteral("用途");
        values.requiredElement = required;
        // Starts as the opposite of what the first round expects, so a handler that did not run
        // would be noticed.
        bool nameEnabled = true;
        ModalLog modal([&](QDialog& d) {
            CPropertyDroplistPage& page = PageOf<CPropertyDroplistPage>(d);
            nameEnabled = page.m_editName->isEnabled();
            Type(page.m_editName, "摘要");
            return ClickAndAnswer(d, Sheet(d).OkButton());
        });
        EXPECT_TRUE(RunDropdownSheet(values));
        EXPECT_EQ(nameEnabled, !required);
        EXPECT_EQ(values.name, required ? QStringLiteral("用途") : QStringLiteral("摘要"));
    }
}

// The part keeps its entries in one string with "\r\n" between them, while the edit box works with
// "\n". The text is converted on the way in and on the way back, and Cancel leaves the string
// untouched.
TEST(DropdownSheet, EntriesSortAndWriteBackOnTheRealPart)
{
    PartSheetsScope dialogs;
    for (const bool ok : {true, false}) {
        TestBillView view;
        auto other = std::make_unique<CDesignDropdown>();
        other->m_strName = QStringLiteral("Drop1");
        view.Doc().InsertObject(std::move(other));
        auto own = std::make_unique<CDesignDropdown>();
        CDesignDropdown* drop = own.get();
        drop->m_strName = QStringLiteral("下拉2");
        // An unknown sort is shown as entry 0. OK stores that 0 over the 7 even though the list
        // was not touched; Cancel keeps the 7.
        drop->m_nSortOrder = 7;
        drop->m_strListLines = QStringLiteral("甲\r\n乙");
        view.Doc().InsertObject(std::move(own));
        view.Doc().SelectObject(drop);
        QString shownItems;
        // Neither a valid index nor the -1 of an empty choice, so it cannot be mistaken for
        // something the list showed.
        int shownSort = -2;
        ModalLog modal([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("下拉框属性"));
            EXPECT_EQ(Sheet(d).GetPageCount(), 4);
            shownSort = PageOf<CPropertyDroplistPage>(d).m_comboSort->currentIndex();
            // The page with the entries is made active before its edit box is used.
            Sheet(d).SetActivePage(1);
            CPropertyDatalist& items = PageOf<CPropertyDatalist>(d, 1);
            shownItems = items.m_editItems->toPlainText();
            items.m_editItems->setPlainText(QStringLiteral("一\n二\n三"));
            // The first page is changed while the second is in front. OK has to collect from both,
            // not just from the visible one.
            PageOf<CPropertyDroplistPage>(d).m_comboHorizontal->setCurrentIndex(2);
            return ClickAndAnswer(d, ok ? Sheet(d).OkButton() : Sheet(d).CancelButton());
        });
        EXPECT_EQ(drop->EditProperties(), ok ? 1 : 2);
        EXPECT_EQ(shownItems, QStringLiteral("甲\n乙"));
        EXPECT_EQ(shownSort, 0);
        EXPECT_EQ(drop->m_strListLines, ok ? QStringLiteral("一\r\n二\r\n三") : QStringLiteral("甲\r\n乙"));
        EXPECT_EQ(drop->m_nSortOrder, ok ? 0 : 7);
        if (ok) {
            EXPECT_EQ(drop->m_nHAlign, 2);
        }
    }
}

// The comparison ignores case, so "drop1" clashes with Drop1 although the strings differ. The
// message appears once, the result is 2 and the old name stays.
TEST(DropdownSheet, DuplicateNameIgnoringCaseIsRefused)
{
    PartSheetsScope dialogs;
    TestBillView view;
    auto other = std::make_unique<CDesignDropdown>();
    other->m_strName = QStringLiteral("Drop1");
    view.Doc().InsertObject(std::move(other));
    auto own = std::make_unique<CDesignDropdown>();
    CDesignDropdown* drop = own.get();
    drop->m_strName = QStringLiteral("下拉2");
    view.Doc().InsertObject(std::move(own));
    view.Doc().SelectObject(drop);
    MessageLog messages;
    ModalLog modal([&](QDialog& d) {
        Type(PageOf<CPropertyDroplistPage>(d).m_editName, "drop1");
        return ClickAndAnswer(d, Sheet(d).OkButton());
    });
    EXPECT_EQ(drop->EditProperties(), 2);
    EXPECT_EQ(messages.Texts(), QStringList({QStringLiteral("已有该同名对象，请重新命名对象名称！")}));
    EXPECT_EQ(drop->m_strName, QStringLiteral("下拉2"));
}

// A field of that name would clash with the record table's own 备注.
TEST(DropdownSheet, AFixedFieldOfTheRecordsIsRefusedAsName)
{
    PartSheetsScope dialogs;
    TestBillView view;
    auto own = std::make_unique<CDesignDropdown>();
    CDesignDropdown* drop = own.get();
    drop->m_strName = QStringLiteral("下拉1");
    view.Doc().InsertObject(std::move(own));
    view.Doc().SelectObject(drop);
    MessageLog messages;
    ModalLog modal([&](QDialog& d) {
        // The template holds no other part, so the refusal cannot come from the check for
        // duplicates; it needs a check of its own against the fixed fields.
        Type(PageOf<CPropertyDroplistPage>(d).m_editName, "备注");
        return ClickAndAnswer(d, Sheet(d).OkButton());
    });
    EXPECT_EQ(drop->EditProperties(), 2);
    EXPECT_EQ(messages.Texts(), QStringList({QStringLiteral("“备注”是票据记录的固定字段，请重新命名对象名称！")}));
    EXPECT_EQ(drop->m_strName, QStringLiteral("下拉1"));
}

// The height is shown in centimetres at two thirds and rounded to two places: 45 gives 0.30 and 44
// gives 0.29. Both 46 and 47 show 0.31, so the height cannot be worked out again from the text,
// and a box nobody typed into must leave the stored height as it is.
TEST(PasswordSheet, HeightShownAtTwoThirdsIsKept)
{
    // Template heights in 0.1 mm; shown as height x 0.01 / 1.5.
    const struct {
        int height;
        const char* shown;
    } rows[] = {{45, "0.30 厘米"}, {44, "0.29 厘米"}, {46, "0.31 厘米"}, {47, "0.31 厘米"}, {49, "0.33 厘米"}};
    PartSheetsScope dialogs;
    for (const auto& row : rows) {
        CDesignPassword password;
        password.m_rcTemplate = CRect(100, 100, 400, 100 + row.height);
        QString shown;
        ModalLog modal([&](QDialog& d) {
            // Box 3 is the height; the left, top and width are not part of this conversion check.
            shown = PageOf<CPropertyPasswordPage>(d).m_editPosition[3]->text();
            return ClickAndAnswer(d, Sheet(d).OkButton());
        });
        EXPECT_EQ(password.EditProperties(), 1);
        EXPECT_EQ(shown, QString::fromUtf8(row.shown));
        // The whole rectangle is compared, so an edge that drifts by one unit through rounding
        // would fail here.
        EXPECT_EQ(password.m_rcTemplate, CRect(100, 100, 400, 100 + row.height)) << row.height;
    }
}

TEST(PasswordSheet, OkWritesBackCancelDoesNot)
{
    PartSheetsScope dialogs;
    for (const bool ok : {true, false}) {
        CDesignPassword password;
        password.m_strName = QStringLiteral("密码");
        password.m_rcTemplate = CRect(100, 100, 400, 145);
        password.m_nPasswordType = 0;
        // The type, the switch and the colour all start at values the sheet then changes, so both
        // outcomes can be told apart.
        password.m_bTransparent = 0;
        password.m_crLine = RGB(0, 0, 0);
        ModalLog modal([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("支票密码属性"));
            CPropertyPasswordPage& page = PageOf<CPropertyPasswordPage>(d);
            page.m_comboKind->setCurrentIndex(1);
            // The colour is set on the button directly, without the colour dialog, which would be
            // a second modal window.
            page.m_btnColour->SetColor(RGB(0, 128, 0));
            page.m_checkTransparent->setChecked(true);
            // Typed text goes the opposite way to the display: it is multiplied by 1.5, then
            // turned into units.
            Type(page.m_editPosition[3], "0.40");
            return ClickAndAnswer(d, ok ? Sheet(d).OkButton() : Sheet(d).CancelButton());
        });
        EXPECT_EQ(password.EditProperties(), ok ? 1 : 2);
        EXPECT_EQ(password.m_nPasswordType, ok ? 1 : 0);
        EXPECT_EQ(password.m_crLine, ok ? RGB(0, 128, 0) : RGB(0, 0, 0));
        EXPECT_EQ(password.m_bTransparent, ok ? 1 : 0);
        // 0.40 shown is 0.60 cm: 60 units high.
        EXPECT_EQ(password.m_rcTemplate, ok ? CRect(100, 100, 400, 160) : CRect(100, 100, 400, 145));
    }
}

} // namespace
