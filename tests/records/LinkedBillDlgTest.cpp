// "生成关联票据": the linked bills of the open template in a sorted list, names
// added on the way into the template's own array, Cancel taking them back.
#include "records/CLinkedBillDlg.h"
#include "records/CLinkedBillDlgModel.h"

#include "Interceptors.h"
#include "QuietFrameBars.h"
#include "controls/CExtButton.h"
#include "controls/CListCombo.h"
#include "model/CFormDoc.h"
#include "view/CTemplateTree.h"

#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

// Walks the widget in row order, so comparing the result checks the order on screen as well as the
// names.
QStringList ListTexts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Reads the entries of the drop-down part; text typed into the edit field is not among them until
// it is an entry.
QStringList ComboTexts(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

// The main frame as far as the dialog asks it: its template tree.
class FrameWithTree : public QuietFrameBars {
public:
    // The accessor is const but hands out a mutable tree, so the const that the member takes on in
    // here has to be cast away. The pointer is good for as long as the frame lives.
    CTemplateTree* TemplateTree() const override { return const_cast<CTemplateTree*>(&tree); }

    CTemplateTree tree;
};

TEST(LinkedBillDlgModel, WithoutLinkedBillsOkStartsDisabledAndASelectedNewEntryEnablesIt)
{
    // The model works on this very list and not on a copy: names added through OnAdd appear here,
    // so the list has to outlive the model.
    QStringList linked;
    CLinkedBillDlgModel model(linked, {});
    EXPECT_FALSE(model.IsOkEnabled());
    EXPECT_EQ(model.Selection(), -1);
    // With the selection at -1 there is no entry to take, so OnOK answers false.
    EXPECT_FALSE(model.OnOK());

    const int row = model.OnAdd(QStringLiteral("进账单"));
    EXPECT_EQ(row, 0);
    // Adding alone does not enable OK; selecting the entry does.
    EXPECT_FALSE(model.IsOkEnabled());
    // OnAdd returned the row of the new entry, which is what OnSelChange expects; the selection
    // does not move there by itself.
    model.OnSelChange(row);
    EXPECT_TRUE(model.IsOkEnabled());
    ASSERT_TRUE(model.OnOK());
    EXPECT_EQ(model.m_strLinked, QStringLiteral("进账单"));
    EXPECT_EQ(linked, QStringList{QStringLiteral("进账单")});
}

TEST(LinkedBillDlgModel, TheListIsSortedWhileTheArrayKeepsItsOrderWithNewNamesAtTheEnd)
{
    // C stands before A on purpose: the sorted entries and the array then differ, and a mix-up of
    // their indexes shows.
    QStringList linked{"C", "A"};
    CLinkedBillDlgModel model(linked, {});
    EXPECT_EQ(model.m_nCountAtOpen, 2);
    EXPECT_EQ(model.Entries(), (QStringList{"A", "C"}));
    // If bills are linked already, the first sorted entry starts selected and OK is enabled at
    // once.
    EXPECT_EQ(model.Selection(), 0);
    EXPECT_TRUE(model.IsOkEnabled());

    model.OnSelChange(1);  // C
    // The returned row is the place in the sorted entries: B lands between A and C at 1, while in
    // the array it goes to the end, at index 2.
    EXPECT_EQ(model.OnAdd("B"), 1);
    EXPECT_EQ(model.Entries(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(linked, (QStringList{"C", "A", "B"}));
    // The selection stayed on C, which moved down.
    ASSERT_TRUE(model.OnOK());
    EXPECT_EQ(model.m_strLinked, "C");
}

TEST(LinkedBillDlgModel, TheSameNameAddedTwiceIsListedAndAppendedTwiceAndCancelRemovesBoth)
{
    QStringList linked{QStringLiteral("电汇凭证")};
    CLinkedBillDlgModel model(linked, {});
    // A refused name would give -1; which row the name gets does not matter here.
    EXPECT_GE(model.OnAdd(QStringLiteral("进账单")), 0);
    EXPECT_GE(model.OnAdd(QStringLiteral("进账单")), 0);
    EXPECT_EQ(model.Entries().count(QStringLiteral("进账单")), 2);
    EXPECT_EQ(linked, (QStringList{QStringLiteral("电汇凭证"), QStringLiteral("进账单"), QStringLiteral("进账单")}));
    // Cancel shortens the array from three names to the one it held at the start, so both copies
    // go and the earlier name stays.
    model.OnCancel();
    EXPECT_EQ(linked, QStringList{QStringLiteral("电汇凭证")});
}

TEST(LinkedBillDlgModel, AnEmptyNameAddsNothing)
{
    QStringList linked{"A"};
    CLinkedBillDlgModel model(linked, {});
    EXPECT_EQ(model.OnAdd(QString()), -1);
    EXPECT_EQ(linked, QStringList{"A"});
    EXPECT_EQ(model.Entries(), QStringList{"A"});
}

TEST(LinkedBillDlgModel, ANameTheTemplateFileWouldSplitIsRefusedWithAReason)
{
    QStringList linked{"A"};
    CLinkedBillDlgModel model(linked, {});
    EXPECT_EQ(model.OnAdd(QStringLiteral("工行.进账单")), -1);
    EXPECT_EQ(linked, QStringList{"A"});
    EXPECT_EQ(model.Entries(), QStringList{"A"});
    // Refusal needs no model and holds a text just when the name is refused, so it has to be
    // checked before it is dereferenced.
    const std::optional<QString> refusal = CLinkedBillDlgModel::Refusal(QStringLiteral("工行.进账单"));
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->contains(QStringLiteral("工行.进账单")));
    EXPECT_FALSE(CLinkedBillDlgModel::Refusal(QStringLiteral("工行进账单")));
    // What the file keeps as one name comes back as one name.
    CFormDoc form;
    form.m_arrLinkedBills = linked;
    form.m_arrLinkedBills << QStringLiteral("工行进账单");
    form.BuildProperties();
    // Emptied between BuildProperties and ParseProperties, so the names compared below come from
    // the built properties and are not left over in the list.
    form.m_arrLinkedBills.clear();
    form.ParseProperties();
    EXPECT_EQ(form.m_arrLinkedBills, (QStringList{"A", QStringLiteral("工行进账单")}));
}

TEST(LinkedBillDlg, TheComboOffersTheTreesTemplatesSortedButNotTheOpenBillItself)
{
    // The dialog is given no tree below; it gets to it through the frame, which therefore has to
    // exist first.
    FrameWithTree frame;
    // The folder 支票 itself is not expected in the combo, just the templates below it.
    QTreeWidgetItem* root = frame.tree.InsertFolderItem(QStringLiteral("支票"), QString(), 0, 0, nullptr);
    for (const char* name : {"转账支票", "进账单", "电汇凭证"})
        frame.tree.InsertFolderItem(QString::fromUtf8(name), QString(), 4, 4, root);
    CFormDoc form;
    CLinkedBillDlg dialog(form, QStringLiteral("转账支票"));
    // dian before jin.
    EXPECT_EQ(ComboTexts(*dialog.m_cboTemplates), (QStringList{QStringLiteral("电汇凭证"), QStringLiteral("进账单")}));
}

TEST(LinkedBillDlg, ATypedNameIsAddedAsItStandsAndSelectingItEnablesOk)
{
    CFormDoc form;
    // This constructor takes the template names directly, so no frame is needed.
    CLinkedBillDlg dialog(form, QStringList{QStringLiteral("进账单")});
    EXPECT_FALSE(dialog.m_btnOK->isEnabled());
    dialog.m_cboTemplates->setEditText(QStringLiteral("没有这张票据"));
    dialog.m_btnAdd->click();
    EXPECT_EQ(ListTexts(*dialog.m_list), QStringList{QStringLiteral("没有这张票据")});
    EXPECT_EQ(form.m_arrLinkedBills, QStringList{QStringLiteral("没有这张票据")});
    EXPECT_FALSE(dialog.m_btnOK->isEnabled());
    dialog.m_list->setCurrentRow(0);
    EXPECT_TRUE(dialog.m_btnOK->isEnabled());
    // The dialog is not run modally: click() calls the handler at once, and result() keeps the
    // code it closed with.
    dialog.m_btnOK->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_strLinked, QStringLiteral("没有这张票据"));
}

TEST(LinkedBillDlg, ARefusedNameIsToldAndNotAdded)
{
    // Has to exist before the click, so that the refusal ends up in its texts.
    MessageLog messages;
    CFormDoc form;
    CLinkedBillDlg dialog(form, QStringList{});
    dialog.m_cboTemplates->setEditText(QStringLiteral("工行.进账单"));
    dialog.m_btnAdd->click();
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("工行.进账单")));
    EXPECT_TRUE(ListTexts(*dialog.m_list).isEmpty());
    EXPECT_TRUE(form.m_arrLinkedBills.isEmpty());
}

