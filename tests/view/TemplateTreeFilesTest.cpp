// The template tree as the account set's template file manager, over a
// temporary account set with its real database: folders, deleting, renaming,
// moving by drag and drop, import, export and shortcuts, each changing disk,
// items and record tables together.
#include "view/CTemplateTree.h"

#include "Interceptors.h"
#include "controls/CExtEdit.h"
#include "LoginStateScope.h"
#include "TempProgram.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/CAppState.h"
#include "platform/Registry.h"
#include "records/CRecordTablesObserver.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CNewFolderDlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class TemplateTreeFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState().m_strAccountSet = QStringLiteral("甲");
        m_set = m_program.MakeAccountSet(QStringLiteral("甲"));
        const QString db = m_set + QStringLiteral("/记录/DATA.db");
        QString error;
        ASSERT_TRUE(CreateAccountSetDatabase(db, &error)) << error.toStdString();
        theDatabase.Close();
        theDatabase.SetDatabasePath(db);
        ASSERT_TRUE(theDatabase.Open());
        RegisterRecordTables();
        OpenRegistry()->remove(CTemplateTree::ShortcutGroup());
    }
    void TearDown() override
    {
        OpenRegistry()->remove(CTemplateTree::ShortcutGroup());
        UnregisterRecordTables();
        theDatabase.Close();
        theDatabase.SetDatabasePath(QString());
    }

    // A file below 支票 (a folder when relative ends with "/"); its full path.
    QString Make(const QString& relative, const QByteArray& bytes = "x") const
    {
        if (relative.endsWith('/')) {
            QDir().mkpath(Path(relative));
            return Path(relative.chopped(1));
        }
        return m_program.WriteFile(QStringLiteral("帐套/甲/支票/") + relative, bytes);
    }
    QString Path(const QString& relative) const { return m_set + QStringLiteral("/支票/") + relative; }
    // A template with its record tables; gives the record table.
    QString Registered(const QString& relative) const
    {
        const QString path = Make(relative);
        EXPECT_EQ(CreateRecordTables(path), 1);
        return GetRecordTableName(path);
    }
    QTreeWidgetItem* Item(const QString& relative) const { return m_tree->FindItemByPath(Path(relative)); }
    // A real bill at relative, open in a bill view.
    void OpenBill(const QString& relative)
    {
        QDir().mkpath(QFileInfo(Path(relative)).path());
        m_doc = std::make_unique<CChequeDoc>();
        m_doc->GetFormDoc().m_nPageWidth = 1000;
        m_doc->GetFormDoc().m_nPageHeight = 500;
        ASSERT_TRUE(m_doc->OnSaveDocument(Path(relative)));
        m_view = std::make_unique<CChequeView>(*m_doc);
        ASSERT_EQ(GetChequeView(), m_view.get());
    }
    void Reload()
    {
        m_tree = std::make_unique<CTemplateTree>();
        m_tree->ReloadTree();
    }
    bool Select(const QString& relative)
    {
        QTreeWidgetItem* item = Item(relative);
        m_tree->SelectItem(item);
        return item != nullptr;
    }
    static QStringList Registry()
    {
        return [] {
            QStringList names;
            QSqlQuery query(theDatabase.GetConnection());
            query.exec("SELECT OuterName FROM ChequeTblNames ORDER BY ID");
            while (query.next())
                names << query.value(0).toString();
            return names;
        }();
    }

    TempProgram m_program;
    LoginStateScope m_loginState;
    QString m_set;
    std::unique_ptr<CChequeDoc> m_doc;
    std::unique_ptr<CChequeView> m_view;
    std::unique_ptr<CTemplateTree> m_tree;
};

// ---- delete -----------------------------------------------------------------------------------

TEST_F(TemplateTreeFilesTest, DeletingTheOpenTemplateOrAFolderHoldingItIsRefused)
{
    Make(QStringLiteral("北京市/转账支票.che"));
    OpenBill(QStringLiteral("北京市/现金支票.che"));
    Reload();
    const struct {
        const char* item;
        const char* message;
        const char* caption;
    } rows[] = {
        {"北京市/现金支票.che", "当前票据正在打开状态，不能删除当前票据！", "删除文件"},
        {"北京市", "当前文件夹下有打开的票据，不能删除当前文件夹！", "删除文件夹"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        MessageLog messages;
        ASSERT_TRUE(Select(QString::fromUtf8(row.item)));
        EXPECT_FALSE(m_tree->OnCommand(CTemplateTree::ID_DELETE));
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages()[0].text, QString::fromUtf8(row.message));
        EXPECT_EQ(messages.Messages()[0].caption, QString::fromUtf8(row.caption));
        EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_ICONERROR));
        EXPECT_TRUE(QFileInfo::exists(Path(QString::fromUtf8(row.item))));
        EXPECT_NE(Item(QString::fromUtf8(row.item)), nullptr);
    }
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("北京市/转账支票.che"))));
}

