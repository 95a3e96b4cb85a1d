// The bank statement import of a 10,000-row comma-separated file (a title
// line, a names line, quoted amounts with thousands separators) the way the
// wizard's pages take it: the file read into the first page's grid, the
// kept rows into the second page's grid, copied into the third page's grid,
// then Finish reading that grid, checking the mapping, reading every date
// and amount and committing the rows in one transaction.

#include "BenchSupport.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridImport.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "journal/StatementImportModel.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kRows = 10000;

// The folder is declared first and so destroyed last; QTemporaryDir then deletes it with the CSV
// and, as VELLIX_HOME, all that was put below it.
struct Statement {
    QTemporaryDir dir;
    QString file;
    int account = 0;
};

std::unique_ptr<Statement>& Holder()
{
    static std::unique_ptr<Statement> statement;
    return statement;
}

Statement& Prepared()
{
    // The first call builds the folder, database, account and file; later calls return the same
    // object, so a benchmark that is run again pays nothing for it.
    std::unique_ptr<Statement>& s = Holder();
    if (s)
        return *s;
    s = std::make_unique<Statement>();
    // The home folders and the account set name come before GetAccountSetPath and GetDatabasePath
    // are called, so the paths are asked for with them in place.
    qputenv("VELLIX_HOME", s->dir.path().toUtf8());
    qputenv("VELLIX_SYSTEM_DIR", (s->dir.path() + QStringLiteral("/system")).toUtf8());
    AppState().m_strAccountSet = QStringLiteral("测试");
    AppState().m_strUserName = QStringLiteral("出纳员");
    QDir().mkpath(GetAccountSetPath() + QStringLiteral("/记录"));
    const QString path = GetDatabasePath();
    CreateAccountSetDatabase(path);
    theDatabase.Close();
    theDatabase.SetDatabasePath(path);
    theDatabase.Open();
    QSqlQuery q(theDatabase.GetConnection());
    q.exec(QStringLiteral("INSERT INTO AccountBookInfo (BookName, BookType, CreateDate, CloseOffDate, UsedFlag) "
                          "VALUES ('基本户', 1, '2025-01-01', '2025-03-01', 1)"));
    s->account = q.lastInsertId().toInt();

    s->file = s->dir.filePath(QStringLiteral("对账单.csv"));
    QByteArray text = "某银行账户对账单,,,,\r\n日期,凭证号,摘要,借方发生额,贷方发生额\r\n";
    const QDate first(2025, 1, 1);
    for (int i = 0; i < kRows; ++i) {
        // The remainder is taken before the addition and the amounts are in hundredths: row 1
        // gives 100000 + 7919 = 107919, which is 1,079.19. Row 9999 gives 79,282,081, so the
        // remainder never wraps and no two rows share an amount.
        const qint64 fen = 100000 + qint64(i) * 7919 % 99999999;
        const QString amount = QLocale(QLocale::English).toString(double(fen) / 100.0, 'f', 2);
        // Odd rows fill the fourth column and even rows the fifth: row 1 is
        // 2025-01-02,JS000001,"货款 1","1,079.19", with the last column empty. The quotes keep the
        // thousands separator from splitting an amount in two.
        const QString row = QStringLiteral("%1,JS%2,\"货款 %3\",%4,%5\r\n")
                                .arg(first.addDays(i % 365).toString(Qt::ISODate))
                                .arg(i, 6, 10, QLatin1Char('0'))
                                .arg(i % 977)
                                .arg(i % 2 ? QStringLiteral("\"") + amount + QLatin1Char('"') : QString())
                                .arg(i % 2 ? QString() : QStringLiteral("\"") + amount + QLatin1Char('"'));
        text += row.toUtf8();
    }
    // Going out of scope closes the file, so all its text is written before the caller imports it.
    QFile out(s->file);
    out.open(QIODevice::WriteOnly);
    out.write(text);
    return *s;
}

void BM_ImportStatement(benchmark::State& state)
{
    using namespace StatementImport;
    Statement& s = Prepared();
    CGridlet2000 source, preview, fields;
    for (auto _ : state) {
        source.ImportTextFile(GridImport::kSeparatorComma, QString(), s.file, -1);
        const StatementTable read = TableFromGrid(source.Model(), 0);
        if (CheckSkip(int(read.rows.size()), 1, 0)) {
            state.SkipWithError("skip refused");
            break;
        }
        TableToGrid(KeptRows(read, 1, 0, true), preview.Model(), 0);
        TableToGrid(TableFromGrid(preview.Model(), 0), fields.Model(), 0);
        // The five fields are listed in the order of the columns in the file's names line.
        const FinishOutcome outcome = Finish(theDatabase, s.account, QStringLiteral("出纳员"),
                                             TableFromGrid(fields.Model(), 0),
                                             {kDate, kChequeId, kSummary, kDebit, kCredit}, {});
        // The count must be exactly 10,000, so a title or names line taken as an entry, or a row
        // lost, ends the benchmark with an error.
        if (!outcome.written || outcome.count != kRows) {
            // Being static, the text outlives this block, and the pointer passed on stays valid.
            static std::string why;
            why = outcome.message.text.toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        // The imported rows are removed off the clock, so each iteration writes into an empty
        // table and not one that grows by 10,000 rows a time.
        state.PauseTiming();
        QSqlQuery(theDatabase.GetConnection()).exec(QStringLiteral("DELETE FROM BookOfAccount"));
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ImportStatement)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        Holder().reset();
        theDatabase.Close();
    });
}
