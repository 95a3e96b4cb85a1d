// The four sheets as dialogs: OK with a changed field writes the values back,
// Cancel leaves them as they were, a refused check keeps the sheet open.

#include "Interceptors.h"
#include "controls/CColorButton.h"
#include "designer/CPropertyCurrencyPage.h"
#include "designer/CPropertyDatePage.h"
#include "designer/CPropertyEditPage.h"
#include "designer/CPropertySEditPage.h"
#include "designer/CPropertySheet.h"
#include "designer/SheetChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the sheet: the page gets the user's changes, then the button is pressed.
template <class Page>
std::function<int(QDialog&)> Answer(std::function<void(Page&)> change, bool ok)
{
    // The closure keeps its own copies of change and ok, so it stays valid after Answer returns. A
    // dialog that isn't a CPropertySheet makes the reference cast throw std::bad_cast, while a
    // first page of another class gives a null pointer: that is reported, change is skipped and
    // the button is still pressed.
    return [change, ok](QDialog& dialog) {
        auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
        auto* page = dynamic_cast<Page*>(sheet.GetPage(0));
        EXPECT_NE(page, nullptr);
        if (page)
            change(*page);
        (ok ? sheet.OkButton() : sheet.CancelButton())->click();
        return dialog.result();
    };
}

// The same change is played twice on one values object, first cancelled and then confirmed. The
// second run starts from the untouched fields just because the first wrote nothing, so the order
// matters.
TEST(SheetDialogs, EditSheet)
{
    EditBoxProperties values;
    values.name = QStringLiteral("Edit1");
    values.width = 1.0;
    // No step of change touches the data link; it is set so the last check can show that OK
    // carries an unedited field through.
    values.dataLink = QStringLiteral("A");
    const auto change = [](CPropertyEditPage& page) {
        page.Fields().NameEdit()->setText(QStringLiteral("付款人"));
        page.Fields().MeasureEdit(2)->setText(QStringLiteral("1.15 厘米"));
        page.NumbersOnlyBox()->click();
    };
    {
        // The inner block ends this log before the next one is made, so the cancelling answer is
        // gone when the confirming one is needed.
        ModalLog modals(Answer<CPropertyEditPage>(change, false));
        EXPECT_FALSE(RunEditSheet(values));
        EXPECT_EQ(modals.Dialogs().size(), 1);
    }
    EXPECT_EQ(values.name, QStringLiteral("Edit1"));
    EXPECT_DOUBLE_EQ(values.width, 1.0);
    ModalLog modals(Answer<CPropertyEditPage>(change, true));
    EXPECT_TRUE(RunEditSheet(values));
    EXPECT_EQ(values.name, QStringLiteral("付款人"));
    EXPECT_DOUBLE_EQ(values.width, 1.15);
    EXPECT_TRUE(values.numbersOnly);
    EXPECT_EQ(values.dataLink, QStringLiteral("A"));
}

TEST(SheetDialogs, EditSheetGreysNumberControls)
{
    EditBoxProperties values;
    values.name = QStringLiteral("Edit1");
    values.numbersOnly = false;
    CPropertyEditPage page(values);
    EXPECT_FALSE(page.DecimalsList()->isEnabled());
    EXPECT_FALSE(page.AmountWordsList()->isEnabled());
    page.NumbersOnlyBox()->click();
    EXPECT_TRUE(page.DecimalsList()->isEnabled());
    EXPECT_TRUE(page.ZeroPadBox()->isEnabled());
    EXPECT_TRUE(page.CurrencyList()->isEnabled());
    // Multi-line leaves auto-shrink both disabled and unticked, so the greyed box can't hold on to
    // a setting.
    page.MultiLineBox()->click();
    EXPECT_FALSE(page.AutoShrinkBox()->isEnabled());
    EXPECT_FALSE(page.AutoShrinkBox()->isChecked());
}

