#include "records/AccessDatabase.h"

#include <QFileInfo>

#include <mdbtools.h>

#include <cstring>

namespace {

// Buffer of one bound field; memo fields get the larger one so that a long
// memo is not cut.
constexpr size_t kBindSize = 16384;
constexpr size_t kMemoBindSize = 256 * 1024;

QString Damaged(const QString& path, const QString& detail)
{
    return QStringLiteral("无法读取数据库文件“%1”：它不是Access数据库，或者已经损坏。\n技术细节：%2").arg(path, detail);
}

// "12.3400" -> "12.34", "5.000000" -> "5".
QString TrimNumber(const QString& text)
{
    QString t = text.trimmed();
    if (!t.contains(QLatin1Char('.')) || t.contains(QLatin1Char('e')) || t.contains(QLatin1Char('E')))
        return t;
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

QString FieldText(int type, const char* bytes, int length)
{
    if (length <= 0)
        return QString();  // NULL or empty
    const QString text = QString::fromUtf8(bytes, int(strnlen(bytes, size_t(length))));
    switch (type) {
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
        if (t.endsWith(QLatin1String(" 00:00:00")))
            t.chop(9);
        return t;
    }
    default: return text;
    }
}

struct TableDefDeleter {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using TableDefPtr = std::unique_ptr<MdbTableDef, TableDefDeleter>;

}  // namespace

struct AccessDatabase::Handle {
    MdbHandle* mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

AccessDatabase::AccessDatabase() = default;
AccessDatabase::~AccessDatabase() = default;
AccessDatabase::AccessDatabase(AccessDatabase&&) noexcept = default;
AccessDatabase& AccessDatabase::operator=(AccessDatabase&&) noexcept = default;

bool AccessDatabase::Open(const QString& path, QString* error)
{
    Close();
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        *error = QStringLiteral("找不到数据库文件“%1”，或者没有读取它的权限。").arg(path);
        return false;
    }
    auto handle = std::make_unique<Handle>();
    handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!handle->mdb) {
        *error = Damaged(path, QStringLiteral("文件头无法识别"));
        return false;
    }
    mdb_set_date_fmt(handle->mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(handle->mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(handle->mdb);
    if (!mdb_read_catalog(handle->mdb, MDB_TABLE)) {
        *error = Damaged(path, QStringLiteral("数据表目录无法读取"));
        return false;
    }
    m_handle = std::move(handle);
    m_path = path;
    return true;
}

void AccessDatabase::Close()
{
    m_handle.reset();
    m_path.clear();
}

bool AccessDatabase::IsOpen() const { return m_handle && m_handle->mdb; }

QStringList AccessDatabase::TableNames() const
{
    QStringList names;
    if (!IsOpen())
        return names;
    const GPtrArray* catalog = m_handle->mdb->catalog;
    for (guint i = 0; catalog && i < catalog->len; ++i) {
        const auto* entry = static_cast<const MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (entry && entry->object_type == MDB_TABLE)
            names.append(QString::fromUtf8(entry->object_name,
                                           int(strnlen(entry->object_name, sizeof entry->object_name))));
    }
    return names;
}

namespace {

// The table's definition with its columns read, or null and *error.
TableDefPtr OpenTable(MdbHandle* mdb, const QString& path, const QString& table, QString* error)
{
    const QByteArray name = table.toUtf8();
    MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(mdb, name.constData());
    if (!entry || entry->object_type != MDB_TABLE) {
        *error = QStringLiteral("数据库中没有数据表“%1”。").arg(table);
        return nullptr;
    }
    TableDefPtr def(mdb_read_table(entry));
    if (!def || !mdb_read_columns(def.get()) || !def->columns || def->columns->len != def->num_cols) {
        *error = Damaged(path, QStringLiteral("数据表“%1”的定义无法读取").arg(table));
        return nullptr;
    }
    return def;
}

QStringList ColumnNames(const MdbTableDef& def)
{
    QStringList names;
    for (guint i = 0; i < def.columns->len; ++i) {
        const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(def.columns, i));
        names.append(QString::fromUtf8(col->name, int(strnlen(col->name, sizeof col->name))));
    }
    return names;
}

}  // namespace

std::optional<QStringList> AccessDatabase::Fields(const QString& table, QString* error) const
{
    if (!IsOpen()) {
        *error = QStringLiteral("还没有打开数据库。");
        return std::nullopt;
    }
    const TableDefPtr def = OpenTable(m_handle->mdb, m_path, table, error);
    if (!def)
        return std::nullopt;
    return ColumnNames(*def);
}

std::optional<AccessDatabase::Table> AccessDatabase::Read(const QString& table, QString* error) const
{
    if (!IsOpen()) {
        *error = QStringLiteral("还没有打开数据库。");
        return std::nullopt;
    }
    MdbHandle* mdb = m_handle->mdb;
    const TableDefPtr def = OpenTable(mdb, m_path, table, error);
    if (!def)
        return std::nullopt;
    Table out;
    out.fields = ColumnNames(*def);
    const int cols = int(def->columns->len);

    bool memo = false;
    for (int c = 0; c < cols; ++c)
        memo |= static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, guint(c)))->col_type == MDB_MEMO;
    const size_t bindSize = memo ? kMemoBindSize : kBindSize;
    mdb_set_bind_size(mdb, bindSize);

    std::vector<std::vector<char>> buffers(size_t(cols), std::vector<char>(bindSize + 1, '\0'));
    std::vector<int> lengths(size_t(cols), 0);
    std::vector<int> types(size_t(cols), 0);
    for (int c = 0; c < cols; ++c) {
        types[size_t(c)] = static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, guint(c)))->col_type;
        if (mdb_bind_column(def.get(), c + 1, buffers[size_t(c)].data(), &lengths[size_t(c)]) == -1) {
            *error = Damaged(m_path, QStringLiteral("数据表“%1”的字段无法读取").arg(table));
            return std::nullopt;
        }
    }
    if (!mdb_rewind_table(def.get())) {
        *error = Damaged(m_path, QStringLiteral("数据表“%1”无法读取").arg(table));
        return std::nullopt;
    }
    qint64 cells = 0;
    while (mdb_fetch_row(def.get())) {
        cells += cols;
        if (int(out.records.size()) >= kMaxRecords || cells > kMaxCells) {
            *error = QStringLiteral("数据表“%1”太大，不能导入（最多%2行）。").arg(table).arg(kMaxRecords);
            return std::nullopt;
        }
        QStringList record;
        record.reserve(cols);
        for (int c = 0; c < cols; ++c) {
            std::vector<char>& buffer = buffers[size_t(c)];
            buffer[bindSize] = '\0';
            record.append(FieldText(types[size_t(c)], buffer.data(), lengths[size_t(c)]));
        }
        out.records.push_back(std::move(record));
    }
    // Reading stops quietly at a page it cannot follow: fewer records than
    // the table says it holds means the file is damaged.
    if (out.records.size() < def->num_rows) {
        *error = Damaged(m_path, QStringLiteral("数据表“%1”应有%2条记录，只读出%3条")
                                     .arg(table)
                                     .arg(def->num_rows)
                                     .arg(out.records.size()));
        return std::nullopt;
    }
    return out;
}
