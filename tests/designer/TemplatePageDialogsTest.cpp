// The template page dialogs without the view: the size, move and margins
// dialogs' reading of what was typed, and the attributes model over a real
// account set's settlement types.

#include "Interceptors.h"
#include "controls/CExtEdit.h"
#include "controls/CMeasureSpinEdit.h"
#include "TempProgram.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/CChequeTypeList.h"
#include "designer/CBillSizeDlg.h"
#include "designer/CMoveTemplateDlg.h"
#include "designer/CPageMarginsDlg.h"
#include "designer/CTemplateAttrDlg.h"
#include "designer/TemplateAttrModel.h"
#include "model/CFormDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// The tests compare the dialogs' complete list of messages with this text, so a second message or
// none at all fails as well.
const QString kBadMeasure = QStringLiteral("不是有效的度量单位！");

TEST(BillSizeDlg, TakesMeasuresAndRefusesOtherTexts)
{
    const struct {
        const char* width;
        const char* height;
        bool accepted;
        double w, h;
    } rows[] = {
        {"17.50 厘米", "8.70 厘米", true, 17.5, 8.7},
        {"21", " 3.5厘米", true, 21.0, 3.5},
        {"abc", "8.70 厘米", false, 12.0, 6.0},
        {"17.5", "8,7", false, 12.0, 6.0},
        {"1.2.3", "4", false, 12.0, 6.0},
    };
    for (const auto& row : rows) {
        MessageLog messages;
        CBillSizeDlg dialog(12.0, 6.0);
        dialog.m_editWidth->setText(QString::fromUtf8(row.width));
        dialog.m_editHeight->setText(QString::fromUtf8(row.height));
        // OnOK is called without showing the dialog. After a refusal result() still has Qt's
        // initial value, which differs from Accepted.
        dialog.OnOK();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, row.accepted) << row.width << " " << row.height;
        EXPECT_EQ(messages.Texts(), row.accepted ? QStringList() : QStringList{kBadMeasure}) << row.width;
        EXPECT_DOUBLE_EQ(dialog.m_dWidth, row.w) << row.width;
        EXPECT_DOUBLE_EQ(dialog.m_dHeight, row.h) << row.height;
    }
}

TEST(BillSizeDlg, ShowsTheSizeWithTwoDecimals)
{
    CBillSizeDlg dialog(17.5, 8.7);
    EXPECT_EQ(dialog.m_editWidth->text(), QStringLiteral("17.50 厘米"));
    EXPECT_EQ(dialog.m_editHeight->text(), QStringLiteral("8.70 厘米"));
}

// The two conversions differ on purpose of the test rows: 8.7 has no exact binary form, so times
// 100 it falls just under 870 and truncation gives 869, while rounding gives 870. For 21.006 the
// product is about 2100.6, hence 2100 against 2101. Code that swaps one function for the other
// shifts sizes by one unit.
TEST(PageUnits, SizeTruncatesWhileTheAttributesRound)
{
    const struct {
        double cm;
        int truncated;
        int rounded;
    } rows[] = {
        {17.5, 1750, 1750}, {8.7, 869, 870}, {21.004, 2100, 2100}, {21.006, 2100, 2101}, {0.0, 0, 0}, {0.004, 0, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CBillSizeDlg::TruncatedUnits(row.cm), row.truncated) << row.cm;
        EXPECT_EQ(TemplateAttrModel::RoundedUnits(row.cm), row.rounded) << row.cm;
    }
}