TEST_F(TemplateTreeFilesTest, DeletingAnotherTemplateRemovesItsFileAndRecordTablesAfterAsking)
{
    const QString gone = Registered(QStringLiteral("北京市/转账支票.che"));
    const QString kept = Registered(QStringLiteral("北京市/现金支票.che"));
    OpenBill(QStringLiteral("进账单.che"));
    Reload();
    ASSERT_TRUE(Select(QStringLiteral("北京市/转账支票.che")));

    {
        MessageLog cancelled(IDCANCEL);
        EXPECT_FALSE(m_tree->OnCommand(CTemplateTree::ID_DELETE));
        ASSERT_EQ(cancelled.Messages().size(), 1);
        EXPECT_EQ(cancelled.Messages()[0].text, QStringLiteral("确定要删除该文件吗？"));
        EXPECT_EQ(cancelled.Messages()[0].caption, QStringLiteral("删除文件"));
        EXPECT_EQ(cancelled.Messages()[0].flags, unsigned(MB_OKCANCEL));
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("北京市/转账支票.che"))));
        EXPECT_TRUE(theDatabase.HasTable(gone));
    }
    MessageLog messages(IDOK);
    EXPECT_TRUE(m_tree->OnCommand(CTemplateTree::ID_DELETE));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("北京市/转账支票.che"))));
    EXPECT_EQ(Item(QStringLiteral("北京市/转账支票.che")), nullptr);
    EXPECT_FALSE(theDatabase.HasTable(gone));
    EXPECT_FALSE(theDatabase.HasTable(GetFieldMapTableName(gone)));
    EXPECT_TRUE(theDatabase.HasTable(kept));
    EXPECT_EQ(Registry(), QStringList{QStringLiteral("现金支票")});
}

TEST_F(TemplateTreeFilesTest, DeletingAFolderRemovesEveryTemplateBelowWithItsRecordTables)
{
    const QString a = Registered(QStringLiteral("北京市/转账支票.che"));
    const QString b = Registered(QStringLiteral("北京市/朝阳/现金支票.che"));
    const QString kept = Registered(QStringLiteral("进账单.che"));
    Reload();
    ASSERT_TRUE(Select(QStringLiteral("北京市")));
    MessageLog messages(IDOK);
    EXPECT_TRUE(m_tree->OnCommand(CTemplateTree::ID_DELETE));
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("确定删除该文件夹吗？\r注意：该文件夹下所有文件都将被删除!"));
    EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_ICONWARNING | MB_OKCANCEL));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("北京市"))));
    EXPECT_EQ(Item(QStringLiteral("北京市")), nullptr);
    EXPECT_EQ(Item(QStringLiteral("北京市/朝阳/现金支票.che")), nullptr);
    EXPECT_FALSE(theDatabase.HasTable(a));
    EXPECT_FALSE(theDatabase.HasTable(b));
    EXPECT_TRUE(theDatabase.HasTable(kept));
    EXPECT_EQ(Registry(), QStringList{QStringLiteral("进账单")});
}

// ---- new folder -------------------------------------------------------------------------------

TEST_F(TemplateTreeFilesTest, NewFolderTakesTheTypedNameBelowTheSelectedFolder)
{
    Make(QStringLiteral("北京市/转账支票.che"));
    Make(QStringLiteral("北京市/Alpha/"));
    const struct {
        const char* name;
        const char* message;  // empty: created
    } rows[] = {
        {"新文件夹", ""},
        {"2006.1", ""},
        {"alpha", "已有该文件夹"},
        {"新文件夹", "已有该文件夹"},
        {"", "名称不能为空，请重新输入！"},
        {"../外面", "非法字符，请重新输入！"},
        {"..", "非法字符，请重新输入！"},
    };
    Reload();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromUtf8(row.name);
        ASSERT_TRUE(Select(QStringLiteral("北京市/转账支票.che")));  // a template: its folder is the parent
        MessageLog messages;
        ModalLog modal([&](QDialog& dialog) {
            auto& folderDialog = dynamic_cast<CNewFolderDlg&>(dialog);
            folderDialog.m_editName->setText(name);
            folderDialog.OnOK();
            return int(IDOK);
        });
        const bool created = *row.message == '\0';
        EXPECT_EQ(m_tree->OnCommand(CTemplateTree::ID_NEW_FOLDER), created);
        EXPECT_EQ(modal.Dialogs(), QStringList{"CNewFolderDlg"});
        if (created) {
            EXPECT_TRUE(messages.Texts().isEmpty());
            EXPECT_TRUE(QFileInfo(Path(QStringLiteral("北京市/") + name)).isDir());
            QTreeWidgetItem* item = Item(QStringLiteral("北京市/") + name);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->text(0), name);  // as typed, not cut at the "."
            EXPECT_EQ(m_tree->SelectedItem(), item);
            EXPECT_EQ(item->data(0, CTemplateTree::kImageRole).toInt(), CTemplateTree::IMAGE_FOLDER);
        } else {
            EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(row.message)});
        }
    }
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("外面"))));
    {
        ModalLog cancelled;
        EXPECT_FALSE(m_tree->OnCommand(CTemplateTree::ID_NEW_FOLDER));
    }
}

