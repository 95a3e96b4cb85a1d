// The spreadsheet imports into a caller's grid: an .xlsx workbook written
// here with libxlsxwriter, a .gdl document, a text file; the three modes and
// where the block lands; typed and text writing; cells that are not numbers
// or dates; the row range and add-rows dialogs.
#include "records/CImportSheetModel.h"

#include "ImportTargets.h"
#include "Interceptors.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "controls/CGridlet2000.h"
#include "platform/OleDate.h"
#include "records/CAddRowsDlg.h"
#include "records/CImportExcelDlg.h"
#include "records/CImportGdlDlg.h"
#include "records/CRowRangeDlg.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <functional>

namespace {

// Types as GetCellNumType returns them, a different numbering from the kinds in kKinds: kind 2
// gives a new cell type 1 (kTypeNumber), kind 3 gives type 3 (kTypeDate).
constexpr int kTypeNumber = 1;
constexpr int kTypeDate = 3;
constexpr int kTypeText = 7;

// Midnight has no fraction of a day, so the result is a whole number and a test can add 0.5 to it
// for noon.
double Day(int y, int m, int d) { return ToOleDate(QDateTime(QDate(y, m, d), QTime(0, 0))); }

// QDialog::Rejected is 0, which is also what result() gives for a dialog that was never finished.
// A dialog that refused OnOK and stayed open therefore comes out as IDCANCEL here, and the tests
// read a refusal from that.
int Result(QDialog& d) { return d.result() == QDialog::Rejected ? IDCANCEL : d.result(); }

// One kind for each target data column, column 1 first: 1 takes the cell as text, 2 as a number, 3
// as a date.
const std::vector<std::int16_t> kKinds{1, 2, 3, 1};
// Decimals for each target column, in the same order as kKinds. Column 2 has 2, so 3.14159 is
// stored as 3.14 and 2000.456 as 2000.46.
const std::vector<std::int16_t> kDigits{0, 2, 0, 0};

// A source sheet from rows of texts (row 1 on; column 1 on).
void FillSource(CGridlet2000& grid, const std::vector<QStringList>& rows)
{
    // Rows may differ in length; the longest one sets the width.
    int cols = 0;
    for (const QStringList& r : rows)
        cols = std::max(cols, int(r.size()));
    // Row 0 holds the headings and column 0 the labels, so both sizes are one more than the data:
    // four rows of three texts need 5 rows and 4 columns.
    grid.SetCols(cols + 1, 0);
    grid.SetRows(int(rows.size()) + 1, 0);
    // Empty texts are skipped rather than written, so those cells stay untouched and count as
    // empty in the import.
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size(); ++c)
            if (!rows[size_t(r)][c].isEmpty())
                grid.SetCellText(c + 1, r + 1, 0, rows[size_t(r)][c]);
}

// A workbook as an accountant brings it: a heading row, then payee, amount
// (a number, a text with a thousands separator), a date cell and a text date.
QString WriteWorkbook(const QString& dir)
{
    const QString path = dir + "/付款.xlsx";
    // libxlsxwriter takes the file name as bytes; encodeName gives the form the file system uses,
    // which matters for the Chinese name.
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    // libxlsxwriter counts rows and columns from 0, the grid counts its data from 1. The headings
    // written here become source row 1, so the payments are source rows 2 and 3.
    worksheet_write_string(sheet, 0, 0, "单位", nullptr);
    worksheet_write_string(sheet, 0, 1, "金额", nullptr);
    worksheet_write_string(sheet, 0, 2, "日期", nullptr);
    worksheet_write_string(sheet, 1, 0, "甲公司", nullptr);
    worksheet_write_number(sheet, 1, 1, 3.14159, nullptr);
    // A workbook has no separate value for dates: the cell holds a day number, and the format
    // alone marks it as a date.
    worksheet_write_number(sheet, 1, 2, Day(2024, 3, 5), dateFormat);
    worksheet_write_string(sheet, 2, 0, "乙公司", nullptr);
    // Written as a string on purpose, so that the amount has to go through the parsing of number
    // texts, as the next date does through that of date texts.
    worksheet_write_string(sheet, 2, 1, "1,234.5", nullptr);
    worksheet_write_string(sheet, 2, 2, "2024年12月31日", nullptr);
    // Closing is what writes the file, and it also frees the book with its sheet and formats. None
    // of these pointers may be used after it.
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    return path;
}

