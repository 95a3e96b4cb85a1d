/*
 * Lists the tables, the fields or the records of an Access file by forking a child that runs
 * libmdb and answers through a pipe. The child sends a raw qint64 length, then a QDataStream
 * holding an answer kind and either a refusal detail or the payload. RunIsolated collects and
 * checks the bytes, Ask interprets the kind, and the public methods read the payload in the order
 * the matching Child function wrote it. Open must succeed before Fields or Read; it keeps just the
 * path and the table names, so a later call opens the file again in a new child.
 */
#include "records/AccessDatabase.h"

#include "platform/ChildLimits.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <mdbtools.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Buffer of one bound field. libmdb cuts a longer text at a whole character
// before the terminating zero; with a memo field every buffer has room for
// one byte more than the longest memo taken plus a character of four bytes,
// so that a longer memo reads longer than the bound and is refused.
constexpr size_t kBindSize = 16384;
// 262144 + 1 + 4 = 262149 bytes.
constexpr size_t kMemoBindSize = size_t(AccessDatabase::kMaxMemoBytes) + 1 + 4;

// Answers of the child.
constexpr qint32 kAnswerOk = 0;
constexpr qint32 kAnswerRefused = 1;

QString Damaged(const QString& path, const QString& detail)
{
    // Both texts go in with one arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    return QStringLiteral("无法读取数据库文件“%1”：它不是Access数据库，或者已经损坏。\n技术细节：%2").arg(path, detail);
}

// "12.3400" -> "12.34", "5.000000" -> "5".
QString TrimNumber(const QString& text)
{
    QString t = text.trimmed();
    // Without a point the zeros count ("100" must not become "1"), and with an exponent they
    // belong to it ("1.5e10").
    if (!t.contains(QLatin1Char('.')) || t.contains(QLatin1Char('e')) || t.contains(QLatin1Char('E')))
        return t;
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

// Turns what libmdb put into a bound buffer into the text a record holds. The reported length only
// decides whether there is a value; the text itself ends at the terminating zero, or at capacity
// if there is none.
QString FieldText(int type, const char* bytes, int length, size_t capacity)
{
    if (length <= 0)
        return QString();  // NULL or empty
    const QString text = QString::fromUtf8(bytes, int(strnlen(bytes, capacity)));
    switch (type) {
    // OpenMdb asks for booleans as numbers, so "0" is the false value.
    case MDB_BOOL: return text == QLatin1String("0") ? QStringLiteral("否") : QStringLiteral("是");
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
    case MDB_COMPLEX: return TrimNumber(text);
    case MDB_DATETIME: {
        QString t = text;
        // Depends on the date format set in OpenMdb: the nine characters cut are the space and the
        // time, so "2024-03-05 00:00:00" becomes "2024-03-05".
        if (t.endsWith(QLatin1String(" 00:00:00")))
            t.chop(9);
        return t;
    }
    default: return text;
    }
}

// --- In the child process ---

struct MdbCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbCloser>;
// Callers declare the table definition after the MdbPtr it was read from, so it is freed before
// the handle is closed.
struct TableDefDeleter {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using TableDefPtr = std::unique_ptr<MdbTableDef, TableDefDeleter>;

// The child's answer: refused with a detail, or ok followed by the payload.
QByteArray Refusal(const QString& detail)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kAnswerRefused << detail;
    return bytes;
}

// Opens the file and reads its catalogue, which OpenTable and ChildTables need. On a later failure
// the MdbPtr closes the handle on the way out.
MdbPtr OpenMdb(const QString& path, QString* detail)
{
    MdbPtr mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb) {
        *detail = QStringLiteral("文件头无法识别");
        return nullptr;
    }
    // Both date formats are set alike, so FieldText has one form to deal with.
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(mdb.get());
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) {
        *detail = QStringLiteral("数据表目录无法读取");
        return nullptr;
    }
    return mdb;
}

// Names sit in fixed arrays; the capacity stops the scan when a damaged name has no terminating
// zero.
QString NameOf(const char* name, size_t capacity) { return QString::fromUtf8(name, int(strnlen(name, capacity))); }

