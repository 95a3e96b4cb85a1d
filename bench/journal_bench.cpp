// The journal sheet of a bank account with 100,000 entries over five years,
// the month shown holding 2,000 of them: filling sheet 0 (reading the
// account, the sums before the month and the month's rows, then writing the
// grid), and each command that changes the sheet in place (add, edit, post,
// delete: the statement, the sheet and the grid). Peak memory is reported as
// a counter.

#include "BenchSupport.h"
#include "controls/CGridlet2000.h"
#include "core/CChequeTypeList.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "journal/BoaQuerySheet.h"
#include "journal/BoaSheet.h"
#include "journal/BoaSheetGrid.h"
#include "journal/BoaWindowModel.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kEntries = 100000;
constexpr int kMonthEntries = 2000;
const QDate kFirstDay(2021, 1, 1);
const QDate kShown(2025, 3, 15);

// Members are destroyed in reverse order: the writer goes before the grid it was made on, and the
// model before the folder that holds its database. Keep this order when adding members.
struct Journal {
    QTemporaryDir dir;
    int account = 0;
    std::unique_ptr<BoaWindowModel> model;
    std::unique_ptr<CGridlet2000> grid;
    std::unique_ptr<BoaSheetGrid> writer;
};

std::unique_ptr<Journal>& Holder()
{
    static std::unique_ptr<Journal> journal;
    return journal;
}

// Days of the five years outside March 2025 get the other 98,000 entries.
void InsertEntries(int account)
{
    // The fixed seed gives the same entries on every run with the same standard library, so
    // timings can be compared.
    std::mt19937 random(2025);
    std::uniform_int_distribution<int> cents(1, 5000000);
    // The five years have 1,826 days; without the 31 of March 2025, 1,795 remain. The other 98,000
    // entries fall on these, about 55 a day, against about 65 a day in the month shown.
    QList<QDate> otherDays;
    for (QDate d = kFirstDay; d.year() < 2026; d = d.addDays(1)) {
        if (!(d.year() == 2025 && d.month() == 3))
            otherDays << d;
    }
    std::uniform_int_distribution<int> dayOf(0, int(otherDays.size()) - 1);
    std::uniform_int_distribution<int> march(1, 31);
    // One transaction spans all the inserts, which spares a commit for each of the 100,000 rows.
    CAdoDatabase::Transaction transaction(theDatabase);
    QSqlQuery q(theDatabase.GetConnection());
    q.prepare(QStringLiteral("INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], VoucherID, Summary, Money, "
                             "MoneyDirect, OppCo, Payee, Audited) VALUES (?,1,?,?,?,?,?,?,?,0)"));
    for (int i = 0; i < kEntries; ++i) {
        // The first 2,000 passes of the loop make the March entries, which keeps the size of the
        // month shown exact whatever the random numbers are.
        const QDate date = i < kMonthEntries ? QDate(2025, 3, march(random)) : otherDays[dayOf(random)];
        const bool debit = random() % 2 == 0;
        const int amount = cents(random);
        // The eight values must be bound in the order of the question marks; the book type 1 and
        // the Audited value 0 stand in the statement itself.
        q.addBindValue(account);
        q.addBindValue(date.toString(Qt::ISODate));
        q.addBindValue(QString::number(i % 500));
        q.addBindValue(QStringLiteral("货款结算%1").arg(i % 977));
        // The sign and the side must agree: an amount of 12345 is stored as positive with the
        // debit side, or as negative with the credit side.
        q.addBindValue(ToYuan(debit ? amount : -amount));
        q.addBindValue(debit ? kDebitSide : kCreditSide);
        q.addBindValue(QStringLiteral("往来单位%1").arg(i % 311));
        q.addBindValue(QStringLiteral("经办人%1").arg(i % 17));
        q.exec();
    }
    transaction.Commit();
}

