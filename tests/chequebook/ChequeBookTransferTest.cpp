// Cheques into and out of the register: exports without the payment
// password, the older cheque-book documents (and an export read back as
// one), and the rows an import dialog wrote into the window's grid.
#include "chequebook/CChequeBookDlg.h"
#include "journal/CAccountPicker.h"
#include "chequebook/ChequeBook.h"
#include "chequebook/ChequeBookTransfer.h"

#include "LoginStateScope.h"
#include "controls/CExtEdit.h"
#include "controls/CGridlet2000.h"
#include "core/Paths.h"
#include "platform/OleDate.h"
#include "platform/Profile.h"
#include "records/CSelectFileDlg.h"
#include "records/CImportExcelDlg.h"
#include "records/CRowRangeDlg.h"
#include "records/RecordFixtures.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

using namespace ChequeBookTransfer;

namespace {

// Template name given to the cheques that the tests create with AddCheques. The export test
// expects to find it again in ChequeTempl after the round trip.
const QString kTransfer = QStringLiteral("转账支票");
constexpr int kSheet = 0;

// Google Test builds a new fixture object for each test. Members are constructed in declaration
// order before SetUp runs, so the login state and the database are in place when the accounts are
// inserted. They are destroyed in reverse order, which removes the temporary folder first.
class ChequeBookTransferTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterAccountPicker();
        AppState().m_strAccountSet = QStringLiteral("测试");
        // Both accounts have to exist up front: cheques are made in account 1, and the round trips
        // read them back into account 2. The assertion is fatal, so a failed insert keeps the test
        // body from running.
        ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (ID, BookName, BookType, BankAccount, UsedFlag) "
                                           "VALUES (1, '基本户', 1, '6222001', 1), (2, '一般户', 1, '6222002', 1)")),
                  0);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { UnregisterAccountPicker(); }
    // Opens the window on the given account by writing the account type and ID to setting.ini
    // first and running OnInitDialog afterwards. A failed ASSERT in here returns from this helper
    // alone; the calling test goes on.
    void Open(CChequeBookDlg& dlg, int account)
    {
        ASSERT_TRUE(Profile::WriteString(GetAccountSetPath() + "/setting.ini", "ChequeBook", "CurAccountType", "1"));
        ASSERT_TRUE(Profile::WriteString(GetAccountSetPath() + "/setting.ini", "ChequeBook", "CurAccountID",
                                         QString::number(account)));
        dlg.OnInitDialog();
    }
    // A document of the older cheque book: headings, then rows of cells.
    QString OldDocument(const QStringList& headings, const std::vector<QVariantList>& rows, const char* name = "old.gdl")
    {
        CGridlet2000 grid;
        grid.Create("doc", false, CRect(0, 0, 0, 0), nullptr, 0);
        // Row 0 takes the headings and column 0 stays empty, hence the extra one in both sizes.
        // Four headings give five columns, with the cells in columns 1 to 4.
        grid.SetCols(int(headings.size()) + 1, kSheet);
        grid.SetRows(int(rows.size()) + 1, kSheet);
        for (int c = 0; c < headings.size(); ++c)
            grid.SetCellText(c + 1, 0, kSheet, headings[c]);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                // A double is stored as a number cell, which is how amounts and day numbers go in.
                // Any other type becomes text, so QString() leaves an empty text cell rather than
                // a zero.
                const QVariant& v = rows[r][c];
                if (v.typeId() == QMetaType::Double)
                    grid.SetCellNumber(c + 1, int(r) + 1, kSheet, v.toDouble());
                else
                    grid.SetCellText(c + 1, int(r) + 1, kSheet, v.toString());
            }
        }
        const QString path = dir.filePath(QString::fromUtf8(name));
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns a QString.
        EXPECT_TRUE(grid.SaveFile(path, 0));
        return path;
    }

    LoginStateScope login;
    RecordDatabase db;
    QTemporaryDir dir;
};

} // namespace

