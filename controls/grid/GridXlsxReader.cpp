// Reading .xlsx files in a helper process (vellix-xlsx-reader): liborcus
// aborts the process on some damaged files and allocates without bound on
// others, so it runs where an abort, a signal or a limit costs only the
// helper. The helper hands back its cells as it reads them, in records that
// are checked here one by one as they arrive (nothing is used before the
// end record), and reports the rows it has reached, so that the caller can
// show progress and cancel.

#include "controls/grid/GridImport.h"

#include "controls/grid/GridTypes.h"
#include "platform/ChildLimits.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace GridImport {
namespace {

// The hand-over: "VXC2", then records, each a kind byte and its fields
// (little-endian; texts as a 4-byte length and UTF-8), the last an end.
const QByteArray kMagic("VXC2");
constexpr char kRecordSheet = 'S';     // name: a sheet more
constexpr char kRecordChoose = 'C';    // index: the cells that follow are its
constexpr char kRecordNumber = 'N';    // row, column, 8-byte double
constexpr char kRecordText = 'T';      // row, column, text
constexpr char kRecordRows = 'R';      // rows reached, rows declared (8 bytes each)
constexpr char kRecordEnd = 'E';       // the read succeeded
constexpr char kRecordDamaged = 'D';   // refused as damaged: the detail
constexpr char kRecordTooBig = 'B';    // refused for the limits: the detail
constexpr int kMaxDetailChars = 1000;
constexpr qint64 kMaxNameBytes = 4096;
// A cell holds at most 32,767 characters; a few bytes each in UTF-8.
constexpr qint64 kMaxTextBytes = 32'767 * 4;
// More output than this is no answer the grid could take in.
constexpr qint64 kMaxOutputBytes = 512LL * 1024 * 1024;
const QString kProgramName = QStringLiteral("vellix-xlsx-reader");

void Put8(QByteArray& b, char v) { b.append(v); }
void Put32(QByteArray& b, quint32 v)
{
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}
void Put64(QByteArray& b, quint64 v)
{
    char d[8];
    qToLittleEndian(v, d);
    b.append(d, 8);
}
void PutText(QByteArray& b, std::string_view s)
{
    Put32(b, quint32(s.size()));
    b.append(s.data(), qsizetype(s.size()));
}

quint32 Get32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint64 Get64(const char* p) { return qFromLittleEndian<quint64>(p); }

}  // namespace

HandOverWriter::HandOverWriter(std::function<bool(const char*, qint64)> flush, qint64 flushBytes)
    : m_flush(std::move(flush)), m_flushBytes(flushBytes)
{
    m_buffer.reserve(qsizetype(flushBytes + kMaxTextBytes + 64));
    m_buffer += kMagic;
}

void HandOverWriter::Flush(bool always)
{
    if (m_buffer.isEmpty() || (!always && m_buffer.size() < m_flushBytes))
        return;
    if (!m_failed && !m_flush(m_buffer.constData(), m_buffer.size()))
        m_failed = true;
    m_buffer.resize(0);
}

void HandOverWriter::AddSheet(std::string_view name)
{
    Put8(m_buffer, kRecordSheet);
    // At most kMaxNameBytes, cut at a character's start.
    size_t size = std::min<size_t>(name.size(), kMaxNameBytes);
    while (size < name.size() && size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80)
        --size;
    PutText(m_buffer, name.substr(0, size));
    Flush(false);
}

void HandOverWriter::ChooseSheet(int sheet)
{
    Put8(m_buffer, kRecordChoose);
    Put32(m_buffer, quint32(sheet));
}

void HandOverWriter::Number(int row, int col, double value)
{
    Put8(m_buffer, kRecordNumber);
    Put32(m_buffer, quint32(row));
    Put32(m_buffer, quint32(col));
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put64(m_buffer, bits);
    Flush(false);
}

void HandOverWriter::Text(int row, int col, std::string_view text)
{
    // An empty text is no value; a longer one than a cell holds is cut.
    if (text.empty())
        return;
    Put8(m_buffer, kRecordText);
    Put32(m_buffer, quint32(row));
    Put32(m_buffer, quint32(col));
    PutText(m_buffer, text.substr(0, size_t(kMaxTextBytes)));
    Flush(false);
}