// Runs a dialog through DoModal, answering the row range with first..last.
template <typename Dlg>
int RunImport(Dlg& dlg, int first, int last, const std::function<void(Dlg&)>& drive, QStringList* ranges = nullptr)
{
    // The handler answers both dialogs of one import. DoModal on dlg enters it first; when drive
    // calls OnOK, the row range dialog opens from inside that call and enters the handler a second
    // time. The log has to exist before DoModal, or the dialogs would wait for a user.
    ModalLog modal([&](QDialog& d) -> int {
        if (auto* range = dynamic_cast<CRowRangeDlg*>(&d)) {
            // Taken before the edits are overwritten, so the list holds what the dialog offered
            // and not what the test typed.
            if (ranges)
                ranges->append(range->FirstEdit().text() + "-" + range->LastEdit().text());
            range->FirstEdit().setText(QString::number(first));
            range->LastEdit().setText(QString::number(last));
            range->OnOK();
            return Result(d);
        }
        // drive has to end with OnOK for the import to happen; without it the result stays 0 and
        // RunImport returns IDCANCEL.
        if (&d == &dlg) {
            drive(dlg);
            return Result(d);
        }
        // A dialog the test did not expect is cancelled instead of blocking the run.
        return IDCANCEL;
    });
    return dlg.DoModal();
}

}  // namespace

// The whole road through the Excel dialog: a workbook, two columns mapped by
// clicking their labels, the row range, a typed append. 确定 follows the map.
TEST(ImportExcelDlg, TypedAppendFromWorkbook)
{
    QTemporaryDir dir;
    const QString book = WriteWorkbook(dir.path());
    CGridlet2000 target;
    MakeImportTarget(target, 2);
    CImportExcelDlg dlg;
    dlg.SetTargetGrid(&target);
    dlg.SetTypedImport(kKinds, kDigits);

    QStringList ranges;
    // Source rows 2 to 3 leave out the heading row, although the dialog offers 1 to 3.
    const int result = RunImport<CImportExcelDlg>(dlg, 2, 3, [&](CImportExcelDlg& d) {
        // "（无）" and the four target columns. With "（无）" at index 0, the index of an entry equals
        // the number of its target column.
        EXPECT_EQ(d.MapCombo().count(), 5);
        EXPECT_EQ(d.MapCombo().itemText(0), "（无）");
        EXPECT_EQ(d.MapCombo().itemText(2), "金额");
        EXPECT_FALSE(d.OkButton().isEnabled());
        ASSERT_TRUE(d.OpenSource(book));
        const std::vector<std::pair<int, int>> map{{1, 1}, {2, 2}, {3, 3}};
        // The click selects the source column, and OnMapChanged then maps whatever column is
        // selected, so the order matters. A column not yet mapped shows entry 0.
        for (auto [src, dst] : map) {
            d.OnHeadingClick(src);
            EXPECT_EQ(d.MapCombo().currentIndex(), 0);
            d.OnMapChanged(dst);
        }
        EXPECT_TRUE(d.OkButton().isEnabled());
        d.OnHeadingClick(2);
        EXPECT_EQ(d.MapCombo().currentIndex(), 2) << "a mapped column shows its target";
        d.OnOK();
    }, &ranges);

    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(ranges, QStringList{"1-3"}) << "the range offered is the source's rows";
    // No mode was set, and the block lands after the two existing rows: source rows 2 and 3 become
    // target rows 3 and 4.
    EXPECT_EQ(ColumnTexts(target, 1), (QStringList{"r1", "r2", "甲公司", "乙公司"}));
    EXPECT_DOUBLE_EQ(target.GetCellNumber(2, 3, 0), 3.14) << "rounded to the column's 2 decimals";
    EXPECT_DOUBLE_EQ(target.GetCellNumber(2, 4, 0), 1234.5);
    EXPECT_EQ(target.GetCellNumType(2, 3, 0), kTypeNumber);
    EXPECT_DOUBLE_EQ(target.GetCellNumber(3, 3, 0), Day(2024, 3, 5));
    EXPECT_DOUBLE_EQ(target.GetCellNumber(3, 4, 0), Day(2024, 12, 31)) << "a date written as text";
    EXPECT_EQ(target.GetCellNumType(3, 4, 0), kTypeDate);
    EXPECT_FALSE(dlg.IsOverwrite());
    EXPECT_EQ(dlg.FirstWrittenRow(), 3);
    EXPECT_EQ(dlg.LastWrittenRow(), 4);
    // Target column 4 was not mapped and is not reported.
    EXPECT_EQ(dlg.WrittenColumns(), (std::vector<std::int16_t>{1, 2, 3}));
}

