// The preset data manager on the real dialog over a temporary account set:
// lists, rows and columns, the save question when leaving a changed list,
// deleting lists, locks, damaged documents, and the name dialogs it uses.
#include "PresetBaseFixtures.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridView.h"
#include "platform/Profile.h"
#include "presetdata/CAddFieldDlg.h"
#include "presetdata/CAddInfoDlg.h"
#include "presetdata/CPresetDataDlg.h"
#include "presetdata/CustomerDataChoosers.h"
#include "presetdata/PresetGrid.h"

#include <QListWidget>
#include <QTest>

namespace {

// Most tests work on this list. It is one of the built-in lists, so the deletion tests use 客户
// where a list really has to go.
const QString kPayees = QStringLiteral("收款人列表");

// Texts come back in display order, so comparing them with the stored names checks the order as
// well as the content.
QStringList Entries(const QListWidget& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}

// Double-clicks the entry of a list as the user does.
void DoubleClickEntry(QListWidget& list, const QString& name)
{
    // The ASSERT here leaves only this helper, not the calling test, which then goes on without
    // the list having been opened.
    const QList<QListWidgetItem*> items = list.findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    // visualItemRect gives viewport coordinates, so both clicks are sent to the viewport and not
    // to the list widget itself.
    const QPoint at = list.visualItemRect(items.first()).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

// Chinese text as typed: the edit changes and tells it was edited.
void Type(QLineEdit& edit, const QString& text)
{
    // setText alone emits textChanged but not textEdited, which Qt keeps for the user's own
    // typing. The signal is sent by hand so that whatever listens for edits also runs.
    edit.setText(text);
    Q_EMIT edit.textEdited(text);
}

// Makes the entry current without opening it. The open list stays what it was, and the deletion
// tests rely on this to have one list open and another selected.
void SelectEntry(QListWidget& list, const QString& name)
{
    const QList<QListWidgetItem*> items = list.findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    list.setCurrentItem(items.first());
}

// Answers the new-list dialog with a typed name; records what it refused.
std::function<int(QDialog&)> TypeListName(const QString& typed)
{
    // The name is captured by value because the returned function runs later, when the dialog
    // comes up. A dialog of another class makes the reference cast throw, which fails the test.
    return [typed](QDialog& d) {
        auto& dlg = dynamic_cast<CAddInfoDlg&>(d);
        dlg.NameEdit()->setText(typed);
        // A name that leaves OK disabled ends as a cancel with no message. Clicking a disabled
        // button would do nothing.
        if (!dlg.OkButton()->isEnabled())
            return int(IDCANCEL);
        dlg.OkButton()->click();
        // After a refused name the result is not IDOK, so the dialog is answered with a cancel
        // instead of waiting for another name.
        return dlg.result() == IDOK ? int(IDOK) : int(IDCANCEL);
    };
}

// Writes three lists and shows a fresh dialog for each test. Members are destroyed in reverse
// order, so the dialog goes first, while the login state and database in m_set still exist; keep
// m_set declared before m_dlg.
class PresetDataDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Column 0 and row 0 are headers in the grid, so this list of two columns and two data
        // rows opens as 3 columns by 3 rows. The tests below count from there.
        PresetAccountSet::WriteList(kPayees, {{"收款人全称", "收款人账号"}, {"甲公司", "001"}, {"乙公司", "002"}});
        PresetAccountSet::WriteList(QStringLiteral("用途表"), {{"用途"}, {"货款"}});
        PresetAccountSet::WriteList(QStringLiteral("客户"), {{"名称"}, {"丙"}});
        m_dlg = std::make_unique<CPresetDataDlg>();
        m_dlg->show();
    }

    CGridlet2000& Grid() { return m_dlg->Grid(); }
    CExtButton& Button(int id) { return *m_dlg->Button(id); }

    PresetAccountSet m_set;
    std::unique_ptr<CPresetDataDlg> m_dlg;
};

} // namespace

