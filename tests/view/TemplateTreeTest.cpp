// The template tree over a real account set: which files become items, their
// texts and order, folders against templates, and the context menu's rules.
#include "view/CTemplateTree.h"
#include "view/CTemplateTreeBar.h"
#include "view/TemplateTreeWalk.h"

#include "LoginStateScope.h"
#include "TempProgram.h"
#include "core/CAppState.h"

#include <QDir>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class TemplateTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState().m_strAccountSet = QStringLiteral("甲");
        m_set = m_program.MakeAccountSet(QStringLiteral("甲"));
    }

    QString Make(const QString& relative) const
    {
        if (relative.endsWith('/')) {
            QDir().mkpath(m_set + '/' + relative);
            return m_set + '/' + relative.chopped(1);
        }
        return m_program.WriteFile(QStringLiteral("帐套/甲/") + relative, "x");
    }

    static QStringList ChildTexts(const QTreeWidgetItem* item)
    {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }

    TempProgram m_program;
    LoginStateScope m_loginState;
    QString m_set;
};

TEST(TemplateTreeWalk, ItemTextIsTheNameCutBeforeItsFirstDot)
{
    const struct {
        const char* path;
        const char* text;
    } rows[] = {
        {"/p/支票/a.b.che", "a"},
        {"/p/支票/2006.1", "2006"},
        {"支票\\北京市\\转账支票.che", "转账支票"},
        {"/p/支票/无后缀", "无后缀"},
        {"/p/支票/.che", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TemplateItemText(QString::fromUtf8(row.path)), QString::fromUtf8(row.text)) << row.path;
}

TEST(TemplateTreeWalk, TemplateFilesAreThoseWithCheAnywhereInTheirName)
{
    const struct {
        const char* name;
        bool isTemplate;
    } rows[] = {
        {"a.che", true}, {"x.chex", true}, {"a.che.bak", true}, {"B.CHE", true},
        {"note.txt", false}, {"che", false}, {"a.ch", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsTemplateFileName(QString::fromUtf8(row.name)), row.isTemplate) << row.name;
}

TEST_F(TemplateTreeTest, ListsFoldersAndTemplatesBelow支票SortedTogetherByText)
{
    Make(QStringLiteral("支票/上海市/转账支票.che"));
    Make(QStringLiteral("支票/北京市/现金支票.che"));
    Make(QStringLiteral("支票/北京市/进账单.che.bak"));
    Make(QStringLiteral("支票/a.b.che"));
    Make(QStringLiteral("支票/x.chex"));
    Make(QStringLiteral("支票/Zeta.che"));
    Make(QStringLiteral("支票/alpha.che"));
    Make(QStringLiteral("支票/说明.txt"));
    Make(QStringLiteral("支票/2006.1/"));
    Make(QStringLiteral("票据/其他.che"));  // outside 支票: not listed
    const QString before = QDir::currentPath();

    CTemplateTree tree;
    tree.ReloadTree();

    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("支票"));
    EXPECT_TRUE(root->font(0).bold());
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(tree.GetItemPath(root), m_set + QStringLiteral("/支票"));
    EXPECT_EQ(root->data(0, CTemplateTree::kImageRole).toInt(), CTemplateTree::IMAGE_ROOT);
    // Digits, then Latin letters without regard to case, then Chinese by pinyin (bei before shang).
    EXPECT_EQ(ChildTexts(root), (QStringList{"2006", "a", "alpha", "x", "Zeta", QStringLiteral("北京市"),
                                             QStringLiteral("上海市")}));
    QTreeWidgetItem* beijing = root->child(5);
    // jin before xian, though 现 comes before 进 in code points.
    EXPECT_EQ(ChildTexts(beijing), (QStringList{QStringLiteral("进账单"), QStringLiteral("现金支票")}));

    const struct {
        const char* relative;
        bool folder;
        int image, selectedImage;
    } rows[] = {
        {"支票/北京市", true, 2, 3},
        {"支票/2006.1", true, 2, 3},
        {"支票/北京市/现金支票.che", false, 4, 5},
        {"支票/北京市/进账单.che.bak", false, 4, 5},
        {"支票/x.chex", false, 4, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.relative);
        QTreeWidgetItem* item = tree.FindItemByPath(m_set + '/' + QString::fromUtf8(row.relative));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(tree.IsFolder(item), row.folder);
        EXPECT_EQ(item->data(0, CTemplateTree::kImageRole).toInt(), row.image);
        EXPECT_EQ(item->data(0, CTemplateTree::kSelectedImageRole).toInt(), row.selectedImage);
    }
    EXPECT_TRUE(tree.IsFolder(root));
    EXPECT_EQ(tree.FindItemByPath(m_set + QStringLiteral("/支票/说明.txt")), nullptr);
    EXPECT_EQ(tree.FindItemByPath(m_set + QStringLiteral("/支票/北京市/现金支票.CHE")), nullptr);
    EXPECT_EQ(tree.FindItemByText(QStringLiteral("现金支票")),
              tree.FindItemByPath(m_set + QStringLiteral("/支票/北京市/现金支票.che")));
    EXPECT_EQ(tree.FindTopItem(QStringLiteral("支票")), root);

    tree.SelectItem(tree.FindItemByText(QStringLiteral("现金支票")));
    EXPECT_EQ(tree.GetSelectedFolder(), m_set + QStringLiteral("/支票/北京市"));
    EXPECT_EQ(QDir::currentPath(), before);  // the walk never moves the process's current folder
}

TEST_F(TemplateTreeTest, AMissing支票FolderIsCreatedAndShowsTheRootAlone)
{
    CTemplateTree tree;
    tree.ReloadTree();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0);
    EXPECT_TRUE(QFileInfo(m_set + QStringLiteral("/支票")).isDir());
}