// Removing the last mapping disables 确定 again; a new workbook empties the
// map; an empty source is refused before the row range is asked.
TEST(ImportExcelDlg, OkFollowsTheMapAndANewWorkbookEmptiesIt)
{
    QTemporaryDir dir;
    const QString book = WriteWorkbook(dir.path());
    CGridlet2000 target;
    MakeImportTarget(target, 0);
    CImportExcelDlg dlg;
    dlg.SetTargetGrid(&target);
    // The dialog is driven without DoModal here, so its initialisation is called by hand.
    dlg.OnInitDialog();
    ASSERT_TRUE(dlg.OpenSource(book));
    dlg.OnHeadingClick(1);
    dlg.OnMapChanged(4);
    EXPECT_TRUE(dlg.OkButton().isEnabled());
    // Entry 0 is "（无）": it removes the pair of the selected column instead of adding one.
    dlg.OnMapChanged(0);
    EXPECT_FALSE(dlg.OkButton().isEnabled());
    EXPECT_TRUE(dlg.Model().ColumnMap().empty());

    // Mapped once more so that opening the workbook has a pair to clear; the same file opened
    // again counts as a new source.
    dlg.OnMapChanged(4);
    ASSERT_TRUE(dlg.OpenSource(book));
    EXPECT_TRUE(dlg.Model().ColumnMap().empty());
    EXPECT_FALSE(dlg.OkButton().isEnabled());

    MessageLog messages;
    EXPECT_FALSE(dlg.OpenSource(dir.path() + "/没有.xlsx"));
    EXPECT_EQ(messages.Messages().size(), 1);

    // A selection in the heading row or the label column maps nothing.
    dlg.SourceGrid().SelectRange(2, 0, 2, 0);
    dlg.OnMapChanged(1);
    // SelectRange takes column before row: (2, 0) was column 2 in the heading row, (0, 2) is row 2
    // in the label column. Neither is a data cell.
    dlg.SourceGrid().SelectRange(0, 2, 0, 2);
    dlg.OnMapChanged(1);
    EXPECT_TRUE(dlg.Model().ColumnMap().empty());

    CImportExcelDlg empty;
    empty.SetTargetGrid(&target);
    empty.OnInitDialog();
    // Mapped through the model, so that a missing map cannot be the reason for the refusal and the
    // absence of rows is left as the cause.
    empty.Model().Map(1, 1);
    ModalLog modal;  // a row range dialog would be cancelled and recorded
    // The log still holds the message about the missing workbook, which would spoil the count
    // below.
    messages.Clear();
    empty.OnOK();
    EXPECT_TRUE(modal.Dialogs().isEmpty());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].text.contains("没有数据行"));
}