// Follows one register out through the three export kinds and back in through the older-document
// import. Account 1 is exported and account 2 receives the rows, so the queries on AcctID = 2 see
// what came from the file and not the source cheques.
TEST_F(ChequeBookTransferTest, ExportsLeaveThePasswordOutAndReadBackAsAnOlderDocument)
{
    const QList<int> ids = ChequeBook::AddCheques(1, kTransfer, "NO", "0001", 3);
    // The first cheque alone gets a password, payee, amount, date and state. The other two stay as
    // AddCheques made them, and so show how unset fields survive the trip.
    ASSERT_EQ(theDatabase.Execute(CSql("UPDATE ChequeBook SET PsWd = 'SECRET42', RecvCo = '甲公司', Cash = 12.5, "
                                       "UseDate = '2026-03-02 00:00:00', State = '套打' WHERE ID = ?",
                                       {ids[0]})),
              0);
    CChequeBookDlg dlg;
    Open(dlg, 1);
    // The column is looked up by heading and passed to ExportGrid, which leaves it out. The fixed
    // 11 is checked because the heading test further down depends on that position.
    const int password = dlg.Model().ColumnOf("支票密码");
    ASSERT_EQ(password, 11);

    const QString gdl = dir.filePath("out.gdl");
    const QString text = dir.filePath("out.txt");
    ASSERT_TRUE(ExportGrid(dlg.Grid(), password, ExportKind::Gdl, gdl));
    ASSERT_TRUE(ExportGrid(dlg.Grid(), password, ExportKind::Text, text));
    ASSERT_TRUE(ExportGrid(dlg.Grid(), password, ExportKind::Excel, dir.filePath("out.xlsx")));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.contains("甲公司"));
    // Neither the heading of the password column nor the mask the grid shows in its place may
    // reach the text, so the column has to be dropped as a whole and not just blanked.
    EXPECT_FALSE(written.contains("支票密码"));
    EXPECT_FALSE(written.contains("******"));
    CGridlet2000 back;
    back.Create("back", false, CRect(0, 0, 0, 0), nullptr, 0);
    ASSERT_TRUE(back.OpenFile(gdl, QString()));
    // Thirteen columns are column 0 plus twelve headings. With the password gone from position 11,
    // the remark column that followed it moves from 12 to 11.
    EXPECT_EQ(back.GetCols(kSheet), 13);
    EXPECT_EQ(back.GetCellText(11, 0, kSheet), "备注");

    // The export read back into another account: the same cheques, no totals line.
    {
        MessageLog messages;
        EXPECT_EQ(ImportOldChequeBook(gdl, 2), OldBookResult::Done);
        EXPECT_EQ(messages.Texts(), QStringList{kImported});
    }
    EXPECT_EQ(RecordDatabase::Column("SELECT ChequeNo FROM ChequeBook WHERE AcctID = 2 ORDER BY ID"),
              QStringList({"NO0001", "NO0002", "NO0003"}));
    const std::vector<QVariantList> rows = RecordDatabase::Rows(
        "SELECT ChequeTempl, RecvCo, Cash, State, UseDate, PsWd FROM ChequeBook WHERE AcctID = 2 ORDER BY ID");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].toString(), kTransfer);
    EXPECT_EQ(rows[0][1].toString(), "甲公司");
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 12.5);
    EXPECT_EQ(rows[0][3].toString(), "套打");
    EXPECT_EQ(rows[0][4].toString(), "2026-03-02 00:00:00");
    // The document has no password column, so the imported cheque gets NULL, although its source
    // row held a value.
    EXPECT_TRUE(rows[0][5].isNull());
    // A cheque never used must come back with a NULL date, not with the date that day number 0
    // stands for.
    EXPECT_TRUE(rows[1][4].isNull());
}