TEST(MoveTemplateDlg, AcceptsNegativeDistancesTypedOrThroughTheArrows)
{
    MessageLog messages;
    CMoveTemplateDlg dialog;
    EXPECT_EQ(dialog.m_editLeft->text(), QStringLiteral("0.00 厘米"));
    // The arrows go below zero, down to -1000 and no further.
    dialog.m_spinLeft->OnDeltaPos(-1);
    // One step of the arrows is 0.1, and a negative delta lowers the value.
    EXPECT_DOUBLE_EQ(dialog.m_spinLeft->GetValue(), -0.1);
    dialog.m_spinLeft->SetValue(-999.9);
    // The first step goes from -999.9 to the limit of -1000.0; the second has to be held there.
    dialog.m_spinLeft->OnDeltaPos(-1);
    dialog.m_spinLeft->OnDeltaPos(-1);
    EXPECT_DOUBLE_EQ(dialog.m_spinLeft->GetValue(), -1000.0);
    dialog.m_editUp->setText(QStringLiteral("-2.5 厘米"));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Nothing was typed on the left side, so this value shows that OnOK also takes what the arrows
    // and SetValue left behind.
    EXPECT_DOUBLE_EQ(dialog.m_dLeft, -1000.0);
    EXPECT_DOUBLE_EQ(dialog.m_dUp, -2.5);
    EXPECT_TRUE(messages.Texts().isEmpty());

    // This second dialog shares the message log with the first. That works because the log was
    // just found empty, so the one text below can come only from the refusal.
    CMoveTemplateDlg refused;
    refused.m_editUp->setText(QStringLiteral("abc"));
    refused.OnOK();
    EXPECT_NE(refused.result(), QDialog::Accepted);
    EXPECT_EQ(messages.Texts(), QStringList{kBadMeasure});
}

// The cut goes toward zero on both sides. At about 40 pixels to the centimetre, 0.99 gives some
// 39.6 and becomes 39, where rounding would give 40; -0.51 gives some -20.4 and becomes -20, where
// rounding down would give -21.
TEST(MoveTemplateDlg, CentimetresBecomeScreenPixelsTruncated)
{
    const struct {
        double cm;
        int pixels;
    } rows[] = {{1.0, 40}, {-1.0, -40}, {0.99, 39}, {-0.51, -20}, {0.0, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(CMoveTemplateDlg::ScreenPixels(row.cm), row.pixels) << row.cm;
}

// Unlike the size and move dialogs, this one accepts any of these texts: one with no number at its
// start, such as "x1" or an empty one, counts as 0. The dialog starts with margins of 1.0 and a
// checked border, values no row expects, so a field that OnOK failed to read would show.
TEST(PageMarginsDlg, ReadsTheLeadingNumberAndNeverRefuses)
{
    const struct {
        const char* left;
        const char* top;
        double l, t;
    } rows[] = {
        {"abc", "2.5 厘米", 0.0, 2.5},
        {"1.2 厘米", "x1", 1.2, 0.0},
        {"  3", "", 3.0, 0.0},
    };
    for (const auto& row : rows) {
        MessageLog messages;
        CPageMarginsDlg dialog(1.0, 1.0, true);
        dialog.m_editLeft->setText(QString::fromUtf8(row.left));
        dialog.m_editTop->setText(QString::fromUtf8(row.top));
        dialog.m_checkBorder->setChecked(false);
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << row.left;
        EXPECT_TRUE(messages.Texts().isEmpty()) << row.left;
        EXPECT_DOUBLE_EQ(dialog.m_dLeft, row.l) << row.left;
        EXPECT_DOUBLE_EQ(dialog.m_dTop, row.t) << row.top;
        EXPECT_FALSE(dialog.m_bPrintBorder);
    }
}

// From 5.0 the first step reaches 5.1 and the second changes nothing; from 0.1 the first step
// reaches 0.0 and the second is held there.
TEST(PageMarginsDlg, ArrowsStayWithinZeroAndFivePointOne)
{
    CPageMarginsDlg dialog(5.0, 0.1, true);
    EXPECT_TRUE(dialog.m_checkBorder->isChecked());
    dialog.m_spinLeft->OnDeltaPos(1);
    dialog.m_spinLeft->OnDeltaPos(1);
    EXPECT_DOUBLE_EQ(dialog.m_spinLeft->GetValue(), 5.1);
    dialog.m_spinTop->OnDeltaPos(-1);
    dialog.m_spinTop->OnDeltaPos(-1);
    EXPECT_DOUBLE_EQ(dialog.m_spinTop->GetValue(), 0.0);
}

// ---- the attributes model --------------------------------------------------------------

class TemplateAttrTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString path = m_program.MakeAccountSet(QStringLiteral("测试")) + QStringLiteral("/记录/DATA.db");
        ASSERT_TRUE(CreateAccountSetDatabase(path));
        // theDatabase is shared by the whole program, so it is closed before it is pointed at the
        // new file and opened again.
        theDatabase.Close();
        theDatabase.SetDatabasePath(path);
        ASSERT_TRUE(theDatabase.Open());
        // The user's types: four of the posting bills and one whose name begins a built-in one's.
        int id = 60;
        // The names get the IDs 60 to 64 in this order. The selection test relies on "转账" being
        // 64.
        for (const char* name : {"汇款单", "电汇凭证", "信汇凭证", "进账单", "转账"})
            ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO ChequeType (ID, Name, BuildIn) VALUES (?, ?, FALSE)",
                                               {id++, QString::fromUtf8(name)})),
                      0);
        // These are hundredths of a centimetre: the attributes dialog shows 1750 as 17.50 and
        // gives 870 back as 8.7.
        form.m_nPageWidth = 1750;
        form.m_nPageHeight = 870;
    }
    // The path is cleared after closing so that the shared database object does not keep pointing
    // at this test's account set.
    void TearDown() override
    {
        theDatabase.Close();
        theDatabase.SetDatabasePath(QString());
    }
    // A change to form reaches the model only through this call, so tests set the form's fields
    // first, then load, and then build the dialog over the model. The type list is built anew each
    // time.
    void Load(const QStringList& offered = {})
    {
        const CChequeTypeList types;
        model.Load(form, offered, types);
    }

    TempProgram m_program;
    CFormDoc form;
    TemplateAttrModel model;
};

