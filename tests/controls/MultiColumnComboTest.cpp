/*
 * Drives a multi-column combo inside a real dialog with key presses, mouse clicks and focus
 * changes, then reads back its edit text, selection and dropped state. Typing or pressing the
 * button searches the rows and drops the list, Enter commits the selected row to the edit, and
 * leaving the edit can turn a payee number into a name. The fixture must show and activate the
 * dialog before it focuses the edit, since keys and focus events depend on that. Tests fill the
 * rows first and act afterwards, because searches and selection work on row indexes.
 */
#include "controls/CMultiColumnCombo.h"

#include "app/CChequeApp.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"

#include "TempProgram.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A dialog with an OK button as its default and a combo over the rows given.
class MultiColumnComboDialog : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&dialog);
        combo = new CMultiColumnCombo(0, &dialog);
        other = new QPushButton("其他", &dialog);
        ok = new QPushButton("确定", &dialog);
        // As the default button it would accept the dialog on Enter, which lets a test prove that
        // the combo keeps that key to itself.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        layout->addWidget(combo);
        layout->addWidget(other);
        layout->addWidget(ok);
        // The column tests count on this width of 160.
        combo->setFixedSize(160, 22);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        // The focus is set only after this wait, because a window that is not active delivers no
        // focus events to its edit.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        combo->GetEdit()->setFocus();
    }

    void SetRows(const QStringList& rows)
    {
        combo->ResetContent();
        combo->GetListCtrl()->setColumnCount(1);
        // InsertItem puts each new row at the top, so going from last to first leaves rows[0] at
        // index 0, as the expected indexes assume.
        for (int i = rows.size() - 1; i >= 0; --i)
            combo->InsertItem(rows[i]);
    }

    void Type(const QString& text)
    {
        // Clearing comes first because key clicks add to the text. They also take the typing path,
        // which starts a search, whereas text set by the program does not.
        combo->GetEdit()->clear();
        QTest::keyClicks(combo->GetEdit(), text);
    }

    QDialog dialog;
    CMultiColumnCombo* combo = nullptr;  // children of the dialog
    QPushButton* other = nullptr;
    QPushButton* ok = nullptr;
};

} // namespace