Journal& Prepared()
{
    // The benchmarks share this one journal, built on the first call. Each that changes the sheet,
    // the grid or the operating date has to put it back, or the ones after it would measure
    // something else.
    std::unique_ptr<Journal>& j = Holder();
    if (j)
        return *j;
    j = std::make_unique<Journal>();
    qputenv("VELLIX_HOME", j->dir.path().toUtf8());
    qputenv("VELLIX_SYSTEM_DIR", (j->dir.path() + QStringLiteral("/system")).toUtf8());
    AppState().m_strAccountSet = QStringLiteral("测试");
    AppState().m_strUserName = QStringLiteral("出纳员");
    AppState().m_nRights = kAllRights;
    QDir().mkpath(GetAccountSetPath() + QStringLiteral("/记录"));
    const QString path = GetDatabasePath();
    CreateAccountSetDatabase(path);
    theDatabase.Close();
    theDatabase.SetDatabasePath(path);
    theDatabase.Open();
    QSqlQuery q(theDatabase.GetConnection());
    q.exec(QStringLiteral("INSERT INTO AccountBookInfo (BookName, BookType, PreBalance, BankPreBalance, CreateDate, "
                          "CloseOffDate, UsedFlag) VALUES ('基本户', 1, 123456.78, 123456.78, '2021-01-01', "
                          "'2025-03-01', 1)"));
    j->account = q.lastInsertId().toInt();
    // The entries go in before the model is refreshed below, since the sheet and then the grid are
    // filled from what that refresh reads.
    InsertEntries(j->account);
    j->model = std::make_unique<BoaWindowModel>(theDatabase);
    j->model->Start();
    j->model->ChangeAccount(j->account, 1);
    j->model->SetOperatingDate(kShown);
    j->model->Refresh();
    j->grid = std::make_unique<CGridlet2000>();
    j->writer = std::make_unique<BoaSheetGrid>(*j->grid, 0);
    j->writer->SetupColumns();
    j->writer->Fill(j->model->Sheet());
    return *j;
}

void ReportMemory(benchmark::State& state)
{
    // The peak belongs to the whole process, so it includes what earlier benchmarks in the same
    // run used. 204,800 KiB is reported as 200.
    state.counters["peak_MB"] = double(PeakResidentKiB()) / 1024.0;
    state.counters["rows"] = Prepared().model->Sheet().RowCount();
}

// Refresh: the database read and the sheet in memory, then the whole grid.
void BM_ShowSheet(benchmark::State& state)
{
    Journal& j = Prepared();
    for (auto _ : state) {
        j.model->Refresh();
        j.writer->SetupColumns();
        j.writer->Fill(j.model->Sheet());
    }
    ReportMemory(state);
}
BENCHMARK(BM_ShowSheet)->Unit(benchmark::kMillisecond);

// The two halves of showing: the database read into the sheet, and the grid.
void BM_ReadSheet(benchmark::State& state)
{
    Journal& j = Prepared();
    for (auto _ : state)
        j.model->Refresh();
    ReportMemory(state);
}
BENCHMARK(BM_ReadSheet)->Unit(benchmark::kMillisecond);

void BM_FillGrid(benchmark::State& state)
{
    // No refresh takes place in the loop: the same sheet in memory is written to the grid again
    // each time, which leaves the database out of the figure.
    Journal& j = Prepared();
    for (auto _ : state) {
        j.writer->SetupColumns();
        j.writer->Fill(j.model->Sheet());
    }
    ReportMemory(state);
}
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond);

// Query sheets: a second bank account with 100,000 entries within 2024,
// queried over its twelve months in journal form, and for one voucher
// number in list form (each listed entry with the account's true balance).
struct QueryBook {
    int account = 0;
    std::unique_ptr<CGridlet2000> grid;
};

QueryBook& QueryPrepared()
{
    static std::unique_ptr<QueryBook> book;
    if (book)
        return *book;
    // This opens the database that the second account goes into. The account's 100,000 entries
    // stay there, so benchmarks that run later work on a table twice as large.
    Prepared();
    book = std::make_unique<QueryBook>();
    QSqlQuery q(theDatabase.GetConnection());
    q.exec(QStringLiteral("INSERT INTO AccountBookInfo (BookName, BookType, PreBalance, BankPreBalance, CreateDate, "
                          "CloseOffDate, UsedFlag) VALUES ('一般户', 1, 5000, 5000, '2024-01-01', '2025-01-01', 1)"));
    book->account = q.lastInsertId().toInt();
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> cents(1, 5000000);
    // Both ends are included and 2024 is a leap year: offset 0 is 1 January and 365 is 31
    // December, so no entry leaves the year.
    std::uniform_int_distribution<int> dayOf(0, 365);
    CAdoDatabase::Transaction transaction(theDatabase);
    QSqlQuery insert(theDatabase.GetConnection());
    insert.prepare(QStringLiteral("INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], VoucherID, Summary, "
                                  "Money, MoneyDirect, Audited) VALUES (?,1,?,?,?,?,?,0)"));
    for (int i = 0; i < kEntries; ++i) {
        const bool debit = random() % 2 == 0;
        const int amount = cents(random);
        insert.addBindValue(book->account);
        insert.addBindValue(QDate(2024, 1, 1).addDays(dayOf(random)).toString(Qt::ISODate));
        insert.addBindValue(QString::number(i % 500));
        insert.addBindValue(QStringLiteral("货款结算%1").arg(i % 977));
        insert.addBindValue(ToYuan(debit ? amount : -amount));
        insert.addBindValue(debit ? kDebitSide : kCreditSide);
        insert.exec();
    }
    transaction.Commit();
    book->grid = std::make_unique<CGridlet2000>();
    // BM_QueryJournalFormShown makes its writer for sheet 1 of this grid, so the sheet is put in
    // here, outside the timing.
    book->grid->InsertSheets(1, 1);
    return *book;
}