TEST_F(TemplateTreeTest, ContextMenuRulesFollowTheItem)
{
    Make(QStringLiteral("支票/北京市/现金支票.che"));
    CTemplateTree tree;
    tree.ReloadTree();
    QTreeWidgetItem* root = tree.topLevelItem(0);
    QTreeWidgetItem* folder = tree.FindItemByText(QStringLiteral("北京市"));
    QTreeWidgetItem* bill = tree.FindItemByText(QStringLiteral("现金支票"));
    QTreeWidgetItem* branch = tree.InsertFolderItem(CTemplateTree::kShortcutBranchText, QString(), 1, 1, nullptr);
    QTreeWidgetItem* shortcut = tree.InsertFileItem(m_set + QStringLiteral("/支票/北京市/现金支票.che"), 4, 5, branch);

    using T = CTemplateTree;
    const int ids[] = {T::ID_NEW_FOLDER, T::ID_NEW_CHEQUE, T::ID_CREATE_SHORTCUT, T::ID_REMOVE_SHORTCUT, T::ID_OPEN,
                       T::ID_DELETE,     T::ID_RENAME,     T::ID_REFRESH,         T::ID_IMPORT,          T::ID_EXPORT};
    // Columns in the order of ids: 新建文件夹 新建支票 创建常用方式 删除常用方式 打开 删除 重命名 刷新 导入 导出.
    const struct {
        const char* name;
        QTreeWidgetItem* item;
        const char* allowed;
    } rows[] = {
        {"nothing selected", nullptr, "1110100111"},
        {"root", root, "1100100111"},
        {"folder", folder, "1100111111"},
        {"template", bill, "1110111111"},
        {"shortcut branch", branch, "0100100100"},
        {"shortcut", shortcut, "0101111100"},
    };
    for (const auto& row : rows)
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(tree.IsCommandAllowed(ids[i], row.item), row.allowed[i] == '1') << row.name << " command " << ids[i];
}

TEST_F(TemplateTreeTest, ContextMenuHasNoServerCommandsAndTheViewsCommandDisabled)
{
    Make(QStringLiteral("支票/现金支票.che"));
    CTemplateTree tree;
    tree.ReloadTree();
    tree.SelectItem(tree.FindItemByText(QStringLiteral("现金支票")));
    QSignalSpy viewCommands(&tree, &CTemplateTree::ViewCommandRequested);

    std::unique_ptr<QMenu> menu = tree.CreateContextMenu();
    QStringList texts, enabled;
    for (QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->isEnabled() && !action->isSeparator())
            enabled << action->text();
    }
    EXPECT_EQ(texts, (QStringList{"新建文件夹", "新建支票", "创建常用方式", "删除常用方式", "-", "打开", "删除", "重命名",
                                  "刷新", "模版导入", "模版导出"}));
    // The file operations are the tree's own; "新建支票" waits for the view.
    EXPECT_EQ(enabled, (QStringList{"新建文件夹", "创建常用方式", "打开", "删除", "重命名", "刷新", "模版导入",
                                    "模版导出"}));
    EXPECT_FALSE(tree.OnCommand(CTemplateTree::ID_NEW_CHEQUE));
    EXPECT_EQ(viewCommands.count(), 0);

    tree.SetCommandAvailable(CTemplateTree::ID_NEW_CHEQUE, true);
    EXPECT_TRUE(tree.CreateContextMenu()->actions().at(1)->isEnabled());
    EXPECT_TRUE(tree.OnCommand(CTemplateTree::ID_NEW_CHEQUE));
    ASSERT_EQ(viewCommands.count(), 1);
    EXPECT_EQ(viewCommands.at(0).at(0).toInt(), CTemplateTree::ID_VIEW_NEW_CHEQUE);
}

