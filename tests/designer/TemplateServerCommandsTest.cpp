// The template tree's upload and download against a real PostgreSQL server
// (the private cluster the tests start), with real template files and a real
// tree; the messages are answered by the interceptors.
#include "designer/CServerTemplateDlg.h"
#include "designer/ServerTemplateListModel.h"
#include "designer/TemplateServerCommands.h"
#include "FileBytes.h"

#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CGridlet2000.h"
#include "core/CAppState.h"
#include "core/CSqlServerConnection.h"
#include "core/ConnectionSettings.h"
#include "core/Paths.h"
#include "core/StoredSecret.h"
#include "core/TemplateServerSchema.h"
#include "platform/Profile.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CTemplateTree.h"

#include "Interceptors.h"
#include "LoginStateScope.h"
#include "PostgresServer.h"
#include "TempProgram.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace {

// This login owns the test database and its tables. The program's own connection uses it too,
// until a test writes another login into the server settings.
const QString kOwner = QStringLiteral("vellix_tpl_owner");
// The semicolon, brace and equals sign have a meaning in connection strings, and the first letters
// are not ASCII, so the password has to come through storing and connecting unchanged.
const QString kPassword = QStringLiteral("服务器;p}w=1");
const QString kSet = QStringLiteral("甲");
const QString kNoRight = QStringLiteral("对不起，您没有上传模板的权限。");
const QString kUploaded = QStringLiteral("模板上传完成.");
const QString kOverwriteServer =
    QStringLiteral("该模板在服务器上已经存在，选择【是】将覆盖服务器上的模板，请确认是否继续。");

// Every byte value, with zero bytes inside and at both ends.
QByteArray TemplateBytes(char salt)
{
    // The result has 1 + 256 + 3 = 260 bytes. XOR with the salt only reorders the 256 values, so
    // each is still present, while different salts give different contents of equal length. The
    // tests use this to tell which version of a template ended up where. The zeros at the ends
    // would be lost if the data were handled as text.
    QByteArray bytes(1, '\0');
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i ^ salt));
    bytes.append(QByteArray(3, '\0'));
    return bytes;
}

