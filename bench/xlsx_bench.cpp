// .xlsx files of 100,000 rows x 20 columns (a heading row, then texts and
// numbers in turn), side by side with two other spreadsheet programs run as
// children on the same file, ours and the peer in turn (A B A B), medians:
// - Read: the file's cells through the reader process, against the peers
//   converting the same file to CSV (their read of it);
// - Import: the file into a grid, as the grid's open does;
// - Export: that grid written as .xlsx, against the peers converting a CSV
//   of the same cells to .xlsx.
// The peers (gnumeric's ssconvert, LibreOffice headless) come from
// scripts/install-deps.sh --bench; a missing peer skips its benchmarks.

#include "BenchSupport.h"
#include "controls/grid/GridExport.h"
#include "controls/grid/GridImport.h"
#include "controls/grid/GridModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100'000;
constexpr int kCols = 20;

// Even columns hold texts (payees, purposes, repeated as real sheets do),
// odd columns amounts.
bool IsText(int col) { return col % 2 == 0; }
QString TextAt(int row, int col) { return QStringLiteral("收款单位%1-%2").arg(row % 5000).arg(col); }
double NumberAt(int row, int col) { return row * 1.25 + col; }
QString Heading(int col) { return QStringLiteral("列%1").arg(col + 1); }

struct Files {
    QTemporaryDir dir;
    QString book;  // written the common way: texts in the shared-text table
    QString csv;   // the same cells as comma-separated text
    bool ok = false;
};

bool WriteBook(const QString& path)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (int c = 0; c < kCols; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), Heading(c).toUtf8().constData(), nullptr);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            if (IsText(c))
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), TextAt(r, c).toUtf8().constData(), nullptr);
            else
                worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), NumberAt(r, c), nullptr);
        }
    return workbook_close(book) == LXW_NO_ERROR;
}

bool WriteCsv(const QString& path)
{
    QByteArray out;
    for (int c = 0; c < kCols; ++c)
        out += (c ? "," : "") + Heading(c).toUtf8();
    out += '\n';
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (c)
                out += ',';
            out += IsText(c) ? TextAt(r, c).toUtf8() : QByteArray::number(NumberAt(r, c), 'g', 17);
        }
        out += '\n';
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

Files& Prepared()
{
    static std::unique_ptr<Files> files;
    if (!files) {
        files = std::make_unique<Files>();
        files->book = files->dir.filePath(QStringLiteral("book.xlsx"));
        files->csv = files->dir.filePath(QStringLiteral("book.csv"));
        files->ok = WriteBook(files->book) && WriteCsv(files->csv);
    }
    return *files;
}

double Seconds(const std::function<bool()>& run, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = run() && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

// A peer converting input to a file of a suffix in a folder; output() is
// the file it makes there.
struct Peer {
    const char* name;
    QString program;
    std::function<QStringList(const QString& input, const QString& suffix, const QString& outDir)> args;
    std::function<QString(const QString& input, const QString& suffix, const QString& outDir)> output;
};

Peer Ssconvert()
{
    auto output = [](const QString&, const QString& suffix, const QString& outDir) {
        return outDir + QStringLiteral("/peer.") + suffix;
    };
    return {"ssconvert", QStandardPaths::findExecutable(QStringLiteral("ssconvert")),
            [output](const QString& input, const QString& suffix, const QString& outDir) {
                return QStringList{input, output(input, suffix, outDir)};
            },
            output};
}

Peer Soffice()
{
    static QTemporaryDir profile;
    return {"soffice", QStandardPaths::findExecutable(QStringLiteral("soffice")),
            [](const QString& input, const QString& suffix, const QString& outDir) {
                return QStringList{QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), suffix,
                                   QStringLiteral("--outdir"), outDir, input};
            },
            // Named after its input.
            [](const QString& input, const QString& suffix, const QString& outDir) {
                return outDir + u'/' + QFileInfo(input).completeBaseName() + u'.' + suffix;
            }};
}