// With no list open, everything that works on a list is disabled. The global grid pointer must
// follow the dialog's lifetime: set while it exists, null once it is destroyed.
TEST_F(PresetDataDlgTest, OpensWithTheListsSortedAndNothingToEdit)
{
    EXPECT_EQ(Entries(m_dlg->ListBox()), CustomerDataListNames());
    EXPECT_EQ(m_dlg->ListBox().count(), 3);
    EXPECT_EQ(thePresetGrid, &Grid());
    for (int id : {CPresetDataDlg::IDC_ADD_COLUMN, CPresetDataDlg::IDC_ADD_ROW, CPresetDataDlg::IDC_SAVE,
                   CPresetDataDlg::IDC_EXPORT, CPresetDataDlg::IDC_DELETE_LIST})
        EXPECT_FALSE(Button(id).isEnabled()) << id;
    EXPECT_EQ(m_dlg->GroupBox().Text(), "数据详细资料管理");
    // From here m_dlg is null, so Grid() and Button() can't be used any more.
    m_dlg.reset();
    EXPECT_EQ(thePresetGrid, nullptr);
}

TEST_F(PresetDataDlgTest, ADoubleClickOpensTheListWithItsNameCellsColouredAndTextCells)
{
    DoubleClickEntry(m_dlg->ListBox(), kPayees);
    EXPECT_EQ(m_dlg->CurrentList(), kPayees);
    EXPECT_EQ(m_dlg->GroupBox().Text(), "数据详细资料管理(收款人列表)");
    // Cell arguments are column, row, sheet: this is the first data column of the second data row.
    EXPECT_EQ(Grid().GetCellText(1, 2, 0), "乙公司");
    // The cell's back colour is an index, which has to be looked up in the palette before it can
    // be compared with a colour.
    EXPECT_EQ(Grid().GetPaletteColor(Grid().GetCellBackColor(2, 0, 0)), CPresetDataDlg::kNameCellColor);
    EXPECT_EQ(Grid().GetCellNumType(2, 1, 0), 7);
    // The file holds plain texts only, so the name colour and the cell type are applied on
    // opening. That must not count as a change, or leaving an untouched list would ask about
    // saving.
    EXPECT_FALSE(Grid().IsModified());
    for (int id : {CPresetDataDlg::IDC_ADD_COLUMN, CPresetDataDlg::IDC_ADD_ROW, CPresetDataDlg::IDC_SAVE,
                   CPresetDataDlg::IDC_SORT, CPresetDataDlg::IDC_IMPORT, CPresetDataDlg::IDC_EXPORT})
        EXPECT_TRUE(Button(id).isEnabled()) << id;
}

TEST_F(PresetDataDlgTest, RowsAndColumnsEditedAndSavedReadBack)
{
    ASSERT_TRUE(m_dlg->OpenList(kPayees));
    // A new row, filled in; a new column named through the column dialog.
    QTest::mouseClick(&Button(CPresetDataDlg::IDC_ADD_ROW), Qt::LeftButton);
    // Three rows become four, so the new row has index 3. It must get the same number type as the
    // cells of a loaded list.
    ASSERT_EQ(Grid().GetRows(0), 4);
    EXPECT_EQ(Grid().GetCellNumType(1, 3, 0), 7);
    Grid().SetCellText(1, 3, 0, QStringLiteral("丁公司"));
    Grid().SetCellText(1, 1, 0, QStringLiteral("甲公司（新）"));
    {
        ModalLog modals([](QDialog& d) {
            auto& dlg = dynamic_cast<CAddFieldDlg&>(d);
            dlg.show();
            EXPECT_EQ(dlg.windowTitle(), "增加列");
            // The blanks around the name are deliberate: the column title checked below is the
            // trimmed text.
            Type(*dlg.NameEdit(), QStringLiteral(" 电话 "));
            dlg.OkButton()->click();
            return dlg.result();
        });
        QTest::mouseClick(&Button(CPresetDataDlg::IDC_ADD_COLUMN), Qt::LeftButton);
    }
    // The new column goes to the end: columns 0 to 2 were there, so it has index 3.
    ASSERT_EQ(Grid().GetCols(0), 4);
    EXPECT_EQ(Grid().GetCellText(3, 0, 0), "电话");
    // Row 2 (乙公司) goes.
    Grid().SelectRange(1, 2, 2, 2);
    // Once this row is gone, 丁公司 moves from row 3 to row 2, which is why it comes last in the
    // saved rows.
    QTest::mouseClick(&Button(CPresetDataDlg::IDC_DELETE_ROWS), Qt::LeftButton);
    EXPECT_TRUE(Grid().IsModified());

    QTest::mouseClick(&Button(CPresetDataDlg::IDC_SAVE), Qt::LeftButton);
    EXPECT_FALSE(Grid().IsModified());
    // Reads the file and not the grid, so it proves what was stored. Cells never filled in, such
    // as the new column's, come back as empty texts.
    EXPECT_EQ(PresetAccountSet::ReadList(kPayees),
              (std::vector<QStringList>{{"收款人全称", "收款人账号", "电话"}, {"甲公司（新）", "001", ""}, {"丁公司", "", ""}}));
}