TEST(NewFolderDlg, HandsBackTheNameUncheckedEvenWhenEmpty)
{
    for (const QString& typed : {QString(), QStringLiteral("a.b/c")}) {
        CNewFolderDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新建文件夹"));
        dialog.m_editName->setText(typed);
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        EXPECT_EQ(dialog.m_strName, typed);
    }
}

// ---- rename -----------------------------------------------------------------------------------

TEST_F(TemplateTreeFilesTest, RefusedNamesReopenTheEditorAndChangeNothing)
{
    Make(QStringLiteral("北京市/转账支票.che"));
    Make(QStringLiteral("北京市/Alpha/"));
    Make(QStringLiteral("北京市/beta/"));
    Make(QStringLiteral("上海市/现金支票.che"));
    Make(QStringLiteral("beta/"));  // a folder of that name elsewhere does not count
    const struct {
        const char* item;
        const char* text;
        const char* message;
    } rows[] = {
        {"北京市/转账支票.che", "", "名称不能为空，请重新输入！"},
        {"北京市/转账支票.che", ".", "非法字符，请重新输入！"},
        {"北京市/转账支票.che", "a.b", "非法字符，请重新输入！"},
        {"北京市/转账支票.che", "../x", "非法字符，请重新输入！"},
        {"北京市/转账支票.che", "现金支票", "重命名失败，已有该票据名，请重新输入！"},
        {"北京市/转账支票.che", "现金支票", "重命名失败，已有该票据名，请重新输入！"},
        {"北京市/beta", "alpha", "重命名失败，已有该文件夹，请重新输入！"},
        {"北京市/beta", "ALPHA", "重命名失败，已有该文件夹，请重新输入！"},
    };
    Reload();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.item) + " -> " + row.text);
        const QString relative = QString::fromUtf8(row.item);
        QTreeWidgetItem* item = Item(relative);
        ASSERT_NE(item, nullptr);
        const QString oldText = item->text(0);
        MessageLog messages;
        EXPECT_TRUE(m_tree->OnEndLabelEdit(item, QString::fromUtf8(row.text), true));
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages()[0].text, QString::fromUtf8(row.message));
        EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("重命名"));
        EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_ICONERROR));
        EXPECT_EQ(item->text(0), oldText);
        EXPECT_TRUE(QFileInfo::exists(Path(relative)));
        EXPECT_TRUE(m_tree->IsRenaming());
        QApplication::processEvents();  // the editor opens again
        EXPECT_TRUE(m_tree->IsLabelEditorOpen());
        m_tree->closePersistentEditor(item);
        EXPECT_FALSE(m_tree->OnEndLabelEdit(item, oldText, false));
    }
}

TEST_F(TemplateTreeFilesTest, AnAbandonedRenameRenamesNothing)
{
    const QString table = Registered(QStringLiteral("转账支票.che"));
    Reload();
    QTreeWidgetItem* item = Item(QStringLiteral("转账支票.che"));
    MessageLog messages;
    EXPECT_FALSE(m_tree->OnEndLabelEdit(item, QStringLiteral("新名"), false));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(item->text(0), QStringLiteral("转账支票"));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("转账支票.che"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("新名.che"))));
    EXPECT_EQ(Registry(), QStringList{QStringLiteral("转账支票")});
    EXPECT_FALSE(m_tree->IsRenaming());
}