// Gives each test an empty server database, a local account set holding one bill, and a logged-on
// user with all rights. Tests drive the tree's commands and then look at the result through
// separate owner connections, so the check does not depend on the connection under test.
class TemplateServerCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_POSTGRES(server);
        pg = server;
        QString error;
        ASSERT_TRUE(pg->EnsureLogin(kOwner, kPassword, &error)) << error.toStdString();
        // A new database for every test lets the tests compare absolute row counts and drop tables
        // without affecting one another.
        database = pg->CreateFreshDatabase(kOwner, &error);
        ASSERT_FALSE(database.isEmpty()) << error.toStdString();
        // The settings contain the database name, so they can be written only after the database
        // exists.
        PointServerIniAt(kOwner, kPassword);
        {
            CSqlServerConnection owner;
            ASSERT_TRUE(OpenAs(owner, kOwner, kPassword));
            ASSERT_TRUE(CreateTemplateServerTables(owner.GetConnection(), &error)) << error.toStdString();
        }
        AppState().m_strAccountSet = kSet;
        AppState().m_strUserName = QStringLiteral("管理员");
        // All rights include the administrator's, so uploads pass the program's own check without
        // a row in NoteLogonInfo.
        AppState().m_nRights = std::int16_t(kAllRights);
        setFolder = program.MakeAccountSet(kSet);
        bill = program.WriteFile(QStringLiteral("帐套/甲/支票/转账支票.che"), TemplateBytes(0));
        // The download folder has to exist on disk before a tree is loaded, since the tests look
        // for its item by path.
        QDir().mkpath(setFolder + QStringLiteral("/支票/下载"));
        RegisterTemplateServerCommands();
    }

    // The registration does not belong to one tree: it is made before the tests create theirs, so
    // it is undone here after each test.
    void TearDown() override { UnregisterTemplateServerCommands(); }

    // The commands read these settings when they run, so calling this again in the middle of a
    // test changes the login even for a tree that already exists. Host and port go into one value,
    // separated by a comma.
    void PointServerIniAt(const QString& login, const QString& password)
    {
        const QString file = ServerIniPath();
        const QString section = QStringLiteral("Server");
        Profile::WriteString(file, section, QStringLiteral("driver"), QStringLiteral("QPSQL"));
        Profile::WriteString(file, section, QStringLiteral("dbserver"), pg->Host() + ',' + QString::number(pg->Port()));
        Profile::WriteString(file, section, QStringLiteral("dbname"), database);
        Profile::WriteString(file, section, QStringLiteral("dbuser"), login);
        // A failed assertion here ends only this helper; the calling test is marked as failed but
        // goes on.
        ASSERT_TRUE(WriteStoredPassword(file, section, QStringLiteral("dbpw"), password));
    }

    bool OpenAs(CSqlServerConnection& connection, const QString& login, const QString& password)
    {
        connection.SetDriver(kDriverPostgres);
        return connection.Open(pg->Host() + ',' + QString::number(pg->Port()), database, login, password);
    }

    // Runs a statement as the tables' owner; the first row's first value.
    QVariant Owner(const QString& sql, const QVariantList& values = {})
    {
        // Every call opens its own connection, so it sees only what other connections have
        // committed.
        CSqlServerConnection owner;
        EXPECT_TRUE(OpenAs(owner, kOwner, kPassword));
        QSqlQuery query(owner.GetConnection());
        bool done = false;
        if (values.isEmpty()) {
            done = query.exec(sql);  // PostgreSQL prepares no DDL
        } else if (query.prepare(sql)) {
            for (const QVariant& v : values)
                query.addBindValue(v);
            done = query.exec();
        }
        EXPECT_TRUE(done) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        // Statements that return no rows, such as DELETE or DROP, give an invalid QVariant.
        const QVariant value = query.next() ? query.value(0) : QVariant();
        // The result is released before the connection it came from goes out of scope.
        query.finish();
        return value;
    }

    int StoredRow(const QString& name, const QString& set)
    {
        CSqlServerConnection owner;
        EXPECT_TRUE(OpenAs(owner, kOwner, kPassword));
        return StoredRowOn(owner.GetConnection(), name, set);
    }
    // Returns 0 both when there is no such row and when the query fails, so callers treat 0 as not
    // found and real IDs have to differ from it.
    static int StoredRowOn(QSqlDatabase db, const QString& name, const QString& set)
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT ID FROM NoteTemplet WHERE TmpName = ? AND AcctName = ?"));
        query.addBindValue(name);
        query.addBindValue(set);
        return query.exec() && query.next() ? query.value(0).toInt() : 0;
    }

    // Puts a template on the server directly, without the upload command's check of rights or its
    // question about overwriting. The list test expects the default date and host in the grid, so
    // changing them here changes what it must compare.
    int Store(const QString& name, const QString& set, const QByteArray& data,
              const QDateTime& date = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)),
              const QString& host = QStringLiteral("二楼出纳"))
    {
        CSqlServerConnection owner;
        EXPECT_TRUE(OpenAs(owner, kOwner, kPassword));
        NoteTemplateRow row;
        row.TmpName = name;
        row.AcctName = set;
        row.TmpData = data;
        row.UpdateDate = date;
        row.UpdateHost = host;
        QString error;
        const std::optional<int> id = WriteTemplateRow(owner.GetConnection(), row, &error);
        EXPECT_TRUE(id.has_value()) << error.toStdString();
        return id.value_or(0);
    }

    int RowCount() { return Owner(QStringLiteral("SELECT COUNT(*) FROM NoteTemplet")).toInt(); }

    // The tree is reloaded first so that the item for the bill exists, and the item is looked up
    // after that. The upload command works on the selected item.
    void SelectBill(CTemplateTree& tree)
    {
        tree.ReloadTree();
        tree.SelectItem(tree.FindItemByPath(bill));
        ASSERT_NE(tree.SelectedItem(), nullptr);
    }

    // Downloads into 支票/下载, choosing the listed rows first to last.
    void Download(CTemplateTree& tree, const QString& folder, int first, int last)
    {
        // Reloading comes before the lookup, so the item belongs to the current contents of the
        // tree. Tests that need the folder's item after a download look it up again.
        tree.ReloadTree();
        tree.SelectItem(tree.FindItemByPath(folder));
        ASSERT_NE(tree.SelectedItem(), nullptr);
        // The chooser is modal, so it must be answered from inside this callback while the command
        // is still running. Any other dialog is rejected.
        ModalLog modals([&](QDialog& dialog) {
            auto* chooser = dynamic_cast<CServerTemplateDlg*>(&dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            // Row 0 of the grid is the heading, so the first template is row 1. The selection
            // spans the columns from the name to the hidden ID.
            chooser->m_grid->SelectRange(1, first, CServerTemplateDlg::kColId, last);
            chooser->OnOK();
            return dialog.result();
        });
        EXPECT_TRUE(tree.OnCommand(CTemplateTree::ID_DOWNLOAD));
        // One download opens the chooser exactly once, and no other modal dialog.
        EXPECT_EQ(modals.Dialogs().size(), 1);
    }

    QString Downloads() const { return setFolder + QStringLiteral("/支票/下载"); }

    TempProgram program;
    LoginStateScope loginState;
    PostgresServer* pg = nullptr;
    QString database;
    QString setFolder;
    QString bill;
};

