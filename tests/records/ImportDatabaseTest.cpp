// The import of an Access table into a caller's grid, read through libmdb
// from a real Access file (fixtures/import.mdb, see fixtures/README.md):
// every kind of field, NULL fields, pairs cleared with the table, the three
// modes, and damaged files refused without harm.
#include "records/CImportDatabaseModel.h"

#include "ImportTargets.h"
#include "Interceptors.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CGridlet2000.h"
#include "records/AccessDatabase.h"
#include "records/CImportDatabaseDlg.h"
#include "SelfLinkedMemoFile.h"

#include <QDir>
#include <QFileInfoList>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

constexpr int kTypeText = 7;

QString Fixture() { return QStringLiteral(VELLIX_SOURCE_DIR "/tests/records/fixtures/import.mdb"); }

QString CopyFixture(const QTemporaryDir& dir, const QByteArray& bytes = {})
{
    const QString path = dir.filePath("copy.mdb");
    QFile::remove(path);
    if (bytes.isEmpty()) {
        EXPECT_TRUE(QFile::copy(Fixture(), path));
    } else {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    return path;
}

QByteArray FixtureBytes()
{
    QFile f(Fixture());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

}  // namespace

TEST(AccessDatabase, ReadsEveryKindOfField)
{
    AccessDatabase db;
    QString error;
    ASSERT_TRUE(db.Open(Fixture(), &error)) << error.toStdString();
    EXPECT_EQ(db.TableNames(), (QStringList{"付款", "收款人"}));
    const auto table = db.Read("付款", &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->fields, (QStringList{"序号", "单位", "金额", "日期", "备注", "已付"}));
    const std::vector<QStringList> expected{
        {"1", "甲公司", "1234.5", "2024-03-05", "货款", "是"},
        {"2", "乙公司", "0.25", "2024-12-31 12:00:00", "", "否"},  // NULL 备注
        {"3", "丙公司", "-8", "", "退款", "是"},                    // NULL 日期
    };
    EXPECT_EQ(table->records, expected);
    EXPECT_FALSE(db.Read("没有", &error));
    EXPECT_TRUE(error.contains("没有数据表")) << error.toStdString();
}

// Files that are not Access databases, cut short or with bytes overwritten
// are refused with a reason or read as far as they hold; never a crash.
TEST(AccessDatabase, DamagedFilesAreRefused)
{
    QTemporaryDir dir;
    AccessDatabase db;
    QString error;
    EXPECT_FALSE(db.Open(dir.filePath("没有.mdb"), &error));
    EXPECT_TRUE(error.contains("找不到数据库文件")) << error.toStdString();

    const QByteArray good = FixtureBytes();
    ASSERT_EQ(good.size(), 8 * 4096);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case refused[] = {
        {"text file", QByteArray("单位,金额\n甲,1\n")},
        {"header page only", good.left(4096)},
        {"catalogue definition missing", good.left(2 * 4096)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        error.clear();
        EXPECT_FALSE(db.Open(CopyFixture(dir, c.bytes), &error));
        EXPECT_TRUE(error.contains("无法读取数据库文件")) << error.toStdString();
    }

    // The table's own pages cut off: listed, but not read.
    ASSERT_TRUE(db.Open(CopyFixture(dir, good.left(5 * 4096)), &error)) << error.toStdString();
    EXPECT_TRUE(db.TableNames().contains("收款人"));
    EXPECT_FALSE(db.Read("收款人", &error));
    EXPECT_TRUE(error.contains("无法读取数据库文件")) << error.toStdString();
    db.Close();

    // One byte overwritten at a time, over every structure of every page.
    int refusals = 0;
    for (int page = 0; page < 8; ++page) {
        for (int offset : {0, 2, 8, 12, 14, 16, 20, 0x2b, 0x2d, 0x37, 0x3f, 0x44, 0x50, 0x58, 4095, 4090}) {
            for (char value : {char(0x00), char(0xff), char(0x7f)}) {
                QByteArray bytes = good;
                bytes[page * 4096 + offset] = value;
                AccessDatabase damaged;
                if (!damaged.Open(CopyFixture(dir, bytes), &error)) {
                    ++refusals;
                    continue;
                }
                for (const QString& table : damaged.TableNames())
                    if (!damaged.Read(table, &error))
                        ++refusals;
            }
        }
    }
    EXPECT_GT(refusals, 0);
}

// Memos that all lead to one page linking to itself: read as far as they
// claim when that is short, refused at the memo bound when it is long, and
// the reading child stays within its memory allowance either way.
TEST(AccessDatabase, MemosLinkingToThemselvesAreReadOrRefusedWithinBoundedMemory)
{
    constexpr int kRows = 300;
    const struct {
        const char* what;
        uint32_t memoLength;
        bool read;
    } rows[] = {
        {"one page's text", 2000, true},
        {"the same page again and again up to 16 MB", 0x00FFFFF0, false},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = CopyFixture(dir, self_linked_memo::Build(kRows, row.memoLength));
        AccessDatabase db;
        QString error;
        ASSERT_TRUE(db.Open(path, &error)) << error.toStdString();
        EXPECT_EQ(db.TableNames(), QStringList{"备忘"});
        const auto table = db.Read("备忘", &error);
        ASSERT_EQ(table.has_value(), row.read) << error.toStdString();
        if (table) {
            ASSERT_EQ(int(table->records.size()), kRows);
            // 2000 bytes of UTF-16: the page's text once.
            EXPECT_EQ(table->records.back(), (QStringList{QString::number(kRows), QString(1000, QChar(0x5907))}));
        } else {
            EXPECT_TRUE(error.contains("第1条记录的备注字段超过")) << error.toStdString();
        }
        rusage self{}, children{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_CHILDREN, &children);
        // ru_maxrss counts KiB; a child starts with this process's pages.
        EXPECT_LT(qint64(children.ru_maxrss) * 1024, qint64(self.ru_maxrss) * 1024 + AccessDatabase::kChildMemoryBytes);
    }
}

// The dialog's whole road: a database, a table, pairs, a table change that
// clears them, 确定 following the pairs, the import appended as text.
TEST(ImportDatabaseDlg, AppendsTheChosenFields)
{
    CGridlet2000 target;
    MakeImportTarget(target, 1);
    CImportDatabaseDlg dlg;
    dlg.SetTargetGrid(&target);
    const auto choose = [](CImportDatabaseDlg& d, const QString& table) {
        const int index = d.TableCombo().findText(table);
        ASSERT_GE(index, 0);
        d.TableCombo().setCurrentIndex(index);
        d.OnTableChanged(index);
    };
    const auto pair = [](CImportDatabaseDlg& d, int targetEntry, int fieldEntry) {
        d.TargetCombo().setCurrentIndex(targetEntry);
        d.OnTargetChanged(targetEntry);
        d.FieldCombo().setCurrentIndex(fieldEntry);
        d.OnFieldChanged(fieldEntry);
    };
    ModalLog modal([&](QDialog& d) -> int {
        if (&d != &dlg)
            return IDCANCEL;
        EXPECT_EQ(dlg.TargetCombo().count(), 4);
        EXPECT_EQ(dlg.TargetCombo().itemText(0), "收款人");
        EXPECT_FALSE(dlg.OkButton().isEnabled());
        EXPECT_TRUE(dlg.OpenDatabase(Fixture()));
        EXPECT_EQ(dlg.TableCombo().count(), 2);
        choose(dlg, "付款");
        EXPECT_EQ(dlg.FieldCombo().itemText(0), "(无)");
        EXPECT_EQ(dlg.FieldCombo().itemText(2), "单位");
        EXPECT_FALSE(dlg.OkButton().isEnabled()) << "a table without pairs imports nothing";
        pair(dlg, 0, 2);
        pair(dlg, 3, 5);
        EXPECT_TRUE(dlg.OkButton().isEnabled());
        dlg.OnTargetChanged(0);
        EXPECT_EQ(dlg.FieldCombo().currentIndex(), 2) << "the target shows its field";

        choose(dlg, "收款人");
        EXPECT_TRUE(dlg.Model().Pairs().empty()) << "pairs named the other table's fields";
        EXPECT_FALSE(dlg.OkButton().isEnabled());
        choose(dlg, "付款");
        pair(dlg, 0, 2);
        pair(dlg, 1, 3);
        pair(dlg, 2, 4);
        pair(dlg, 3, 5);
        pair(dlg, 3, 0);  // "(无)" removes the pair again
        dlg.OnOK();
        return dlg.result();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(ColumnTexts(target, 1), (QStringList{"r1", "甲公司", "乙公司", "丙公司"}));
    EXPECT_EQ(ColumnTexts(target, 2), (QStringList{"", "1234.5", "0.25", "-8"}));
    EXPECT_EQ(ColumnTexts(target, 3), (QStringList{"", "2024-03-05", "2024-12-31 12:00:00", ""}));
    EXPECT_EQ(ColumnTexts(target, 4), (QStringList{"", "", "", ""}));
    EXPECT_EQ(target.GetCellNumType(2, 2, 0), kTypeText);
    EXPECT_EQ(target.GetCellValueKind(2, 2, 0), 1) << "written as text";
    EXPECT_FALSE(dlg.IsOverwrite());
    EXPECT_EQ(dlg.FirstWrittenRow(), 2);
    EXPECT_EQ(dlg.LastWrittenRow(), 4);
    EXPECT_EQ(dlg.WrittenColumns(), (std::vector<std::int16_t>{1, 2, 3}));
}

TEST(ImportDatabaseModel, ModesPlaceTheRecords)
{
    struct Case {
        const char* name;
        int mode;
        int targetRows;
        int selectedRow;
        QStringList column1;
        int first, last;
    };
    const Case cases[] = {
        {"insert below the selection", kImportInsert, 3, 1, {"r1", "甲公司", "乙公司", "丙公司", "r2", "r3"}, 2, 4},
        {"append", kImportAppend, 1, 1, {"r1", "甲公司", "乙公司", "丙公司"}, 2, 4},
        {"overwrite from the selection", kImportOverwrite, 3, 2, {"r1", "甲公司", "乙公司"}, 2, 3},
        {"overwrite on headings only", kImportOverwrite, 0, 0, {}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridlet2000 target;
        MakeImportTarget(target, c.targetRows);
        target.SelectRange(1, c.selectedRow, 1, c.selectedRow);
        CImportDatabaseModel model;
        model.SetTarget(&target);
        model.SetMode(c.mode);
        QString error;
        ASSERT_TRUE(model.OpenDatabase(Fixture(), &error)) << error.toStdString();
        ASSERT_TRUE(model.ChooseTable("付款", &error));
        model.Pair(0, 2);
        ASSERT_TRUE(model.Import(&error)) << error.toStdString();
        EXPECT_EQ(ColumnTexts(target, 1), c.column1);
        EXPECT_EQ(model.Outcome().overwrite, c.mode == kImportOverwrite);
        EXPECT_EQ(model.Outcome().firstRow, c.first);
        EXPECT_EQ(model.Outcome().lastRow, c.last);
    }
}

// A file damaged after its table was chosen: the import is refused, the
// grid untouched and the dialog stays open.
TEST(ImportDatabaseDlg, UnreadableTableLeavesTheGrid)
{
    QTemporaryDir dir;
    const QString path = CopyFixture(dir);
    CGridlet2000 target;
    MakeImportTarget(target, 2);
    CImportDatabaseDlg dlg;
    dlg.SetTargetGrid(&target);
    dlg.OnInitDialog();
    ASSERT_TRUE(dlg.OpenDatabase(path));
    const int index = dlg.TableCombo().findText("付款");
    dlg.TableCombo().setCurrentIndex(index);
    dlg.OnTableChanged(index);
    dlg.FieldCombo().setCurrentIndex(2);
    dlg.OnFieldChanged(2);
    ASSERT_TRUE(QFile::resize(path, 4 * 4096));

    MessageLog messages;
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), 0) << "still open";
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].text.contains("无法读取数据库文件")) << messages.Messages()[0].text.toStdString();
    EXPECT_EQ(ColumnTexts(target, 1), (QStringList{"r1", "r2"}));

    // A file that is no database: refused, the tables listed before stay.
    QFile junk(dir.filePath("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'x'));
    junk.close();
    messages.Clear();
    EXPECT_FALSE(dlg.OpenDatabase(junk.fileName()));
    EXPECT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(dlg.TableCombo().count(), 2);
}

// "Max core file size" and "Max address space" (soft limits, as /proc shows
// them) of each running child forked from this program without exec.
std::vector<std::pair<QString, QString>> ChildrenLimits()
{
    std::vector<std::pair<QString, QString>> found;
    const QFileInfoList tasks = QDir("/proc/self/task").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& task : tasks) {
        QFile children(task.filePath() + "/children");
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : children.readAll().split(' ')) {
            const QString proc = "/proc/" + QString::fromLatin1(pid.trimmed());
            if (pid.trimmed().isEmpty() || QFileInfo(proc + "/exe").symLinkTarget() != QFileInfo("/proc/self/exe").symLinkTarget())
                continue;
            QFile limits("/proc/" + QString::fromLatin1(pid.trimmed()) + "/limits");
            if (!limits.open(QIODevice::ReadOnly))
                continue;
            QString core, address;
            for (const QString& line : QString::fromLatin1(limits.readAll()).split('\n')) {
                const QString soft = line.mid(26).section(' ', 0, 0, QString::SectionSkipEmpty);
                if (line.startsWith("Max core file size"))
                    core = soft;
                else if (line.startsWith("Max address space"))
                    address = soft;
            }
            found.emplace_back(core, address);
        }
    }
    return found;
}

// A read that does not end (the file became a pipe nobody writes): the
// window keeps working, a note with 取消 appears, and 取消 stops the read
// without a message and without touching the grid. The reading child runs
// without core files and within its memory allowance.
TEST(ImportDatabaseDlg, ALongReadCanBeStoppedWithCancel)
{
    QTemporaryDir dir;
    const QString path = CopyFixture(dir);
    CGridlet2000 target;
    MakeImportTarget(target, 2);
    CImportDatabaseDlg dlg;
    dlg.SetTargetGrid(&target);
    dlg.OnInitDialog();
    dlg.show();
    ASSERT_TRUE(dlg.OpenDatabase(path));
    const int index = dlg.TableCombo().findText("付款");
    dlg.TableCombo().setCurrentIndex(index);
    dlg.OnTableChanged(index);
    dlg.FieldCombo().setCurrentIndex(2);
    dlg.OnFieldChanged(2);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    int ticks = 0;
    bool cancelled = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++ticks;
        QProgressDialog* note = dlg.ReadWait().Note();
        if (cancelled || !note || !note->isVisible())
            return;
        EXPECT_EQ(note->labelText(), "正在读取数据库文件，请稍候……");
        const auto limits = ChildrenLimits();
        EXPECT_EQ(limits.size(), 1u);
        QFile statm("/proc/self/statm");
        EXPECT_TRUE(statm.open(QIODevice::ReadOnly));
        const qint64 ownSize = statm.readLine().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
        for (const auto& [core, address] : limits) {
            EXPECT_EQ(core, "0");
            bool number = false;
            const qint64 addressLimit = address.toLongLong(&number);
            EXPECT_TRUE(number) << address.toStdString();
            EXPECT_LE(addressLimit, ownSize + AccessDatabase::kChildMemoryBytes);
            EXPECT_GT(addressLimit, AccessDatabase::kChildMemoryBytes);
        }
        for (QPushButton* button : note->findChildren<QPushButton*>()) {
            if (button->text() == "取消") {
                QTest::mouseClick(button, Qt::LeftButton);
                cancelled = true;
            }
        }
    });
    poll.start(20);
    MessageLog messages;
    QTest::mouseClick(&dlg.OkButton(), Qt::LeftButton);
    poll.stop();

    EXPECT_TRUE(cancelled);
    EXPECT_GT(ticks, 0) << "the window went on while the file was read";
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_FALSE(dlg.ReadWait().Note()->isVisible());
    EXPECT_EQ(dlg.result(), 0) << "still open";
    EXPECT_EQ(ColumnTexts(target, 1), (QStringList{"r1", "r2"}));
}