TEST_F(TemplateTreeTest, DoubleClickOpensInTheViewOrOnlyReportsInAChooser)
{
    const QString bill = Make(QStringLiteral("支票/北京市/现金支票.che"));
    const struct {
        const char* name;
        bool openInView;
        const char* item;
        int opened, chosen;
    } rows[] = {
        {"pane, template", true, "现金支票", 1, 1},
        {"pane, folder", true, "北京市", 0, 0},
        {"chooser, template", false, "现金支票", 0, 1},
        {"chooser, folder", false, "北京市", 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CTemplateTree tree;
        tree.m_bOpenInView = row.openInView;
        tree.ReloadTree();
        QSignalSpy opened(&tree, &CTemplateTree::OpenTemplateRequested);
        QSignalSpy chosen(&tree, &CTemplateTree::TemplateChosen);
        tree.SelectItem(tree.FindItemByText(QString::fromUtf8(row.item)));
        tree.OnDoubleClick();
        EXPECT_EQ(opened.count(), row.opened);
        EXPECT_EQ(chosen.count(), row.chosen);
        if (row.opened) {
            EXPECT_EQ(opened.at(0).at(0).toString(), bill);
        }
        if (row.chosen) {
            EXPECT_EQ(tree.m_strSelPath, bill);
        }
    }
}

TEST_F(TemplateTreeTest, OpenAndRefreshCommands)
{
    const QString bill = Make(QStringLiteral("支票/北京市/现金支票.che"));
    CTemplateTree tree;
    tree.ReloadTree();
    QSignalSpy opened(&tree, &CTemplateTree::OpenTemplateRequested);
    QTreeWidgetItem* folder = tree.FindItemByText(QStringLiteral("北京市"));
    folder->setExpanded(false);
    tree.SelectItem(folder);
    EXPECT_TRUE(tree.OnCommand(CTemplateTree::ID_OPEN));
    EXPECT_TRUE(folder->isExpanded());
    EXPECT_EQ(opened.count(), 0);
    tree.SelectItem(tree.FindItemByText(QStringLiteral("现金支票")));
    EXPECT_TRUE(tree.OnCommand(CTemplateTree::ID_OPEN));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), bill);

    Make(QStringLiteral("支票/新票.che"));
    EXPECT_TRUE(tree.OnCommand(CTemplateTree::ID_REFRESH));
    EXPECT_NE(tree.FindItemByPath(m_set + QStringLiteral("/支票/新票.che")), nullptr);
}

TEST(TemplateTreeBarLayout, WebPartTakesTheLowerHalf)
{
    const TreeBarLayout shown = LayoutTreeBar(QSize(200, 101), true);
    EXPECT_EQ(shown.tree, QRect(0, 0, 200, 51));
    EXPECT_EQ(shown.caption, QRect(0, 51, 200, 20));
    EXPECT_EQ(shown.browser, QRect(0, 71, 200, 30));
    const TreeBarLayout hidden = LayoutTreeBar(QSize(200, 101), false);
    EXPECT_EQ(hidden.tree, QRect(0, 0, 200, 101));
    EXPECT_TRUE(hidden.caption.isEmpty());
    EXPECT_TRUE(hidden.browser.isEmpty());
}

} // namespace

TEST_F(TemplateTreeTest, TemplateTextsWalkEveryBranchButTheShortcutsDepthFirst)
{
    Make(QStringLiteral("支票/b.che"));
    Make(QStringLiteral("支票/a/x.che"));
    Make(QStringLiteral("支票/a/y.che"));
    Make(QStringLiteral("支票/c/"));
    CTemplateTree tree;
    tree.ReloadTree();
    QTreeWidgetItem* shortcuts = tree.InsertFolderItem(CTemplateTree::kShortcutBranchText, QString(), 0, 0, nullptr);
    tree.InsertFileItem(m_set + QStringLiteral("/支票/b.che"), 4, 5, shortcuts);

    EXPECT_EQ(tree.TemplateTexts(), (QStringList{"x", "y", "b"}));
    EXPECT_EQ(tree.TemplateTexts(QStringLiteral("y")), (QStringList{"x", "b"}));
}

TEST_F(TemplateTreeTest, ARegisteredHandlerMakesItsCommandAvailableAndRunsOnTheTree)
{
    Make(QStringLiteral("支票/b.che"));
    CTemplateTree tree;
    tree.ReloadTree();
    tree.SelectItem(tree.FindItemByText(QStringLiteral("b")));
    EXPECT_FALSE(tree.OnCommand(CTemplateTree::ID_UPLOAD));

    CTemplateTree* ranOn = nullptr;
    CTemplateTree::SetCommandHandler(CTemplateTree::ID_UPLOAD, [&](CTemplateTree& t) {
        ranOn = &t;
        return true;
    });
    EXPECT_TRUE(tree.IsCommandAvailable(CTemplateTree::ID_UPLOAD));
    EXPECT_TRUE(tree.OnCommand(CTemplateTree::ID_UPLOAD));
    EXPECT_EQ(ranOn, &tree);

    CTemplateTree::SetCommandHandler(CTemplateTree::ID_UPLOAD, nullptr);
    EXPECT_FALSE(tree.IsCommandAvailable(CTemplateTree::ID_UPLOAD));
}