// Follows one bill to the server and back into another folder, comparing the bytes at both stops.
TEST_F(TemplateServerCommandsTest, UploadAndDownloadRoundTripByteForByte)
{
    CTemplateTree tree;
    SelectBill(tree);
    {
        // The block ends this log before the download starts, so the later one holds only the
        // download's messages.
        MessageLog messages;
        EXPECT_TRUE(tree.OnCommand(CTemplateTree::ID_UPLOAD));
        EXPECT_EQ(messages.Texts(), QStringList{kUploaded});
    }
    const int id = StoredRow(QStringLiteral("转账支票"), kSet);
    ASSERT_NE(id, 0);
    EXPECT_EQ(Owner(QStringLiteral("SELECT TmpData FROM NoteTemplet WHERE ID = ?"), {id}).toByteArray(), TemplateBytes(0));
    // The server counts the bytes itself, so a loss in storing cannot be hidden by the way the
    // driver reads the column.
    EXPECT_EQ(Owner(QStringLiteral("SELECT octet_length(TmpData) FROM NoteTemplet WHERE ID = ?"), {id}).toInt(),
              TemplateBytes(0).size());
    const QVariant host = Owner(QStringLiteral("SELECT UpdateHost FROM NoteTemplet WHERE ID = ?"), {id});
    // An empty host name may be stored as NULL, and both count as equal here.
    EXPECT_EQ(host.isNull() ? QString() : host.toString(), GetLocalHostName());
    const QDateTime stamp = Owner(QStringLiteral("SELECT UpdateDate FROM NoteTemplet WHERE ID = ?"), {id}).toDateTime();
    // The upload time is not known exactly, so two minutes either way are allowed.
    EXPECT_LE(qAbs(stamp.secsTo(QDateTime::currentDateTime())), 120);

    MessageLog messages;
    Download(tree, Downloads(), 1, 1);
    const QString target = Downloads() + QStringLiteral("/转账支票.che");
    EXPECT_EQ(Bytes(target), TemplateBytes(0));
    EXPECT_EQ(QFileInfo(target).size(), TemplateBytes(0).size());
    EXPECT_NE(tree.FindItemByPath(target), nullptr);
    // The tree is not reloaded after the download, so the command itself must have added the item,
    // and under the chosen folder.
    EXPECT_EQ(tree.FindItemByPath(target)->parent(), tree.FindItemByPath(Downloads()));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("共下载模板1个.")});
}

// Upload is allowed by the administrator's right alone, or by a logon row that matches both the
// account set and the user and names the upload right in its comma-separated list. Each refused
// row breaks one of these conditions. The last one shows that the user name "管理员" gives nothing
// without the right itself.
TEST_F(TemplateServerCommandsTest, UploadNeedsTheAdministratorRightOrALogonRowWithTheUploadRight)
{
    const struct {
        const char* name;
        const char* user;
        int rights;
        const char* rowSet;   // NoteLogonInfo row, none when null
        const char* rowUser;
        const char* purview;
        bool uploads;
    } rows[] = {
        {"administrator right, no row", "王五", 2048, nullptr, nullptr, nullptr, true},
        {"row with the right among others", "李四", 1, "甲", "李四", "模板下载,上传模板,票据打印", true},
        {"name with a quote", "O'Neil", 0, "甲", "O'Neil", "上传模板", true},
        {"no row", "李四", 1, nullptr, nullptr, nullptr, false},
        {"row without the right", "李四", 1, "甲", "李四", "模板下载", false},
        {"row of another account set", "李四", 1, "乙", "李四", "上传模板", false},
        {"row of another user", "李四", 1, "甲", "张三", "上传模板", false},
        {"the name 管理员 without the right", "管理员", 1, nullptr, nullptr, nullptr, false},
    };
    CTemplateTree tree;
    SelectBill(tree);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both tables are emptied for each row: a template left from the row before would bring up
        // the overwrite question, and an old logon row could grant the right.
        Owner(QStringLiteral("DELETE FROM NoteTemplet"));
        Owner(QStringLiteral("DELETE FROM NoteLogonInfo"));
        if (row.rowSet)
            Owner(QStringLiteral("INSERT INTO NoteLogonInfo (AcctName, LogonName, PurView) VALUES (?, ?, ?)"),
                  {QString::fromUtf8(row.rowSet), QString::fromUtf8(row.rowUser), QString::fromUtf8(row.purview)});
        AppState().m_strUserName = QString::fromUtf8(row.user);
        AppState().m_nRights = std::int16_t(row.rights);
        MessageLog messages;
        tree.OnCommand(CTemplateTree::ID_UPLOAD);
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages().first().text, row.uploads ? kUploaded : kNoRight);
        EXPECT_EQ(messages.Messages().first().caption, QStringLiteral("提示"));
        // The count shows that a refusal came before anything was written.
        EXPECT_EQ(RowCount(), row.uploads ? 1 : 0);
    }
}

