// The bank reconciliation's automatic matching of N journal rows against N
// statement rows (N = 10,000 and 20,000) through BankCheckModel, every pair
// written to the database as the user's command writes it: by amount (random
// amounts, 95 in 100 journal rows with a counterpart), by settlement number,
// and by amount where half of the rows share one amount (the ties). Reading
// both sides (the grids' rows) is timed on its own.

#include "BenchSupport.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "journal/BankCheckModel.h"
#include "journal/JournalStore.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

enum class Data { Random, Ties };

struct Reconciliation {
    QTemporaryDir dir;
    int account = 0;
    int rows = 0;
    Data data = Data::Random;
};

std::unique_ptr<Reconciliation>& Holder()
{
    static std::unique_ptr<Reconciliation> r;
    return r;
}

void OpenDatabase(Reconciliation& r)
{
    qputenv("VELLIX_HOME", r.dir.path().toUtf8());
    qputenv("VELLIX_SYSTEM_DIR", (r.dir.path() + QStringLiteral("/system")).toUtf8());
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
    r.account = q.lastInsertId().toInt();
}

// n statement rows over March and n journal rows: 95 in 100 the counterpart
// of a statement row (same day, amount and number), the rest amounts and
// numbers no statement row has.
void InsertRows(Reconciliation& r, int n, Data data)
{
    std::mt19937 random(2025);
    std::uniform_int_distribution<int> cents(1, 50000000);
    std::uniform_int_distribution<int> day(1, 28);
    CAdoDatabase::Transaction transaction(theDatabase);
    QSqlQuery q(theDatabase.GetConnection());
    q.prepare(QStringLiteral("INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], ChequeID, Summary, Money, "
                             "MoneyDirect) VALUES (?,?,?,?,?,?,?)"));
    const auto insert = [&](int book, int d, const QString& number, Fen money) {
        q.addBindValue(r.account);
        q.addBindValue(book);
        q.addBindValue(JournalStore::DateText(QDate(2025, 3, d)));
        q.addBindValue(number);
        q.addBindValue(QStringLiteral("货款"));
        q.addBindValue(ToYuan(money));
        q.addBindValue(money >= 0 ? kDebitSide : kCreditSide);
        q.exec();
    };
    for (int i = 0; i < n; ++i) {
        const bool tie = data == Data::Ties && i % 2 == 0;
        const Fen money = tie ? 10000 : (random() % 2 ? 1 : -1) * Fen(cents(random));
        const int d = day(random);
        const QString number = QString::number(100000 + i);
        insert(kStatementBook, d, number, money);
        if (i % 20 == 19)
            insert(kBankBook, d, QStringLiteral("X") + number, money + (money >= 0 ? 1 : -1) * 100000000);
        else
            insert(kBankBook, d, number, money);
    }
    transaction.Commit();
}

Reconciliation& Prepared(int n, Data data)
{
    std::unique_ptr<Reconciliation>& r = Holder();
    if (!r) {
        r = std::make_unique<Reconciliation>();
        OpenDatabase(*r);
    }
    if (r->rows != n || r->data != data) {
        QSqlQuery(theDatabase.GetConnection()).exec(QStringLiteral("DELETE FROM BookOfAccount"));
        InsertRows(*r, n, data);
        r->rows = n;
        r->data = data;
    }
    return *r;
}

void Unmatch()
{
    QSqlQuery(theDatabase.GetConnection()).exec(QStringLiteral("UPDATE BookOfAccount SET CheckOffFlag=0, CheckOffID=0"));
}

void Match(benchmark::State& state, BankCheckMode mode, Data data)
{
    const int n = int(state.range(0));
    Reconciliation& r = Prepared(n, data);
    int matched = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Unmatch();
        BankCheckModel model(theDatabase);
        model.SetAccount(r.account);
        model.Load();
        state.ResumeTiming();
        matched = model.AutoMatch(mode, false, [](const BankCheckMessage&) { return true; }).matched;
    }
    state.counters["pairs"] = matched;
    state.counters["peak_MB"] = double(PeakResidentKiB()) / 1024.0;
}

void BM_AutoMatchByAmount(benchmark::State& state) { Match(state, BankCheckMode::ByAmount, Data::Random); }
void BM_AutoMatchByNumber(benchmark::State& state) { Match(state, BankCheckMode::ByNumber, Data::Random); }
void BM_AutoMatchByAmountTies(benchmark::State& state) { Match(state, BankCheckMode::ByAmount, Data::Ties); }
BENCHMARK(BM_AutoMatchByAmount)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoMatchByNumber)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoMatchByAmountTies)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Reading both sides of the open view.
void BM_Load(benchmark::State& state)
{
    Reconciliation& r = Prepared(int(state.range(0)), Data::Random);
    Unmatch();
    BankCheckModel model(theDatabase);
    model.SetAccount(r.account);
    for (auto _ : state)
        model.Load();
    state.counters["rows"] = double(model.Rows(BankCheckSide::Journal).size() + model.Rows(BankCheckSide::Statement).size());
}
BENCHMARK(BM_Load)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        Holder().reset();
        theDatabase.Close();
    });
}