TEST_F(TemplateTreeFilesTest, RenamingATemplateRenamesFileAndRecordEntry)
{
    const struct {
        const char* from;
        const char* to;
    } rows[] = {
        {"北京市/abc.che", "ABC"},           // only the case differs: no existence test
        {"北京市/转账支票.che", "外面"},      // a template outside 支票 does not block the name
        {"北京市/现金支票.chex", "现金"},     // any template file gets ".che"
    };
    Make(QStringLiteral("../票据/外面.che"));
    std::vector<QString> tables;
    for (const auto& row : rows)
        tables.push_back(Registered(QString::fromUtf8(row.from)));
    Reload();
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].to);
        QTreeWidgetItem* item = Item(QString::fromUtf8(rows[i].from));
        ASSERT_NE(item, nullptr);
        MessageLog messages;
        EXPECT_FALSE(m_tree->OnEndLabelEdit(item, QString::fromUtf8(rows[i].to), true));
        EXPECT_TRUE(messages.Texts().isEmpty());
        const QString newPath = Path(QStringLiteral("北京市/") + QString::fromUtf8(rows[i].to) + ".che");
        EXPECT_EQ(item->text(0), QString::fromUtf8(rows[i].to));
        EXPECT_EQ(m_tree->GetItemPath(item), newPath);
        EXPECT_TRUE(QFileInfo::exists(newPath));
        EXPECT_FALSE(QFileInfo::exists(Path(QString::fromUtf8(rows[i].from))));
        EXPECT_EQ(GetRecordTableName(newPath), tables[i]);
    }
    EXPECT_EQ(Registry(), (QStringList{"ABC", QStringLiteral("外面"), QStringLiteral("现金")}));
}

TEST_F(TemplateTreeFilesTest, ADatabaseFailureUndoesTheMoveAndADiskFailureChangesNothing)
{
    const QString table = Registered(QStringLiteral("转账支票.che"));
    Registered(QStringLiteral("现金支票.che"));
    // A folder named like the new file keeps the move from happening.
    Make(QStringLiteral("占用.che/内容.txt"));
    Reload();

    {
        MessageLog messages;
        QTreeWidgetItem* item = Item(QStringLiteral("现金支票.che"));
        EXPECT_FALSE(m_tree->OnEndLabelEdit(item, QStringLiteral("占用"), true));
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_TRUE(messages.Messages()[0].text.startsWith(QStringLiteral("重命名失败")));
        EXPECT_EQ(item->text(0), QStringLiteral("现金支票"));
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("现金支票.che"))));
        EXPECT_EQ(Registry(), (QStringList{QStringLiteral("转账支票"), QStringLiteral("现金支票")}));
    }

    ASSERT_EQ(theDatabase.Execute(CSql("CREATE TRIGGER NoRename BEFORE UPDATE ON ChequeTblNames "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
              0);
    MessageLog messages;
    QTreeWidgetItem* item = Item(QStringLiteral("转账支票.che"));
    EXPECT_FALSE(m_tree->OnEndLabelEdit(item, QStringLiteral("新名"), true));
    // The database's own reason comes first.
    ASSERT_FALSE(messages.Texts().isEmpty());
    EXPECT_EQ(messages.Texts().back(), QStringLiteral("重命名时操作数据库失败"));
    EXPECT_EQ(item->text(0), QStringLiteral("转账支票"));
    EXPECT_EQ(m_tree->GetItemPath(item), Path(QStringLiteral("转账支票.che")));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("转账支票.che"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("新名.che"))));
    EXPECT_EQ(GetRecordTableName(Path(QStringLiteral("转账支票.che"))), table);
}

TEST_F(TemplateTreeFilesTest, ItemsBelowARenamedFolderFollowItsNewPath)
{
    Make(QStringLiteral("北京市/朝阳/现金支票.che"));
    Make(QStringLiteral("北京市/转账支票.che"));
    Reload();
    QTreeWidgetItem* folder = Item(QStringLiteral("北京市"));
    QTreeWidgetItem* deep = Item(QStringLiteral("北京市/朝阳/现金支票.che"));
    QTreeWidgetItem* sub = Item(QStringLiteral("北京市/朝阳"));
    MessageLog messages;
    EXPECT_FALSE(m_tree->OnEndLabelEdit(folder, QStringLiteral("天津市"), true));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(folder->text(0), QStringLiteral("天津市"));
    EXPECT_EQ(m_tree->GetItemPath(folder), Path(QStringLiteral("天津市")));
    EXPECT_EQ(m_tree->GetItemPath(sub), Path(QStringLiteral("天津市/朝阳")));
    EXPECT_EQ(m_tree->GetItemPath(deep), Path(QStringLiteral("天津市/朝阳/现金支票.che")));
    EXPECT_TRUE(m_tree->IsFolder(sub));
    EXPECT_TRUE(QFileInfo::exists(m_tree->GetItemPath(deep)));
}