// The stored row has salt 7, an old date and another host, while the local bill has salt 0, so
// every column tells whether the row was touched.
TEST_F(TemplateServerCommandsTest, AnExistingNameAsksAndNoLeavesTheRowAsItWas)
{
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5));
    const int id = Store(QStringLiteral("转账支票"), kSet, TemplateBytes(7), old, QStringLiteral("别处"));
    CTemplateTree tree;
    SelectBill(tree);
    {
        // The log answers the question with No. The upload then ends without a further message.
        MessageLog messages(IDNO);
        tree.OnCommand(CTemplateTree::ID_UPLOAD);
        ASSERT_EQ(messages.Texts(), QStringList{kOverwriteServer});
        EXPECT_EQ(messages.Messages().first().flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    }
    EXPECT_EQ(Owner(QStringLiteral("SELECT TmpData FROM NoteTemplet WHERE ID = ?"), {id}).toByteArray(), TemplateBytes(7));
    EXPECT_EQ(Owner(QStringLiteral("SELECT UpdateDate FROM NoteTemplet WHERE ID = ?"), {id}).toDateTime(), old);
    EXPECT_EQ(Owner(QStringLiteral("SELECT UpdateHost FROM NoteTemplet WHERE ID = ?"), {id}).toString(), QStringLiteral("别处"));
    {
        MessageLog messages(IDYES);
        tree.OnCommand(CTemplateTree::ID_UPLOAD);
        EXPECT_EQ(messages.Texts(), (QStringList{kOverwriteServer, kUploaded}));
    }
    // Overwriting keeps the row: the count stays 1 and the new data is found under the old ID.
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(Owner(QStringLiteral("SELECT TmpData FROM NoteTemplet WHERE ID = ?"), {id}).toByteArray(), TemplateBytes(0));
    EXPECT_NE(Owner(QStringLiteral("SELECT UpdateDate FROM NoteTemplet WHERE ID = ?"), {id}).toDateTime(), old);
}

// A template on the server is identified by its name together with its account set. The second
// upload therefore meets no existing row and asks nothing, although the name is the same.
TEST_F(TemplateServerCommandsTest, TheSameNameFromTwoAccountSetsGivesTwoRows)
{
    program.WriteFile(QStringLiteral("帐套/乙/支票/转账支票.che"), TemplateBytes(9));
    for (const QString& set : {kSet, QStringLiteral("乙")}) {
        // The account set is changed before the tree is created and loaded, so that the tree shows
        // that set's bills.
        AppState().m_strAccountSet = set;
        CTemplateTree tree;
        tree.ReloadTree();
        tree.SelectItem(tree.FindItemByText(QStringLiteral("转账支票")));
        MessageLog messages;
        tree.OnCommand(CTemplateTree::ID_UPLOAD);
        EXPECT_EQ(messages.Texts(), QStringList{kUploaded});
    }
    EXPECT_EQ(RowCount(), 2);
    const int first = StoredRow(QStringLiteral("转账支票"), kSet);
    const int second = StoredRow(QStringLiteral("转账支票"), QStringLiteral("乙"));
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    // Salt 9 is only in the second set's file, so this also shows that each upload read its own
    // bill.
    EXPECT_EQ(Owner(QStringLiteral("SELECT TmpData FROM NoteTemplet WHERE ID = ?"), {second}).toByteArray(),
              TemplateBytes(9));
}

// Three templates are stored, the middle one for another account set. The list first shows two of
// them, and all three once the box is ticked.
TEST_F(TemplateServerCommandsTest, TheListShowsTheAccountSetsTemplatesOrAllOfThem)
{
    const int a = Store(QStringLiteral("现金支票"), kSet, "a");
    const int b = Store(QStringLiteral("电汇凭证"), QStringLiteral("乙"), "b");
    // Without a date and a host the row is still listed, with those two cells empty.
    const int c = Store(QStringLiteral("进账单"), kSet, "c", QDateTime(), QString());
    CSqlServerConnection connection;
    ASSERT_TRUE(OpenNoteServer(connection));
    {
        MessageLog messages;
        CServerTemplateDlg dialog(connection);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("模板下载"));
        EXPECT_EQ(dialog.m_pConnection, &connection);
        CGridlet2000& grid = *dialog.m_grid;
        const QStringList headings{"", "模板名称", "更新日期", "更新站点", "ID"};
        // Column 0 is the grid's own heading column, so the loop over the headings starts at 1.
        ASSERT_EQ(grid.GetCols(0), 5);
        for (int col = 1; col < 5; ++col)
            EXPECT_EQ(grid.GetCellText(col, 0, 0), headings[col]);
        EXPECT_EQ(grid.GetColWidth(1, CServerTemplateDlg::kColId, 0), 0) << "the ID column is hidden";
        EXPECT_EQ(dialog.m_chkShowAll->GetCheck(), 0);

        const struct {
            int id;
            const char* name;
            const char* date;
            const char* host;
        } own[] = {{a, "现金支票", "2024年03月05日 14:07", "二楼出纳"}, {c, "进账单", "", ""}};
        // Three rows are the heading and this account set's two templates, so template i is in row
        // i + 1.
        ASSERT_EQ(grid.GetRows(0), 3);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(grid.GetCellText(1, i + 1, 0), QString::fromUtf8(own[i].name));
            EXPECT_EQ(grid.GetCellText(2, i + 1, 0), QString::fromUtf8(own[i].date));
            EXPECT_EQ(grid.GetCellText(3, i + 1, 0), QString::fromUtf8(own[i].host));
            EXPECT_EQ(int(grid.GetCellNumber(4, i + 1, 0)), own[i].id);
        }

        dialog.m_chkShowAll->SetCheck(1);
        // The list is filled again here. The other set's template now sits in row 2, between the
        // two that were there before, because the rows come in the order of their IDs.
        dialog.OnShowAll();
        const int all[] = {a, b, c};
        ASSERT_EQ(grid.GetRows(0), 4);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(int(grid.GetCellNumber(4, i + 1, 0)), all[i]);
        EXPECT_EQ(grid.GetCellText(1, 2, 0), QStringLiteral("电汇凭证"));
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
    // The dialog keeps a pointer to the connection, so the block above ends the dialog before the
    // connection is closed.
    connection.Close();
}