void HandOverWriter::Rows(qint64 done, qint64 declared)
{
    // A report for each hundredth of the rows declared; without a count,
    // every 4,096 rows.
    const qint64 step = declared > 0 ? std::min<qint64>(done, declared) * 100 / declared : done / 4096;
    if (step == m_reported)
        return;
    m_reported = step;
    Put8(m_buffer, kRecordRows);
    Put64(m_buffer, quint64(done));
    Put64(m_buffer, quint64(std::max<qint64>(declared, 0)));
    Flush(false);
}

bool HandOverWriter::End(const ReadResult& result)
{
    if (result.ok) {
        Put8(m_buffer, kRecordEnd);
    } else {
        Put8(m_buffer, result.tooBig ? kRecordTooBig : kRecordDamaged);
        const QString detail = (result.detail.isEmpty() ? result.error : result.detail).left(kMaxDetailChars);
        PutText(m_buffer, detail.toUtf8().toStdString());
    }
    Flush(true);
    return !m_failed;
}

HandOverDecoder::HandOverDecoder() = default;

qint64 HandOverDecoder::Fail(const QString& why)
{
    m_error = why;
    m_finished = false;
    return -1;
}

qint64 HandOverDecoder::Feed(const char* data, qint64 size)
{
    if (!m_error.isEmpty())
        return -1;
    qint64 at = 0;
    if (!m_started) {
        const qint64 n = std::min<qint64>(size, kMagic.size());
        if (QByteArrayView(data, n) != QByteArrayView(kMagic.constData(), n))
            return Fail(QStringLiteral("结果缺少开头标记。"));
        if (n < kMagic.size())
            return 0;
        m_started = true;
        at = kMagic.size();
    }
    // A UTF-8 text of at most maxBytes at p (its length first); 0 when more
    // bytes are needed, -1 when malformed, else the bytes it takes.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    auto text = [&](const char* p, qint64 left, qint64 maxBytes, bool allowEmpty, QString& out) -> qint64 {
        if (left < 4)
            return 0;
        const quint32 n = Get32(p);
        if (qint64(n) > maxBytes || (!allowEmpty && n == 0))
            return -1;
        if (left < 4 + qint64(n))
            return 0;
        out = utf8.decode(QByteArrayView(p + 4, qsizetype(n)));
        return utf8.hasError() ? -1 : 4 + qint64(n);
    };
    while (at < size) {
        if (m_finished)
            return Fail(QStringLiteral("结果末尾有多余的内容。"));
        const char* p = data + at + 1;
        const qint64 left = size - at - 1;
        qint64 used = 0;  // after the kind byte; 0: wait for more
        switch (data[at]) {
        case kRecordSheet: {
            QString name;
            used = text(p, left, kMaxNameBytes, true, name);
            if (used < 0 || (used > 0 && m_result.sheets.size() >= size_t(Grid::kMaxSheets)))
                return Fail(QStringLiteral("第 %1 个工作表的表头不合格式或超过 %2 个。").arg(m_result.sheets.size() + 1).arg(Grid::kMaxSheets));
            if (used > 0)
                m_result.sheets.emplace_back().name = name;
            break;
        }
        case kRecordChoose:
            if (left >= 4) {
                const quint32 sheet = Get32(p);
                if (sheet >= m_result.sheets.size())
                    return Fail(QStringLiteral("单元格属于不存在的工作表 %1。").arg(sheet + 1));
                m_sheet = int(sheet);
                used = 4;
            }
            break;
        case kRecordNumber:
        case kRecordText: {
            if (left < 8)
                break;
            if (m_sheet < 0)
                return Fail(QStringLiteral("单元格之前没有选定工作表。"));
            const quint32 row = Get32(p), col = Get32(p + 4);
            Sheet& sheet = m_result.sheets[size_t(m_sheet)];
            if (row >= quint32(kMaxRows) || col >= quint32(kMaxCols))
                return Fail(QStringLiteral("第 %1 个工作表的单元格位置不合范围。").arg(m_sheet + 1));
            Cell cell{int(row), int(col), false, 0, {}};
            if (data[at] == kRecordNumber) {
                if (left < 16)
                    break;
                const quint64 bits = Get64(p + 8);
                std::memcpy(&cell.number, &bits, sizeof bits);
                if (!std::isfinite(cell.number))
                    return Fail(QStringLiteral("第 %1 个工作表有不合格式的数字。").arg(m_sheet + 1));
                cell.isNumber = true;
                used = 16;
            } else {
                const qint64 t = text(p + 8, left - 8, kMaxTextBytes, false, cell.text);
                if (t < 0)
                    return Fail(QStringLiteral("第 %1 个工作表有不合格式的单元格。").arg(m_sheet + 1));
                if (t == 0)
                    break;
                used = 8 + t;
            }
            if (++m_cells > kMaxCells)
                return Fail(QStringLiteral("单元格超过 %1 个。").arg(kMaxCells));
            sheet.rows = std::max(sheet.rows, cell.row + 1);
            sheet.cols = std::max(sheet.cols, cell.col + 1);
            sheet.cells.push_back(std::move(cell));
            break;
        }
        case kRecordRows:
            if (left >= 16) {
                const quint64 done = Get64(p), declared = Get64(p + 8);
                if (done > quint64(kMaxCells) || declared > quint64(kMaxCells))
                    return Fail(QStringLiteral("进度不合范围。"));
                m_rowsDone = qint64(done);
                m_rowsDeclared = qint64(declared);
                m_reported = true;
                used = 16;
            }
            break;
        case kRecordEnd:
            m_result.ok = true;
            m_finished = true;
            break;
        case kRecordDamaged:
        case kRecordTooBig: {
            QString why;
            used = text(p, left, kMaxDetailChars * 4, true, why);
            if (used < 0)
                return Fail(QStringLiteral("错误说明不合格式。"));
            if (used == 0)
                break;
            // Control characters have no place in a message.
            for (QChar& c : why)
                if (c.category() == QChar::Other_Control)
                    c = u' ';
            m_result = ReadResult();
            m_result.tooBig = data[at] == kRecordTooBig;
            m_result.detail = why;
            m_result.error = m_result.tooBig ? TooBigExcelText(why) : DamagedExcelText(why);
            m_finished = true;
            break;
        }
        default:
            return Fail(QStringLiteral("未知的记录 %1。").arg(int(static_cast<unsigned char>(data[at]))));
        }
        if (used == 0 && !m_finished)
            break;
        at += 1 + used;
        m_seen += 1 + used;
        if (m_seen > kMaxOutputBytes)
            return Fail(QStringLiteral("结果超过 %1 字节。").arg(kMaxOutputBytes));
        // Each report of rows is seen by the caller.
        if (m_reported && !m_finished)
            break;
    }
    return at;
}