// The table's definition with its columns read, or null and *detail.
TableDefPtr OpenTable(MdbHandle* mdb, const QString& table, QString* detail)
{
    const QByteArray name = table.toUtf8();
    MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(mdb, name.constData());
    // The catalogue can hold other kinds of objects under a name, so the type is checked as well.
    if (!entry || entry->object_type != MDB_TABLE) {
        *detail = QStringLiteral("数据库中没有数据表“%1”").arg(table);
        return nullptr;
    }
    TableDefPtr def(mdb_read_table(entry));
    // A column list shorter or longer than the definition's own count means it was not read
    // properly. The callers loop over columns->len and rely on this check.
    if (!def || !mdb_read_columns(def.get()) || !def->columns || def->columns->len != def->num_cols) {
        *detail = QStringLiteral("数据表“%1”的定义无法读取").arg(table);
        return nullptr;
    }
    return def;
}

QStringList ColumnNames(const MdbTableDef& def)
{
    QStringList names;
    for (guint i = 0; i < def.columns->len; ++i) {
        const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(def.columns, i));
        names.append(NameOf(col->name, sizeof col->name));
    }
    return names;
}

QByteArray ChildTables(const QString& path)
{
    QString detail;
    const MdbPtr mdb = OpenMdb(path, &detail);
    if (!mdb)
        return Refusal(detail);
    QStringList names;
    const GPtrArray* catalog = mdb->catalog;
    for (guint i = 0; catalog && i < catalog->len; ++i) {
        const auto* entry = static_cast<const MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        // Only entries marked as tables are listed, in catalogue order.
        if (entry && entry->object_type == MDB_TABLE)
            names.append(NameOf(entry->object_name, sizeof entry->object_name));
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kAnswerOk << names;
    return bytes;
}

QByteArray ChildFields(const QString& path, const QString& table)
{
    QString detail;
    const MdbPtr mdb = OpenMdb(path, &detail);
    if (!mdb)
        return Refusal(detail);
    const TableDefPtr def = OpenTable(mdb.get(), table, &detail);
    if (!def)
        return Refusal(detail);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kAnswerOk << ColumnNames(*def);
    return bytes;
}

// Reads the whole table into memory before writing any of the answer, because a bound or a damaged
// page can still turn it into a refusal at the last row. The payload is the field names, the
// record count as qint64, then the records.
QByteArray ChildRead(const QString& path, const QString& table)
{
    QString detail;
    const MdbPtr mdb = OpenMdb(path, &detail);
    if (!mdb)
        return Refusal(detail);
    const TableDefPtr def = OpenTable(mdb.get(), table, &detail);
    if (!def)
        return Refusal(detail);
    const int cols = int(def->columns->len);
    bool memo = false;
    // The bind size belongs to the handle, not to a column, so one memo field enlarges the buffers
    // of all columns.
    for (int c = 0; c < cols; ++c)
        memo |= static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, guint(c)))->col_type == MDB_MEMO;
    const size_t bindSize = memo ? kMemoBindSize : kBindSize;
    mdb_set_bind_size(mdb.get(), bindSize);

    // One byte beyond the bind size, all zero at first: 16385 bytes per column without a memo
    // field, 262150 with one.
    std::vector<std::vector<char>> buffers(size_t(cols), std::vector<char>(bindSize + 1, '\0'));
    // libmdb keeps pointers into buffers and lengths once the columns are bound, so neither may be
    // resized while rows are fetched.
    std::vector<int> lengths(size_t(cols), 0);
    std::vector<int> types(size_t(cols), 0);
    for (int c = 0; c < cols; ++c) {
        types[size_t(c)] = static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, guint(c)))->col_type;
        // libmdb numbers columns from 1, the vectors from 0.
        if (mdb_bind_column(def.get(), c + 1, buffers[size_t(c)].data(), &lengths[size_t(c)]) == -1)
            return Refusal(QStringLiteral("数据表“%1”的字段无法读取").arg(table));
    }
    mdb_rewind_table(def.get());
    std::vector<QStringList> records;
    qint64 cells = 0;
    qint64 textBytes = 0;
    while (mdb_fetch_row(def.get())) {
        cells += cols;
        // Tested with the new row not yet stored: row 1,000,000 is still taken, the next is
        // refused. Wide tables meet the cell bound first; with 40 columns, 838,860 rows make
        // 33,554,400 cells and one more row passes 33,554,432.
        if (int(records.size()) >= AccessDatabase::kMaxRecords || cells > AccessDatabase::kMaxCells)
            return Refusal(QStringLiteral("数据表“%1”太大（最多%2行）").arg(table).arg(AccessDatabase::kMaxRecords));
        QStringList record;
        record.reserve(cols);
        for (int c = 0; c < cols; ++c) {
            const char* bytes = buffers[size_t(c)].data();
            const qint64 length = qint64(strnlen(bytes, bindSize));
            // A memo of 262144 bytes passes and one of 262145 is refused. The row is not stored
            // yet, hence size() + 1 for its number in the message.
            if (types[size_t(c)] == MDB_MEMO && length > AccessDatabase::kMaxMemoBytes)
                return Refusal(QStringLiteral("数据表“%1”第%2条记录的备注字段超过%3字节")
                                   .arg(table)
                                   .arg(records.size() + 1)
                                   .arg(AccessDatabase::kMaxMemoBytes));
            // Summed over all fields and rows of the table, in bytes before conversion to QString.
            textBytes += length;
            if (textBytes > AccessDatabase::kMaxTextBytes)
                return Refusal(QStringLiteral("数据表“%1”的文字超过%2MB")
                                   .arg(table)
                                   .arg(AccessDatabase::kMaxTextBytes / (1024 * 1024)));
            record.append(FieldText(types[size_t(c)], bytes, lengths[size_t(c)], bindSize));
        }
        records.push_back(std::move(record));
    }
    // Reading stops quietly at a page it cannot follow: fewer records than
    // the table says it holds means the file is damaged.
    if (records.size() < def->num_rows)
        return Refusal(QStringLiteral("数据表“%1”应有%2条记录，只读出%3条")
                           .arg(table)
                           .arg(def->num_rows)
                           .arg(records.size()));
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The count goes ahead of the records so that Read can check it before it loops.
    out << kAnswerOk << ColumnNames(*def) << qint64(records.size());
    for (const QStringList& record : records)
        out << record;
    return bytes;
}

