/*
 * Keeps the purpose and payee lists as grid documents and answers questions about them. The list
 * windows open a document into a grid, change its rows through the helpers here and write it back
 * with SaveList; the row helpers themselves do not save. The two read-only lookups load the file
 * into a model of their own, so they see what was last saved, not what an open grid holds. Row 0
 * is the heading throughout, and list rows start at 1.
 */
#include "chequebook/ChequeLists.h"

#include "controls/CGridlet2000.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"
#include "core/Paths.h"
#include "platform/Text.h"
#include "view/TemplateTreeWalk.h"

#include <QDir>
#include <QFileInfo>

namespace ChequeLists {

namespace {

constexpr int kPurposeCols = 2;
constexpr int kPayeeCols = 4;
constexpr int kPurposeWidthUnit = 1;
constexpr int kPurposeWidth = 370;
constexpr int kPayeeWidthUnit = 2;
constexpr int kPayeeWidth = 150;
constexpr int kRowSelection = 1;

// Built afresh on each call, so the path follows the account set that is current at that moment.
QString ListPath(const QString& file) { return GetAccountSetPath() + QLatin1Char('/') + kFolder + QLatin1Char('/') + file; }

QString OpenFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("无法打开%1，文件可能已损坏，文件未作任何改动。\n技术细节：%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

void Settle(CGridlet2000& grid)
{
    grid.SetSelectionMode(0, kRowSelection);
    grid.SetSheetFlag232(0, 0);
    grid.InvokeSheetOp244(0);
}

// Walks the tree depth first. Folders contribute what lies below them but not their own names.
void CollectTemplates(const TemplateEntry& entry, QStringList& names)
{
    for (const TemplateEntry& child : entry.children) {
        if (child.folder)
            CollectTemplates(child, names);
        else
            names << child.text;
    }
}

} // namespace

QString PurposeDocumentPath() { return ListPath(kPurposeFile); }
QString PayeeDocumentPath() { return ListPath(kPayeeFile); }

bool SaveList(CGridlet2000& grid, const QString& path, QString* error)
{
    // The folder may not exist yet when the first list of an account set is saved.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (grid.SaveFile(path, 0))
        return true;
    if (error)
        *error = QStringLiteral("无法保存%1。\n技术细节：%2").arg(QDir::toNativeSeparators(path), grid.LastFileError());
    return false;
}

bool OpenPurposeList(CGridlet2000& grid, QString* error)
{
    const QString path = PurposeDocumentPath();
    if (QFileInfo::exists(path)) {
        // A failed open returns here, before the code that lays out a new list, so a damaged
        // document is not overwritten with an empty one.
        if (!grid.OpenFile(path, QString())) {
            if (error)
                *error = OpenFailure(path, grid.LastFileError());
            return false;
        }
        grid.SetSheetFlag240(0, 0);
        Settle(grid);
        return true;
    }
    grid.EnableUndo(1);
    grid.SetSheetName(0, kPurposeSheet);
    // Two columns are column 0 and the purposes in column 1; the single row is the heading.
    grid.SetCols(kPurposeCols, 0);
    grid.SetRows(1, 0);
    grid.SetCellText(1, 0, 0, kPurposeSheet);
    grid.SetColWidth(kPurposeWidthUnit, kPurposeWidth, 1, 0);
    grid.SetSheetFlag240(0, 0);
    Settle(grid);
    return SaveList(grid, path, error);
}

bool OpenPayeeList(CGridlet2000& grid, QString* error)
{
    const QString path = PayeeDocumentPath();
    if (QFileInfo::exists(path)) {
        if (!grid.OpenFile(path, QString())) {
            if (error)
                *error = OpenFailure(path, grid.LastFileError());
            return false;
        }
        // The column is removed in the grid alone, which moves the full name to column 1. The file
        // keeps the old layout until the list is saved, which is why LookUpPayee still handles
        // both.
        if (grid.GetCellText(1, 0, 0) == kOldCodeHeading)
            grid.DeleteCols(1, 1, 0);
        Settle(grid);
        return true;
    }
    grid.SetSheetName(0, kPayeeSheet);
    grid.SetCols(kPayeeCols, 0);
    grid.SetRows(1, 0);
    // Columns count from 1 and the headings from 0, so column 3 takes kPayeeHeadings[2].
    // kPayeeCols must not exceed the number of headings plus one.
    for (int col = 1; col < kPayeeCols; ++col) {
        grid.SetCellText(col, 0, 0, kPayeeHeadings[col - 1]);
        grid.SetColWidth(kPayeeWidthUnit, kPayeeWidth, col, 0);
    }
    Settle(grid);
    return SaveList(grid, path, error);
}

QString CheckPurpose(const CGridlet2000& grid, const QString& purpose, int editedRow)
{
    // Counts stored bytes: 25 Chinese characters of two bytes make 50 and pass, while one more
    // letter makes 51 and is refused.
    if (Gb18030Length(purpose) > kPurposeMaxBytes)
        return kPurposeTooLong;
    const int rows = grid.GetRows(0);
    // Starts at row 0 so that a purpose equal to the heading is refused too. An editedRow of -1
    // matches no row, so a new purpose is compared with all of them.
    for (int row = 0; row < rows; ++row) {
        if (row != editedRow && grid.GetCellText(1, row, 0) == purpose)
            return kPurposeExists;
    }
    return QString();
}

int AppendRow(CGridlet2000& grid, const QStringList& texts)
{
    // The old row count is the index of the new row: a heading and 3 entries give 4, and the sheet
    // then grows to 5 rows.
    const int row = grid.GetRows(0);
    grid.SetRows(row + 1, 0);
    SetRowTexts(grid, row, texts);
    return row;
}

void SetRowTexts(CGridlet2000& grid, int row, const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i)
        grid.SetCellText(i + 1, row, 0, texts[i]);
}

int SelectedListRow(const CGridlet2000& grid)
{
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    grid.GetSelectedRange(&col1, &row1, &col2, &row2);
    // A selection that begins in the heading gives -1 even if it reaches into the list, so
    // DeleteSelectedRows refuses it as a whole.
    return row1 >= 1 && row1 < grid.GetRows(0) ? row1 : -1;
}

bool DeleteSelectedRows(CGridlet2000& grid)
{
    const int first = SelectedListRow(grid);
    if (first < 0)
        return false;
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    grid.GetSelectedRange(&col1, &row1, &col2, &row2);
    // Keeps the range inside the list. With 5 rows and a selection of 3 to 9, last becomes 4 and
    // two rows are deleted.
    const int last = std::min(std::max(row2, first), grid.GetRows(0) - 1);
    grid.DeleteRows(first, last - first + 1, 0);
    return true;
}

QStringList ReadFirstColumn(const QString& path)
{
    QStringList texts;
    GridModel model;
    if (!GridDocument::Load(path, model).ok || !model.IsSheet(0))
        return texts;
    for (int row = 1; row < model.Rows(0); ++row) {
        const QString text = model.CellText(1, row, 0);
        // The first spelling met is the one kept, so "ABC" followed by "abc" yields just "ABC".
        if (!texts.contains(text, Qt::CaseInsensitive))
            texts << text;
    }
    return texts;
}

QString LookUpPayee(const QString& path, const QString& text)
{
    const QString wanted = text.trimmed();
    GridModel model;
    if (wanted.isEmpty() || !GridDocument::Load(path, model).ok || !model.IsSheet(0))
        return QString();
    // An older document keeps a short code in column 1 and the name in column 2.
    const int nameCol = model.CellText(1, 0, 0) == kOldCodeHeading ? 2 : 1;
    for (int row = 1; row < model.Rows(0); ++row) {
        // The comparison uses column 1 in both layouts: a short code finds the payee in an older
        // document, the full name in a newer one. The first match wins.
        if (model.CellText(1, row, 0).compare(wanted, Qt::CaseInsensitive) == 0)
            return model.CellText(nameCol, row, 0);
    }
    return QString();
}

QStringList ChequeTemplateNames()
{
    QStringList names;
    const QString folder = GetAccountSetPath() + QLatin1Char('/') + kTemplateFolderName;
    if (!QFileInfo(folder).isDir())
        return names;
    CollectTemplates(WalkTemplateFolder(folder), names);
    return names;
}

} // namespace ChequeLists