TEST_F(PresetDataDlgTest, RenamingAndDeletingColumns)
{
    ASSERT_TRUE(m_dlg->OpenList(kPayees));
    // Selects a single cell of column 2. Renaming and deleting take their column from the
    // selection, which stays in force through the rest of the test.
    Grid().SelectRange(2, 1, 2, 1);
    {
        MessageLog messages;
        // The log is captured by reference and declared first, so it outlives the function that
        // reads it.
        ModalLog modals([&](QDialog& d) {
            auto& dlg = dynamic_cast<CAddFieldDlg&>(d);
            dlg.show();
            // The class that adds columns also renames them; here it has another title and starts
            // with the present name.
            EXPECT_EQ(dlg.windowTitle(), "修改列名");
            EXPECT_EQ(dlg.NameEdit()->text(), "收款人账号");
            // Another column's name is taken.
            Type(*dlg.NameEdit(), QStringLiteral("收款人全称"));
            dlg.OkButton()->click();
            // A refused name leaves the dialog usable, so the next name is typed into the same
            // one.
            EXPECT_EQ(messages.Texts(), QStringList{"字段名重复，请重新输入字段名！"});
            Type(*dlg.NameEdit(), QStringLiteral("账号"));
            dlg.OkButton()->click();
            return dlg.result();
        });
        m_dlg->OnRenameColumn();
    }
    EXPECT_EQ(Grid().GetCellText(2, 0, 0), "账号");
    {
        MessageLog messages(IDNO);
        // Answered with no, the deletion leaves all three columns, and the same call can be
        // repeated below with yes.
        m_dlg->OnDeleteColumns();
        EXPECT_EQ(messages.Texts(), QStringList{"删除后不能恢复，是否确定删除此列？"});
        EXPECT_EQ(Grid().GetCols(0), 3);
    }
    MessageLog messages(IDYES);
    m_dlg->OnDeleteColumns();
    EXPECT_EQ(Grid().GetCols(0), 2);
    EXPECT_EQ(Grid().GetCellText(1, 0, 0), "收款人全称");
}

TEST_F(PresetDataDlgTest, DeletingRowsTwoToFourRemovesExactlyThree)
{
    PresetAccountSet::WriteList(QStringLiteral("客户"), {{"名称"}, {"1"}, {"2"}, {"3"}, {"4"}, {"5"}});
    ASSERT_TRUE(m_dlg->OpenList(QStringLiteral("客户")));
    // Both ends of the range are included. Of rows 0 to 5, rows 2, 3 and 4 go, which leaves three,
    // and the old row 5 with text "5" becomes row 2.
    Grid().SelectRange(1, 2, 1, 4);
    m_dlg->OnDeleteRows();
    ASSERT_EQ(Grid().GetRows(0), 3);
    EXPECT_EQ(Grid().GetCellText(1, 1, 0), "1");
    EXPECT_EQ(Grid().GetCellText(1, 2, 0), "5");
}