TEST_F(TemplateServerCommandsTest, OkStaysDisabledOnAnEmptyListAndMovingInAFilledListEnablesIt)
{
    CSqlServerConnection connection;
    ASSERT_TRUE(OpenNoteServer(connection));
    {
        CServerTemplateDlg dialog(connection);
        EXPECT_FALSE(dialog.m_btnOK->isEnabled());
        // An empty list has only the heading row. Neither moving to it nor clicking it is a
        // choice, so OK stays disabled.
        dialog.m_grid->MoveToCell(1, 0);
        dialog.OnGridClick(0, 0, 1, 0);
        EXPECT_FALSE(dialog.m_btnOK->isEnabled());
    }
    const int first = Store(QStringLiteral("一"), kSet, "1");
    Store(QStringLiteral("外"), QStringLiteral("乙"), "x");
    const int second = Store(QStringLiteral("二"), kSet, "2");
    {
        CServerTemplateDlg dialog(connection);
        EXPECT_FALSE(dialog.m_btnOK->isEnabled()) << "filling the list is no move of the user";
        // The arguments are column and row. This first move onto a template is what enables OK.
        dialog.m_grid->MoveToCell(1, 2);
        EXPECT_TRUE(dialog.m_btnOK->isEnabled());
        dialog.m_grid->SelectRange(1, 1, 4, 2);
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        // The IDs come back from top to bottom. The template "外" was stored between the two but
        // belongs to another account set, so it is not in the list and row 2 is "二".
        EXPECT_EQ(dialog.m_arrIds, (QList<quint32>{quint32(first), quint32(second)}));
        // Ticking "显示所有模板" on an empty server list disables it again.
        Owner(QStringLiteral("DELETE FROM NoteTemplet"));
        dialog.m_chkShowAll->SetCheck(1);
        dialog.OnShowAll();
        EXPECT_FALSE(dialog.m_btnOK->isEnabled());
    }
    connection.Close();
}

// The same template is downloaded twice over a file that is already there, first refused and then
// confirmed. A refused file is not counted, so the closing message says 0 and then 1.
TEST_F(TemplateServerCommandsTest, DownloadAsksBeforeOverwritingAndAddsNoSecondItem)
{
    const QString target = Downloads() + QStringLiteral("/转账支票.che");
    program.WriteFile(QStringLiteral("帐套/甲/支票/下载/转账支票.che"), "old");
    Store(QStringLiteral("转账支票"), kSet, TemplateBytes(3));
    CTemplateTree tree;
    const QString question = QStringLiteral("模板“转账支票”已经存在，是否覆盖？");
    {
        MessageLog messages(IDNO);
        Download(tree, Downloads(), 1, 1);
        EXPECT_EQ(messages.Texts(), (QStringList{question, QStringLiteral("共下载模板0个.")}));
        EXPECT_EQ(messages.Messages().first().flags, unsigned(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(Bytes(target), QByteArray("old"));
    }
    {
        MessageLog messages(IDYES);
        Download(tree, Downloads(), 1, 1);
        EXPECT_EQ(messages.Texts(), (QStringList{question, QStringLiteral("共下载模板1个.")}));
        EXPECT_EQ(Bytes(target), TemplateBytes(3));
    }
    QTreeWidgetItem* folder = tree.FindItemByPath(Downloads());
    ASSERT_NE(folder, nullptr);
    // The confirmed download replaced a file whose item was already in the tree, so there must
    // still be just one child.
    EXPECT_EQ(folder->childCount(), 1);
}

// Names come from the server and become file names, so those with a separator, a colon or two dots
// are passed over without a message. The rule is broad: "x..y" is skipped too, though it names no
// other folder.
TEST_F(TemplateServerCommandsTest, DownloadSkipsNamesThatLeaveTheFolderAndTheOpenBill)
{
    for (const char* name : {"..\\外面", "a/b", "c:d", "..", "x..y"})
        Store(QString::fromUtf8(name), kSet, "bad");
    Store(QStringLiteral("空白"), kSet, QByteArray());  // a row without data: an empty file, not counted
    Store(QStringLiteral("转账支票"), kSet, TemplateBytes(5));
    const QString openBill = Downloads() + QStringLiteral("/转账支票.che");
    CChequeDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // Saving creates the file, and opening it makes it the document's path, which is what the
    // download has to recognise.
    ASSERT_TRUE(doc.OnSaveDocument(openBill));
    ASSERT_TRUE(doc.OnOpenDocument(openBill));
    ASSERT_EQ(doc.GetPathName(), openBill);
    const QByteArray open = Bytes(openBill);
    CChequeView view(doc);
    // The open bill is reached through the current view, so the view must exist and be registered
    // before the download runs.
    ASSERT_EQ(GetChequeView(), &view);
    CTemplateTree tree;
    // The log would answer Yes to a question about overwriting, so the open bill is kept by the
    // command's own rule and not by the answer.
    MessageLog messages(IDYES);
    // Five bad names, the empty template and the open bill make seven rows, all selected.
    Download(tree, Downloads(), 1, 7);
    EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("模板“转账支票”是当前打开的票据，不能覆盖，没有下载。"),
                                             QStringLiteral("共下载模板0个.")}));
    EXPECT_EQ(Bytes(openBill), open);
    const QStringList files = QDir(Downloads()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(files, (QStringList{QStringLiteral("空白.che"), QStringLiteral("转账支票.che")}));
    EXPECT_EQ(QFileInfo(Downloads() + QStringLiteral("/空白.che")).size(), 0);
    // If the backslash in "..\外面" were taken as a separator, the file would land here, one folder
    // above the chosen one.
    EXPECT_FALSE(QFileInfo::exists(setFolder + QStringLiteral("/支票/外面.che")));
    EXPECT_FALSE(QFileInfo::exists(Downloads() + QStringLiteral("/a")));
}