// --- In this process ---

bool WriteAll(int fd, const char* data, qint64 size)
{
    // A pipe may take only part of the data in one write, so the rest is offered again until
    // nothing is left.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The address space the child may reach: what it inherits from this
// process plus its own allowance; 0 for no limit.
rlim_t ChildMemoryLimit()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The first number in statm is the process's total size in pages. With 50,000 pages of 4096
    // bytes the limit is 204,800,000 + 536,870,912 = 741,670,912 bytes; a fixed limit could
    // already be used up by what the child inherits.
    const qint64 pages = statm.readLine().split(' ').value(0).toLongLong();
    return rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(AccessDatabase::kChildMemoryBytes);
}

// Runs work in a child process and returns what it answered, or nullopt and
// *detail when the child did not finish well (crashed, killed, timed out,
// answered too much).
std::optional<QByteArray> RunIsolated(const std::function<QByteArray()>& work, AccessDatabase::Watcher* watcher,
                                      bool* cancelled, QString* detail)
{
    *cancelled = false;
    int fds[2];
    if (::pipe(fds) != 0) {
        *detail = QStringLiteral("无法创建读取进程（%1）").arg(QString::fromLocal8Bit(strerror(errno)));
        return std::nullopt;
    }
    // Measured before the fork, while this process's size is what the child is about to inherit.
    const rlim_t memoryLimit = ChildMemoryLimit();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        *detail = QStringLiteral("无法创建读取进程（%1）").arg(QString::fromLocal8Bit(strerror(errno)));
        return std::nullopt;
    }
    // The child must leave through _exit: a return would run on in a second copy of the program,
    // and a normal exit would run exit handlers and flush buffers that belong to the parent.
    if (pid == 0) {
        ::close(fds[0]);
        // A damaged file that makes libmdb allocate without end ends the
        // child, not the machine's memory, and leaves no core file behind.
        LimitUntrustedChild(memoryLimit, 0);
        const QByteArray answer = work();
        // Sent first so that the parent can tell a whole answer from one cut short.
        const qint64 size = answer.size();
        const bool written = WriteAll(fds[1], reinterpret_cast<const char*>(&size), sizeof size)
                             && WriteAll(fds[1], answer.constData(), size);
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    // This process's copy of the write end is closed by now, so read returns 0 once the child has
    // gone. The pipe is drained before waitpid, as a child with an answer larger than the pipe's
    // buffer blocks until someone reads.
    QByteArray received;
    bool tooMuch = false;
    bool timedOut = false;
    QElapsedTimer clock;
    clock.start();
    char chunk[65536];
    for (;;) {
        const qint64 left = AccessDatabase::kTimeoutMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        // Asked on every pass, so also between chunks of data; the time spent inside Waiting
        // counts toward the timeout.
        if (watcher && !watcher->Waiting(clock.elapsed())) {
            *cancelled = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready
            = ::poll(&p, 1, watcher ? int(std::min<qint64>(left, AccessDatabase::kWatchIntervalMs)) : int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        // With a watcher an empty poll is just the end of one interval; the top of the loop then
        // checks the time and asks again. Without one, poll was given all the time left, so an
        // empty result is the timeout.
        if (ready == 0 && watcher)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        received.append(chunk, int(n));
        // Tested after appending, so received can pass the bound by at most one chunk of 65536
        // bytes.
        if (received.size() > AccessDatabase::kMaxReplyBytes) {
            tooMuch = true;
            break;
        }
    }
    ::close(fds[0]);
    // In these cases the child may still be working, and the waitpid below would wait for it.
    if (timedOut || tooMuch || *cancelled)
        ::kill(pid, SIGKILL);
    // Collects the child on every path, killed or not, so that no zombie remains.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (watcher)
        watcher->Finished();
    // The reasons this process had for killing come before the signal test; otherwise a cancelled
    // or timed-out read would be reported as signal 9.
    if (*cancelled) {
        *detail = QStringLiteral("读取已取消");
        return std::nullopt;
    }
    if (timedOut) {
        *detail = QStringLiteral("读取超过%1秒没有完成").arg(AccessDatabase::kTimeoutMs / 1000);
        return std::nullopt;
    }
    if (tooMuch) {
        *detail = QStringLiteral("读出的数据太多");
        return std::nullopt;
    }
    if (WIFSIGNALED(status)) {
        *detail = QStringLiteral("读取时出错（信号%1）").arg(WTERMSIG(status));
        return std::nullopt;
    }
    qint64 size = -1;
    // The child exits with 1 when it could not write its whole answer.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.size() < qint64(sizeof size)) {
        *detail = QStringLiteral("读取没有正常结束");
        return std::nullopt;
    }
    std::memcpy(&size, received.constData(), sizeof size);
    // The length covers the answer without its own eight bytes: an answer of 100 bytes arrives as
    // 108.
    if (size != received.size() - qint64(sizeof size)) {
        *detail = QStringLiteral("读取的结果不完整");
        return std::nullopt;
    }
    return received.mid(sizeof size);
}

// Runs work isolated and opens its answer: a stream positioned after an ok
// answer, or nullopt and *error.
struct Answer {
    QByteArray bytes;
    // Held by pointer because a QDataStream cannot be copied or moved, while an Answer has to be
    // returned.
    std::unique_ptr<QDataStream> in;
};

std::optional<Answer> Ask(const QString& path, const std::function<QByteArray()>& work,
                          AccessDatabase::Watcher* watcher, bool* cancelled, QString* error)
{
    QString detail;
    std::optional<QByteArray> bytes = RunIsolated(work, watcher, cancelled, &detail);
    // A cancelled read gets a message of its own; other failures are reported as a damaged file
    // with the detail.
    if (!bytes) {
        *error = *cancelled ? QStringLiteral("已取消读取数据库文件“%1”。").arg(path) : Damaged(path, detail);
        return std::nullopt;
    }
    Answer answer;
    answer.bytes = std::move(*bytes);
    answer.in = std::make_unique<QDataStream>(answer.bytes);
    qint32 kind = -1;
    *answer.in >> kind;
    if (kind == kAnswerOk)
        return answer;
    *answer.in >> detail;
    *error = Damaged(path, answer.in->status() == QDataStream::Ok ? detail : QStringLiteral("读取的结果无法识别"));
    return std::nullopt;
}

// Bytes left over make an answer as unacceptable as missing ones.
bool Finished(const QDataStream& in) { return in.status() == QDataStream::Ok && in.atEnd(); }

}  // namespace

