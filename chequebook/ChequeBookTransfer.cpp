/*
 * Moves cheque-book rows between files and the database, in three ways: rows already imported into
 * the model are stored one by one, an older document goes into ChequeBook as one batch, and a grid
 * is exported through a copy that lacks the password column. The older import resolves all
 * headings and collects all rows before it writes, so an unknown heading refuses the file with
 * nothing stored. Work is done on sheet 0, with headings in row 0 and data columns counted from 1.
 */
#include "chequebook/ChequeBookTransfer.h"
#include "core/SystemForms.h"

#include "chequebook/CChequeBookModel.h"
#include "chequebook/ChequeBook.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridExport.h"
#include "core/CAdoDatabase.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"
#include "records/RecordGrid.h"
#include "records/RecordImport.h"


#include <algorithm>

namespace ChequeBookTransfer {

namespace {

constexpr int kSheet = 0;
constexpr int kHeadingRow = 0;
const QString kFieldMap = QStringLiteral("ChequeBook_FMap");

// The comparison is exact, so the caller trims the cell text first.
bool IsStateWord(const QString& text)
{
    return text == ChequeBook::kUnused || text == ChequeBook::kReceived || text == ChequeBook::kWrittenOff ||
           text == ChequeBook::kVoid || text == ChequeBook::kPrinted;
}

QString RemoveBlanks(const QString& text)
{
    QString out;
    for (const QChar ch : text) {
        if (!ch.isSpace())
            out += ch;
    }
    return out;
}

QVariant Null() { return QVariant(QVariant::fromValue(nullptr)); }

// An older document's number cell; an empty cell is 0, as the document reads it.
QVariant NumberCell(const CGridlet2000& grid, int col, int row)
{
    // Cells of kind 2 hold a number and are read directly; others are parsed from their text, so "
    // 12.5 " gives 12.5 and "abc" gives 0.
    if (grid.GetCellValueKind(col, row, kSheet) == 2)
        return grid.GetCellNumber(col, row, kSheet);
    const QString text = grid.GetCellText(col, row, kSheet).trimmed();
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? number : 0.0;
}

// An older document's date cell: the day, or null when it holds no valid
// date above day 0.
QVariant DateCell(const CGridlet2000& grid, int col, int row)
{
    // Only a numeric cell can hold a date here; a date typed as text becomes null.
    if (grid.GetCellValueKind(col, row, kSheet) != 2)
        return Null();
    const double day = grid.GetCellNumber(col, row, kSheet);
    const QDateTime date = FromOleDate(day);
    if (!(day > 0) || !date.isValid())
        return Null();
    // The time of day is dropped: 45000.75 is 15 March 2023 at 18:00 and is stored as midnight of
    // that day.
    return QDateTime(date.date(), QTime(0, 0)).toString(kDatabaseTimeFormat);
}

struct MappedColumn {
    int documentColumn;
    QString column;
    int kind;
};

} // namespace

int StoreImportedRows(CChequeBookModel& model, const ImportOutcome& outcome, bool fromExcel)
{
    // A last row before the first means that nothing was imported; the model is left untouched.
    if (outcome.lastRow < outcome.firstRow)
        return 0;
    int stored = 0;
    if (outcome.overwrite) {
        for (int row = outcome.firstRow; row <= outcome.lastRow; ++row) {
            // A row that fails is left out of the count, and the loop goes on with the next one.
            if (model.UpdateChequeRow(row, outcome.columns))
                ++stored;
        }
        // Masking has to wait until the rows are stored, because they are written from the model
        // and would otherwise carry the mask in place of the password.
        model.MaskPasswords(outcome.firstRow, outcome.lastRow);
        return stored;
    }
    std::vector<std::int16_t> columns = outcome.columns;
    const int stateColumn = model.StateColumn();
    // The state set in the loop below reaches the database only if its column is among those
    // inserted, so it is added when the import did not bring it. A column number of 0 or less
    // means the model has none.
    if (stateColumn > 0 && std::find(columns.begin(), columns.end(), std::int16_t(stateColumn)) == columns.end())
        columns.push_back(std::int16_t(stateColumn));
    for (int row = outcome.firstRow; row <= outcome.lastRow; ++row) {
        if (stateColumn > 0) {
            const QString state = model.CellText(stateColumn, row).trimmed();
            // A sheet may bring its own state word; other sources start unused.
            if (!fromExcel || !IsStateWord(state))
                model.SetCellText(stateColumn, row, ChequeBook::kUnused);
        }
        if (model.InsertChequeRow(row, columns) > 0)
            ++stored;
    }
    model.MaskPasswords(outcome.firstRow, outcome.lastRow);
    return stored;
}

OldBookResult ImportOldChequeBook(const QString& path, int accountId)
{
    CGridlet2000 grid;
    if (!Open3xDocument(grid, path, QStringLiteral("无法读取这个支票簿文件，没有导入任何数据。")))
        return OldBookResult::Refused;
    // From here on the file is open, and each way out of the function closes it.
    if (!theDatabase.Open()) {
        grid.CloseFile();
        return OldBookResult::NoDatabase;
    }
    std::vector<MappedColumn> mapped;
    for (int j = 1; j < grid.GetCols(kSheet); ++j) {
        // Blanks inside the heading go too: "支 票 号" becomes "支票号", which is then renamed to the
        // heading the field map is asked for.
        QString heading = RemoveBlanks(grid.GetCellText(j, kHeadingRow, kSheet));
        if (heading == QStringLiteral("支票号"))
            heading = QStringLiteral("支票号码");
        int kind = 0;
        const QString column = GetColumnForHeading(kFieldMap, heading, kind);
        if (column.isEmpty()) {
            ShowMessage(QStringLiteral("格式错误不能导入.\n没有找到与\"%1\"匹配的列.").arg(heading),
                        QStringLiteral("错误"), MB_ICONERROR);
            grid.CloseFile();
            return OldBookResult::Refused;
        }
        mapped.push_back({j, column, kind});
    }
    QStringList names, marks;
    for (const MappedColumn& m : mapped) {
        names << CAdoDatabase::QuoteName(m.column);
        marks << QStringLiteral("?");
    }
    names << QStringLiteral("AcctID");
    marks << QStringLiteral("?");
    // One text serves all rows. Two mapped columns give three names and "?, ?, ?", with AcctID
    // last, so each row must list its values in the order of mapped and end with the account.
    const QString insert = QStringLiteral("INSERT INTO ChequeBook (%1) VALUES (%2)")
                               .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    std::vector<CSql> statements;
    // 0 can stand for "no ChequeNo column" because document columns are counted from 1.
    int numberColumn = 0;
    for (const MappedColumn& m : mapped) {
        if (m.column == QStringLiteral("ChequeNo"))
            numberColumn = m.documentColumn;
    }
    // A line counts as totals only if its first column bears the totals word and it has no cheque
    // number; a numbered cheque with that word there is still imported.
    for (int r = 1; r < grid.GetRows(kSheet); ++r) {
        // The totals line of an exported register is no cheque.
        if (grid.GetCellText(1, r, kSheet) == CChequeBookModel::kTotals &&
            (numberColumn == 0 || grid.GetCellText(numberColumn, r, kSheet).trimmed().isEmpty()))
            continue;
        QVariantList values;
        for (const MappedColumn& m : mapped) {
            switch (m.kind) {
            case kFieldNumber:
            case kFieldMoney: values << NumberCell(grid, m.documentColumn, r); break;
            case kFieldDate: values << DateCell(grid, m.documentColumn, r); break;
            default: values << grid.GetCellText(m.documentColumn, r, kSheet); break;
            }
        }
        values << accountId;
        statements.emplace_back(insert, values);
    }
    // The cell values have been copied into the statements, so the file is not needed while the
    // database works.
    grid.CloseFile();
    if (theDatabase.ExecuteBatch(statements) != 0) {
        ShowMessage(kImportFailed, QStringLiteral("错误"), MB_ICONERROR);
        return OldBookResult::Failed;
    }
    ShowMessage(kImported, QStringLiteral("提示"), MB_ICONINFORMATION);
    return OldBookResult::Done;
}

void CopyWithoutPassword(const CGridlet2000& source, int passwordColumn, CGridlet2000& copy)
{
    const int rows = source.GetRows(kSheet);
    const int cols = source.GetCols(kSheet);
    copy.SetRows(rows, kSheet);
    copy.SetCols(cols, kSheet);
    for (int r = 0; r < rows; ++r) {
        for (int c = 1; c < cols; ++c) {
            // The password is not written into the copy at all; removing the column afterwards
            // only closes the gap.
            if (c == passwordColumn)
                continue;
            // Numeric cells are copied as type and number, not as text, so they remain numeric in
            // the copy.
            if (source.GetCellValueKind(c, r, kSheet) == 2) {
                copy.SetCellNumType(c, r, kSheet, source.GetCellNumType(c, r, kSheet));
                copy.SetCellNumber(c, r, kSheet, source.GetCellNumber(c, r, kSheet));
            } else {
                copy.SetCellText(c, r, kSheet, source.GetCellText(c, r, kSheet));
            }
        }
    }
    // Deleting last keeps column positions equal while copying. With 6 columns and the password in
    // 3, columns 1, 2, 4 and 5 are copied in place, then 4 and 5 move to 3 and 4. A position of 0
    // or beyond the last column deletes nothing.
    if (passwordColumn > 0 && passwordColumn < cols)
        copy.DeleteCols(passwordColumn, 1, kSheet);
}

bool ExportGrid(const CGridlet2000& grid, int passwordColumn, ExportKind kind, const QString& path)
{
    CGridlet2000 copy;
    copy.Create(QStringLiteral("gridlettemp"), false, CRect(0, 0, 0, 0), nullptr, 0);
    CopyWithoutPassword(grid, passwordColumn, copy);
    GridDocumentResult result;
    switch (kind) {
    case ExportKind::Gdl:
        // SaveFile answers non-zero for success, and its error text is fetched from the same copy
        // before that goes out of scope.
        result.ok = copy.SaveFile(path, 0) != 0;
        result.error = copy.LastFileError();
        break;
    case ExportKind::Text: result = GridExport::ExportText(copy.Model(), kSheet, path); break;
    case ExportKind::Excel: result = GridExport::ExportExcel(copy.Model(), path); break;
    }
    // When false is returned, the user has already seen the reason, so a caller need not report it
    // again.
    if (result.ok)
        return true;
    const QString error = result.error;
    ShowMessage(QStringLiteral("无法保存文件“%1”。\n技术细节：%2").arg(path, error), QStringLiteral("错误"), MB_ICONERROR);
    return false;
}

} // namespace ChequeBookTransfer