TEST_F(TemplateServerCommandsTest, AFileThatCannotBeReplacedIsSkippedAndLeavesNoPartialFile)
{
    // A folder in the way: the file cannot take its place.
    QDir().mkpath(Downloads() + QStringLiteral("/转账支票.che"));
    Store(QStringLiteral("转账支票"), kSet, TemplateBytes(1));
    CTemplateTree tree;
    MessageLog messages(IDYES);
    Download(tree, Downloads(), 1, 1);
    // Only the last message is compared, because others may come before the closing count.
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("共下载模板0个."));
    EXPECT_TRUE(QFileInfo(Downloads() + QStringLiteral("/转账支票.che")).isDir());
    // The folder in the way is the sole entry, so no temporary file was left beside it.
    EXPECT_EQ(QDir(Downloads()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("转账支票.che")});
}

TEST_F(TemplateServerCommandsTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    const QString target = Downloads() + QStringLiteral("/转账支票.che");
    program.WriteFile(QStringLiteral("帐套/甲/支票/下载/转账支票.che"), "old");
    Store(QStringLiteral("转账支票"), kSet, TemplateBytes(2));
    CTemplateTree tree;
    MessageLog messages(IDYES);
    {
        // Files of this process may not grow past 100 bytes while the download runs.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Writing past the limit raises SIGXFSZ, which would end the process by default. As the
        // signal is ignored, the write returns an error that the download can handle.
        rlimit old {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        // The template has 260 bytes, so its write breaks off partway. Only the soft limit is
        // lowered, which lets the process raise it again without special rights.
        small.rlim_cur = 100;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        Download(tree, Downloads(), 1, 1);
        // The limit holds for the whole process, so it is lifted before the checks, and before the
        // signal gets its old handler back.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("共下载模板0个."));
    // The old contents survive only if the new data is written somewhere else first and takes the
    // file's place once it is complete.
    EXPECT_EQ(Bytes(target), QByteArray("old"));
    EXPECT_EQ(QDir(Downloads()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("转账支票.che")});
}

TEST_F(TemplateServerCommandsTest, ServerErrorsAreReportedAndTheConnectionIsClosed)
{
    Owner(QStringLiteral("DROP TABLE NoteTemplet"));
    // Qt lists its connections by name for the whole process, so equal counts before and after a
    // command show that its connection was removed even though it failed.
    const int connectionsBefore = QSqlDatabase::connectionNames().size();
    CTemplateTree tree;
    SelectBill(tree);
    {
        MessageLog messages;
        tree.OnCommand(CTemplateTree::ID_UPLOAD);
        ASSERT_EQ(messages.Messages().size(), 1);
        // Only the beginning is compared, since the technical details after it are the server's
        // own text.
        EXPECT_TRUE(messages.Texts().first().startsWith(QStringLiteral("模板上传失败：服务器出错，服务器上的模板没有改变。\n技术细节：")))
            << messages.Texts().first().toStdString();
        EXPECT_EQ(messages.Messages().first().flags, unsigned(MB_ICONWARNING));
    }
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), connectionsBefore);
    {
        MessageLog messages;
        tree.SelectItem(tree.FindItemByPath(Downloads()));
        ModalLog modals([](QDialog& dialog) {
            auto* chooser = dynamic_cast<CServerTemplateDlg*>(&dialog);
            EXPECT_NE(chooser, nullptr);
            EXPECT_FALSE(chooser && chooser->m_btnOK->isEnabled());
            // The chooser still opens when the list cannot be read, with nothing but its heading
            // row and with OK disabled.
            EXPECT_EQ(chooser ? chooser->m_grid->GetRows(0) : -1, 1);
            return int(QDialog::Rejected);
        });
        tree.OnCommand(CTemplateTree::ID_DOWNLOAD);
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_TRUE(messages.Texts().first().startsWith(QStringLiteral("无法读取服务器上的模板列表。\n技术细节：")));
    }
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), connectionsBefore);
}

