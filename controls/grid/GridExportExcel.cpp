#include "controls/grid/GridExport.h"

#include "controls/grid/GridModel.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <algorithm>
#include <set>
#include <vector>

namespace GridExport {
namespace {

// The largest sheet a workbook holds.
constexpr int kMaxXlsxRows = 1'048'576;
constexpr int kMaxXlsxCols = 16'384;
// Screen pixels per unit of an Excel column width (one digit of the default font).
constexpr double kPixelsPerExcelWidth = 7.0;

QString Failure(const QString& path, lxw_error error)
{
    return QStringLiteral("无法写入Excel文件 %1：%2").arg(path, QString::fromUtf8(lxw_strerror(error)));
}

lxw_error MergeRange(lxw_worksheet* sheet, const Grid::Range& m)
{
    return worksheet_merge_range(sheet, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1), lxw_row_t(m.row2 - 1),
                                 lxw_col_t(m.col2 - 1), "", nullptr);
}

// Writes the workbook to a file of that name; empty when written.
QString WriteWorkbook(const GridModel& model, const QString& fileName, const QString& shownPath)
{
    const QByteArray name = QFile::encodeName(fileName);
    // Rows go out to the file as they are written, in order (texts inline):
    // a large grid needs no shared-text table nor all its rows in memory.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    if (!book)
        return QStringLiteral("无法写入Excel文件 %1。").arg(shownPath);
    lxw_error error = LXW_NO_ERROR;
    std::set<QString> usedNames;
    // Date cells hold their day number, which is Excel's own date serial.
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    for (int s = 0; s < model.SheetCount() && error == LXW_NO_ERROR; ++s) {
        const int rows = model.Rows(s);
        const int cols = model.Cols(s);
        if (rows - 1 > kMaxXlsxRows || cols - 1 > kMaxXlsxCols) {
            workbook_close(book);
            return QStringLiteral("工作表 %1 太大，无法写入Excel文件。").arg(model.SheetName(s));
        }
        QString sheetName = model.SheetName(s);
        QByteArray utf8 = sheetName.toUtf8();
        if (sheetName.isEmpty() || usedNames.count(sheetName.toLower()) ||
            workbook_validate_sheet_name(book, utf8.constData()) != LXW_NO_ERROR) {
            sheetName = QStringLiteral("Sheet%1").arg(s + 1);
            utf8 = sheetName.toUtf8();
        }
        usedNames.insert(sheetName.toLower());
        lxw_worksheet* sheet = workbook_add_worksheet(book, utf8.constData());
        if (!sheet) {
            workbook_close(book);
            return QStringLiteral("无法写入Excel文件 %1。").arg(shownPath);
        }
        for (int c = 1; c < cols && error == LXW_NO_ERROR; ++c)
            error = worksheet_set_column(sheet, lxw_col_t(c - 1), lxw_col_t(c - 1),
                                         model.ColWidth(c, s) / kPixelsPerExcelWidth, nullptr);
        // Rows go out in order, so a merge is recorded when its first row is
        // reached (it writes no cell: empty text, no format).
        std::vector<Grid::Range> merges;
        for (const Grid::Range& m : model.Merges(s))
            if (m.row1 >= 1 && m.col1 >= 1)
                merges.push_back(m);
        std::stable_sort(merges.begin(), merges.end(), [](const Grid::Range& a, const Grid::Range& b) { return a.row1 < b.row1; });
        auto merge = merges.begin();
        for (int r = 1; r < rows && error == LXW_NO_ERROR; ++r) {
            for (; error == LXW_NO_ERROR && merge != merges.end() && merge->row1 == r; ++merge)
                error = MergeRange(sheet, *merge);
            for (int c = 1; c < cols && error == LXW_NO_ERROR; ++c) {
                const int kind = model.CellValueKind(c, r, s);
                if (kind == Grid::kKindNumber) {
                    const bool date = model.CellStyleAt(c, r, s).numType == Grid::kTypeDate;
                    error = worksheet_write_number(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1),
                                                   model.CellNumber(c, r, s), date ? dateFormat : nullptr);
                } else {
                    const QString text = model.CellText(c, r, s);
                    if (!text.isEmpty())
                        error = worksheet_write_string(sheet, lxw_row_t(r - 1), lxw_col_t(c - 1),
                                                       text.toUtf8().constData(), nullptr);
                }
            }
        }
        for (; error == LXW_NO_ERROR && merge != merges.end(); ++merge)
            error = MergeRange(sheet, *merge);
    }
    const lxw_error closed = workbook_close(book);
    if (error != LXW_NO_ERROR)
        return Failure(shownPath, error);
    if (closed != LXW_NO_ERROR)
        return Failure(shownPath, closed);
    return {};
}

}  // namespace

GridDocumentResult ExportExcel(const GridModel& model, const QString& path)
{
    // Written beside the target and renamed over it, so that a failure
    // leaves the old file whole.
    const QFileInfo info(path);
    QTemporaryFile temp(info.absoluteDir().filePath(QStringLiteral(".xlsx-export-XXXXXX")));
    if (!temp.open())
        return {false, QStringLiteral("无法写入文件 %1：%2").arg(path, temp.errorString())};
    temp.close();
    const QString error = WriteWorkbook(model, temp.fileName(), path);
    if (!error.isEmpty())
        return {false, error};
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return {false, QStringLiteral("无法写入文件 %1。").arg(path)};
    temp.setAutoRemove(false);
    return {true, {}};
}

}  // namespace GridExport