// Cells of number and date columns that are not numbers or dates are named
// by row and column and nothing is written; the dialog stays open.
TEST(ImportSheetModel, TypedImportReportsCellsThatAreNotNumbers)
{
    CGridlet2000 target;
    MakeImportTarget(target, 1);
    CImportExcelDlg dlg;
    dlg.SetTargetGrid(&target);
    dlg.SetTypedImport(kKinds, kDigits);
    // No heading row here, so source row 1 is already data. Row 1 has a bad amount, row 2 a bad
    // amount and a month 13, row 3 good values with blanks and slashes, row 4 just a name.
    FillSource(dlg.SourceGrid(), {{"甲", "12abc", "2024-03-05"},
                                  {"乙", "abc", "2024-13-01"},
                                  {"丙", " 8 ", "2024/3/6"},
                                  {"丁", "", ""}});
    // Maps source columns 1 to 3 to the target columns of the same number, through the selection
    // as a user would.
    const auto mapAll = [](CImportExcelDlg& d) {
        for (int c = 1; c <= 3; ++c) {
            d.SourceGrid().SelectRange(c, 1, c, 1);
            d.OnMapChanged(c);
        }
    };
    dlg.OnInitDialog();
    mapAll(dlg);

    const auto bad = dlg.Model().CheckRange(1, 4);
    ASSERT_EQ(bad.size(), 3u);
    // Flattened to row and column in turn: (1,2), (2,2), (2,3), in row order. The mapping keeps
    // column numbers, so this does not tell source columns from target columns.
    EXPECT_EQ((std::vector<int>{bad[0].row, bad[0].col, bad[1].row, bad[1].col, bad[2].row, bad[2].col}),
              (std::vector<int>{1, 2, 2, 2, 2, 3}));

    MessageLog messages;
    const int result = RunImport<CImportExcelDlg>(dlg, 1, 4, [&](CImportExcelDlg& d) {
        mapAll(d);
        d.OnOK();
    });
    // The row range itself is accepted; the check of the cells comes after it and refuses. The
    // dialog is left unfinished, which Result turns into IDCANCEL.
    EXPECT_NE(result, IDOK);
    // The three bad cells share a single message.
    ASSERT_EQ(messages.Messages().size(), 1);
    const QString text = messages.Messages()[0].text;
    EXPECT_TRUE(text.contains("第1行 第2列：“12abc”")) << text.toStdString();
    EXPECT_TRUE(text.contains("第2行 第3列：“2024-13-01”")) << text.toStdString();
    // GetRows counts the heading row, so 2 means the one data row from before.
    EXPECT_EQ(target.GetRows(0), 2) << "nothing was written";

    // Rows 3 and 4 alone are fine: blanks around a number, empty cells.
    EXPECT_TRUE(dlg.Model().Import(3, 4));
    // Appended below r1: source row 3 lands in target row 2 and source row 4 in target row 3.
    EXPECT_DOUBLE_EQ(target.GetCellNumber(2, 2, 0), 8);
    EXPECT_DOUBLE_EQ(target.GetCellNumber(3, 2, 0), Day(2024, 3, 6));
    EXPECT_EQ(target.GetCellValueKind(2, 3, 0), 0) << "an empty number stays empty";
    EXPECT_EQ(target.GetCellNumType(2, 3, 0), kTypeNumber) << "but is typed as number";
}