TEST_F(PresetDataDlgTest, SortFirstAscendingThenDescending)
{
    PresetAccountSet::WriteList(QStringLiteral("客户"), {{"名称", "号"}, {"b", "2"}, {"c", "3"}, {"a", "1"}});
    ASSERT_TRUE(m_dlg->OpenList(QStringLiteral("客户")));
    // The value turns over with each sort: it starts at 1, is 0 after the ascending sort and 1
    // again after the descending one. The first sort is therefore ascending.
    EXPECT_EQ(m_dlg->SortDirection(), 1);
    Grid().SelectRange(1, 1, 1, 1);
    m_dlg->OnSort();
    EXPECT_EQ(m_dlg->SortDirection(), 0);
    EXPECT_EQ((QStringList{Grid().GetCellText(1, 1, 0), Grid().GetCellText(1, 2, 0), Grid().GetCellText(1, 3, 0)}),
              (QStringList{"a", "b", "c"}));
    // Whole rows move, not just the sorted column: "1" was stored beside "a" and must still be
    // there.
    EXPECT_EQ(Grid().GetCellText(2, 1, 0), "1");
    m_dlg->OnSort();
    EXPECT_EQ(m_dlg->SortDirection(), 1);
    EXPECT_EQ(Grid().GetCellText(1, 1, 0), "c");
    // The corner cell of the names row must stay empty after sorting.
    EXPECT_EQ(Grid().GetCellText(0, 0, 0), "");
}

// Each case edits the payees' list, double-clicks another one and gives one answer, then compares
// three things: the list now open, the file and the grid's changed state.
TEST_F(PresetDataDlgTest, LeavingAChangedListAsksAndEachAnswerKeepsItsPromise)
{
    struct Case {
        const char* what;
        int answer;
        bool switched;
        QString storedFirst;  // column 1 of row 1 of the payees' file afterwards
        bool stillChanged;
    };
    const Case cases[] = {
        {"是 saves, then switches", IDYES, true, QStringLiteral("改过"), false},
        {"否 drops the change and switches", IDNO, true, QStringLiteral("甲公司"), false},
        {"取消 stays on the changed list", IDCANCEL, false, QStringLiteral("甲公司"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is written anew for each case, because the first case saves 改过 into it and the
        // later ones expect 甲公司.
        PresetAccountSet::WriteList(kPayees, {{"收款人全称"}, {"甲公司"}});
        m_dlg = std::make_unique<CPresetDataDlg>();
        m_dlg->show();
        ASSERT_TRUE(m_dlg->OpenList(kPayees));
        Grid().SetCellText(1, 1, 0, QStringLiteral("改过"));
        MessageLog messages(c.answer);
        DoubleClickEntry(m_dlg->ListBox(), QStringLiteral("客户"));
        EXPECT_EQ(messages.Texts(), QStringList{"资料已修改，想保存吗？"});
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages().first().caption, "退出");
        EXPECT_EQ(m_dlg->CurrentList(), c.switched ? QStringLiteral("客户") : kPayees);
        // Index [1][0] is the first data row and first data column: ReadList keeps the names row
        // as row 0 but leaves out grid column 0.
        EXPECT_EQ(PresetAccountSet::ReadList(kPayees)[1][0], c.storedFirst);
        EXPECT_EQ(bool(Grid().IsModified()), c.stillChanged);
        if (!c.switched) {
            // After a cancel the edit lives on only in the grid, while the file still holds the
            // old text.
            EXPECT_EQ(Grid().GetCellText(1, 1, 0), "改过");
        }
    }
}

TEST_F(PresetDataDlgTest, ANewListIsCreatedEmptyAndOpened)
{
    // Typed with blanks on both sides; the list, its file and the group title all carry the
    // trimmed name.
    ModalLog modals(TypeListName(QStringLiteral("  供应商 ")));
    QTest::mouseClick(&Button(CPresetDataDlg::IDC_ADD_LIST), Qt::LeftButton);
    EXPECT_EQ(modals.Dialogs(), QStringList{"CAddInfoDlg"});
    EXPECT_EQ(m_dlg->CurrentList(), "供应商");
    EXPECT_TRUE(Entries(m_dlg->ListBox()).contains("供应商"));
    // The file exists as soon as the list is added, without pressing save.
    ASSERT_TRUE(PresetAccountSet::ListFileExists(QStringLiteral("供应商")));
    // One column and one row are just the headers, so the new list has neither columns nor data
    // yet.
    EXPECT_EQ(Grid().GetCols(0), 1);
    EXPECT_EQ(Grid().GetRows(0), 1);
    EXPECT_TRUE(Button(CPresetDataDlg::IDC_ADD_COLUMN).isEnabled());
    EXPECT_EQ(m_dlg->GroupBox().Text(), "数据详细资料管理(供应商)");
}

// Three kinds of refusal have their own message: characters not allowed, a name the program uses
// itself, and a list that exists. 收款人 is of the second kind although no such list is there.
TEST_F(PresetDataDlgTest, ANewListNeedsANameSafeAsAFileNameAndNotTaken)
{
    const struct {
        const char* typed;
        const char* refusal;  // the start of the message; empty when none is shown
    } cases[] = {
        {"a/b", "资料名称只能由"},     {"a\\b", "资料名称只能由"}, {"x[1]", "资料名称只能由"},
        {"k=v", "资料名称只能由"},     {"收款人", "软件内部使用"},    {"客户", "已有该资料"},
        {"收款人列表", "已有该资料"}, {"../外面", ""},
    };
    const QStringList before = CustomerDataListNames();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        MessageLog messages;
        ModalLog modals(TypeListName(QString::fromUtf8(c.typed)));
        m_dlg->OnAddList();
        // The first character of an empty refusal is the terminating zero, so that case expects no
        // message at all.
        EXPECT_EQ(messages.Texts().size(), *c.refusal ? 1 : 0);
        if (!messages.Texts().isEmpty()) {
            EXPECT_TRUE(messages.Texts().first().startsWith(QString::fromUtf8(c.refusal)))
                << messages.Texts().first().toStdString();
        }
        EXPECT_EQ(CustomerDataListNames(), before);
        EXPECT_EQ(Entries(m_dlg->ListBox()), before);
        EXPECT_TRUE(m_dlg->CurrentList().isEmpty());
        // Counting the files as well shows that a refused name leaves nothing behind in the
        // folder, not even a file the name list would pass over.
        EXPECT_EQ(QDir(CustomerDataFolder()).entryList(QDir::Files).size(), before.size());
    }
}