TEST_F(TemplateTreeFilesTest, RenameStartRefusesTheOpenBillAndAFolderHoldingIt)
{
    Make(QStringLiteral("北京市/转账支票.che"));
    OpenBill(QStringLiteral("北京市/现金支票.che"));
    Reload();
    const struct {
        const char* item;
        const char* message;
    } rows[] = {
        {"北京市/现金支票.che", "当前票据正在编辑状态，不能重命名当前票据！"},
        {"北京市", "当前文件夹下有打开的票据，不能重命名当前文件夹！"},
    };
    for (const auto& row : rows) {
        MessageLog messages;
        ASSERT_TRUE(Select(QString::fromUtf8(row.item)));
        EXPECT_FALSE(m_tree->OnCommand(CTemplateTree::ID_RENAME));
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(row.message)});
        EXPECT_FALSE(m_tree->IsRenaming());
    }
    ASSERT_TRUE(Select(QStringLiteral("北京市/转账支票.che")));
    EXPECT_TRUE(m_tree->OnCommand(CTemplateTree::ID_RENAME));
    EXPECT_TRUE(m_tree->IsRenaming());
}

TEST_F(TemplateTreeFilesTest, ARealLabelEditWithKeysRenamesOnEnterAndNotOnEscape)
{
    const QString table = Registered(QStringLiteral("转账支票.che"));
    Reload();
    m_tree->resize(300, 300);
    m_tree->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_tree.get()));
    MessageLog messages;
    // Closed editors are deleted later; flushed before each look.
    const auto editor = [this]() -> QLineEdit* {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_tree->viewport()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    };
    const auto openEditor = [&] {
        ASSERT_TRUE(Select(QStringLiteral("转账支票.che")));
        m_tree->setFocus();
        QTest::keyClick(m_tree.get(), Qt::Key_F2);
        ASSERT_TRUE(m_tree->IsLabelEditorOpen());
        ASSERT_NE(editor(), nullptr);
    };

    // The delegate ends an edit on a queued call, and a refused name opens
    // the editor on one more.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    openEditor();
    editor()->setText(QStringLiteral("放弃"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    settle();
    EXPECT_NE(Item(QStringLiteral("转账支票.che")), nullptr);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("放弃.che"))));

    openEditor();
    editor()->setText(QStringLiteral("a.b"));
    QTest::keyClick(editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("非法字符，请重新输入！")});
    ASSERT_TRUE(m_tree->IsLabelEditorOpen());  // opened again
    ASSERT_NE(editor(), nullptr);

    editor()->setText(QStringLiteral("改名"));
    QTest::keyClick(editor(), Qt::Key_Return);
    settle();
    QTreeWidgetItem* item = Item(QStringLiteral("改名.che"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), QStringLiteral("改名"));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("转账支票.che"))));
    EXPECT_EQ(GetRecordTableName(Path(QStringLiteral("改名.che"))), table);
    EXPECT_FALSE(m_tree->IsRenaming());
    EXPECT_FALSE(item->flags() & Qt::ItemIsEditable);
}

// ---- drag and drop ----------------------------------------------------------------------------

TEST_F(TemplateTreeFilesTest, ADropOntoAFolderHoldingTheNameAppendsOnesAndKeepsTheRecords)
{
    Make(QStringLiteral("甲/x.che"), "first");
    Make(QStringLiteral("乙/x.che"), "second");
    Make(QStringLiteral("目标/x.che"), "there");
    const QString table = Registered(QStringLiteral("丙/y.che"));
    Make(QStringLiteral("丁/y.che"));
    Reload();
    MessageLog messages;
    QTreeWidgetItem* target = Item(QStringLiteral("目标"));

    EXPECT_TRUE(m_tree->DropItem(Item(QStringLiteral("甲/x.che")), target));
    EXPECT_TRUE(m_tree->DropItem(Item(QStringLiteral("乙/x.che")), target));
    EXPECT_EQ(ReadAll(Path(QStringLiteral("目标/x.che"))), "there");
    EXPECT_EQ(ReadAll(Path(QStringLiteral("目标/x1.che"))), "first");
    EXPECT_EQ(ReadAll(Path(QStringLiteral("目标/x11.che"))), "second");
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("甲/x.che"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("乙/x.che"))));
    EXPECT_EQ(m_tree->SelectedItem(), Item(QStringLiteral("目标/x11.che")));
    EXPECT_EQ(Item(QStringLiteral("目标/x11.che"))->parent(), target);

    // A move keeps the template's record tables.
    EXPECT_TRUE(m_tree->DropItem(Item(QStringLiteral("丙/y.che")), target));
    EXPECT_EQ(GetRecordTableName(Path(QStringLiteral("目标/y.che"))), table);
    EXPECT_TRUE(theDatabase.HasTable(table));
    // Moved again onto a folder holding its name: the entry follows the new name.
    EXPECT_TRUE(m_tree->DropItem(Item(QStringLiteral("目标/y.che")), Item(QStringLiteral("丁"))));
    EXPECT_EQ(Registry(), QStringList{QStringLiteral("y1")});
    EXPECT_EQ(GetRecordTableName(Path(QStringLiteral("丁/y1.che"))), table);
    EXPECT_TRUE(theDatabase.HasTable(table));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(TemplateTreeFilesTest, AFolderMovesWithEverythingBelowIt)
{
    const QString table = Registered(QStringLiteral("北京市/朝阳/现金支票.che"));
    Make(QStringLiteral("北京市/转账支票.che"));
    Make(QStringLiteral("存档/"));
    Reload();
    MessageLog messages;
    EXPECT_TRUE(m_tree->DropItem(Item(QStringLiteral("北京市")), Item(QStringLiteral("存档"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("北京市"))));
    EXPECT_EQ(Item(QStringLiteral("北京市")), nullptr);
    ASSERT_NE(Item(QStringLiteral("存档/北京市/朝阳/现金支票.che")), nullptr);
    ASSERT_NE(Item(QStringLiteral("存档/北京市/转账支票.che")), nullptr);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("存档/北京市/朝阳/现金支票.che"))));
    EXPECT_EQ(GetRecordTableName(Path(QStringLiteral("存档/北京市/朝阳/现金支票.che"))), table);
    EXPECT_TRUE(theDatabase.HasTable(table));
}