TEST(LinkedBillDlg, ADoubleClickChoosesTheEntry)
{
    CFormDoc form;
    form.m_arrLinkedBills = QStringList{"C", "A"};
    CLinkedBillDlg dialog(form, QStringList{});
    ASSERT_EQ(ListTexts(*dialog.m_list), (QStringList{"A", "C"}));
    dialog.m_list->setCurrentRow(1);
    // Emitting the signal moves no selection, so row 1 is made current first, as a real double
    // click would do.
    Q_EMIT dialog.m_list->itemDoubleClicked(dialog.m_list->item(1));
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_strLinked, "C");
}

TEST(LinkedBillDlg, CancelAndEscapeTakeBackTheAddedNamesButOkKeepsThem)
{
    struct Row {
        const char* name;
        std::function<void(CLinkedBillDlg&)> close;
        QStringList expected;
    };
    // Qt turns the Escape key into reject(), so that row calls it directly. A is linked from the
    // start, which leaves OK enabled for the last row.
    const Row rows[] = {
        {"Cancel", [](CLinkedBillDlg& d) { d.m_btnCancel->click(); }, {"A"}},
        {"Escape", [](CLinkedBillDlg& d) { d.reject(); }, {"A"}},
        {"Ok", [](CLinkedBillDlg& d) { d.m_btnOK->click(); }, {"A", "B", "B"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CFormDoc form;
        form.m_arrLinkedBills = QStringList{"A"};
        CLinkedBillDlg dialog(form, QStringList{"B"});
        // B is the sole template and stays chosen after the first click, so the second click adds
        // it again.
        dialog.m_cboTemplates->setCurrentIndex(0);
        dialog.m_btnAdd->click();
        dialog.m_btnAdd->click();
        EXPECT_EQ(ListTexts(*dialog.m_list), (QStringList{"A", "B", "B"}));
        row.close(dialog);
        EXPECT_EQ(form.m_arrLinkedBills, row.expected);
    }
}

} // namespace
