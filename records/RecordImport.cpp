/*
 * Brings records into a record table by two routes. WriteImportedRows takes rows already in a
 * grid, sets their status words and hands them to InsertRecordRow or UpdateRecordRow inside one
 * transaction. TakeOver3xPrintRecords asks for a document, and TakeOver3xFile opens it in a grid
 * of its own, matches each heading to a column, turns each row into an INSERT and runs the
 * statements as one batch. On this route nothing is written until the headings and the status
 * fields have all been matched.
 */
#include "records/RecordImport.h"
#include "core/SystemForms.h"

#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "platform/Geometry.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"
#include "records/RecordTables.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kSheet = 0;
constexpr int kHeadingRow = 0;
constexpr int kLabelColumn = 0;
constexpr int kTextCell = 7;
// The background that marks a void record at column 1 of a 3.x document.
constexpr int kVoidMarkColumn = 1;
constexpr double kEmptyDateLimit = 0.0;
constexpr int kNumberDecimals = 6;

const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");
const QString kPrinted = QStringLiteral("已打印");
const QString kVoid = QStringLiteral("已作废");
const QString kPosted = QStringLiteral("已记账");
const QString kSaveDate = QStringLiteral("保存日期");
const QString kPrintDate = QStringLiteral("打印日期");
const QString k3xDateHeading = QStringLiteral("记录日期");

// The grid column (from 1) showing the field, or 0.
int GridColumnOf(const QueryColumns& columns, const QString& outerName)
{
    const int k = int(columns.outerNames.indexOf(outerName));
    return k < 0 ? 0 : k + 1;
}

// Takes out blanks inside the text too, so a heading spread as "保 存 日 期" still matches 保存日期.
QString RemoveBlanks(const QString& text)
{
    QString out;
    for (const QChar ch : text) {
        if (!ch.isSpace())
            out += ch;
    }
    return out;
}

// A 3.x date cell as stored: the day at midnight, or null.
QVariant DateValue(const CGridlet2000& grid, int col, int row)
{
    // A number cell is read as a day number, other cells as text in the form 2009-03-05 or
    // 2009/3/5. The time of day is dropped: 39877.6 is stored as 5 March 2009, 00:00.
    QDate date;
    if (grid.GetCellValueKind(col, row, kSheet) == 2) {
        const double day = grid.GetCellNumber(col, row, kSheet);
        const QDateTime dt = FromOleDate(day);
        if (day > kEmptyDateLimit && dt.isValid())
            date = dt.date();
    } else {
        const QString text = grid.GetCellText(col, row, kSheet).trimmed();
        date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            date = QDate::fromString(text, QStringLiteral("yyyy/M/d"));
    }
    if (!date.isValid())
        return QVariant();
    return QDateTime(date, QTime(0, 0)).toString(kDatabaseTimeFormat);
}

QVariant NumberValue(const CGridlet2000& grid, int col, int row)
{
    double number = 0;
    const int valueKind = grid.GetCellValueKind(col, row, kSheet);
    if (valueKind == 2) {
        number = grid.GetCellNumber(col, row, kSheet);
    } else {
        const QString text = grid.GetCellText(col, row, kSheet).trimmed();
        if (text.isEmpty())
            return QVariant();
        bool ok = false;
        number = text.toDouble(&ok);
        if (!ok)
            return text;  // kept as it stands rather than lost
    }
    // Rounding through text with six decimals removes binary remainders: 0.1 + 0.2, held as
    // 0.30000000000000004, is stored as 0.3.
    return QString::number(number, 'f', kNumberDecimals).toDouble();
}

struct MappedColumn {
    int documentColumn;
    QString column;
    int kind;
};

} // namespace

bool CheckImportRight()
{
    if (HasRight(kImportRight))
        return true;
    ShowMessage(QStringLiteral("对不起,你没有导入数据的权限."), QStringLiteral("提示"), MB_ICONWARNING);
    return false;
}