// The list is read successfully and the table disappears only after the choice, so the failure
// happens while the chosen template is being fetched. The Download helper is not used because the
// table has to be dropped inside the callback.
TEST_F(TemplateServerCommandsTest, AServerErrorWhileDownloadingIsReportedAndWritesNothing)
{
    Store(QStringLiteral("转账支票"), kSet, TemplateBytes(6));
    CTemplateTree tree;
    tree.ReloadTree();
    tree.SelectItem(tree.FindItemByPath(Downloads()));
    MessageLog messages;
    const int connectionsBefore = QSqlDatabase::connectionNames().size();
    ModalLog modals([&](QDialog& dialog) {
        auto* chooser = dynamic_cast<CServerTemplateDlg*>(&dialog);
        EXPECT_NE(chooser, nullptr);
        if (!chooser)
            return int(QDialog::Rejected);
        chooser->m_grid->SelectRange(1, 1, CServerTemplateDlg::kColId, 1);
        // OnOK stores the chosen IDs but not the templates' data, which is why losing the table
        // afterwards still makes the download fail.
        chooser->OnOK();
        Owner(QStringLiteral("DROP TABLE NoteTemplet"));  // the server loses the table after the choice
        return dialog.result();
    });
    tree.OnCommand(CTemplateTree::ID_DOWNLOAD);
    // The error comes first, and the closing count follows even after a failure.
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_TRUE(messages.Texts().first().startsWith(QStringLiteral("模板下载失败：服务器出错，其余的模板没有下载。\n技术细节：")))
        << messages.Texts().first().toStdString();
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("共下载模板0个."));
    EXPECT_TRUE(QDir(Downloads()).isEmpty());
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), connectionsBefore);
}

// The user keeps all rights inside the program throughout, so the refused upload is the work of
// the server's roles. One login gets the download right and one the upload right; the first has a
// quote in its name, which the grant must quote correctly.
TEST_F(TemplateServerCommandsTest, AReadOnlyLoginIsRefusedByTheServerButDownloads)
{
    // The server's administrator: the local superuser over the socket.
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("tpl_admin"));
        admin.setHostName(pg->SocketFolder());
        admin.setPort(pg->Port());
        admin.setDatabaseName(database);
        admin.setUserName(QString::fromUtf8(PostgresServer::kSuperUser));
        ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
        QString error;
        ASSERT_TRUE(CreateTemplateServerRoles(admin, &error)) << error.toStdString();
        // Roles belong to the whole server and not to one database, so creating them has to work
        // when they already exist.
        ASSERT_TRUE(CreateTemplateServerRoles(admin, &error)) << "a second run finds the roles: " << error.toStdString();
        ASSERT_TRUE(pg->EnsureLogin(QStringLiteral("读\"者"), kPassword, &error)) << error.toStdString();
        ASSERT_TRUE(pg->EnsureLogin(QStringLiteral("uploader"), kPassword, &error)) << error.toStdString();
        ASSERT_TRUE(GrantTemplateServerRight(admin, QStringLiteral("读\"者"), TemplateServerRight::Download, &error))
            << error.toStdString();
        ASSERT_TRUE(GrantTemplateServerRight(admin, QStringLiteral("uploader"), TemplateServerRight::Upload, &error))
            << error.toStdString();
        admin.close();
    }
    // Qt wants no QSqlDatabase object left when a connection is removed, so the block above ends
    // admin first.
    QSqlDatabase::removeDatabase(QStringLiteral("tpl_admin"));
    const int stored = Store(QStringLiteral("现金支票"), kSet, TemplateBytes(4));

    // Only the login in the settings changes; the tables keep their owner, and the Owner helper
    // still connects as that owner.
    PointServerIniAt(QStringLiteral("读\"者"), kPassword);
    CTemplateTree tree;
    SelectBill(tree);
    {
        MessageLog messages;
        tree.OnCommand(CTemplateTree::ID_UPLOAD);
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_TRUE(messages.Texts().first().startsWith(QStringLiteral("服务器拒绝了上传：")))
            << messages.Texts().first().toStdString();
    }
    EXPECT_EQ(RowCount(), 1);
    {
        MessageLog messages;
        Download(tree, Downloads(), 1, 1);
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("共下载模板1个.")});
        EXPECT_EQ(Bytes(Downloads() + QStringLiteral("/现金支票.che")), TemplateBytes(4));
    }
    {
        // Nor can it change or remove what is there.
        CSqlServerConnection reader;
        ASSERT_TRUE(OpenAs(reader, QStringLiteral("读\"者"), kPassword));
        QSqlQuery query(reader.GetConnection());
        EXPECT_FALSE(query.exec(QStringLiteral("DELETE FROM NoteTemplet")));
        // The check is for a denied permission in particular, since a missing table would make the
        // statement fail too.
        EXPECT_TRUE(IsPermissionDenied(query.lastError()));
        EXPECT_FALSE(query.exec(QStringLiteral("INSERT INTO NoteLogonInfo (AcctName) VALUES ('x')")));
    }

    PointServerIniAt(QStringLiteral("uploader"), kPassword);
    SelectBill(tree);
    MessageLog messages;
    tree.OnCommand(CTemplateTree::ID_UPLOAD);
    EXPECT_EQ(messages.Texts(), QStringList{kUploaded});
    // The uploaded bill has another name than the stored template, so it adds a second row, and
    // the stored one keeps its bytes.
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(Owner(QStringLiteral("SELECT TmpData FROM NoteTemplet WHERE ID = ?"), {stored}).toByteArray(),
              TemplateBytes(4));
}

