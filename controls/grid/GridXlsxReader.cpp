// Reading .xlsx files in a helper process (vellix-xlsx-reader): liborcus
// aborts the process on some damaged files and allocates without bound on
// others, so it runs where an abort, a signal or a limit costs only the
// helper. The helper hands back its cells in a small bounded form, which is
// checked here in full before anything of it is used.

#include "controls/grid/GridImport.h"

#include "controls/grid/GridTypes.h"
#include "platform/ChildLimits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace GridImport {
namespace {

const QByteArray kMagic("VXC1");
const QByteArray kEndMark("END1");
constexpr quint8 kStatusOk = 0;
constexpr quint8 kStatusDamaged = 1;
constexpr quint8 kStatusTooBig = 2;
constexpr quint8 kCellNumber = 1;
constexpr quint8 kCellText = 2;
constexpr int kMaxDetailChars = 1000;
constexpr qint64 kMaxNameBytes = 4096;
// A row, a column, a kind and the smallest value (a 4-byte length and one byte).
constexpr qint64 kMinCellBytes = 4 + 4 + 1 + 4 + 1;
// More output than this is no answer the grid could take in.
constexpr qint64 kMaxOutputBytes = 512LL * 1024 * 1024;
const QString kProgramName = QStringLiteral("vellix-xlsx-reader");

void Put8(QByteArray& b, quint8 v) { b.append(char(v)); }
void Put32(QByteArray& b, quint32 v)
{
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}
void PutText(QByteArray& b, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    Put32(b, quint32(utf8.size()));
    b += utf8;
}

// Reads the helper's answer; every read is checked against what is left.
class Input {
public:
    explicit Input(const QByteArray& bytes) : m_b(bytes) {}

    qint64 Left() const { return m_b.size() - m_at; }
    bool Take(qint64 n, const char*& p)
    {
        if (n < 0 || n > Left())
            return false;
        p = m_b.constData() + m_at;
        m_at += n;
        return true;
    }
    bool U8(quint8& v)
    {
        const char* p = nullptr;
        if (!Take(1, p))
            return false;
        v = quint8(*p);
        return true;
    }
    bool U32(quint32& v)
    {
        const char* p = nullptr;
        if (!Take(4, p))
            return false;
        v = qFromLittleEndian<quint32>(p);
        return true;
    }
    bool Double(double& v)
    {
        const char* p = nullptr;
        if (!Take(8, p))
            return false;
        const quint64 bits = qFromLittleEndian<quint64>(p);
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
    // UTF-8 text of at most maxBytes bytes; invalid UTF-8 fails.
    bool Text(QString& s, qint64 maxBytes)
    {
        quint32 n = 0;
        const char* p = nullptr;
        if (!U32(n) || qint64(n) > maxBytes || !Take(qint64(n), p))
            return false;
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                        QStringConverter::Flag::ConvertInitialBom);
        s = utf8.decode(QByteArrayView(p, qsizetype(n)));
        return !utf8.hasError();
    }

private:
    const QByteArray& m_b;
    qint64 m_at = 0;
};

}  // namespace

QByteArray EncodeCells(const ReadResult& result)
{
    QByteArray out = kMagic;
    if (!result.ok) {
        Put8(out, result.tooBig ? kStatusTooBig : kStatusDamaged);
        PutText(out, (result.detail.isEmpty() ? result.error : result.detail).left(kMaxDetailChars));
        return out + kEndMark;
    }
    Put8(out, kStatusOk);
    Put32(out, quint32(result.sheets.size()));
    for (const Sheet& sheet : result.sheets) {
        PutText(out, sheet.name.left(int(kMaxNameBytes / 4)));
        quint32 count = 0;
        for (const Cell& c : sheet.cells)
            count += c.isNumber || !c.text.isEmpty();
        Put32(out, count);
        for (const Cell& c : sheet.cells) {
            if (!c.isNumber && c.text.isEmpty())
                continue;
            Put32(out, quint32(c.row));
            Put32(out, quint32(c.col));
            if (c.isNumber) {
                Put8(out, kCellNumber);
                quint64 bits = 0;
                std::memcpy(&bits, &c.number, sizeof bits);
                char d[8];
                qToLittleEndian(bits, d);
                out.append(d, 8);
            } else {
                Put8(out, kCellText);
                PutText(out, c.text);
            }
        }
    }
    return out + kEndMark;
}