TEST_F(ChequeBookTransferTest, OlderDocumentsMatchHeadingsWithoutBlanksAndStoreAllOrNothing)
{
    // An OLE date counts days from 1899-12-30 with the time as the fraction, so midnight on
    // 2025-12-01 is the whole number 45992.
    const double day = ToOleDate(QDateTime(QDate(2025, 12, 1), QTime(0, 0)));
    // The second heading has blanks between its characters and must still match the payee column.
    // The three rows cover the forms a date cell can take: a real day number, the number 0, and
    // empty text.
    const QString good = OldDocument({"支票号", "收 款 单 位", "金额", "使用日期"},
                                     {{"A1", "甲", 5.0, day}, {"A2", "乙", 0.0, 0.0}, {"A3", "丙", QString(), QString()}});
    MessageLog messages;
    EXPECT_EQ(ImportOldChequeBook(good, 1), OldBookResult::Done);
    const std::vector<QVariantList> rows =
        RecordDatabase::Rows("SELECT ChequeNo, RecvCo, Cash, UseDate, AcctID FROM ChequeBook ORDER BY ID");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].toString(), "A1");
    EXPECT_EQ(rows[0][1].toString(), "甲");
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 5.0);
    EXPECT_EQ(rows[0][3].toString(), "2025-12-01 00:00:00");
    EXPECT_TRUE(rows[1][3].isNull());  // day 0
    EXPECT_TRUE(rows[2][3].isNull());  // empty
    EXPECT_EQ(rows[2][4].toInt(), 1);

    // A heading the register does not know stops the import before anything is stored.
    messages.Clear();
    const QString unknown = OldDocument({"支票号", "颜色"}, {{"B1", "红"}}, "unknown.gdl");
    EXPECT_EQ(ImportOldChequeBook(unknown, 1), OldBookResult::Refused);
    EXPECT_EQ(messages.Texts(), QStringList{"格式错误不能导入.\n没有找到与\"颜色\"匹配的列."});
    // So does a file of another kind, and a document that cannot be read.
    const QString other = dir.filePath("book.txt");
    // The bytes are those of the document that was just imported successfully, so the refusal can
    // come only from the file's name.
    QFile::copy(good, other);
    EXPECT_EQ(ImportOldChequeBook(other, 1), OldBookResult::Refused);
    const QString broken = dir.filePath("broken.gdl");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a grid document");
    }
    EXPECT_EQ(ImportOldChequeBook(broken, 1), OldBookResult::Refused);
    // A failing row stores none of the document.
    ASSERT_EQ(theDatabase.Execute(CSql("CREATE TRIGGER refuse BEFORE INSERT ON ChequeBook WHEN NEW.ChequeNo = 'A3' "
                                       "BEGIN SELECT RAISE(ABORT, 'no'); END")),
              0);
    // The trigger lets A1 and A2 pass and aborts on A3. RAISE(ABORT) undoes just the statement
    // that hit it, so rows stored by earlier statements must be taken back by the import itself.
    messages.Clear();
    EXPECT_EQ(ImportOldChequeBook(good, 2), OldBookResult::Failed);
    EXPECT_EQ(messages.Texts(), QStringList{kImportFailed});
    // The three rows are those of the first import into account 1. A count of 5 would mean that A1
    // and A2 of the failed run had stayed.
    EXPECT_EQ(RecordDatabase::Count("ChequeBook"), 3);
}

// Calls StoreImportedRows directly on a grid filled by hand, in place of a real import dialog. The
// three rounds run on the same window and build on each other: two add three cheques apiece, and
// the last rewrites one of them.
TEST_F(ChequeBookTransferTest, RowsAnImportDialogWroteBecomeChequesOfTheAccount)
{
    CChequeBookDlg dlg;
    Open(dlg, 1);
    CGridlet2000& grid = dlg.Grid();
    // What an import dialog leaves: rows 1..3 filled in columns 2, 8 and 11.
    const auto fill = [&](const QStringList& states) {
        // Row 0 holds the headings, so three states need four rows.
        grid.SetRows(int(states.size()) + 1, kSheet);
        for (int i = 0; i < states.size(); ++i) {
            grid.SetCellText(2, i + 1, kSheet, QStringLiteral("X%1").arg(i));
            grid.SetCellText(8, i + 1, kSheet, states[i]);
            grid.SetCellText(11, i + 1, kSheet, QStringLiteral("pw%1").arg(i));
        }
    };
    ImportOutcome outcome;
    outcome.firstRow = 1;
    outcome.lastRow = 3;
    // The mapped columns are deliberately out of order, since a cell must be stored by its column
    // number and not by its place in this list.
    outcome.columns = {2, 11, 8};
    // One state the register knows, one it does not and one empty. The last two must both be
    // stored as 未用.
    fill({"领用", "别的", ""});
    EXPECT_EQ(StoreImportedRows(dlg.Model(), outcome, true), 3);
    EXPECT_EQ(RecordDatabase::Column("SELECT State FROM ChequeBook WHERE AcctID = 1 ORDER BY ID"),
              QStringList({"领用", "未用", "未用"}));
    EXPECT_EQ(RecordDatabase::Column("SELECT PsWd FROM ChequeBook ORDER BY ID").first(), "pw0");
    // The password has gone to the database in clear, as the query above shows, while the grid
    // cell that held it now reads as the mask.
    EXPECT_EQ(grid.GetCellText(11, 1, kSheet), "******");
    EXPECT_GT(dlg.Model().RowId(1), 0);

    // From a database the state is always unused, mapped or not.
    outcome.columns = {2};
    fill({"领用", "核销", "作废"});
    // The last argument is false for rows from a database. The grid does hold states in column 8,
    // but they are not in the mapped columns and must not be taken over.
    EXPECT_EQ(StoreImportedRows(dlg.Model(), outcome, false), 3);
    // This counts on the first round's cheques having IDs 1 to 3, so that ID > 3 picks the second
    // round.
    EXPECT_EQ(RecordDatabase::Column("SELECT State FROM ChequeBook WHERE ID > 3 ORDER BY ID"),
              QStringList({"未用", "未用", "未用"}));

    // An overwrite writes over the cheques the rows are.
    const int id = dlg.Model().RowId(1);
    grid.SetCellText(2, 1, kSheet, "Y0");
    outcome.overwrite = true;
    outcome.lastRow = 1;
    outcome.columns = {2};
    // With lastRow at 1, one row is written, and it goes to the cheque whose ID the model had for
    // that row. The total stays at 3 + 3 = 6, which shows that nothing was inserted.
    EXPECT_EQ(StoreImportedRows(dlg.Model(), outcome, true), 1);
    EXPECT_EQ(RecordDatabase::Column("SELECT ChequeNo FROM ChequeBook WHERE ID = ?", {id}), QStringList{"Y0"});
    EXPECT_EQ(RecordDatabase::Count("ChequeBook"), 6);
}