TEST_F(MultiColumnComboDialog, FindItemWrapsAndComparesExactly)
{
    SetRows({"a", "b", "c"});
    struct Case { const char* what; int start; const char* text; int expected; };
    // With three rows, a start of 2 looks at c, wraps to a and finds b at 1. A start outside 0 to
    // 2 finds nothing, even when the text exists.
    const Case cases[] = {
        {"wraps past the last row", 2, "b", 1},
        {"starts at the start row itself", 1, "b", 1},
        {"a start past the rows", 5, "b", -1},
        {"a negative start", -1, "a", -1},
        {"case counts", 0, "B", -1},
        {"no such row", 0, "d", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(combo->FindItem(c.start, QString::fromLatin1(c.text)), c.expected) << c.what;
}

TEST_F(MultiColumnComboDialog, TypingSearchesAndDropsTheList)
{
    SetRows({"xAbc", "ab"});
    // Row 1 equals the typed text, yet row 0 wins: typing takes the first row that contains the
    // text, unlike the exact comparison of FindItem.
    Type("ab");
    EXPECT_EQ(combo->GetCurSel(), 0) << "the first row containing the text, ignoring case";
    EXPECT_TRUE(combo->IsDropped());
    Type("zz");
    EXPECT_FALSE(combo->IsDropped());
    EXPECT_EQ(combo->GetCurSel(), 0) << "no match leaves the selection";

    combo->ShowDropDown(false);
    // Row 1 is selected first because an empty text is contained in every row; a plain search
    // would move the selection to row 0.
    combo->SetCurSel(1);
    EXPECT_EQ(combo->FindAndSelect(QString()), -1);
    EXPECT_EQ(combo->GetCurSel(), 1) << "an empty text finds nothing and changes nothing";
}

TEST_F(MultiColumnComboDialog, TheButtonSearchesTheEditText)
{
    SetRows({"xAbc", "ab"});
    combo->SetWindowText("AB");
    EXPECT_EQ(combo->GetWindowText(), "AB");
    EXPECT_FALSE(combo->IsDropped()) << "text set by the program starts no search";
    // Only the press has been sent when the list is checked, so it must open without waiting for
    // the release.
    QTest::mousePress(combo, Qt::LeftButton, {}, combo->ButtonRect().center());
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_TRUE(combo->IsDropped());
    QTest::mouseRelease(combo, Qt::LeftButton, {}, combo->ButtonRect().center());
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_FALSE(combo->IsDropped()) << "a click elsewhere closes the list";
    EXPECT_EQ(combo->GetEdit()->text(), "AB") << "without changing the text";
}

TEST_F(MultiColumnComboDialog, ColumnsFitTheControl)
{
    SetRows({"甲"});
    combo->GetListCtrl()->setColumnWidth(0, 50);
    // Dropping the list is what fits the columns, so the width of 50 set before it is replaced.
    combo->ShowDropDown(true);
    EXPECT_EQ(combo->GetListCtrl()->columnWidth(0), 160) << "one column takes the client width";
    EXPECT_TRUE(combo->GetListCtrl()->horizontalHeader()->isHidden());
    combo->ShowDropDown(false);

    QTableWidget* list = combo->GetListCtrl();
    list->setColumnCount(2);
    list->setColumnWidth(0, 50);
    list->setColumnWidth(1, 50);
    // Two columns of 50 fill only 100 of the 160, so each is widened to 80. The header is shown
    // now that there is more than one column.
    combo->ShowDropDown(true);
    EXPECT_EQ(list->columnWidth(0), 80);
    EXPECT_EQ(list->columnWidth(1), 80);
    EXPECT_FALSE(list->horizontalHeader()->isHidden());
}

TEST_F(MultiColumnComboDialog, EnterCommitsAndEscapeOnlyClosesTheList)
{
    SetRows({"Bank of China", "China Construction"});
    // Set up before typing, so the count of 1 also shows that the search itself sends no
    // SelChange.
    QSignalSpy committed(combo, &CMultiColumnCombo::SelChange);
    Type("constr");
    ASSERT_TRUE(combo->IsDropped());
    QTest::keyClick(combo->GetEdit(), Qt::Key_Return);
    EXPECT_EQ(combo->GetEdit()->text(), "China Construction");
    EXPECT_EQ(committed.count(), 1);
    EXPECT_TRUE(dialog.isVisible()) << "Enter does not close the dialog";
    // QDialog::accept would have set the result to 1, so 0 shows that the default button was not
    // triggered.
    EXPECT_EQ(dialog.result(), 0);

    QTest::keyClick(combo->GetEdit(), Qt::Key_F4);
    ASSERT_TRUE(combo->IsDropped());
    QTest::keyClick(combo->GetEdit(), Qt::Key_Escape);
    EXPECT_FALSE(combo->IsDropped());
    EXPECT_TRUE(dialog.isVisible()) << "Escape with the list shown only closes the list";
    QTest::keyClick(combo->GetEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "a second Escape reaches the dialog";
}

TEST_F(MultiColumnComboDialog, UpAndDownWalkTheRows)
{
    SetRows({"一", "二", "三"});
    QTest::keyClick(combo->GetEdit(), Qt::Key_Down);
    EXPECT_EQ(combo->GetCurSel(), 0) << "Down with nothing selected takes the first row";
    EXPECT_EQ(combo->GetEdit()->text(), "一");
    // From row 0 these three presses go to 1, then 2, and then stay at 2; there is no wrap to the
    // top.
    QTest::keyClick(combo->GetEdit(), Qt::Key_Down);
    QTest::keyClick(combo->GetEdit(), Qt::Key_Down);
    QTest::keyClick(combo->GetEdit(), Qt::Key_Down);
    EXPECT_EQ(combo->GetCurSel(), 2) << "the last row stays";
    QTest::keyClick(combo->GetEdit(), Qt::Key_Up);
    EXPECT_EQ(combo->GetEdit()->text(), "二");
    QTest::keyClick(combo->GetEdit(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(combo->IsDropped()) << "Alt+Down toggles the list";
}

TEST_F(MultiColumnComboDialog, PayeeNumberBecomesTheName)
{
    TempProgram program;
    const QString saved = theApp.m_strAccountSet;
    theApp.m_strAccountSet = QStringLiteral("甲公司");
    const QString folder = program.MakeAccountSet(theApp.m_strAccountSet);
    ASSERT_TRUE(QDir().mkpath(folder + "/支票簿"));
    GridModel payees;
    payees.SetRows(3, 0);
    payees.SetCols(3, 0);
    // Arguments are column, row, sheet: numbers are in column 1 and names in column 2. One number
    // is stored as text and the other as a numeric cell, so the lookup has to match both kinds.
    payees.SetCellText(1, 1, 0, "3");
    payees.SetCellText(2, 1, 0, "上海某某公司");
    payees.SetCellNumber(1, 2, 0, 12);
    payees.SetCellText(2, 2, 0, "李四");
    ASSERT_EQ(CMultiColumnCombo::PayeeDocumentPath(), folder + "/支票簿/收款人.gdl");
    ASSERT_TRUE(GridDocument::Save(payees, CMultiColumnCombo::PayeeDocumentPath()).ok);

    bool isPayeeField = true;
    // The flag is captured by reference, so each case below changes the answer without setting the
    // check again.
    combo->SetPayeeFieldCheck([&] { return isPayeeField; });
    QSignalSpy focus(combo, &CMultiColumnCombo::EditFocusChanged);
    struct Case { const char* what; bool payee; const char* typed; const char* result; };
    // In a payee field blanks are trimmed even when no payee is found, so " abc " becomes "abc".
    // Zero and negative numbers stay as typed, and in other fields the text is not touched at all.
    const Case cases[] = {
        {"a payee number", true, "3", "上海某某公司"},
        {"blanks around it", true, " 12 ", "李四"},
        {"zero", true, "0", "0"},
        {"a negative number", true, "-2", "-2"},
        {"not a number", true, " abc ", "abc"},
        {"a number no payee has", true, "9", "9"},
        {"another field keeps its text", false, " 3 ", " 3 "},
    };
    for (const Case& c : cases) {
        isPayeeField = c.payee;
        combo->GetEdit()->setFocus();
        combo->GetEdit()->setText(QString::fromUtf8(c.typed));
        // The lookup runs when the edit loses the focus, so every case enters the edit, sets the
        // text and then leaves.
        other->setFocus();
        EXPECT_EQ(combo->GetEdit()->text(), QString::fromUtf8(c.result)) << c.what;
    }
    EXPECT_GE(focus.count(), 2);
    // Each round ends by leaving the edit, so the last signal must carry false.
    EXPECT_EQ(focus.last().at(0).toBool(), false);
    EXPECT_FALSE(CMultiColumnCombo::LookUpPayee("3", folder + "/none.gdl").has_value());
    theApp.m_strAccountSet = saved;
}