bool DecodeCells(const QByteArray& bytes, ReadResult& out, QString* detail)
{
    auto fail = [&](const QString& why) {
        if (detail)
            *detail = why;
        return false;
    };
    out = ReadResult();
    if (bytes.size() > kMaxOutputBytes)
        return fail(QStringLiteral("结果超过 %1 字节。").arg(kMaxOutputBytes));
    if (!bytes.startsWith(kMagic) || !bytes.endsWith(kEndMark) || bytes.size() < kMagic.size() + kEndMark.size() + 1)
        return fail(QStringLiteral("结果缺少开头或结尾标记。"));
    const QByteArray body = bytes.mid(kMagic.size(), bytes.size() - kMagic.size() - kEndMark.size());
    Input in(body);
    quint8 status = 0;
    if (!in.U8(status))
        return fail(QStringLiteral("结果缺少状态。"));
    if (status == kStatusDamaged || status == kStatusTooBig) {
        QString why;
        if (!in.Text(why, kMaxDetailChars * 4) || in.Left() != 0)
            return fail(QStringLiteral("错误说明不合格式。"));
        // Control characters have no place in a message.
        for (QChar& c : why)
            if (c.category() == QChar::Other_Control)
                c = u' ';
        out.tooBig = status == kStatusTooBig;
        out.detail = why;
        out.error = out.tooBig ? TooBigExcelText(why) : DamagedExcelText(why);
        return true;
    }
    if (status != kStatusOk)
        return fail(QStringLiteral("未知的状态 %1。").arg(status));
    quint32 sheetCount = 0;
    if (!in.U32(sheetCount) || sheetCount > quint32(Grid::kMaxSheets))
        return fail(QStringLiteral("工作表数不合范围。"));
    qint64 totalCells = 0;
    std::vector<Sheet> sheets;
    sheets.reserve(sheetCount);
    for (quint32 s = 0; s < sheetCount; ++s) {
        Sheet sheet;
        quint32 count = 0;
        if (!in.Text(sheet.name, kMaxNameBytes) || !in.U32(count))
            return fail(QStringLiteral("第 %1 个工作表的表头不合格式。").arg(s + 1));
        // The count is checked against the bytes that are left before
        // anything is reserved for it.
        totalCells += count;
        if (qint64(count) > in.Left() / kMinCellBytes || totalCells > kMaxCells)
            return fail(QStringLiteral("第 %1 个工作表的单元格数不合范围。").arg(s + 1));
        sheet.cells.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            quint32 row = 0, col = 0;
            quint8 kind = 0;
            if (!in.U32(row) || !in.U32(col) || !in.U8(kind) || row >= quint32(kMaxRows) || col >= quint32(kMaxCols))
                return fail(QStringLiteral("第 %1 个工作表的单元格位置不合范围。").arg(s + 1));
            Cell cell{int(row), int(col), false, 0, {}};
            if (kind == kCellNumber) {
                if (!in.Double(cell.number) || !std::isfinite(cell.number))
                    return fail(QStringLiteral("第 %1 个工作表有不合格式的数字。").arg(s + 1));
                cell.isNumber = true;
            } else if (kind != kCellText || !in.Text(cell.text, in.Left()) || cell.text.isEmpty()) {
                return fail(QStringLiteral("第 %1 个工作表有不合格式的单元格。").arg(s + 1));
            }
            sheet.rows = std::max(sheet.rows, cell.row + 1);
            sheet.cols = std::max(sheet.cols, cell.col + 1);
            sheet.cells.push_back(std::move(cell));
        }
        sheets.push_back(std::move(sheet));
    }
    if (in.Left() != 0)
        return fail(QStringLiteral("结果末尾有多余的内容。"));
    out.sheets = std::move(sheets);
    out.ok = true;
    return true;
}

QString XlsxReaderProgram(const XlsxReaderOptions& options)
{
    if (!options.program.isEmpty())
        return options.program;
    auto runnable = [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    };
    // Next to the running program, as installed and as built; then the
    // build tree's copy, for programs (tests) that run from elsewhere.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + u'/' + kProgramName;
        if (runnable(beside))
            return beside;
    }
#ifdef VELLIX_XLSX_READER_BUILD_PATH
    const QString built = QStringLiteral(VELLIX_XLSX_READER_BUILD_PATH);
    if (runnable(built))
        return built;
#endif
    return {};
}

qint64 XlsxReadTimeoutMs(const XlsxReaderOptions& options, qint64 fileBytes)
{
    constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
    const qint64 mib = std::max<qint64>(fileBytes, 0) / (1024 * 1024);
    const qint64 ms = std::max<qint64>(options.timeoutMs, 0) + mib * std::max(options.timeoutPerMiBMs, 0);
    return std::min(ms, kDayMs);
}

ReadResult ReadXlsxInHelper(const QString& path, const XlsxReaderOptions& options)
{
    ReadResult result;
    const qint64 timeoutMs = XlsxReadTimeoutMs(options, QFileInfo(path).size());
    const QString program = XlsxReaderProgram(options);
    if (program.isEmpty()) {
        result.error = QStringLiteral("无法读取 Excel 文件：找不到辅助程序 %1。").arg(kProgramName);
        return result;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments({path});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const rlim_t memory = rlim_t(std::max<qint64>(options.memoryBytes, 0));
    const rlim_t seconds = rlim_t(std::max<qint64>(1, (timeoutMs + 999) / 1000));
    // Runs in the child between fork and exec: setrlimit only.
    process.setChildProcessModifier([memory, seconds] { LimitUntrustedChild(memory, seconds); });
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(30'000)) {
        result.error = QStringLiteral("无法读取 Excel 文件：辅助程序 %1 无法启动（%2）。").arg(program, process.errorString());
        return result;
    }

    QByteArray output;
    QString failure;
    QDeadlineTimer deadline(timeoutMs);
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired()) {
            failure = QStringLiteral("读取超过 %1 毫秒仍未完成，已停止。").arg(timeoutMs);
            break;
        }
        process.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 1000)));
        output += process.readAllStandardOutput();
        if (output.size() > kMaxOutputBytes) {
            failure = QStringLiteral("读取结果超过 %1 字节，已停止。").arg(kMaxOutputBytes);
            break;
        }
    }
    if (!failure.isEmpty()) {
        process.kill();
        process.waitForFinished(5000);
        result.detail = failure;
        result.error = DamagedExcelText(failure);
        return result;
    }
    output += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Killed by a signal: an abort, a crash, the CPU or memory limit.
        const QString why = process.exitStatus() != QProcess::NormalExit
                                ? QStringLiteral("读取时出错中止。")
                                : QStringLiteral("读取程序以代码 %1 退出。").arg(process.exitCode());
        result.detail = why;
        result.error = DamagedExcelText(why);
        return result;
    }
    QString why;
    if (!DecodeCells(output, result, &why)) {
        result = ReadResult();
        result.detail = QStringLiteral("读取结果不合格式：") + why;
        result.error = DamagedExcelText(result.detail);
    }
    return result;
}

}  // namespace GridImport