TEST(SheetDialogs, RefusedNameKeepsTheSheetOpen)
{
    DateProperties values;
    values.name = QStringLiteral("Date1");
    // The name typed first, edit1, differs from this one in case alone and is still refused.
    values.otherNames = {QStringLiteral("Edit1")};
    MessageLog messages;
    ModalLog modals([](QDialog& dialog) {
        auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
        auto* page = dynamic_cast<CPropertyDatePage*>(sheet.GetPage(0));
        page->Fields().NameEdit()->setText(QStringLiteral("edit1"));
        sheet.OkButton()->click();
        EXPECT_FALSE(sheet.IsConfirmed());
        page->Fields().NameEdit()->setText(QStringLiteral("出票日期"));
        page->NotPrintedBox()->click();
        sheet.OkButton()->click();
        return dialog.result();
    });
    EXPECT_TRUE(RunDateSheet(values));
    // One text in the list covers both presses: the first OK raised the message, the second raised
    // none.
    EXPECT_EQ(messages.Texts(), QStringList{NameTakenMessage()});
    EXPECT_EQ(values.name, QStringLiteral("出票日期"));
    EXPECT_TRUE(values.notPrinted);
}

TEST(SheetDialogs, AmountSheet)
{
    AmountProperties values;
    values.name = QStringLiteral("Amount1");
    values.lineColour = RGB(0, 0, 0);
    const auto change = [](CPropertyCurrencyPage& page) {
        page.LineColourButton()->SetColor(RGB(0, 0, 255));
        page.HighestList()->setCurrentIndex(8);
    };
    {
        ModalLog modals(Answer<CPropertyCurrencyPage>(change, false));
        EXPECT_FALSE(RunAmountSheet(values));
    }
    EXPECT_EQ(values.lineColour, RGB(0, 0, 0));
    // The test doesn't set this field, so 9 is what the struct starts with. The list position is
    // not the stored number: index 8 chosen above ends up as 11 after OK.
    EXPECT_EQ(values.highestUnit, 9);
    ModalLog modals(Answer<CPropertyCurrencyPage>(change, true));
    EXPECT_TRUE(RunAmountSheet(values));
    EXPECT_EQ(values.lineColour, RGB(0, 0, 255));
    EXPECT_EQ(values.highestUnit, 11);
}

TEST(SheetDialogs, SerialEditSheet)
{
    SerialEditProperties values;
    values.name = QStringLiteral("SEdit1");
    values.modeIndex = 0;
    values.highestIndex = 8;
    values.lowestIndex = 0;
    values.editWidth = 0.5;
    const auto change = [](CPropertySEditPage& page) {
        page.KindList()->setCurrentIndex(1);
        // The page reacts to the new kind at once, before any button is pressed: kind 1 takes a
        // count in place of a highest unit.
        EXPECT_FALSE(page.HighestList()->isEnabled());
        EXPECT_TRUE(page.CountList()->isEnabled());
        page.Fields().MeasureEdit(4)->setText(QStringLiteral("0.6 厘米"));
    };
    {
        ModalLog modals(Answer<CPropertySEditPage>(change, false));
        EXPECT_FALSE(RunSerialEditSheet(values));
    }
    EXPECT_EQ(values.modeIndex, 0);
    // Captured by reference and set while the sheet runs; afterwards it is compared with null and
    // not followed, since the sheet need not exist any more.
    CPropertySheet* seen = nullptr;
    ModalLog modals([&](QDialog& dialog) {
        seen = dynamic_cast<CPropertySheet*>(&dialog);
        return Answer<CPropertySEditPage>(change, true)(dialog);
    });
    EXPECT_TRUE(RunSerialEditSheet(values));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(values.modeIndex, 1);
    EXPECT_DOUBLE_EQ(values.editWidth, 0.6);
}

TEST(SheetDialogs, OnlyTheSpacedEditSheetHasApply)
{
    // Each flag starts at the opposite of the expected result, so an answer that did not run would
    // fail the checks at the end.
    bool editApply = true;
    bool serialApply = false;
    {
        EditBoxProperties values;
        values.name = QStringLiteral("E");
        ModalLog modals([&](QDialog& dialog) {
            // isVisibleTo asks whether the button would show if the dialog did, which gives the
            // right answer even when the dialog was not put on screen.
            editApply = dynamic_cast<CPropertySheet&>(dialog).ApplyButton()->isVisibleTo(&dialog);
            return int(QDialog::Rejected);
        });
        RunEditSheet(values);
    }
    {
        SerialEditProperties values;
        values.name = QStringLiteral("S");
        ModalLog modals([&](QDialog& dialog) {
            serialApply = dynamic_cast<CPropertySheet&>(dialog).ApplyButton()->isVisibleTo(&dialog);
            return int(QDialog::Rejected);
        });
        RunSerialEditSheet(values);
    }
    EXPECT_FALSE(editApply);
    EXPECT_TRUE(serialApply);
}

} // namespace
