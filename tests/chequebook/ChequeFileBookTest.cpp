// The cheque book kept in grid documents, below its window: the account
// file without a length limit, account numbers that must be safe file
// names, documents that cannot be read or written, the rows of the commands
// and the values a cheque gives a bill.
#include "ChequeFileFixtures.h"

#include "chequebook/ChequeFileRows.h"
#include "platform/OleDate.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFileInfo>

using namespace ChequeFileBook;

TEST_F(ChequeFileTest, EveryAccountIsListedHoweverLongTheFile)
{
    // 60 numbers of 20 characters: far past what a 500-byte list once held.
    QStringList written;
    for (int i = 59; i >= 0; --i) {
        // The number is padded with zeros to 16 digits after the 4 fixed ones, so 59 becomes
        // 62220000000000000059. The equal width makes the order as text the same as the order by
        // value.
        const QString number = QStringLiteral("6222%1").arg(i, 16, 10, QLatin1Char('0'));
        AddAccount(number);
        written << number;
    }
    // The accounts were added from 59 down to 0, so the order in the file is the reverse of the
    // sorted one. A list that sorted when it should not, or the other way round, would fail here.
    EXPECT_EQ(AccountNumbers(), written) << "file order";
    QStringList sorted = written;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(SortedAccountNumbers(), sorted);
    // A long value is read whole, not cut at a buffer's end.
    CBankAccountInfo info;
    info.AccountName = info.CompanyName = info.BankName = QStringLiteral("x");
    // This character takes three bytes in UTF-8, so 300 of them make 900 bytes there, far more
    // than the number of characters suggests.
    info.BankAddress = QString(300, QChar(0x8def));
    ASSERT_TRUE(WriteAccountInfo(QStringLiteral("1"), info));
    CBankAccountInfo read;
    // ReadAccountInfo returns 0 when it succeeds; it is not a bool.
    EXPECT_EQ(ReadAccountInfo(QStringLiteral("1"), read), 0);
    EXPECT_EQ(read.BankAddress, info.BankAddress);
}

TEST_F(ChequeFileTest, OnlySafeAccountNumbersNameFilesAndSections)
{
    // A blank or dot inside a number is allowed, while a blank at either end is not. The refused
    // ones include path separators, a drive colon, wildcards, and the brackets and equals sign
    // that have a meaning in an ini file.
    const struct {
        const char* number;
        bool safe;
    } cases[] = {
        {"6222-0200-0001", true}, {"中国银行 001", true}, {"AB.12", true},  {"../上级", false},
        {"..", false},             {"a/b", false},          {"a\\b", false}, {"C:x", false},
        {"a*b", false},            {"a?b", false},          {"[x]", false},  {"k=v", false},
        {" 12", false},            {"12 ", false},          {"a\tb", false}, {"", false},
    };
    for (const auto& c : cases) {
        const QString number = QString::fromUtf8(c.number);
        EXPECT_EQ(IsSafeAccountNumber(number), c.safe) << c.number;
        // CheckAccountNumber gives the text shown to the user, and for a refused number it must
        // ask for another one. For accepted numbers its result is not examined here.
        if (!c.safe)
            EXPECT_TRUE(CheckAccountNumber(number).contains(QStringLiteral("请重新输入"))) << c.number;
    }
    // Nothing is written, created or opened under an unsafe name.
    CBankAccountInfo info;
    EXPECT_FALSE(WriteAccountInfo(QStringLiteral("../逃逸"), info));
    // The account file itself must not come into being, so the number has to be checked before
    // anything is opened for writing.
    EXPECT_FALSE(QFileInfo::exists(AccountFile()));
    CGridlet2000 grid;
    const FileResult loaded = LoadDocument(grid, QStringLiteral("../逃逸"));
    EXPECT_FALSE(loaded.ok);
    EXPECT_FALSE(QFileInfo::exists(GetAccountSetPath() + QStringLiteral("/逃逸.gdl")));
    // Even after a refused load the grid has its heading row and no cheques, so a caller can go on
    // showing it.
    EXPECT_EQ(grid.GetRows(0), 1);
    EXPECT_FALSE(SaveDocument(grid, QStringLiteral("a/b")).ok);
}