TEST(ImportSheetModel, NumberAndDateTexts)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // A comma is accepted where it separates groups of three digits, so "1,234,567.25" passes and
    // "1,2" does not. A leading ¥ with a blank is dropped. An empty text is no number here,
    // although the import lets empty cells through; a caller must sort those out before taking
    // false for a bad cell.
    const Case numbers[] = {{"12", true, 12},         {"-3.5", true, -3.5},   {"1,234,567.25", true, 1234567.25},
                            {"¥ 99.9", true, 99.9},   {".5", true, 0.5},      {"1e3", true, 1000},
                            {"12abc", false, 0},      {"abc", false, 0},      {"1,2", false, 0},
                            {"", false, 0},           {"1.2.3", false, 0},    {"nan", false, 0}};
    for (const Case& c : numbers) {
        double v = 0;
        EXPECT_EQ(CImportSheetModel::ParseNumber(QString::fromUtf8(c.text), &v), c.ok) << c.text;
        // The value is compared on success alone; what a refused text leaves in v is not fixed by
        // this test.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    // The accepted forms put the year first, so "5/3/2024" is refused. The day must exist:
    // "2024-02-30" has the right shape but fails. A time becomes a fraction of the day, 12:00
    // adding 0.5.
    const Case dates[] = {{"2024-03-05", true, Day(2024, 3, 5)},    {"2024/3/5", true, Day(2024, 3, 5)},
                          {"2024.3.5", true, Day(2024, 3, 5)},      {"2024年3月5日", true, Day(2024, 3, 5)},
                          {"20240305", true, Day(2024, 3, 5)},      {"2024-02-30", false, 0},
                          {"2024-03-05 12:00", true, Day(2024, 3, 5) + 0.5},
                          {"5/3/2024", false, 0},                   {"明天", false, 0}};
    for (const Case& c : dates) {
        double v = 0;
        EXPECT_EQ(CImportSheetModel::ParseDate(QString::fromUtf8(c.text), &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

// Where the block lands in each mode (text import), and what is reported.
TEST(ImportSheetModel, ModesPlaceTheBlock)
{
    struct Case {
        const char* name;
        int mode;
        int targetRows;   // data rows before
        int selectedRow;  // top row of the target's selection
        int first, last;  // source rows
        QStringList column1;
        int firstWritten, lastWritten;
    };
    // Insert starts below the selected row: selection 5 and two source rows give rows 6 to 7, and
    // the old r6 moves to row 8. Append starts after the last row. Overwrite starts on the
    // selected row, at least row 1, and adds no rows: from row 2 of 3, four source rows fill rows
    // 2 to 3 and s3 and s4 are dropped. With no data rows the outcome is 1 to 0, a last row before
    // the first, meaning nothing was written.
    const Case cases[] = {
        {"insert below the selection", kImportInsert, 7, 5, 1, 2,
         {"r1", "r2", "r3", "r4", "r5", "s1", "s2", "r6", "r7"}, 6, 7},
        {"insert into headings only", kImportInsert, 0, 0, 1, 2, {"s1", "s2"}, 1, 2},
        {"append", kImportAppend, 2, 1, 2, 3, {"r1", "r2", "s2", "s3"}, 3, 4},
        {"append into headings only", kImportAppend, 0, 0, 1, 1, {"s1"}, 1, 1},
        {"overwrite from the selection", kImportOverwrite, 3, 2, 1, 2, {"r1", "s1", "s2"}, 2, 3},
        {"overwrite longer than the rows", kImportOverwrite, 3, 2, 1, 4, {"r1", "s1", "s2"}, 2, 3},
        {"overwrite on headings only", kImportOverwrite, 0, 0, 1, 3, {}, 1, 0},
        {"overwrite never writes the headings", kImportOverwrite, 2, 0, 1, 1, {"s1", "r2"}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridlet2000 source;
        FillSource(source, {{"s1", "x"}, {"s2", "y"}, {"s3", "z"}, {"s4", "w"}});
        CGridlet2000 target;
        MakeImportTarget(target, c.targetRows);
        // The selection has to be set before Import, which places the block by it in insert and
        // overwrite mode. Row 0 stands for the heading row.
        target.SelectRange(1, c.selectedRow, 1, c.selectedRow);
        CImportSheetModel model(source);
        model.SetTarget(&target);
        model.SetMode(c.mode);
        model.Map(1, 1);
        // The source column comes first, then the target column; this pair is the one that shows
        // the order.
        model.Map(2, 4);
        // Succeeds even where the target has no row to overwrite; the outcome below tells that
        // case from a real write.
        ASSERT_TRUE(model.Import(c.first, c.last));
        EXPECT_EQ(ColumnTexts(target, 1), c.column1);
        EXPECT_EQ(target.GetCellText(1, 0, 0), "收款人");
        EXPECT_EQ(model.Outcome().overwrite, c.mode == kImportOverwrite);
        EXPECT_EQ(model.Outcome().firstRow, c.firstWritten);
        EXPECT_EQ(model.Outcome().lastRow, c.lastWritten);
    }
}

// Text import writes every cell as text, a date-typed source cell as its
// date; typed import keeps an existing cell's type in overwrite mode.
TEST(ImportSheetModel, TextAndTypedWriting)
{
    CGridlet2000 source;
    // The two empty texts write nothing but widen the grid to three data columns, which the
    // numbers set next need.
    FillSource(source, {{"甲", "", ""}});
    source.SetCellNumber(2, 1, 0, 3.14159);
    source.SetCellNumber(3, 1, 0, Day(2024, 3, 5));
    // This type is what makes the day number come out as "2024-03-05" in the text import; the
    // untyped number beside it keeps its plain digits.
    source.SetCellNumType(3, 1, 0, kTypeDate);

    CGridlet2000 target;
    MakeImportTarget(target, 1);
    // Neither SetTyped nor SetMode is called, so this one writes texts and appends, landing in row
    // 2 below r1. Without digits for the columns, 3.14159 is not rounded.
    CImportSheetModel text(source);
    text.SetTarget(&target);
    text.Map(1, 1);
    text.Map(2, 2);
    text.Map(3, 3);
    ASSERT_TRUE(text.Import(1, 1));
    EXPECT_EQ(target.GetCellText(2, 2, 0), "3.14159");
    EXPECT_EQ(target.GetCellNumType(2, 2, 0), kTypeText);
    EXPECT_EQ(target.GetCellText(3, 2, 0), "2024-03-05");
    EXPECT_EQ(target.GetCellValueKind(3, 2, 0), 1) << "stored as text";

    CGridlet2000 typedTarget;
    MakeImportTarget(typedTarget, 1);
    // Set before the import, on a cell that will be overwritten. A newly added cell of kind 2
    // would get type 1, so a 2 afterwards shows that the old type was kept.
    typedTarget.SetCellNumType(2, 1, 0, 2);  // money
    CImportSheetModel typed(source);
    typed.SetTarget(&typedTarget);
    typed.SetTyped(kKinds, kDigits);
    typed.SetMode(kImportOverwrite);
    typed.Map(1, 1);
    typed.Map(2, 2);
    typed.Map(3, 3);
    // Overwrite begins on the selected row, here the only data row.
    typedTarget.SelectRange(1, 1, 1, 1);
    ASSERT_TRUE(typed.Import(1, 1));
    EXPECT_EQ(typedTarget.GetCellText(1, 1, 0), "甲");
    // Keeping the type does not stop the rounding: kDigits still cuts the value to 2 decimals.
    EXPECT_DOUBLE_EQ(typedTarget.GetCellNumber(2, 1, 0), 3.14);
    EXPECT_EQ(typedTarget.GetCellNumType(2, 1, 0), 2) << "overwrite keeps the cell's type";
    EXPECT_DOUBLE_EQ(typedTarget.GetCellNumber(3, 1, 0), Day(2024, 3, 5));
}

// A .gdl document through the gdl dialog: its mapping stays when another
// document is opened; a file that is not a document is reported.
TEST(ImportGdlDlg, DocumentKeepsTheMapping)
{
    QTemporaryDir dir;
    CGridlet2000 doc;
    // The document has no heading texts among its rows, so the import below takes rows 1 to 2.
    FillSource(doc, {{"收款人甲", "100"}, {"收款人乙", "200"}});
    const QString path = dir.path() + "/客户.gdl";
    ASSERT_EQ(doc.SaveFile(path, 0), 1) << doc.LastFileError().toStdString();

    CGridlet2000 target;
    MakeImportTarget(target, 0);
    CImportGdlDlg dlg;
    dlg.SetTargetGrid(&target);
    const int result = RunImport<CImportGdlDlg>(dlg, 1, 2, [&](CImportGdlDlg& d) {
        ASSERT_TRUE(d.OpenSource(path));
        d.SourceGrid().SelectRange(2, 1, 2, 1);
        d.OnMapChanged(2);
        // The Excel dialog drops its map at this point; this one keeps it. EntryOf takes the
        // source column and gives the index in the combo.
        ASSERT_TRUE(d.OpenSource(path));
        EXPECT_EQ(d.Model().EntryOf(2), 2) << "the mapping stays";
        // Column 1 is selected and mapped after the second opening, so the import uses one pair
        // from before it and one from after.
        d.SourceGrid().SelectRange(1, 1, 1, 1);
        d.OnMapChanged(1);
        d.OnOK();
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(ColumnTexts(target, 1), (QStringList{"收款人甲", "收款人乙"}));
    EXPECT_EQ(ColumnTexts(target, 2), (QStringList{"100", "200"}));

    QFile junk(dir.path() + "/坏.gdl");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a grid document");
    junk.close();
    MessageLog messages;
    // The dialog has already closed with IDOK, but its model and source grid live on, so another
    // source can still be tried.
    EXPECT_FALSE(dlg.OpenSource(junk.fileName()));
    EXPECT_EQ(messages.Messages().size(), 1);
}

// A delimited text file (GB18030, as older programs write it) read into the
// source grid and imported typed.
TEST(ImportSheetModel, TextFileSource)
{
    QTemporaryDir dir;
    QFile file(dir.path() + "/付款.csv");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QStringEncoder gbk("GB18030");
    // The quotes keep "2,000.456" together as one field despite the comma in it; the number
    // parsing then drops that comma.
    file.write(gbk.encode(QStringLiteral("单位,金额,日期\n丙公司,\"2,000.456\",2024-01-02\n")));
    // Closing flushes the bytes to disk, so the reader below finds the whole file.
    file.close();

    CGridlet2000 source;
    ASSERT_EQ(source.ImportTextFile(2, QString(), file.fileName(), -1), 1) << source.LastFileError().toStdString();
    CGridlet2000 target;
    MakeImportTarget(target, 0);
    CImportSheetModel model(source);
    model.SetTarget(&target);
    model.SetTyped(kKinds, kDigits);
    model.Map(1, 1);
    model.Map(2, 2);
    model.Map(3, 3);
    // The heading line is source row 1 and the payment row 2; the line break at the end adds no
    // third row. Import(2, 2) therefore takes the payment alone.
    EXPECT_EQ(model.LastSourceRow(), 2);
    ASSERT_TRUE(model.Import(2, 2));
    EXPECT_EQ(target.GetCellText(1, 1, 0), "丙公司");
    EXPECT_DOUBLE_EQ(target.GetCellNumber(2, 1, 0), 2000.46);
    EXPECT_DOUBLE_EQ(target.GetCellNumber(3, 1, 0), Day(2024, 1, 2));
}

// The two small row dialogs: whole numbers within their ranges, the first
// row not after the last; refusals keep the dialog open.
TEST(RowDialogs, RangesAreChecked)
{
    struct Case {
        const char* name;
        int minimum, maximum;  // 0 and 0: the dialog's own range
        const char* first;
        const char* last;
        bool accepted;
    };
    // Both limits of a set range are allowed: 5 passes with a maximum of 5, 6 does not. The
    // dialog's own range starts at 0, unlike the source rows, which start at 1.
    const Case cases[] = {
        {"own range takes 0", 0, 0, "0", "0", true},
        {"own range refuses 65537", 0, 0, "1", "65537", false},
        {"source rows", 1, 5, "2", "5", true},
        {"before the first data row", 1, 5, "0", "3", false},
        {"past the source", 1, 5, "1", "6", false},
        {"first after last", 1, 5, "4", "2", false},
        {"not a number", 1, 5, "二", "3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRowRangeDlg dlg;
        // Left uncalled for 0 and 0, so those cases test the limits the dialog starts with.
        if (c.maximum > 0)
            dlg.SetAllowedRows(c.minimum, c.maximum);
        MessageLog messages;
        ModalLog modal([&](QDialog& d) {
            dlg.FirstEdit().setText(QString::fromUtf8(c.first));
            dlg.LastEdit().setText(QString::fromUtf8(c.last));
            dlg.OnOK();
            return Result(d);
        });
        // A refused OnOK leaves the result at 0, which Result gives back as IDCANCEL, so refused
        // cases differ from IDOK.
        EXPECT_EQ(dlg.DoModal() == IDOK, c.accepted);
        EXPECT_EQ(messages.Messages().size(), c.accepted ? 0 : 1);
        if (c.accepted) {
            EXPECT_EQ(dlg.FirstRow(), QString::fromUtf8(c.first).toInt());
            EXPECT_EQ(dlg.LastRow(), QString::fromUtf8(c.last).toInt());
        }
    }

    // Start row, count, and whether the pair is accepted. Both must be at least 1; a count of
    // 65535 passes from row 1, while 65536 from row 3 is refused.
    const std::vector<std::tuple<const char*, const char*, bool>> adds{
        {"1", "65535", true}, {"0", "1", false}, {"1", "0", false}, {"3", "65536", false}};
    for (const auto& [start, count, accepted] : adds) {
        CAddRowsDlg dlg;
        dlg.SetStartRow(7);
        MessageLog messages;
        QString shown;
        ModalLog modal([&](QDialog& d) {
            // Read before the edit is overwritten, to show that the row given to SetStartRow is
            // what the dialog offers.
            shown = dlg.StartEdit().text();
            dlg.StartEdit().setText(start);
            dlg.CountEdit().setText(count);
            dlg.OnOK();
            return Result(d);
        });
        EXPECT_EQ(dlg.DoModal() == IDOK, accepted) << start << " " << count;
        EXPECT_EQ(shown, "7");
        if (accepted) {
            EXPECT_EQ(dlg.RowCount(), QString(count).toInt());
        }
    }
}