TEST_F(PresetDataDlgTest, DeletingAListAsksFirstAndBuiltInListsStay)
{
    {
        MessageLog messages;
        // No list is open in this test; deletion works on the selected entry.
        SelectEntry(m_dlg->ListBox(), QStringLiteral("用途表"));
        QTest::mouseClick(&Button(CPresetDataDlg::IDC_DELETE_LIST), Qt::LeftButton);
        // A built-in list is refused with this one message and no question comes before it.
        EXPECT_EQ(messages.Texts(), QStringList{"用途表不能被删除"});
        EXPECT_TRUE(PresetAccountSet::ListFileExists(QStringLiteral("用途表")));
    }
    SelectEntry(m_dlg->ListBox(), QStringLiteral("客户"));
    {
        MessageLog messages(IDNO);
        m_dlg->OnDeleteList();
        ASSERT_EQ(messages.Texts().size(), 1);
        EXPECT_TRUE(messages.Texts().first().startsWith("确定要删除资料“客户”吗"));
        EXPECT_TRUE(PresetAccountSet::ListFileExists(QStringLiteral("客户")));
        EXPECT_TRUE(Entries(m_dlg->ListBox()).contains("客户"));
    }
    // The selection has survived the earlier no, so the same entry is now deleted.
    MessageLog messages(IDYES);
    m_dlg->OnDeleteList();
    EXPECT_FALSE(PresetAccountSet::ListFileExists(QStringLiteral("客户")));
    EXPECT_FALSE(Entries(m_dlg->ListBox()).contains("客户"));
    EXPECT_TRUE(m_dlg->CurrentList().isEmpty());
    EXPECT_FALSE(Button(CPresetDataDlg::IDC_DELETE_LIST).isEnabled());
}