// Runs the peer; true when it made a non-empty output.
bool RunPeer(const Peer& peer, const QString& input, const QString& suffix, const QString& outDir)
{
    const QString output = peer.output(input, suffix, outDir);
    QFile::remove(output);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(peer.program, peer.args(input, suffix, outDir));
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
           QFileInfo(output).size() > 0;
}

// Every cell of the heading row and the rows under it, where they belong.
bool ModelHoldsTheBook(const GridModel& m)
{
    return m.Rows(0) == kRows + 2 && m.Cols(0) == kCols + 1 && m.CellText(1, 1, 0) == Heading(0) &&
           m.CellText(kCols - 1, kRows + 1, 0) == TextAt(kRows - 1, kCols - 2) &&
           m.CellNumber(kCols, kRows + 1, 0) == NumberAt(kRows - 1, kCols - 1);
}

enum class Op { Read, Import, Export };

void Compare(benchmark::State& state, Op op, const Peer& peer)
{
    Files& files = Prepared();
    if (!files.ok) {
        state.SkipWithError("the benchmark's workbook could not be written");
        return;
    }
    if (peer.program.isEmpty()) {
        const std::string why = std::string(peer.name) + " not found: install the peers with scripts/install-deps.sh --bench";
        state.SkipWithError(why.c_str());
        return;
    }
    GridModel exported;
    if (op == Op::Export && !(GridImport::ImportExcel(files.book, exported).ok && ModelHoldsTheBook(exported))) {
        state.SkipWithError("the workbook did not import");
        return;
    }
    const QString ours = files.dir.filePath(QStringLiteral("ours.xlsx"));
    const QString peerInput = op == Op::Export ? files.csv : files.book;
    const QString peerSuffix = op == Op::Export ? QStringLiteral("xlsx") : QStringLiteral("csv");
    // The peers write in a folder of their own, beside nothing they read.
    const QString peerDir = files.dir.filePath(QStringLiteral("peer"));
    QDir().mkpath(peerDir);
    std::vector<double> oursTimes, peerTimes;
    for (auto _ : state) {
        bool ok = true;
        const double mine = Seconds(
            [&] {
                switch (op) {
                case Op::Read: {
                    const GridImport::ReadResult read = GridImport::ReadXlsxInHelper(files.book);
                    return read.ok && read.sheets.size() == 1 &&
                           read.sheets[0].cells.size() == size_t(kRows + 1) * kCols;
                }
                case Op::Import: {
                    GridModel m;
                    return GridImport::ImportExcel(files.book, m).ok && ModelHoldsTheBook(m);
                }
                case Op::Export: return GridExport::ExportExcel(exported, ours).ok;
                }
                return false;
            },
            ok);
        const double theirs = Seconds([&] { return RunPeer(peer, peerInput, peerSuffix, peerDir); }, ok);
        if (!ok) {
            state.SkipWithError("a run failed: ours, or the peer made no file");
            return;
        }
        oursTimes.push_back(mine);
        peerTimes.push_back(theirs);
        state.SetIterationTime(mine);
    }
    // What was exported reads back whole (not timed).
    if (op == Op::Export) {
        GridModel back;
        if (!(GridImport::ImportExcel(ours, back).ok && ModelHoldsTheBook(back)))
            state.SkipWithError("the exported workbook does not read back");
    }
    const double mine = Median(oursTimes), theirs = Median(peerTimes);
    state.counters["ours_s"] = mine;
    state.counters["peer_s"] = theirs;
    state.counters["peer_over_ours"] = mine > 0 ? theirs / mine : 0;
}

void Register()
{
    const struct {
        const char* name;
        Op op;
    } ops[] = {{"Read", Op::Read}, {"Import", Op::Import}, {"Export", Op::Export}};
    for (const auto& op : ops)
        for (const Peer& peer : {Ssconvert(), Soffice()}) {
            const std::string name = std::string("Xlsx") + op.name + "/vs_" + peer.name;
            benchmark::RegisterBenchmark(name.c_str(), [op = op.op, peer](benchmark::State& s) { Compare(s, op, peer); })
                ->Iterations(3)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
}

}  // namespace

int main(int argc, char** argv)
{
    Register();
    return RunBenchmarks(argc, argv);
}