// An empty voucher gives the journal form over all twelve months; a number gives the list form.
// The period is passed as text, with a two-digit month.
BoaQuery YearQuery(int account, const QString& voucher)
{
    BoaQueryInput in;
    in.accountId = account;
    in.bookType = 1;
    in.periodFrom = QStringLiteral("2024年01月");
    in.periodTo = QStringLiteral("2024年12月");
    in.voucher = voucher;
    BoaQuery query;
    BuildBoaQuery(in, QDate(2024, 1, 1), 0, 0, query);
    return query;
}

// The rows of the sheet read from the database (statements and sums).
void QueryRows(benchmark::State& state, const QString& voucher)
{
    QueryBook& book = QueryPrepared();
    // The query and the type list are made once, before the loop, so the time is that of Fill
    // alone.
    const BoaQuery query = YearQuery(book.account, voucher);
    const CChequeTypeList types;
    std::vector<BoaRow> rows;
    for (auto _ : state)
        BoaQuerySheet::Fill(theDatabase, query, 0, types, rows);
    state.counters["rows"] = double(rows.size());
    state.counters["peak_MB"] = double(PeakResidentKiB()) / 1024.0;
}
void BM_QueryJournalForm(benchmark::State& state) { QueryRows(state, QString()); }
BENCHMARK(BM_QueryJournalForm)->Unit(benchmark::kMillisecond);
// Voucher numbers repeat every 500 entries, so 17 belongs to 200 of the account's 100,000.
void BM_QueryListBalance(benchmark::State& state) { QueryRows(state, QStringLiteral("17")); }
BENCHMARK(BM_QueryListBalance)->Unit(benchmark::kMillisecond);

// The journal-form sheet as the window shows it: the rows, then the grid.
void BM_QueryJournalFormShown(benchmark::State& state)
{
    QueryBook& book = QueryPrepared();
    const BoaQuery query = YearQuery(book.account, QString());
    const CChequeTypeList types;
    BoaSheetGrid writer(*book.grid, 1, false);
    for (auto _ : state) {
        // A new vector is needed on each pass because its rows are moved into the sheet below.
        std::vector<BoaRow> rows;
        BoaQuerySheet::Fill(theDatabase, query, 0, types, rows);
        BoaSheet shown;
        shown.SetRows(std::move(rows));
        writer.SetupColumns();
        writer.Fill(shown);
    }
    state.counters["peak_MB"] = double(PeakResidentKiB()) / 1024.0;
}
BENCHMARK(BM_QueryJournalFormShown)->Unit(benchmark::kMillisecond);

// The second entry row of the month: every balance below it moves.
int EarlyEntry(const BoaSheet& sheet)
{
    // Row 0 is passed over, and rows that are not entries don't count: if row 1 is no entry and
    // rows 2 and 3 are, the result is 3. With fewer than two entries it is -1.
    int seen = 0;
    for (int r = 1; r < sheet.RowCount(); ++r) {
        if (sheet.IsEntryRow(r) && ++seen == 2)
            return r;
    }
    return -1;
}

// A debit of 1,234.56 with neither date nor id. BM_Add and BM_Delete set the model's operating
// date before adding it; the benchmark without statements fills in both fields itself.
CBoaEntry NewEntry()
{
    CBoaEntry e;
    e.m_nDebit = 123456;
    e.m_strSummary = QStringLiteral("提现");
    return e;
}

// The model's command has already run when this is entered, so the sheet passed on is the changed
// one and the outcome tells the grid what to redraw. An outcome without a change leaves the grid
// alone.
void Apply(Journal& j, const BoaOutcome& outcome)
{
    if (outcome.changed)
        j.writer->Apply(j.model->Sheet(), outcome.change);
}

void BM_Add(benchmark::State& state)
{
    Journal& j = Prepared();
    j.model->SetOperatingDate(QDate(2025, 3, 2));
    for (auto _ : state) {
        const BoaOutcome added = j.model->Add(NewEntry());
        Apply(j, added);
        // The added entry is taken out again off the clock, from the sheet and the grid alike, so
        // every iteration adds to a month of the same size.
        state.PauseTiming();
        Apply(j, j.model->Delete(added.change.currentRow));
        state.ResumeTiming();
    }
    // The journal is shared, so the operating date goes back to the day the other benchmarks
    // expect.
    j.model->SetOperatingDate(kShown);
    ReportMemory(state);
}
BENCHMARK(BM_Add)->Unit(benchmark::kMillisecond);