TEST_F(PresetDataDlgTest, DeletingAnotherListWhileTheOpenOneIsChangedAsksAboutTheChanges)
{
    ASSERT_TRUE(m_dlg->OpenList(kPayees));
    Grid().SetCellText(1, 1, 0, QStringLiteral("改过"));
    SelectEntry(m_dlg->ListBox(), QStringLiteral("客户"));
    {
        // 是 to the deletion, 取消 to the save question: nothing happens.
        MessageLog messages;
        // Answers are used in the order queued: the first goes to the deletion question, the
        // second to the save question.
        messages.QueueAnswer(IDYES);
        messages.QueueAnswer(IDCANCEL);
        m_dlg->OnDeleteList();
        EXPECT_EQ(messages.Texts().size(), 2);
        // value(1) gives an empty text when the second message is absent, where an index would run
        // past the end.
        EXPECT_EQ(messages.Texts().value(1), "资料已修改，想保存吗？");
        EXPECT_TRUE(PresetAccountSet::ListFileExists(QStringLiteral("客户")));
        EXPECT_EQ(m_dlg->CurrentList(), kPayees);
        EXPECT_EQ(Grid().GetCellText(1, 1, 0), "改过");
    }
    MessageLog messages;
    messages.QueueAnswer(IDYES);
    messages.QueueAnswer(IDYES);
    m_dlg->OnDeleteList();
    EXPECT_FALSE(PresetAccountSet::ListFileExists(QStringLiteral("客户")));
    // Yes to both deletes 客户 and stores the edit of the payees' list. Afterwards no list is open,
    // although the payees' file is still there.
    EXPECT_EQ(PresetAccountSet::ReadList(kPayees)[1][0], "改过");
    EXPECT_TRUE(m_dlg->CurrentList().isEmpty());
}

TEST_F(PresetDataDlgTest, ADamagedDocumentIsReportedAndTheOpenListStays)
{
    ASSERT_TRUE(m_dlg->OpenList(kPayees));
    QFile damaged(CustomerDataPath(QStringLiteral("客户")));
    // Replaces a valid document with text that can't be loaded. The file is closed before opening
    // the list so that the bytes have reached it.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a grid document");
    damaged.close();
    MessageLog messages;
    EXPECT_FALSE(m_dlg->OpenList(QStringLiteral("客户")));
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().first().startsWith("客户资料“客户”无法打开。")) << messages.Texts().first().toStdString();
    // A failed load must not touch the grid: both the open list's name and its cells stay.
    EXPECT_EQ(m_dlg->CurrentList(), kPayees);
    EXPECT_EQ(Grid().GetCellText(1, 1, 0), "甲公司");
}