bool AccessDatabase::Open(const QString& path, QString* error)
{
    // Cleared first, so that a return before any child runs does not show an earlier cancellation.
    m_cancelled = false;
    const QFileInfo info(path);
    // Checked here so that a missing file is not reported as a damaged one.
    if (!info.isFile() || !info.isReadable()) {
        *error = QStringLiteral("找不到数据库文件“%1”，或者没有读取它的权限。").arg(path);
        return false;
    }
    std::optional<Answer> answer = Ask(path, [path] { return ChildTables(path); }, m_watcher, &m_cancelled, error);
    if (!answer)
        return false;
    QStringList tables;
    *answer->in >> tables;
    if (!Finished(*answer->in)) {
        *error = Damaged(path, QStringLiteral("读取的结果无法识别"));
        return false;
    }
    // Stored only after the whole answer was checked: a failed Open leaves the database opened
    // before as it was.
    m_path = path;
    m_tables = tables;
    return true;
}

void AccessDatabase::Close()
{
    // No file handle is held between reads; an empty path is what makes IsOpen false.
    m_path.clear();
    m_tables.clear();
}

std::optional<QStringList> AccessDatabase::Fields(const QString& table, QString* error) const
{
    m_cancelled = false;
    if (!IsOpen()) {
        *error = QStringLiteral("还没有打开数据库。");
        return std::nullopt;
    }
    // A copy, because the watcher may process events during the read and m_path could change
    // meanwhile.
    const QString path = m_path;
    std::optional<Answer> answer = Ask(path, [path, table] { return ChildFields(path, table); }, m_watcher, &m_cancelled, error);
    if (!answer)
        return std::nullopt;
    QStringList fields;
    *answer->in >> fields;
    if (!Finished(*answer->in)) {
        *error = Damaged(path, QStringLiteral("读取的结果无法识别"));
        return std::nullopt;
    }
    return fields;
}