// The form holds level 5 in both passes. For a cheque the combo box index is the level itself;
// otherwise the box shows entry 0 and OK saves 0, so the old level is dropped and not merely
// hidden.
TEST_F(TemplateAttrTest, TheReminderIsOnlyForCheques)
{
    form.m_nAmountReminder = 5;
    for (bool cheque : {false, true}) {
        form.m_bCheque = cheque;
        Load();
        CTemplateAttrDlg dialog(model);
        EXPECT_EQ(dialog.m_cboAmountRemind->isEnabled(), cheque);
        EXPECT_EQ(dialog.m_cboAmountRemind->currentIndex(), cheque ? 5 : 0);
        dialog.OnOK();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        // A fresh document receives the result, so its values come from SaveFlags and not from
        // what form already held.
        CFormDoc back;
        model.SaveFlags(back);
        EXPECT_EQ(back.m_nAmountReminder, cheque ? 5 : 0);
        EXPECT_EQ(back.m_bCheque, cheque ? 1 : 0);
    }
}

TEST_F(TemplateAttrTest, ATypedReminderThatNamesNoLevelKeepsTheTemplatesLevel)
{
    form.m_bCheque = 1;
    form.m_nAmountReminder = 3;
    Load();
    CTemplateAttrDlg dialog(model);
    dialog.m_cboAmountRemind->setEditText(QStringLiteral("两万"));
    // The typed text matches no entry, so there is no index to store and the 3 loaded from the
    // template survives OK.
    EXPECT_EQ(ChosenIndex(*dialog.m_cboAmountRemind), -1);
    dialog.OnOK();
    CFormDoc back;
    model.SaveFlags(back);
    EXPECT_EQ(back.m_nAmountReminder, 3);

    // A typed text that is an entry's chooses that entry.
    dialog.m_cboAmountRemind->setCurrentIndex(7);
    // The same dialog can be confirmed again: the second OK replaces the 3 in the model with 7.
    dialog.OnOK();
    model.SaveFlags(back);
    EXPECT_EQ(back.m_nAmountReminder, 7);
}