bool HandOverDecoder::TakeReport()
{
    const bool reported = m_reported;
    m_reported = false;
    return reported;
}

ReadResult HandOverDecoder::TakeResult()
{
    ReadResult result = std::move(m_result);
    m_result = ReadResult();
    return result;
}

QByteArray EncodeCells(const ReadResult& result)
{
    QByteArray out;
    HandOverWriter writer([&](const char* data, qint64 size) {
        out.append(data, qsizetype(size));
        return true;
    });
    if (result.ok) {
        for (const Sheet& sheet : result.sheets)
            writer.AddSheet(sheet.name.toUtf8().toStdString());
        for (size_t s = 0; s < result.sheets.size(); ++s) {
            if (result.sheets[s].cells.empty())
                continue;
            writer.ChooseSheet(int(s));
            for (const Cell& c : result.sheets[s].cells) {
                if (c.isNumber)
                    writer.Number(c.row, c.col, c.number);
                else
                    writer.Text(c.row, c.col, c.text.toUtf8().toStdString());
            }
        }
    }
    writer.End(result);
    return out;
}

bool DecodeCells(const QByteArray& bytes, ReadResult& out, QString* detail)
{
    HandOverDecoder decoder;
    qint64 at = 0;
    for (;;) {
        const qint64 used = decoder.Feed(bytes.constData() + at, bytes.size() - at);
        if (used < 0)
            break;
        at += used;
        if (!decoder.TakeReport())
            break;
    }
    QString why = decoder.Error();
    if (why.isEmpty() && !decoder.Finished())
        why = QStringLiteral("结果不完整，缺少结尾。");
    if (why.isEmpty() && at != bytes.size())
        why = QStringLiteral("结果末尾有多余的内容。");
    out = ReadResult();
    if (!why.isEmpty()) {
        if (detail)
            *detail = why;
        return false;
    }
    out = decoder.TakeResult();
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

qint64 XlsxReadCpuMs(const XlsxReaderOptions& options, qint64 fileBytes)
{
    constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
    const qint64 mib = std::max<qint64>(fileBytes, 0) / (1024 * 1024);
    const qint64 ms = std::max<qint64>(options.cpuMs, 0) + mib * std::max(options.cpuPerMiBMs, 0);
    return std::min(ms, kDayMs);
}

ReadResult ReadXlsxInHelper(const QString& path, const XlsxReaderOptions& options)
{
    ReadResult result;
    const qint64 cpuMs = XlsxReadCpuMs(options, QFileInfo(path).size());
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
    const rlim_t seconds = rlim_t(std::max<qint64>(1, (cpuMs + 999) / 1000));
    // Runs in the child between fork and exec: setrlimit only.
    process.setChildProcessModifier([memory, seconds] { LimitUntrustedChild(memory, seconds); });
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(30'000)) {
        result.error = QStringLiteral("无法读取 Excel 文件：辅助程序 %1 无法启动（%2）。").arg(program, process.errorString());
        return result;
    }

    // The records are decoded as they arrive, in the buffer they were read
    // into; only an unfinished record's bytes move to its front.
    HandOverDecoder decoder;
    QByteArray pending;
    QString failure;
    bool cancelled = false;
    auto stillWanted = [&] { return !options.progress || options.progress(decoder.RowsDone(), decoder.RowsDeclared()); };
    for (;;) {
        const bool ended = process.state() == QProcess::NotRunning ||
                           (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning);
        const qint64 available = process.bytesAvailable();
        if (available > 0) {
            const qsizetype had = pending.size();
            pending.resize(had + qsizetype(available));
            const qint64 got = process.read(pending.data() + had, available);
            pending.resize(had + qsizetype(std::max<qint64>(got, 0)));
        }
        qint64 at = 0;
        bool reported = false;
        for (;;) {
            const qint64 used = decoder.Feed(pending.constData() + at, pending.size() - at);
            if (used < 0) {
                failure = QStringLiteral("读取结果不合格式：") + decoder.Error();
                break;
            }
            at += used;
            if (!decoder.TakeReport())
                break;
            reported = true;
            if (!stillWanted()) {
                cancelled = true;
                break;
            }
        }
        if (!failure.isEmpty() || cancelled)
            break;
        pending.remove(0, qsizetype(at));
        // Asked at least ten times a second, reported or not.
        if (!reported && !stillWanted()) {
            cancelled = true;
            break;
        }
        if (ended)
            break;
    }
    if (cancelled || !failure.isEmpty()) {
        process.kill();
        process.waitForFinished(5000);
        if (cancelled) {
            result.cancelled = true;
            result.error = QStringLiteral("已取消读取 Excel 文件。");
        } else {
            result.detail = failure;
            result.error = DamagedExcelText(failure);
        }
        return result;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Killed by a signal: an abort, a crash, the CPU or memory limit.
        const QString why = process.exitStatus() != QProcess::NormalExit
                                ? QStringLiteral("读取时出错中止。")
                                : QStringLiteral("读取程序以代码 %1 退出。").arg(process.exitCode());
        result.detail = why;
        result.error = DamagedExcelText(why);
        return result;
    }
    if (!decoder.Finished() || !pending.isEmpty()) {
        result.detail = QStringLiteral("读取结果不合格式：") +
                        (decoder.Finished() ? QStringLiteral("结果末尾有多余的内容。") : QStringLiteral("结果不完整，缺少结尾。"));
        result.error = DamagedExcelText(result.detail);
        return result;
    }
    return decoder.TakeResult();
}

}  // namespace GridImport