std::optional<AccessDatabase::Table> AccessDatabase::Read(const QString& table, QString* error) const
{
    m_cancelled = false;
    if (!IsOpen()) {
        *error = QStringLiteral("还没有打开数据库。");
        return std::nullopt;
    }
    const QString path = m_path;
    std::optional<Answer> answer = Ask(path, [path, table] { return ChildRead(path, table); }, m_watcher, &m_cancelled, error);
    if (!answer)
        return std::nullopt;
    QDataStream& in = *answer->in;
    Table out;
    qint64 count = -1;
    in >> out.fields >> count;
    // The count is bounded before the loop uses it, and a negative one is refused.
    const bool counted = in.status() == QDataStream::Ok && count >= 0 && count <= kMaxRecords;
    for (qint64 i = 0; counted && i < count && in.status() == QDataStream::Ok; ++i) {
        QStringList record;
        in >> record;
        // A record must have one text per field. Stopping here leaves fewer records than count,
        // which the test below turns into an error.
        if (record.size() != out.fields.size())
            break;
        out.records.push_back(std::move(record));
    }
    if (!counted || qint64(out.records.size()) != count || !Finished(in)) {
        *error = Damaged(path, QStringLiteral("读取的结果无法识别"));
        return std::nullopt;
    }
    return out;
}