TEST_F(TemplateAttrTest, BookkeepingFollowsThePickedBillType)
{
    form.m_bAllowBookkeeping = 1;
    form.m_nBillType = 2;
    Load();
    CTemplateAttrDlg dialog(model);
    // Disabled until a type is picked, keeping its check.
    EXPECT_TRUE(dialog.m_checkBookkeeping->isChecked());
    // Type 2 is "转账支票", which does allow bookkeeping, and still the box starts disabled: only a
    // pick opens it, not the loaded type.
    EXPECT_FALSE(dialog.m_checkBookkeeping->isEnabled());

    const QStringList posting = {"汇款单", "电汇凭证", "信汇凭证", "进账单", "现金支票", "转账支票"};
    const QStringList items = model.BillTypeItems();
    QSqlQuery count(theDatabase.GetConnection());
    ASSERT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*) FROM ChequeType")) && count.next());
    // The number of types is asked from the database because the new account set brings types of
    // its own. The extra item is the blank entry that stands for no type.
    ASSERT_EQ(items.size(), 1 + count.value(0).toInt());
    for (int i = 0; i < items.size(); ++i) {
        // Every pass starts from an enabled, checked box, because a type that does not post both
        // disables and clears it. Without this an allowed type after such a one would be found
        // unchecked.
        dialog.m_checkBookkeeping->setEnabled(true);
        dialog.m_checkBookkeeping->setChecked(true);
        dialog.m_cboBillType->setCurrentIndex(i);
        dialog.OnBillTypeChosen(i);
        // Whole names are compared: "转账" is the beginning of "转账支票" but is not itself a posting
        // type, so it must leave the box disabled.
        const bool allowed = posting.contains(items[i]);
        EXPECT_EQ(dialog.m_checkBookkeeping->isEnabled(), allowed) << items[i].toStdString();
        EXPECT_EQ(dialog.m_checkBookkeeping->isChecked(), allowed) << items[i].toStdString();
    }
}

// ID 0 selects the blank entry. ID 99 belongs to no type, so nothing is selected, and OK then
// saves 0 in place of the unknown ID.
TEST_F(TemplateAttrTest, BillTypeSelectionAndWhatComesBack)
{
    const struct {
        int id;
        const char* selected;   // nullptr: no selection
        int back;
    } rows[] = {
        {0, " ", 0},
        {2, "转账支票", 2},
        // The type whose name begins "转账支票" is itself, not the built-in one.
        {64, "转账", 64},
        {99, nullptr, 0},
    };
    for (const auto& row : rows) {
        form.m_nBillType = row.id;
        Load();
        CTemplateAttrDlg dialog(model);
        if (row.selected) {
            EXPECT_EQ(dialog.m_cboBillType->currentText(), QString::fromUtf8(row.selected)) << row.id;
        } else {
            EXPECT_EQ(dialog.m_cboBillType->currentIndex(), -1) << row.id;
        }
        dialog.OnOK();
        CFormDoc back;
        model.SaveFlags(back);
        EXPECT_EQ(back.m_nBillType, row.back) << row.id;
    }
}

// Entries 0 to 5 are stored as they are; the values on either side, -1 and 6, become 0. This
// differs from the reminder level, where a choice outside the list keeps the old value.
TEST_F(TemplateAttrTest, DeviceBusinessTypeOutsideTheListBecomesNone)
{
    form.m_nDeviceBusinessType = 3;
    Load();
    const struct {
        int index;
        int stored;
    } rows[] = {{-1, 0}, {0, 0}, {3, 3}, {5, 5}, {6, 0}};
    for (const auto& row : rows) {
        // An empty return means the values were taken. Both sizes are given as "1" because a text
        // that is no measure would stop the rest from being stored.
        ASSERT_TRUE(model.Apply(QStringLiteral("1"), QStringLiteral("1"), 0, 0, row.index).isEmpty());
        EXPECT_EQ(model.m_nDeviceBizType, row.stored) << row.index;
    }
    form.m_nDeviceBusinessType = 9;   // a damaged file
    Load();
    CTemplateAttrDlg dialog(model);
    EXPECT_EQ(dialog.m_cboDeviceBizType->currentIndex(), -1);
    dialog.OnOK();
    CFormDoc back;
    model.SaveFlags(back);
    EXPECT_EQ(back.m_nDeviceBusinessType, 0);
}