// All rows from firstRow to lastRow are written or none is. gridColumns is a copy, so adding the
// status columns does not reach the caller's list. When overwriting, each row needs its record's
// ID in the label, since UpdateRecordRow reads it there.
bool WriteImportedRows(const QString& table, CGridlet2000& grid, const QueryColumns& columns,
                       std::vector<std::int16_t> gridColumns, int firstRow, int lastRow, bool overwrite)
{
    const int printedCol = GridColumnOf(columns, kPrinted);
    const int voidCol = GridColumnOf(columns, kVoid);
    const int postedCol = GridColumnOf(columns, kPosted);
    // Just the listed columns are written, so a status column missing from the list would lose the
    // words set below. One that the query does not show has number 0 and is left out.
    for (const int c : {printedCol, voidCol, postedCol}) {
        if (c > 0 && std::find(gridColumns.begin(), gridColumns.end(), std::int16_t(c)) == gridColumns.end())
            gridColumns.push_back(std::int16_t(c));
    }
    if (!theDatabase.Open())
        return false;
    CAdoDatabase::Transaction transaction(theDatabase);
    std::vector<int> added;
    int failedRow = -1;
    // Stops at the first row that fails, because the rollback undoes the others anyway.
    for (int row = firstRow; row <= lastRow && failedRow < 0; ++row) {
        if (!overwrite) {
            for (const int c : {printedCol, voidCol, postedCol}) {
                if (c > 0)
                    grid.SetCellNumType(c, row, kSheet, kTextCell);
            }
        }
        // An imported record counts as printed whatever the cell held.
        if (printedCol > 0)
            grid.SetCellText(printedCol, row, kSheet, kYes);
        // 是 is kept; anything else, an empty cell included, becomes 否.
        for (const int c : {voidCol, postedCol}) {
            if (c > 0 && grid.GetCellText(c, row, kSheet) != kYes)
                grid.SetCellText(c, row, kSheet, kNo);
        }
        if (overwrite) {
            if (UpdateRecordRow(table, grid, columns, gridColumns, row) != 1)
                failedRow = row;
        } else if (InsertRecordRow(table, grid, columns, gridColumns, row) > 0) {
            // InsertRecordRow has put a new ID into this row's label; the row is remembered in
            // case that must be taken back.
            added.push_back(row);
        } else {
            failedRow = row;
        }
    }
    // A failed commit also ends in the rollback; failedRow is then still -1, so the message names
    // no row.
    if (failedRow < 0 && transaction.Commit())
        return true;
    transaction.Rollback();
    // The records were undone, so the rows name none.
    for (const int row : added)
        grid.SetCellTag(kLabelColumn, row, kSheet, QString());
    const QString where = failedRow >= 0 ? QStringLiteral("第%1行未能写入，").arg(failedRow) : QString();
    ShowMessage(QStringLiteral("导入失败：%1没有导入任何数据。").arg(where), QStringLiteral("错误"), MB_ICONERROR);
    return false;
}