void BM_EditAmount(benchmark::State& state)
{
    Journal& j = Prepared();
    const int row = EarlyEntry(j.model->Sheet());
    CBoaEntry edited = j.model->EditorFor(row)->entry;
    const Fen original = edited.m_nDebit;
    bool flip = false;
    for (auto _ : state) {
        // The amount alternates, so that every edit is a real change: from 5000 it goes to 5001,
        // back to 5000, then to 5001 again.
        edited.m_nDebit = (flip = !flip) ? original + 1 : original;
        Apply(j, j.model->Edit(row, edited));
    }
    // After an odd number of iterations the entry still holds the raised amount, so the original
    // is written back, untimed, to the database, sheet and grid.
    edited.m_nDebit = original;
    Apply(j, j.model->Edit(row, edited));
    ReportMemory(state);
}
BENCHMARK(BM_EditAmount)->Unit(benchmark::kMillisecond);

void BM_Post(benchmark::State& state)
{
    Journal& j = Prepared();
    const int row = EarlyEntry(j.model->Sheet());
    for (auto _ : state) {
        // Post takes no row and works on the current one, so the row is chosen again in each
        // iteration. Unposting off the clock leaves the entry ready to be posted next time.
        j.model->SetCurrentRow(row);
        Apply(j, j.model->Post());
        state.PauseTiming();
        Apply(j, j.model->Unpost());
        state.ResumeTiming();
    }
    ReportMemory(state);
}
BENCHMARK(BM_Post)->Unit(benchmark::kMillisecond);

void BM_Delete(benchmark::State& state)
{
    Journal& j = Prepared();
    j.model->SetOperatingDate(QDate(2025, 3, 2));
    for (auto _ : state) {
        // The reverse of BM_Add: the entry is added off the clock and its deletion is timed. The
        // grid is filled in full before the clock restarts, so that it matches the sheet the
        // deletion starts from.
        state.PauseTiming();
        const int row = j.model->Add(NewEntry()).change.currentRow;
        j.writer->Fill(j.model->Sheet());
        state.ResumeTiming();
        Apply(j, j.model->Delete(row));
    }
    j.model->SetOperatingDate(kShown);
    ReportMemory(state);
}
BENCHMARK(BM_Delete)->Unit(benchmark::kMillisecond);

// Without the statements: the sheet's own change and the grid's, for an
// entry added at the start of the month and taken out again (two commands
// per iteration), and for an amount changed.
void BM_SheetAndGridOnly_AddRemove(benchmark::State& state)
{
    Journal& j = Prepared();
    // This is a copy, so the changes below reach neither the model's sheet nor the database. The
    // grid is filled from the copy first, because each change is applied to what the grid already
    // shows.
    BoaSheet sheet = j.model->Sheet();
    j.writer->Fill(sheet);
    CBoaEntry entry = NewEntry();
    // No insert gives this entry an id, so one is set by hand: 1,073,741,824, far above the number
    // of entries put into the database.
    entry.m_nID = 1 << 30;
    entry.m_date = QDate(2025, 3, 2);
    for (auto _ : state) {
        const BoaSheetChange added = sheet.InsertEntryRow(entry, QStringLiteral(" "));
        j.writer->Apply(sheet, added);
        // The row is removed before Apply is entered, as its result is an argument. The sheet is
        // then back to its starting rows for the next iteration.
        j.writer->Apply(sheet, sheet.RemoveEntryRow(added.currentRow));
    }
    // The grid is shared and still shows the copy, so it is filled from the model's sheet again
    // for the benchmarks that follow.
    j.writer->Fill(j.model->Sheet());
    ReportMemory(state);
}
BENCHMARK(BM_SheetAndGridOnly_AddRemove)->Unit(benchmark::kMillisecond);

void BM_SheetAndGridOnly_EditAmount(benchmark::State& state)
{
    Journal& j = Prepared();
    // As above, a copy takes the edits, so the amount need not be put back afterwards; filling the
    // grid from the model's sheet is enough.
    BoaSheet sheet = j.model->Sheet();
    j.writer->Fill(sheet);
    const int row = EarlyEntry(sheet);
    CBoaEntry edited = sheet.Row(row).entry;
    const Fen original = edited.m_nDebit;
    bool flip = false;
    for (auto _ : state) {
        edited.m_nDebit = (flip = !flip) ? original + 1 : original;
        j.writer->Apply(sheet, sheet.ReplaceEntry(row, edited, QStringLiteral(" ")));
    }
    j.writer->Fill(j.model->Sheet());
    ReportMemory(state);
}
BENCHMARK(BM_SheetAndGridOnly_EditAmount)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        // The model was made on theDatabase, so it is destroyed before the connection is closed.
        Holder().reset();
        theDatabase.Close();
    });
}