// AddLinked refuses a name when an entry already in the list begins with it, ignoring case: "a"
// meets "A", "进账" meets "进账单", and the empty name begins everything. The reverse is allowed, so
// "ab" goes in beside "A" and "进账单二" beside "进账单". Sorting ignores case too, which puts "ab"
// between "A" and "b".
TEST_F(TemplateAttrTest, LinkedBillsComeBackSortedAndAddRefusesAPrefixOfAnEntry)
{
    form.m_arrLinkedBills = {"进账单", "b", "A", "C"};
    Load({"z", "电汇凭证", "B1"});
    EXPECT_EQ(model.OfferedBills(), (QStringList{"B1", "z", "电汇凭证"}));
    EXPECT_EQ(model.LinkedBills(), (QStringList{"A", "b", "C", "进账单"}));

    const struct {
        const char* name;
        bool added;
    } rows[] = {
        {"", false}, {"进账", false}, {"a", false}, {"B", false}, {"进账单二", true}, {"ab", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(model.AddLinked(QString::fromUtf8(row.name)) >= 0, row.added) << row.name;
    EXPECT_EQ(model.LinkedBills(), (QStringList{"A", "ab", "b", "C", "进账单", "进账单二"}));

    // The order of adding decides: after the longer name the shorter one is refused, but after the
    // shorter one the longer is added, and both are saved.
    form.m_arrLinkedBills = {"转账支票二"};
    Load();
    EXPECT_LT(model.AddLinked(QStringLiteral("转账支票")), 0);
    form.m_arrLinkedBills = {"转账支票"};
    Load();
    EXPECT_GE(model.AddLinked(QStringLiteral("转账支票二")), 0);
    model.SaveRest(form);
    EXPECT_EQ(form.m_arrLinkedBills, (QStringList{"转账支票", "转账支票二"}));
}

// Deleting row 1 of a, b, c moves c into row 1, which stays selected. Deleting c leaves no row 1,
// so the selection falls back to row 0, and after the last deletion nothing is selected and the
// button is disabled.
TEST_F(TemplateAttrTest, DeleteSelectsTheEntryAtTheSamePlaceElseTheLast)
{
    form.m_arrLinkedBills = {"a", "b", "c"};
    Load();
    CTemplateAttrDlg dialog(model);
    EXPECT_FALSE(dialog.m_btnDelete->isEnabled());
    dialog.m_listLinked->setCurrentRow(1);
    EXPECT_TRUE(dialog.m_btnDelete->isEnabled());
    dialog.OnDelete();
    EXPECT_EQ(model.LinkedBills(), (QStringList{"a", "c"}));
    EXPECT_EQ(dialog.m_listLinked->currentRow(), 1);
    dialog.OnDelete();
    EXPECT_EQ(dialog.m_listLinked->currentRow(), 0);
    dialog.OnDelete();
    EXPECT_TRUE(model.LinkedBills().isEmpty());
    EXPECT_FALSE(dialog.m_btnDelete->isEnabled());
}

TEST_F(TemplateAttrTest, ASizeThatIsNoMeasureKeepsTheDialogOpenWithNothingTaken)
{
    form.m_nBillType = 2;
    Load();
    CTemplateAttrDlg dialog(model);
    EXPECT_EQ(dialog.m_editWidth->text(), QStringLiteral("17.50 厘米"));
    MessageLog messages;
    dialog.m_editHeight->setText(QStringLiteral("abc"));
    dialog.m_cboBillType->setCurrentIndex(0);
    // The blank bill type was picked before this OK, but the unreadable height stops it before
    // anything is stored, so the model still has type 2 and height 8.7.
    dialog.OnOK();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.Texts(), QStringList{kBadMeasure});
    EXPECT_EQ(model.m_nBillType, 2);
    EXPECT_DOUBLE_EQ(model.m_dHeight, 8.7);
}

} // namespace