TEST_F(TemplateTreeFilesTest, DropsOntoItselfItsParentOrBelowItselfDoNothing)
{
    Make(QStringLiteral("北京市/朝阳/现金支票.che"));
    Make(QStringLiteral("北京市/转账支票.che"));
    Reload();
    QTreeWidgetItem* folder = Item(QStringLiteral("北京市"));
    QTreeWidgetItem* bill = Item(QStringLiteral("北京市/转账支票.che"));
    const struct {
        const char* name;
        QTreeWidgetItem* dragged;
        QTreeWidgetItem* target;
    } rows[] = {
        {"folder onto itself", folder, folder},
        {"template onto its parent", bill, folder},
        {"folder onto its parent", folder, m_tree->topLevelItem(0)},
        {"folder below itself", folder, Item(QStringLiteral("北京市/朝阳"))},
        {"no target", bill, nullptr},
    };
    MessageLog messages;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(m_tree->IsDropIgnored(row.dragged, row.target));
        EXPECT_FALSE(m_tree->DropItem(row.dragged, row.target));
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("北京市/朝阳/现金支票.che"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("北京市/转账支票.che"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("北京市/朝阳/北京市"))));
    EXPECT_FALSE(m_tree->IsDropIgnored(bill, Item(QStringLiteral("北京市/朝阳"))));
}

TEST_F(TemplateTreeFilesTest, TheShortcutBranchTakesTemplatesAfterAskingAndNeverFolders)
{
    const QString path = Make(QStringLiteral("北京市/转账支票.che"));
    Reload();
    QTreeWidgetItem* branch = m_tree->InsertFolderItem(CTemplateTree::kShortcutBranchText, QString(), 1, 1, nullptr);
    QTreeWidgetItem* folder = Item(QStringLiteral("北京市"));
    QTreeWidgetItem* bill = Item(QStringLiteral("北京市/转账支票.che"));

    EXPECT_EQ(m_tree->DropTargetFor(folder, branch), nullptr);
    EXPECT_EQ(m_tree->DropTargetFor(bill, branch), branch);
    EXPECT_EQ(m_tree->DropTargetFor(bill, Item(QStringLiteral("北京市"))), folder);
    EXPECT_EQ(m_tree->DropTargetFor(folder, bill), folder);  // a template stands for its folder

    {
        MessageLog cancelled(IDCANCEL);
        EXPECT_FALSE(m_tree->DropItem(bill, branch));
        EXPECT_EQ(cancelled.Texts(), QStringList{QStringLiteral("建立该票据的常用方式吗？")});
        EXPECT_EQ(branch->childCount(), 0);
    }
    MessageLog messages(IDOK);
    EXPECT_TRUE(m_tree->DropItem(bill, branch));
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("建立常用票据"));
    EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_ICONQUESTION | MB_OKCANCEL));
    ASSERT_EQ(branch->childCount(), 1);
    EXPECT_EQ(branch->child(0)->text(0), QStringLiteral("转账支票"));
    EXPECT_EQ(m_tree->GetItemPath(branch->child(0)), path);
    ASSERT_EQ(folder->childCount(), 1);  // the template stays
    EXPECT_EQ(folder->child(0)->text(0), QStringLiteral("转账支票"));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(OpenRegistry()->value(CTemplateTree::ShortcutGroup() + QStringLiteral("/转账支票")).toString(), path);
}