TakeOverResult TakeOver3xPrintRecords(const QString& billPath)
{
    if (!HasRight(kImportRight)) {
        ShowMessage(QStringLiteral("对不起,你没有升级数据的权限."), QStringLiteral("提示"), MB_ICONWARNING);
        return TakeOverResult::NoRight;
    }
    QFileDialog chooser;
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilter(QStringLiteral("Quillam3.X票据查询数据 (*.gdl)"));
    // A closed dialog and an accepted one without a file both count as cancelled.
    if (RunModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return TakeOverResult::Cancelled;
    return TakeOver3xFile(billPath, chooser.selectedFiles().constFirst());
}

// On success the file stays open and the caller has to call CloseFile; each failure has already
// been told to the user.
bool Open3xDocument(CGridlet2000& grid, const QString& file, const QString& unreadable)
{
    if (QFileInfo(file).suffix().toUpper() != QStringLiteral("GDL")) {
        ShowMessage(QStringLiteral("未知格式"));
        return false;
    }
    grid.Create(QStringLiteral("gridlettemp"), false, CRect(0, 0, 0, 0), nullptr, 0);
    grid.SetLocaleId(2052);
    if (!grid.OpenFile(file, QString())) {
        ShowMessage(QStringLiteral("%1\n技术细节：%2").arg(unreadable, grid.LastFileError()), QStringLiteral("错误"),
                    MB_ICONERROR);
        return false;
    }
    return true;
}

TakeOverResult TakeOver3xFile(const QString& billPath, const QString& file)
{
    CGridlet2000 grid;
    if (!Open3xDocument(grid, file, QStringLiteral("无法读取这个3.x打印记录文件，没有升级任何数据。")))
        return TakeOverResult::Refused;
    const QString table = GetRecordTableName(billPath);
    const QString fieldMap = GetFieldMapTableName(table);
    if (table.isEmpty()) {
        ShowMessage(QStringLiteral("数据库访问错误"));
        grid.CloseFile();
        return TakeOverResult::NoDatabase;
    }

    std::vector<MappedColumn> mapped;
    int dateColumn = 0;
    const int cols = grid.GetCols(kSheet);
    // Column 0 holds the labels. A single heading without a matching column refuses the entire
    // document, so no column is left out silently.
    for (int j = 1; j < cols; ++j) {
        QString heading = RemoveBlanks(grid.GetCellText(j, kHeadingRow, kSheet));
        // The 3.x date fills two fields: under this heading it goes to 打印日期, and dateColumn lets
        // the same cell supply 保存日期 as well.
        if (heading == k3xDateHeading) {
            heading = kPrintDate;
            dateColumn = j;
        }
        int kind = 0;
        const QString column = GetColumnForHeading(fieldMap, heading, kind);
        if (column.isEmpty() || !IsRecordColumnName(column)) {
            ShowMessage(QStringLiteral("格式错误不能升级.\n没有找到与\"%1\"匹配的列.").arg(heading),
                        QStringLiteral("错误"), MB_ICONERROR);
            grid.CloseFile();
            return TakeOverResult::Refused;
        }
        mapped.push_back({j, column, kind});
    }
    QStringList statusColumns;
    // This order fixes the indexes used below: 0 printed, 1 posted, 2 void, 3 saved.
    for (const QString& name : {kPrinted, kPosted, kVoid, kSaveDate}) {
        int kind = 0;
        const QString column = GetColumnForHeading(fieldMap, name, kind);
        if (column.isEmpty() || !IsRecordColumnName(column)) {
            ShowMessage(QStringLiteral("数据表错误,\"%1\"列不存在").arg(name));
            grid.CloseFile();
            return TakeOverResult::Refused;
        }
        statusColumns << column;
    }

    // The names must follow the order in which each row's values are added: mapped columns, three
    // status fields, then the date if there is one.
    QStringList names;
    for (const MappedColumn& m : mapped)
        names << CAdoDatabase::QuoteName(m.column);
    names << CAdoDatabase::QuoteName(statusColumns[0]) << CAdoDatabase::QuoteName(statusColumns[1])
          << CAdoDatabase::QuoteName(statusColumns[2]);
    // Without a date column 保存日期 keeps the table's own default, the moment of storing.
    if (dateColumn > 0)
        names << CAdoDatabase::QuoteName(statusColumns[3]);
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(CAdoDatabase::QuoteName(table), names.join(QStringLiteral(", ")),
                                    marks.join(QStringLiteral(", ")));

    const COLORREF voidColor = kVoidBillColor;
    std::vector<CSql> statements;
    const int rows = grid.GetRows(kSheet);
    for (int r = 1; r < rows; ++r) {
        QVariantList values;
        for (const MappedColumn& m : mapped) {
            switch (m.kind) {
            case kFieldNumber:
            case kFieldMoney: values << NumberValue(grid, m.documentColumn, r); break;
            case kFieldDate: values << DateValue(grid, m.documentColumn, r); break;
            default: values << grid.GetCellText(m.documentColumn, r, kSheet); break;
            }
        }
        // The cell holds a palette index, so it is turned into a colour before the comparison. A
        // match stores 是 as 已作废.
        const bool isVoid = grid.GetPaletteColor(grid.GetCellBackColor(kVoidMarkColumn, r, kSheet)) == voidColor;
        // Same order as the names: printed 是, posted 否, then the void word.
        values << kYes << kNo << (isVoid ? kYes : kNo);
        if (dateColumn > 0)
            values << DateValue(grid, dateColumn, r);
        statements.emplace_back(insert, values);
    }
    // The statements already hold the values, so the document can be closed before the writing
    // begins.
    grid.CloseFile();

    if (!theDatabase.Open()) {
        ShowMessage(QStringLiteral("数据库访问错误"));
        return TakeOverResult::NoDatabase;
    }
    if (theDatabase.ExecuteBatch(statements) != 0) {
        ShowMessage(QStringLiteral("数据升级失败"), QStringLiteral("错误"), MB_ICONERROR);
        return TakeOverResult::Failed;
    }
    ShowMessage(QStringLiteral("数据升级成功"), QStringLiteral("提示"), MB_ICONINFORMATION);
    return TakeOverResult::Done;
}