TEST_F(PresetDataDlgTest, ALockedListIsReadOnlyForItsUserOnly)
{
    // The lock is an integer stored under the user's name and the list's name, so it holds for
    // this pair alone.
    ASSERT_TRUE(Profile::WriteInt(GetAppFolder() + "/varnel.dat", QStringLiteral("张三"), kPayees, 1));
    ASSERT_TRUE(m_dlg->OpenList(kPayees));
    EXPECT_TRUE(m_dlg->IsLocked());
    for (int id : {CPresetDataDlg::IDC_ADD_COLUMN, CPresetDataDlg::IDC_ADD_ROW, CPresetDataDlg::IDC_RENAME_COLUMN,
                   CPresetDataDlg::IDC_DELETE_COLUMN, CPresetDataDlg::IDC_DELETE_ROWS, CPresetDataDlg::IDC_IMPORT,
                   CPresetDataDlg::IDC_SAVE, CPresetDataDlg::IDC_SORT})
        EXPECT_FALSE(Button(id).isEnabled()) << id;
    // Export only reads the list, so it stays available under a lock.
    EXPECT_TRUE(Button(CPresetDataDlg::IDC_EXPORT).isEnabled());
    EXPECT_EQ(Grid().View()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The Delete key clears nothing.
    Grid().SelectRange(1, 1, 1, 1);
    QTest::keyClick(Grid().View(), Qt::Key_Delete);
    EXPECT_EQ(Grid().GetCellText(1, 1, 0), "甲公司");

    AppState().m_strUserName = QStringLiteral("李四");
    // Opening the list again works out the lock for the user now logged in and must also give back
    // the editing turned off before.
    ASSERT_TRUE(m_dlg->OpenList(kPayees));
    EXPECT_FALSE(m_dlg->IsLocked());
    EXPECT_TRUE(Button(CPresetDataDlg::IDC_SAVE).isEnabled());
    EXPECT_NE(Grid().View()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(PresetDataDlgTest, ClosingAChangedListAsks)
{
    ASSERT_TRUE(m_dlg->OpenList(kPayees));
    Grid().SetCellText(1, 1, 0, QStringLiteral("改过"));
    {
        // Cancel keeps the dialog open with its change, so the second exit asks again and can
        // save.
        MessageLog messages(IDCANCEL);
        m_dlg->OnExit();
        EXPECT_EQ(messages.Texts(), QStringList{"资料已修改，想保存吗？"});
        EXPECT_TRUE(m_dlg->isVisible());
    }
    MessageLog messages(IDYES);
    m_dlg->OnExit();
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(PresetAccountSet::ReadList(kPayees)[1][0], "改过");
}

TEST(PresetLists, BuiltInListsLocksReadingAndWholeMatches)
{
    // Sets the account set and user that the list functions below work with, so it has to live
    // until the end of the test.
    PresetAccountSet set;
    for (const char* name : {"汇款人列表", "收款人列表", "用途表"})
        EXPECT_TRUE(PresetLists::IsBuiltInList(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(PresetLists::IsBuiltInList(QStringLiteral("收款人")));

    const QString varnel = GetAppFolder() + QStringLiteral("/varnel.dat");
    ASSERT_TRUE(Profile::WriteInt(varnel, QStringLiteral("张三"), QStringLiteral("客户"), 1));
    // Only the value 1 locks here; an entry of 2 leaves the list open to editing.
    ASSERT_TRUE(Profile::WriteInt(varnel, QStringLiteral("张三"), QStringLiteral("用途表"), 2));
    EXPECT_TRUE(PresetLists::IsListLocked(QStringLiteral("张三"), QStringLiteral("客户")));
    EXPECT_FALSE(PresetLists::IsListLocked(QStringLiteral("张三"), QStringLiteral("用途表")));
    EXPECT_FALSE(PresetLists::IsListLocked(QStringLiteral("李四"), QStringLiteral("客户")));

    // The first entry begins with 甲公司 but isn't equal to it, so the search must go on to index 2.
    // Case is ignored, so "abc" finds index 1, while a mere part of an entry gives -1.
    const QStringList entries{"甲公司分部", "ABC", "甲公司"};
    EXPECT_EQ(PresetLists::FindWhole(entries, "甲公司"), 2);
    EXPECT_EQ(PresetLists::FindWhole(entries, "abc"), 1);
    EXPECT_EQ(PresetLists::FindWhole(entries, "甲"), -1);
    EXPECT_EQ(PresetLists::FindWhole(entries, "AB"), -1);

    PresetAccountSet::WriteList(QStringLiteral("客户"), {{"名称"}, {"甲"}});
    GridModel model;
    QString error;
    EXPECT_TRUE(PresetLists::ReadList(QStringLiteral("客户"), model, &error));
    EXPECT_EQ(model.CellText(1, 1, 0), "甲");
    // A name that leads out of the folder is refused as invalid, with another message than a
    // proper name that has no file.
    GridModel refused;
    EXPECT_FALSE(PresetLists::ReadList(QStringLiteral("../客户"), refused, &error));
    EXPECT_EQ(error, "客户资料名称“../客户”无效。");
    EXPECT_FALSE(PresetLists::ReadList(QStringLiteral("没有"), refused, &error));
    EXPECT_EQ(error, "客户资料“没有”不存在。");
}