TEST_F(TemplateTreeFilesTest, MovingTheOpenBillOrAFolderHoldingItIsRefused)
{
    OpenBill(QStringLiteral("北京市/现金支票.che"));
    Make(QStringLiteral("存档/"));
    Reload();
    const struct {
        const char* item;
        const char* message;
    } rows[] = {
        {"北京市/现金支票.che", "当前票据正在打开状态，不能移动当前票据！"},
        {"北京市", "当前文件夹下有打开的票据，不能移动当前文件夹！"},
    };
    for (const auto& row : rows) {
        MessageLog messages;
        EXPECT_FALSE(m_tree->DropItem(Item(QString::fromUtf8(row.item)), Item(QStringLiteral("存档"))));
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(row.message)});
    }
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("北京市/现金支票.che"))));
    EXPECT_EQ(Item(QStringLiteral("存档"))->childCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("存档/现金支票.che"))));
}

TEST_F(TemplateTreeFilesTest, ACopyThatCannotBeMadeEndsWithAMessageAndTheSourceStays)
{
    Make(QStringLiteral("北京市/转账支票.che"));
    Make(QStringLiteral("存档/"));
    Reload();
    QTreeWidgetItem* bill = Item(QStringLiteral("北京市/转账支票.che"));
    // The file went away behind the tree's back: there is nothing to copy.
    QFile::remove(Path(QStringLiteral("北京市/转账支票.che")));
    MessageLog messages;
    EXPECT_EQ(m_tree->CopyItemTo(bill, Item(QStringLiteral("存档"))), nullptr);
    EXPECT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(QDir(Path(QStringLiteral("存档"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    messages.Clear();
    EXPECT_FALSE(m_tree->DropItem(bill, Item(QStringLiteral("存档"))));
    EXPECT_EQ(messages.Messages().size(), 1);
    EXPECT_NE(Item(QStringLiteral("北京市/转账支票.che")), nullptr);
}

TEST_F(TemplateTreeFilesTest, DraggingWithTheMouseMovesATemplateIntoAFolder)
{
    Make(QStringLiteral("北京市/转账支票.che"), "bill");
    Make(QStringLiteral("存档/"));
    Reload();
    m_tree->resize(300, 300);
    m_tree->expandAll();
    m_tree->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_tree.get()));
    QWidget* viewport = m_tree->viewport();
    const QPoint from = m_tree->visualItemRect(Item(QStringLiteral("北京市/转账支票.che"))).center();
    const QPoint to = m_tree->visualItemRect(Item(QStringLiteral("存档"))).center();
    const auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(0, QApplication::startDragDistance() + 2), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(m_tree->IsDragging());
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_tree->DropTarget(), Item(QStringLiteral("存档")));
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(m_tree->IsDragging());
    EXPECT_EQ(ReadAll(Path(QStringLiteral("存档/转账支票.che"))), "bill");
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("北京市/转账支票.che"))));
    EXPECT_NE(Item(QStringLiteral("存档/转账支票.che")), nullptr);
}

TEST_F(TemplateTreeFilesTest, TopLevelItemsAreNotDragged)
{
    Reload();
    EXPECT_FALSE(m_tree->BeginDrag(m_tree->topLevelItem(0), QPoint()));
    EXPECT_FALSE(m_tree->IsDragging());
}

// ---- import, export ---------------------------------------------------------------------------

TEST_F(TemplateTreeFilesTest, ImportNeverOverwritesAndNamesTheFilesNotCopied)
{
    Make(QStringLiteral("北京市/a.che"), "old");
    const QString outside = m_program.Root() + QStringLiteral("/外来");
    const QString a = m_program.WriteFile(QStringLiteral("../外来/a.che"), "new");
    const QString b = m_program.WriteFile(QStringLiteral("../外来/b.che"), "b");
    Reload();
    QTreeWidgetItem* folder = Item(QStringLiteral("北京市"));
    MessageLog messages;
    EXPECT_EQ(m_tree->ImportFiles({a, b, outside + QStringLiteral("/缺少.che")}, folder), 1);
    EXPECT_EQ(ReadAll(Path(QStringLiteral("北京市/a.che"))), "old");
    EXPECT_EQ(ReadAll(Path(QStringLiteral("北京市/b.che"))), "b");
    EXPECT_EQ(folder->childCount(), 2);  // a and the new b
    EXPECT_EQ(m_tree->SelectedItem(), Item(QStringLiteral("北京市/b.che")));
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].text.contains(QStringLiteral("a.che")));
    EXPECT_TRUE(messages.Messages()[0].text.contains(QStringLiteral("缺少.che")));
    EXPECT_FALSE(messages.Messages()[0].text.contains(QStringLiteral("b.che")));

    // Through the command and its file dialog, with nothing in the way.
    const QString c = m_program.WriteFile(QStringLiteral("../外来/c.che"), "c");
    messages.Clear();
    ASSERT_TRUE(Select(QStringLiteral("北京市/a.che")));
    ModalLog modal([&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        files.setDirectory(outside);
        files.selectFile(c);
        return int(IDOK);
    });
    EXPECT_TRUE(m_tree->OnCommand(CTemplateTree::ID_IMPORT));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("模版导入成功!")});
    EXPECT_EQ(ReadAll(Path(QStringLiteral("北京市/c.che"))), "c");
    EXPECT_NE(Item(QStringLiteral("北京市/c.che")), nullptr);
}