// A document that cannot be read must give a message, an empty grid and an untouched file. The
// last matters because laying out a new document over it would lose whatever could still be
// recovered.
TEST_F(ChequeFileTest, ADamagedDocumentIsToldAndLeftAsItIs)
{
    ASSERT_TRUE(EnsureFolder());
    const QByteArray damaged("GDL\x01garbage\x00\xff\xfe not a grid", 28);
    QFile f(DocumentPath(QStringLiteral("100")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(damaged);
    // Closing the file flushes it, so the load and the comparison of bytes below see the complete
    // contents.
    f.close();
    CGridlet2000 grid;
    // A grid that showed another account's cheques shows none of them now.
    ChequeFileRows::AddChequeRun(grid, QString(), QStringLiteral("1"), 3, QStringLiteral("转账支票"));
    const FileResult result = LoadDocument(grid, QStringLiteral("100"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("无法打开"))) << result.message.toStdString();
    // The three cheques added above are gone and the heading row is back. Otherwise cheques of one
    // account would stand under the number of another.
    EXPECT_EQ(grid.GetRows(0), 1);
    EXPECT_EQ(grid.GetCellText(2, 0, 0), QStringLiteral("支票号"));
    // The bytes on disk are compared with those written, so neither a repair nor a replacement by
    // a new document goes unnoticed.
    EXPECT_EQ(Bytes(DocumentPath(QStringLiteral("100"))), damaged);
}

TEST_F(ChequeFileTest, AFailedSaveIsReported)
{
    AddAccount(QStringLiteral("200"));
    CGridlet2000 grid;
    // Loading an account that has no document yet creates one, which is why there is a file to
    // remove in the next step.
    ASSERT_TRUE(LoadDocument(grid, QStringLiteral("200")).ok);
    // A folder where the document should be: the save cannot replace it.
    QFile::remove(DocumentPath(QStringLiteral("200")));
    ASSERT_TRUE(QDir().mkpath(DocumentPath(QStringLiteral("200"))));
    const FileResult saved = SaveDocument(grid, QStringLiteral("200"));
    EXPECT_FALSE(saved.ok);
    EXPECT_TRUE(saved.message.contains(QStringLiteral("无法保存"))) << saved.message.toStdString();
}

TEST_F(ChequeFileTest, ANewDocumentIsLaidOutAndSavedUnderTheAccountsName)
{
    AddAccount(QStringLiteral("300"));
    CGridlet2000 grid;
    bool created = false;
    // The optional third argument tells the caller that the document was not there and has just
    // been made.
    ASSERT_TRUE(LoadDocument(grid, QStringLiteral("300"), &created).ok);
    EXPECT_TRUE(created);
    // The document is read again from disk and not taken from the grid, so the checks below prove
    // that the layout was saved.
    auto stored = ReadDocument(QStringLiteral("300"));
    // Column 0 plus twelve headings make 13, and the one row is that of the headings.
    EXPECT_EQ(stored->GetCols(0), 13);
    EXPECT_EQ(stored->GetRows(0), 1);
    QStringList headings;
    for (int c = 1; c < 13; ++c)
        headings << stored->GetCellText(c, 0, 0);
    EXPECT_EQ(headings, Headings());
    EXPECT_EQ(headings.last(), QStringLiteral("支票密码"));
    // Widths of columns 1 to 10; index 0 belongs to column 1, hence the c - 1 below. The last two
    // columns are not checked.
    const int widths[] = {70, 80, 60, 80, 80, 70, 40, 80, 60, 40};
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(stored->GetColWidth(1, c, 0), widths[c - 1]) << c;
}

// Each case gives prefix, first number, count asked for and numbers expected. 0098 keeps its four
// digits while passing 0100. From 99998 five are asked for but two come, since 100000 would need a
// sixth digit. A count of 0 adds nothing.
TEST_F(ChequeFileTest, RunsOfChequesKeepTheWidthOfTheirStartNumber)
{
    const struct {
        const char* prefix;
        const char* start;
        int count;
        QStringList numbers;
    } cases[] = {
        {"AB", "0098", 5, {"AB0098", "AB0099", "AB0100", "AB0101", "AB0102"}},
        {"", "99998", 5, {"99998", "99999"}},
        {"X", "123456789", 2, {"X123456789", "X123456790"}},
        {"AB", "0098", 0, {}},
    };
    for (const auto& c : cases) {
        CGridlet2000 grid;
        LayOutNewDocument(grid, true);
        // The return value is the number of cheques really added, which can be less than the count
        // asked for.
        EXPECT_EQ(ChequeFileRows::AddChequeRun(grid, c.prefix, c.start, c.count, QStringLiteral("转账支票")),
                  c.numbers.size())
            << c.start;
        EXPECT_EQ(Column(grid, kColNumber), c.numbers) << c.start;
        for (int r = 1; r < grid.GetRows(0); ++r) {
            EXPECT_EQ(grid.GetCellText(kColState, r, 0), QStringLiteral("未用"));
            EXPECT_EQ(grid.GetCellText(kColTemplate, r, 0), QStringLiteral("转账支票"));
        }
    }
}

TEST_F(ChequeFileTest, ThePasswordIsMaskedInTheGridAndLeftOutOfExportCopies)
{
    CGridlet2000 grid;
    LayOutNewDocument(grid, true);
    ChequeFileRows::AddChequeRun(grid, QString(), QStringLiteral("1"), 2, QStringLiteral("转账支票"));
    grid.SetCellText(kColPassword, 1, 0, QStringLiteral("1234567890123456"));
    // The display text has one star for each of the 16 characters, while the cell keeps the
    // password itself. Code that reads GetCellText therefore gets it in clear, and the export
    // needs a copy without the column.
    EXPECT_EQ(grid.GetCellDisplayText(kColPassword, 1, 0), QString(16, QLatin1Char('*')));
    EXPECT_EQ(grid.GetCellText(kColPassword, 1, 0), QStringLiteral("1234567890123456"));
    const std::unique_ptr<CGridlet2000> copy = ExportCopy(grid);
    // Twelve columns are left of 13, and the remark column still stands in its place. The original
    // grid is not reduced, as the copy is a separate object.
    EXPECT_EQ(copy->GetCols(0), 12);
    EXPECT_EQ(copy->GetRows(0), 3);
    EXPECT_EQ(copy->GetCellText(kColRemark, 0, 0), QStringLiteral("备注"));
    EXPECT_EQ(copy->GetCellText(kColNumber, 2, 0), QStringLiteral("2"));
    // Searches the whole copy, headings and column 0 included, in case the password was moved
    // rather than removed.
    for (int c = 0; c < copy->GetCols(0); ++c)
        for (int r = 0; r < copy->GetRows(0); ++r)
            EXPECT_FALSE(copy->GetCellText(c, r, 0).contains(QStringLiteral("1234567890123456")));
}

// The two cheques differ on purpose. The first has amount, payee and password but no use date; the
// second has just a use date, so each shows what is printed for the fields the other one fills.
TEST_F(ChequeFileTest, AChequeGivesItsBillTheValuesByPartName)
{
    CGridlet2000 grid;
    LayOutNewDocument(grid, true);
    ChequeFileRows::AddChequeRun(grid, QString(), QStringLiteral("0001"), 2, QStringLiteral("转账支票"));
    grid.SetCellNumber(kColAmount, 1, 0, 1200.50);
    grid.SetCellText(kColPayee, 1, 0, QStringLiteral("乙公司"));
    grid.SetCellText(kColPassword, 1, 0, QStringLiteral("8888"));
    // The cell gets its date type before the number is set. 45000.25 is 2023-03-15 at 06:00 as an
    // OLE date.
    grid.SetCellNumType(kColUseDate, 2, 0, kDateCellType);
    grid.SetCellNumber(kColUseDate, 2, 0, 45000.25);
    CBankAccountInfo info;
    info.BankName = QStringLiteral("工行");
    const QDateTime now(QDate(2026, 3, 2), QTime(12, 0));
    // Looks a value up by part name. The marker for a name that is not in the list keeps a missing
    // part apart from one that is there but empty.
    const auto value = [](const ChequeFileRows::PartValues& values, const QString& name) {
        for (const auto& [n, v] : values)
            if (n == name)
                return v;
        return QStringLiteral("<none>");
    };
    const ChequeFileRows::PartValues first =
        ChequeFileRows::PrintValues(grid, 1, QStringLiteral("6222"), info, true, now);
    // Dates are passed on as day numbers with six decimals, the form that %f gives, and not as
    // readable dates.
    EXPECT_EQ(value(first, "日期"), QString::asprintf("%f", ToOleDate(now))) << "no use date: today";
    // The amount goes out without trailing zeros, so 1200.50 becomes 1200.5. An empty amount cell
    // becomes 0, as the second cheque shows.
    EXPECT_EQ(value(first, "金额"), QStringLiteral("1200.5"));
    EXPECT_EQ(value(first, "支票号码"), QStringLiteral("0001"));
    EXPECT_EQ(value(first, "收款人"), QStringLiteral("乙公司"));
    EXPECT_EQ(value(first, "支票密码"), QStringLiteral("8888"));
    EXPECT_EQ(value(first, "付款人开户银行"), QStringLiteral("工行"));
    EXPECT_EQ(value(first, "付款人账号"), QStringLiteral("6222"));
    EXPECT_EQ(value(first, "核销日期"), QString()) << "no write-off date: blank, not 1899";
    const ChequeFileRows::PartValues second =
        ChequeFileRows::PrintValues(grid, 2, QStringLiteral("6222"), info, false, now);
    EXPECT_EQ(value(second, "日期"), QStringLiteral("45000.250000"));
    EXPECT_EQ(value(second, "金额"), QStringLiteral("0"));
    // The flag is false for this cheque, so the password part is left out altogether and not
    // handed on as an empty text.
    EXPECT_EQ(value(second, "支票密码"), QStringLiteral("<none>")) << "only for the cheque-book right";
}

TEST_F(ChequeFileTest, TheBatchGridLosesTheRowsOfDeletedCheques)
{
    CGridlet2000 batch;
    batch.SetCols(4, 0);
    batch.SetRows(5, 0);
    batch.SetCellText(1, 0, 0, QStringLiteral("收款人"));
    // The number column is found by its heading, not at a fixed place; here it is column 3 of a
    // grid laid out differently from the cheque book.
    batch.SetCellText(3, 0, 0, QStringLiteral("支票号码"));
    const QStringList numbers{"A1", "A2", "A1", "B9"};
    for (int r = 1; r <= 4; ++r)
        batch.SetCellText(3, r, 0, numbers[r - 1]);
    // A1 stands in two rows and both must go, so two numbers remove three rows. Rows 1 and 3 go
    // with row 4, which also tests that no row is skipped when others move up.
    EXPECT_EQ(ChequeFileRows::RemoveFromBatchGrid(batch, {QStringLiteral("A1"), QStringLiteral("B9")}), 3);
    EXPECT_EQ(Column(batch, 3), QStringList{"A2"});
    CGridlet2000 other;
    other.SetCols(3, 0);
    other.SetRows(2, 0);
    // The cell holds the number asked for, but no heading marks its column as one of cheque
    // numbers, so the row stays.
    other.SetCellText(1, 1, 0, QStringLiteral("A2"));
    EXPECT_EQ(ChequeFileRows::RemoveFromBatchGrid(other, {QStringLiteral("A2")}), 0) << "no number column";
    EXPECT_EQ(other.GetRows(0), 2);
}

TEST_F(ChequeFileTest, DeletingAnAccountTakesItsSectionDocumentAndBackup)
{
    AddAccount(QStringLiteral("400"));
    AddAccount(QStringLiteral("401"));
    CGridlet2000 grid;
    // The load is what creates the document of this account, so that the deletion has a file to
    // remove. The backup is made by hand below; an empty file is enough.
    ASSERT_TRUE(LoadDocument(grid, QStringLiteral("400")).ok);
    QFile backup(BackupPath(QStringLiteral("400")));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.close();
    ASSERT_TRUE(DeleteAccount(QStringLiteral("400")));
    EXPECT_EQ(AccountNumbers(), QStringList{"401"});
    EXPECT_FALSE(QFileInfo::exists(DocumentPath(QStringLiteral("400"))));
    EXPECT_FALSE(QFileInfo::exists(BackupPath(QStringLiteral("400"))));
    // A hand-written section that is no safe name goes without touching files.
    ASSERT_TRUE(Profile::WriteString(AccountFile(), QStringLiteral("../x"), QStringLiteral("AccountName"), "y"));
    // The section is written through Profile because WriteAccountInfo refuses such a name.
    // Deleting it must still succeed, or the entry could never be removed from the list.
    ASSERT_TRUE(DeleteAccount(QStringLiteral("../x")));
    EXPECT_EQ(AccountNumbers(), QStringList{"401"});
}
