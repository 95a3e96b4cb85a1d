/*
 * Keeps two sorted lists of column headings and writes the chosen columns of a grid's first sheet
 * into a new SQLite table. The constructor fills the available list from the heading row, and the
 * choose and remove calls move names across, so a heading is in one list at a time. Export then
 * finds each chosen heading in the grid again, takes the column type from the first data row, and
 * creates and fills the table in one transaction. The grid is held by reference and must outlive
 * the model. The free functions at the end collect password part names, in the form the
 * constructor takes as headings to leave out.
 */
#include "records/CExportDatabaseModel.h"

#include "controls/grid/GridCells.h"
#include "core/CAdoDatabase.h"
#include "core/SqlConnections.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/DesignKinds.h"
#include "platform/OleDate.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

namespace {

constexpr int kSheet = 0;
constexpr int kHeadingRow = 0;
constexpr int kFirstDataRow = 1;
// GetCellValueKind of a number; GetCellNumType of a date.
constexpr int kValueNumber = 2;
constexpr int kValueEmpty = 0;
constexpr int kNumTypeDate = 3;
// Day numbers at or below this are no date.
constexpr double kEmptyDateLimit = 0.1;
// Numbers are written with six decimals.
constexpr int kNumberDecimals = 6;

// Indexed by ColumnKind, so the order here must follow the enum values 0, 1 and 2.
const char* const kColumnTypes[] = {"Text", "Float", "Datetime"};

// Both the constructor and Export read headings through this, so a trimmed name in the lists
// matches its column again later.
QString Heading(const GridCells& grid, int col) { return grid.GetCellText(col, kHeadingRow, kSheet).trimmed(); }

// One connection to the export file for the length of one export.
class ExportConnection {
public:
    // Qt keeps connections in a global registry by name; the random part stops two exports from
    // replacing each other's entry. The file itself is not touched until open() is called.
    explicit ExportConnection(const QString& file)
        : m_name(QStringLiteral("export-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
    }
    ~ExportConnection()
    {
        {
            // The inner block destroys this handle before removeDatabase, which needs every handle
            // and query of the connection to be gone. Users of the class must likewise let theirs
            // go first.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // A copy would remove the same connection name a second time.
    ExportConnection(const ExportConnection&) = delete;
    ExportConnection& operator=(const ExportConnection&) = delete;
    // The false stops Qt from opening the connection here, so Export can open it itself and report
    // the error.
    QSqlDatabase Get() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// Turns one cell into the value to bind; a null QVariant is stored as NULL. The kind is that of
// the whole column, while valueKind belongs to this cell, and the two may differ from row to row.
QVariant CellValue(const GridCells& grid, int col, int row, int kind)
{
    const int valueKind = grid.GetCellValueKind(col, row, kSheet);
    if (valueKind == kValueEmpty)
        return QVariant();
    switch (kind) {
    case CExportDatabaseModel::kKindNumber:
        // 2.34567891 is written as "2.345679" and bound as the double 2.345679.
        if (valueKind == kValueNumber) {
            // Six decimals, as written; a zero stays 0.
            return QString::number(grid.GetCellNumber(col, row, kSheet), 'f', kNumberDecimals).toDouble();
        }
        break;
    case CExportDatabaseModel::kKindDate:
        if (valueKind == kValueNumber) {
            const double day = grid.GetCellNumber(col, row, kSheet);
            const QDateTime dt = FromOleDate(day);
            // A day number of 0 or 0.05 therefore becomes NULL instead of a date near the start of
            // the calendar.
            if (day <= kEmptyDateLimit || !dt.isValid())
                return QVariant();
            const QDate d = dt.date();
            // Month and day are not padded and the time of day is dropped: day 45356.75 gives
            // "2024/3/5".
            return QStringLiteral("%1/%2/%3").arg(d.year()).arg(d.month()).arg(d.day());
        }
        break;
    default: break;
    }
    // A text, also in a number or date column: kept as it stands.
    const QString text = grid.GetCellText(col, row, kSheet);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

CExportDatabaseModel::CExportDatabaseModel(const GridCells& source, const QString& defaultTable,
                                           const QStringList& leftOut)
    : m_source(source), m_defaultTable(defaultTable)
{
    const int n = source.GetCols(kSheet);
    // Column 0 is never offered. Of several columns with the same heading only the leftmost
    // counts, here and in the search in Export, which also goes from left to right.
    for (int c = 1; c < n; ++c) {
        const QString heading = Heading(source, c);
        if (heading.isEmpty() || leftOut.contains(heading) || m_available.contains(heading))
            continue;
        m_available << heading;
    }
    SortNames(m_available);
}

void CExportDatabaseModel::SortNames(QStringList& names)
{
    // Compares by character code and not by locale, so "Z" comes before "a".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
}

void CExportDatabaseModel::Choose(const QString& name)
{
    // A name that is not in the list changes nothing, so a repeated call cannot add it twice.
    if (m_available.removeOne(name)) {
        m_chosen << name;
        SortNames(m_chosen);
    }
}

void CExportDatabaseModel::ChooseAll()
{
    m_chosen << m_available;
    m_available.clear();
    SortNames(m_chosen);
}

void CExportDatabaseModel::Remove(const QString& name)
{
    if (m_chosen.removeOne(name)) {
        m_available << name;
        SortNames(m_available);
    }
}

void CExportDatabaseModel::RemoveAll()
{
    m_available << m_chosen;
    m_chosen.clear();
    SortNames(m_available);
}

// Checks both texts before any file is touched. CanExport must hold: without chosen columns the
// CREATE TABLE statement has an empty column list, which SQLite rejects.
CExportDatabaseModel::Result CExportDatabaseModel::Export(const QString& tableText, const QString& fileText)
{
    const QString table = tableText.trimmed();
    if (table.isEmpty()) {
        return {Outcome::NeedTableName, QStringLiteral("请输入表名")};
    }
    const QString file = fileText.trimmed();
    if (file.isEmpty()) {
        return {Outcome::NeedFileName, QStringLiteral("请输入数据库文件名")};
    }

    // Kinds by the first data row; the grid column of each chosen heading.
    const int rows = m_source.GetRows(kSheet);
    const int cols = m_source.GetCols(kSheet);
    // m_kinds gets one entry per chosen column, but names, gridColumns and gridKinds only one per
    // column found in the grid. Those three run in parallel and must grow together.
    m_kinds.clear();
    QStringList names;
    std::vector<int> gridColumns;
    std::vector<int> gridKinds;
    for (const QString& name : m_chosen) {
        int kind = kKindText;
        // With a heading row alone there is no cell to judge by: each column becomes Text, names
        // stays empty, and the table is created without rows.
        if (rows >= 2) {
            int found = -1;
            for (int c = 1; c < cols && found < 0; ++c) {
                if (Heading(m_source, c) == name)
                    found = c;
            }
            if (found > 0) {
                names << name;
                gridColumns.push_back(found);
                // Only the first data row decides. If that cell is empty the column is Text, and
                // numbers further down are exported as their cell text.
                if (m_source.GetCellValueKind(found, kFirstDataRow, kSheet) == kValueNumber)
                    kind = m_source.GetCellNumType(found, kFirstDataRow, kSheet) == kNumTypeDate ? kKindDate
                                                                                                : kKindNumber;
                gridKinds.push_back(kind);
            }
        }
        m_kinds.push_back(kind);
    }

    // Must be read before the connection opens, because SQLite creates a missing file.
    const bool existed = QFileInfo::exists(file);
    QString error;
    {
        // The block closes the connection before the clean-up below; Windows does not delete a
        // file that is still open.
        ExportConnection connection(file);
        QSqlDatabase db = connection.Get();
        const auto fail = [&](const QSqlError& e) {
            error = DescribeSqlError(e);
            return false;
        };
        const auto run = [&]() -> bool {
            if (!db.open())
                return fail(db.lastError());
            // SQLite rolls back CREATE TABLE too, so a failing row also takes the new table away.
            if (!db.transaction())
                return fail(db.lastError());
            QStringList definitions;
            for (int i = 0; i < m_chosen.size(); ++i)
                definitions << CAdoDatabase::QuoteName(m_chosen[i]) + QLatin1Char(' ') +
                                   QLatin1String(kColumnTypes[m_kinds[std::size_t(i)]]);
            QSqlQuery query(db);
            // There is no IF NOT EXISTS, so a table name already in the file ends in an error and
            // that table keeps its rows. The two-argument arg() fills both places in one pass, so
            // a "%2" inside a name is not replaced.
            if (!query.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                                .arg(CAdoDatabase::QuoteName(table), definitions.join(QStringLiteral(", ")))))
                return fail(query.lastError());
            if (!names.isEmpty()) {
                QStringList quoted, marks;
                for (const QString& name : names) {
                    quoted << CAdoDatabase::QuoteName(name);
                    marks << QStringLiteral("?");
                }
                // Prepared once and run for each row. Cell values are bound and never become part
                // of the SQL text.
                if (!query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(CAdoDatabase::QuoteName(table), quoted.join(QStringLiteral(", ")),
                                            marks.join(QStringLiteral(", ")))))
                    return fail(query.lastError());
                for (int r = kFirstDataRow; r < rows; ++r) {
                    // Mark i belongs to gridColumns[i]. Every mark is bound again for each row, so
                    // no value carries over from the row before.
                    for (std::size_t i = 0; i < gridColumns.size(); ++i)
                        query.bindValue(int(i), CellValue(m_source, gridColumns[i], r, gridKinds[i]));
                    if (!query.exec())
                        return fail(query.lastError());
                }
            }
            if (!db.commit())
                return fail(db.lastError());
            return true;
        };
        if (!run()) {
            if (db.isOpen())
                db.rollback();
        }
    }
    if (!error.isEmpty()) {
        // A file this export made is not left behind half-made.
        if (!existed) {
            // SQLite keeps its rollback journal beside the database under this suffix.
            QFile::remove(file);
            QFile::remove(file + QStringLiteral("-journal"));
        }
        return {Outcome::DatabaseError, QStringLiteral("数据库错误: ") + error};
    }
    return {};
}

QStringList PaymentPasswordHeadings(const CFormDoc& form)
{
    QStringList names;
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject* part = form.GetObjectAt(i);
        // Trimmed in the same way as the headings, since the constructor looks for exact matches.
        if (part && part->m_nType == kKindPassword && !part->m_strName.trimmed().isEmpty())
            names << part->m_strName.trimmed();
    }
    return names;
}

QStringList PaymentPasswordHeadings(const QString& templatePath)
{
    CFormDoc form;
    if (!form.LoadFromFile(templatePath))
        return {};
    return PaymentPasswordHeadings(form);
}