TEST_F(TemplateTreeFilesTest, ExportCopiesTheTemplateOrFolderIntoTheChosenFolderOnce)
{
    Make(QStringLiteral("北京市/朝阳/现金支票.che"), "cash");
    Make(QStringLiteral("北京市/转账支票.che"), "bill");
    const QString out = m_program.Root() + QStringLiteral("/导出");
    QDir().mkpath(out);
    Reload();
    MessageLog messages;
    ModalLog modal([&](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).setDirectory(out);
        return int(IDOK);
    });
    const struct {
        const char* item;
        const char* message;
    } rows[] = {
        {"北京市/转账支票.che", "模板导出成功!"},
        {"北京市", "模板导出成功!"},
        {"北京市/转账支票.che", "目标文件夹中已有“转账支票.che”，模板未导出！"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        messages.Clear();
        ASSERT_TRUE(Select(QString::fromUtf8(row.item)));
        m_tree->OnCommand(CTemplateTree::ID_EXPORT);
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(row.message)});
    }
    EXPECT_EQ(ReadAll(out + QStringLiteral("/转账支票.che")), "bill");
    EXPECT_EQ(ReadAll(out + QStringLiteral("/北京市/朝阳/现金支票.che")), "cash");
    EXPECT_EQ(CTemplateTree::ShellCopy(out + QStringLiteral("/无"), out), CTemplateTree::kShellCopyFailed);
}

// ---- shortcuts --------------------------------------------------------------------------------

TEST_F(TemplateTreeFilesTest, AShortcutWithoutItsBranchIsATopLevelItemUntilTheNextReload)
{
    const QString path = Make(QStringLiteral("北京市/转账支票.che"));
    Reload();
    ASSERT_TRUE(Select(QStringLiteral("北京市/转账支票.che")));
    EXPECT_TRUE(m_tree->OnCommand(CTemplateTree::ID_CREATE_SHORTCUT));
    ASSERT_EQ(m_tree->topLevelItemCount(), 2);
    QTreeWidgetItem* shortcut = m_tree->topLevelItem(1);
    EXPECT_EQ(shortcut->text(0), QStringLiteral("转账支票"));
    EXPECT_EQ(m_tree->GetItemPath(shortcut), path);
    const QString key = CTemplateTree::ShortcutGroup() + QStringLiteral("/转账支票");
    EXPECT_EQ(OpenRegistry()->value(key).toString(), path);

    m_tree->ReloadTree();
    EXPECT_EQ(m_tree->topLevelItemCount(), 1);
    EXPECT_EQ(OpenRegistry()->value(key).toString(), path);
}

TEST_F(TemplateTreeFilesTest, ShortcutsInTheBranchAreRemovedAndRenamedInTheStoreOnly)
{
    const QString path = Make(QStringLiteral("转账支票.che"));
    Reload();
    QTreeWidgetItem* branch = m_tree->InsertFolderItem(CTemplateTree::kShortcutBranchText, QString(), 1, 1, nullptr);
    ASSERT_TRUE(Select(QStringLiteral("转账支票.che")));
    EXPECT_TRUE(m_tree->OnCommand(CTemplateTree::ID_CREATE_SHORTCUT));
    ASSERT_EQ(branch->childCount(), 1);
    const QString group = CTemplateTree::ShortcutGroup() + '/';

    MessageLog messages;
    EXPECT_FALSE(m_tree->OnEndLabelEdit(branch->child(0), QStringLiteral("常用"), true));
    EXPECT_EQ(branch->child(0)->text(0), QStringLiteral("常用"));
    EXPECT_FALSE(OpenRegistry()->contains(group + QStringLiteral("转账支票")));
    EXPECT_EQ(OpenRegistry()->value(group + QStringLiteral("常用")).toString(), path);
    EXPECT_TRUE(QFileInfo::exists(path));

    m_tree->SelectItem(branch->child(0));
    EXPECT_TRUE(m_tree->OnCommand(CTemplateTree::ID_REMOVE_SHORTCUT));
    EXPECT_EQ(branch->childCount(), 0);
    EXPECT_FALSE(OpenRegistry()->contains(group + QStringLiteral("常用")));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

} // namespace