// Drives the same transfer through the menu commands, with callbacks playing the user in each
// modal dialog. The first window is closed before the second one opens on account 2.
TEST_F(ChequeBookTransferTest, TheWindowsMenusExportAWorkbookAndImportItIntoAnotherAccount)
{
    const QList<int> ids = ChequeBook::AddCheques(1, kTransfer, QString(), "501", 3);
    ASSERT_EQ(theDatabase.Execute(CSql("UPDATE ChequeBook SET State = '领用', RecvCo = '甲公司', PsWd = 'SECRET42' "
                                       "WHERE ID = ?",
                                       {ids[1]})),
              0);
    const QString book = dir.filePath("book.xlsx");
    const QString gdl = dir.filePath("book.gdl");
    {
        CChequeBookDlg dlg;
        Open(dlg, 1);
        // The callback tells the dialogs apart by type, and its return value serves as the modal
        // result. An unexpected dialog is cancelled instead of blocking the test.
        ModalLog files([&](QDialog& d) -> int {
            if (auto* chooser = qobject_cast<QFileDialog*>(&d)) {
                chooser->selectFile(book);
                return IDOK;
            }
            if (auto* select = qobject_cast<CSelectFileDlg*>(&d)) {
                select->SetPath(gdl);
                return IDOK;
            }
            return IDCANCEL;
        });
        dlg.RunExport(CChequeBookDlg::ID_EXPORT_EXCEL);
        dlg.RunExport(CChequeBookDlg::ID_EXPORT_GDL);
        // The names are logged in the order of the commands: the workbook export asks through Qt's
        // file dialog, the grid export through the program's own.
        EXPECT_EQ(files.Dialogs(), (QStringList{"QFileDialog", "CSelectFileDlg"}));
    }
    ASSERT_TRUE(QFile::exists(book));
    ASSERT_TRUE(QFile::exists(gdl));
    QFile workbook(book);
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    EXPECT_FALSE(workbook.readAll().contains("SECRET42"));

    CChequeBookDlg dlg;
    Open(dlg, 2);
    MessageLog messages;
    ModalLog modals([&](QDialog& d) -> int {
        if (auto* range = qobject_cast<CRowRangeDlg*>(&d)) {
            // The cheques without the totals line.
            range->FirstEdit().setText("1");
            range->LastEdit().setText("3");
            range->OnOK();
            return d.result();
        }
        if (auto* import = qobject_cast<CImportExcelDlg*>(&d)) {
            import->OnInitDialog();
            EXPECT_TRUE(import->OpenSource(book));
            // Columns 2, 3 and 8 are the number, payee and state. For each, the heading is clicked
            // first to select the column, and then the change of mapping is reported.
            for (int col : {2, 3, 8}) {
                import->OnHeadingClick(col);
                import->OnMapChanged(col);
            }
            import->OnOK();
            return d.result();
        }
        return IDCANCEL;
    });
    dlg.RunImport(CChequeBookDlg::ID_IMPORT_EXCEL);
    // In SQL, joining with || gives NULL as soon as one part is NULL. The texts with two slashes
    // in a row therefore also show that an empty payee was stored as an empty string.
    EXPECT_EQ(RecordDatabase::Column("SELECT ChequeNo || '/' || RecvCo || '/' || State FROM ChequeBook WHERE AcctID = 2 "
                                     "ORDER BY ID"),
              (QStringList{"501//未用", "502/甲公司/领用", "503//未用"}))
        << messages.Texts().join('|').toStdString();
    // ChequeRows leaves out the totals line, which the grid has again after the import.
    EXPECT_EQ(dlg.Model().ChequeRows(), 3);
    EXPECT_TRUE(dlg.Model().HasTotalsRow());
}