TEST_F(TemplateServerCommandsTest, TheContextMenuOffersUploadAndDownloadInTheNetworkEdition)
{
    CTemplateTree tree;
    SelectBill(tree);
    // Builds a new menu on each call, so it reflects the current selection and settings.
    // Separators appear as "-" in the full list and are left out when only enabled entries are
    // wanted.
    const auto texts = [&](bool enabledOnly) {
        QStringList list;
        const std::unique_ptr<QMenu> menu = tree.CreateContextMenu();
        for (QAction* action : menu->actions())
            if (!enabledOnly || (action->isEnabled() && !action->isSeparator()))
                list << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return list;
    };
    const QStringList all = texts(false);
    ASSERT_GE(all.size(), 3);
    // The two commands are the last in the menu, after a separator.
    EXPECT_EQ(all.mid(all.size() - 3), (QStringList{"-", "模板上传", "模板下载"}));
    EXPECT_TRUE(texts(true).contains(QStringLiteral("模板上传")));
    // A folder: download only.
    tree.SelectItem(tree.FindItemByPath(Downloads()));
    EXPECT_FALSE(texts(true).contains(QStringLiteral("模板上传")));
    EXPECT_TRUE(texts(true).contains(QStringLiteral("模板下载")));

    // Without server.ini (the single-user edition) the menu has neither.
    ASSERT_TRUE(QFile::remove(ServerIniPath()));
    // The same tree is used after the settings file is gone, so the menu looks for the file each
    // time it is built. The entries are missing altogether here, not just disabled.
    EXPECT_FALSE(texts(false).contains(QStringLiteral("模板上传")));
    EXPECT_FALSE(texts(false).contains(QStringLiteral("模板下载")));
}

// Seconds are cut off, so 14:07:59 shows as 14:07. A typed NULL and a text that is no date both
// give an empty cell.
TEST(TemplateServerListModel, UpdateDatesAreShownInChineseOrLeftEmpty)
{
    const struct {
        const char* name;
        QVariant value;
        const char* shown;
    } rows[] = {
        {"date and time", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59)), "2024年03月05日 14:07"},
        {"midnight", QDateTime(QDate(1999, 12, 31), QTime(0, 0)), "1999年12月31日 00:00"},
        {"NULL", QVariant(QMetaType::fromType<QDateTime>()), ""},
        {"not a date", QVariant(QStringLiteral("昨天")), ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ServerTemplateListModel::FormatUpdateDate(row.value), QString::fromUtf8(row.shown)) << row.name;
}

// A quoting character inside a name is doubled: for PostgreSQL a"b becomes "a""b", and for SQL
// Server, where only the closing bracket counts, a]b becomes [a]]b].
TEST(TemplateServerRights, RoleStatementsQuoteTheLoginName)
{
    EXPECT_EQ(GrantTemplateServerRightPostgres(QStringLiteral("a\"b"), TemplateServerRight::Download),
              QStringList{QStringLiteral("GRANT \"vellix_template_reader\" TO \"a\"\"b\"")});
    EXPECT_EQ(GrantTemplateServerRightSqlServer(QStringLiteral("a]b"), TemplateServerRight::Upload),
              QStringList{QStringLiteral("ALTER ROLE [vellix_template_uploader] ADD MEMBER [a]]b]")});
    const QString sqlServer = TemplateServerRolesSqlServer().join('\n');
    EXPECT_TRUE(sqlServer.contains(QStringLiteral("GRANT SELECT, INSERT, UPDATE ON NoteTemplet TO [vellix_template_uploader]")));
    // The word is looked for in all the role statements together, so no role may be given the
    // right to delete.
    EXPECT_FALSE(sqlServer.contains(QStringLiteral("DELETE")));
}

} // namespace
