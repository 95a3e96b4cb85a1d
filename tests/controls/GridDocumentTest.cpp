/*
 * Checks that a grid document survives saving and loading, and that a failed save or a refused
 * file changes nothing. BuildRichDocument fills a model that the larger tests encode; the bytes
 * are decoded as they are, or first altered at one point to break one rule. Encoded bytes also
 * serve as the measure of equality: a target model is encoded before and after a refused decode
 * and the two must match. The altered cases depend on the shape of that model, above all on sheet
 * 0 with 6 rows and 5 columns, so a change there means going through them again.
 */
#include "controls/CGridlet2000.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"

#include "FileSizeLimit.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string_view>

using Grid::CellStyle;
using Grid::Range;

namespace {

// A document using every kind of content the grid holds.
void BuildRichDocument(GridModel& m)
{
    // The size comes first because the cells filled below reach row 5 and column 4, the last ones
    // of a 6 by 5 sheet. Other tests rely on these two numbers.
    m.SetRows(6, 0);
    m.SetCols(5, 0);
    m.SetSheetName(0, "日记账");
    m.SetCellText(1, 0, 0, "日期");
    m.SetCellText(2, 0, 0, "摘要");
    m.SetCellText(3, 0, 0, "金额");
    // A day count with a quarter day as its fraction; the date style set on this column shows it
    // as 2024-03-05.
    m.SetCellNumber(1, 1, 0, 45356.25);
    m.SetCellText(2, 1, 0, "支付货款 \"A\"\n第二行");
    m.SetCellNumber(3, 1, 0, -1234.567);
    m.SetCellNumber(3, 2, 0, 1e15);
    // Letters count from column 1, so C is column 3 and the range covers its rows 1 to 4. The sum
    // is -1234.567 + 1e15, which is positive, so the IF in the next cell takes its second branch.
    m.SetCellFormula(3, 5, 0, "SUM(C1:C4)");
    m.SetCellFormula(4, 5, 0, "IF(C5<0,\"贷\",\"借\")");
    m.SetCellTag(0, 1, 0, "1");
    m.SetCellTag(0, 2, 0, "0");
    // Styles hold indexes into the model's palette and font table, not the colour or face itself,
    // so a document has to carry those tables too.
    const int blue = m.FindColorIndex(RGB(60, 136, 190), true);
    const int font = m.FindFontIndex("黑体", true);
    // A row of -1 sets the look of the whole column, and a column of -1 that of a whole row. The
    // column's look also applies to rows added later, which the round trip checks.
    m.ChangeStyle(1, -1, 0, [](CellStyle& s) { s.numType = Grid::kTypeDate; s.dateStyle = 22; s.inputMode = 5; });
    m.ChangeStyle(3, -1, 0, [](CellStyle& s) { s.numType = 2; s.moneyDigits = 2; s.moneyStyle = 4; s.moneyOption = -1; s.align = 34; });
    m.ChangeStyle(-1, 2, 0, [&](CellStyle& s) { s.backColor = blue; s.fontStyle = 6; });
    m.ChangeStyle(2, 3, 0, [&](CellStyle& s) { s.font = font; s.fontSize = 14; s.textColor = blue; });
    m.ChangeStyle(4, 1, 0, [](CellStyle& s) { s.comboStyle = 4; s.comboItems = "流入\n流出\n"; });
    m.ChangeStyle(4, 2, 0, [](CellStyle& s) { s.checkStyle = 2; });
    m.ChangeStyle(4, 3, 0, [](CellStyle& s) { s.passwordChar = "*"; s.maxLength = 6; });
    // A Range lists left, top, right, bottom, with the end cells included: this is row 4 from
    // column 1 to column 4, and the merge below joins columns 1 and 2 of that row.
    m.SetRangeBorder(Range{1, 4, 4, 4}, 0, Grid::kBorderAll, 2, Grid::kBlackIndex);
    m.MergeCells(Range{1, 4, 2, 4}, 0);
    m.SetColWidth(2, 0, 140);
    // A width of 0 is a value in its own right and must come back as 0 after loading.
    m.SetColWidth(0, 0, 0);
    m.SetRowHeight(3, 0, 30);
    // The last argument is the number of rows, against the order in the method's name: FixedRows
    // reads back 2.
    m.SetFixedRowsCols(0, 1, 2);
    m.SetDefaultFont(font, 11);
    m.InsertSheets(1, 1);
    m.SetSheetName(1, "查询");
    m.SetCols(3, 1);
    m.SetRows(3, 1);
    m.SetCellText(2, 2, 1, "第二页");
    // Leaves sheet 1 current, so that a loader which simply starts on sheet 0 is noticed.
    m.SetCurrentSheet(1);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, just like a file with no bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE returns from this helper alone, which is also why it must return void; the
    // calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(GridDocument, RoundTripKeepsEverything)
{
    QTemporaryDir dir;
    GridModel original;
    BuildRichDocument(original);
    const QString path = dir.filePath("收款人.gdl");
    ASSERT_TRUE(GridDocument::Save(original, path).ok);

    GridModel loaded;
    const GridDocumentResult result = GridDocument::Load(path, loaded);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Compares everything the format stores in one step. Something that Encode itself left out
    // would be missing on both sides, so the values below are also read from the model directly.
    EXPECT_EQ(GridDocument::Encode(loaded), GridDocument::Encode(original));
    EXPECT_EQ(loaded.SheetCount(), 2);
    EXPECT_EQ(loaded.CurrentSheet(), 1);
    EXPECT_EQ(loaded.SheetName(0), "日记账");
    EXPECT_EQ(loaded.CellText(2, 1, 0), "支付货款 \"A\"\n第二行");
    EXPECT_DOUBLE_EQ(loaded.CellNumber(3, 1, 0), -1234.567);
    EXPECT_DOUBLE_EQ(loaded.CellNumber(3, 5, 0), -1234.567 + 1e15);
    EXPECT_EQ(loaded.CellText(4, 5, 0), "借");
    EXPECT_EQ(loaded.CellTag(0, 2, 0), "0");
    EXPECT_EQ(loaded.DisplayText(1, 1, 0), "2024-03-05");
    // Two decimals and grouping come from the column's money style; -1234.567 is rounded for
    // display while the cell keeps its full value.
    EXPECT_EQ(loaded.DisplayText(3, 1, 0), "-1,234.57");
    EXPECT_EQ(loaded.PaletteColor(loaded.CellStyleAt(3, 2, 0).backColor), RGB(60, 136, 190));
    EXPECT_EQ(loaded.FontFace(loaded.CellStyleAt(2, 3, 0).font), "黑体");
    EXPECT_EQ(loaded.Merges(0), (std::vector<Range>{Range{1, 4, 2, 4}}));
    EXPECT_EQ(loaded.ColWidth(2, 0), 140);
    EXPECT_EQ(loaded.ColWidth(0, 0), 0);
    EXPECT_EQ(loaded.RowHeight(3, 0), 30);
    EXPECT_EQ(loaded.FixedRows(0), 2);
    EXPECT_EQ(loaded.DefaultFontSize(), 11);
    // Filling the model during a load must not count as a change by the user.
    EXPECT_FALSE(loaded.IsModified());
    // The sheet has rows 0 to 5, so the new row is row 6. It has no look of its own, and its
    // read-only state can come only from the look set on column 1.
    loaded.InsertRows(loaded.Rows(0), 1, 0);
    EXPECT_TRUE(loaded.CellStyleAt(1, 6, 0).IsReadOnly()) << "a whole column's look survives for new rows";
}

TEST(GridDocument, TheWrapperOpensSavesAndReportsFailures)
{
    QTemporaryDir dir;
    CGridlet2000 grid;
    BuildRichDocument(grid.Model());
    const QString path = dir.filePath("a.gdl");
    EXPECT_EQ(grid.SaveFile(path, 1), 1);
    EXPECT_EQ(grid.GetFilePath(), path);
    EXPECT_EQ(grid.IsModified(), 0);

    CGridlet2000 other;
    // A cell that the document does not contain in this form, to show whether a failed open has
    // touched the table.
    other.SetCellText(0, 0, 0, "旧");
    EXPECT_EQ(other.OpenFile(dir.filePath("missing.gdl"), QString()), 0);
    EXPECT_FALSE(other.LastFileError().isEmpty());
    EXPECT_EQ(other.GetCellText(0, 0, 0), "旧") << "a failed open keeps the table";
    EXPECT_EQ(other.OpenFile(path, QString()), 1);
    EXPECT_EQ(other.GetCellText(2, 2, 1), "第二页");
    EXPECT_EQ(other.GetFilePath(), path);
    // Closing forgets the path but not the contents.
    other.CloseFile();
    EXPECT_EQ(other.GetFilePath(), QString());
    EXPECT_EQ(other.GetCellText(2, 2, 1), "第二页") << "closing keeps the table, so it can be saved again";

    const QByteArray saved = ReadFile(path);
    EXPECT_EQ(grid.SaveFile(dir.path(), 0), 0) << "a folder cannot be written as a document";
    EXPECT_FALSE(grid.LastFileError().isEmpty());
    // Missing folders are not created; the save reports 0 instead.
    EXPECT_EQ(grid.SaveFile(dir.filePath("no/such/folder/x.gdl"), 0), 0);
    // Neither failed save may have changed the document written earlier.
    EXPECT_EQ(ReadFile(path), saved);
}

TEST(GridDocument, ASaveThatFailsHalfwayLeavesTheOldDocumentAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("收款人.gdl");
    GridModel old;
    old.SetRows(2, 0);
    old.SetCols(2, 0);
    old.SetCellText(1, 1, 0, "旧");
    ASSERT_TRUE(GridDocument::Save(old, path).ok);
    const QByteArray before = ReadFile(path);

    GridModel large;
    BuildRichDocument(large);
    large.SetRows(400, 0);
    for (int row = 1; row < 400; ++row)
        large.SetCellText(2, row, 0, QStringLiteral("收款单位%1").arg(row));
    // A limit in bytes that the old document fits under and the new one exceeds more than
    // eightfold. Both are asserted, so that the save breaks off partway through writing and not
    // for another reason.
    constexpr qint64 kLimit = 512;
    ASSERT_GT(GridDocument::Encode(large).size(), 8 * kLimit);
    ASSERT_LT(before.size(), kLimit);

    // 0: refused with the file named; 1: reported as saved; 2: another refusal.
    const int outcome = RunWithFileSizeLimit(kLimit, [&] {
        // The result leaves the limited run as a number, and the expectation is checked outside
        // it. The message has to name the file without its folder.
        const GridDocumentResult saved = GridDocument::Save(large, path);
        if (saved.ok)
            return 1;
        return saved.error == QStringLiteral("无法写入文件：收款人.gdl") ? 0 : 2;
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(ReadFile(path), before);
    GridModel loaded;
    EXPECT_TRUE(GridDocument::Load(path, loaded).ok);
    EXPECT_EQ(loaded.CellText(1, 1, 0), "旧");
    // Hidden files are listed as well, so a temporary file left beside the document would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"收款人.gdl"}) << "no partial file left";
}

TEST(GridDocument, DamagedFilesAreRefused)
{
    GridModel rich;
    BuildRichDocument(rich);
    const QByteArray good = GridDocument::Encode(rich);

    // Valid CBOR whose content breaks one rule of the format.
    auto edit = [&](const std::function<void(QCborMap&)>& change) {
        // The document is a map inside a CBOR signature tag: the tag is taken off here, and put
        // back after the change so that the case fails for its content.
        QCborMap top = QCborValue::fromCbor(good).taggedValue().toMap();
        change(top);
        return QCborValue(QCborKnownTags::Signature, top).toCbor();
    };
    auto editColumn = [&](const std::function<void(QCborMap&)>& change) {
        return edit([&](QCborMap& top) {
            // CBOR containers are values, so sheets, sheet, columns and column are all copies.
            // Each changed level has to be written back into the one above, or the change is lost.
            QCborArray sheets = top.value(QStringLiteral("sheets")).toArray();
            QCborMap sheet = sheets[0].toMap();
            QCborArray columns = sheet.value(QStringLiteral("columns")).toArray();
            // Column 3 holds a title, numbers and a formula, so taking away its numbers or adding
            // to its texts really leaves the column inconsistent.
            QCborMap column = columns[3].toMap();
            change(column);
            columns[3] = QCborValue(column);
            sheet.insert(QStringLiteral("columns"), columns);
            sheets[0] = QCborValue(sheet);
            top.insert(QStringLiteral("sheets"), sheets);
        });
    };
    auto editSheet = [&](const std::function<void(QCborMap&)>& change) {
        return edit([&](QCborMap& top) {
            QCborArray sheets = top.value(QStringLiteral("sheets")).toArray();
            QCborMap sheet = sheets[0].toMap();
            change(sheet);
            sheets[0] = QCborValue(sheet);
            top.insert(QStringLiteral("sheets"), sheets);
        });
    };
    {
        GridModel control;
        // Runs the whole unpack and repack with no change, to show that the refusals below come
        // from the altered value.
        ASSERT_TRUE(GridDocument::Decode(editColumn([](QCborMap&) {}), control).ok) << "re-encoding alone is no damage";
        EXPECT_EQ(GridDocument::Encode(control), good);
    }
    struct Case { const char* what; QByteArray bytes; };
    // Looks are stored as pairs of look index and run length: {0, 2} covers just 2 of the 6 rows,
    // while {999, 6} has the right length but names a look that is not there. Two kinds are
    // likewise too few for six rows, and a tag in row 50 lies far past row 5.
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"plain text", QByteArray("not a grid document")},
        {"another format", edit([](QCborMap& t) { t.insert(QStringLiteral("format"), "other"); })},
        {"a newer version", edit([](QCborMap& t) { t.insert(QStringLiteral("version"), 99); })},
        {"no sheets", edit([](QCborMap& t) { t.insert(QStringLiteral("sheets"), QCborArray()); })},
        {"too few kinds", editColumn([](QCborMap& c) { c.insert(QStringLiteral("kinds"), QByteArray(2, 0)); })},
        {"an unknown kind", editColumn([](QCborMap& c) { QByteArray k = c.value(QStringLiteral("kinds")).toByteArray(); k[1] = 9; c.insert(QStringLiteral("kinds"), k); })},
        {"a look that does not exist", editColumn([](QCborMap& c) { c.insert(QStringLiteral("styles"), QCborArray{999, 6}); })},
        {"runs shorter than the column", editColumn([](QCborMap& c) { c.insert(QStringLiteral("styles"), QCborArray{0, 2}); })},
        {"a missing number", editColumn([](QCborMap& c) { c.insert(QStringLiteral("numbers"), QByteArray()); })},
        {"a text length past the text bytes", editColumn([](QCborMap& c) { c.insert(QStringLiteral("textLengths"), QByteArray(8, '\xff')); })},
        {"text bytes left over", editColumn([](QCborMap& c) { c.insert(QStringLiteral("texts"), c.value(QStringLiteral("texts")).toByteArray() + "x"); })},
        {"a tag past the last row", editColumn([](QCborMap& c) { c.insert(QStringLiteral("tags"), QCborArray{50, "x"}); })},
        {"a merge outside the sheet", editSheet([](QCborMap& s) { s.insert(QStringLiteral("merges"), QCborArray{1, 1, 9, 9}); })},
        {"a negative row count", editSheet([](QCborMap& s) { s.insert(QStringLiteral("rows"), -3); })},
        {"a billion rows", editSheet([](QCborMap& s) { s.insert(QStringLiteral("rows"), 1000000000); })},
        {"a colour index past the palette", edit([](QCborMap& t) { t.insert(QStringLiteral("palette"), QCborArray{0}); })},
        {"a current sheet that does not exist", edit([](QCborMap& t) { t.insert(QStringLiteral("currentSheet"), 7); })},
    };
    for (const Case& c : cases) {
        GridModel target;
        target.SetCellText(0, 0, 0, "keep");
        // Taken after the cell is set, so that a decoder which clears or partly fills the target
        // before refusing is caught.
        const QByteArray before = GridDocument::Encode(target);
        const GridDocumentResult result = GridDocument::Decode(c.bytes, target);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_FALSE(result.error.isEmpty()) << c.what;
        // The string_view compares the characters; == on two char pointers would compare
        // addresses. A newer version is not damage, so it has its own message with the version
        // number.
        const QString start = std::string_view(c.what) == "a newer version"
                                  ? QStringLiteral("表格文件由更新版本的程序保存，无法打开：文件是第 99 版")
                                  : QStringLiteral("表格文件已损坏，无法打开：");
        EXPECT_TRUE(result.error.startsWith(start)) << c.what << ": " << qPrintable(result.error);
        EXPECT_EQ(GridDocument::Encode(target), before) << c.what;
    }
}

namespace {

// The document written again with a key and value added at the end of one map
// (the top level, or sheet 0), in indefinite-length maps, so that a key can
// come twice or after the keys that should follow it.
QByteArray WithExtraKey(const QByteArray& good, bool inSheet, const QString& key, const QCborValue& value)
{
    // Written out by hand because QCborMap::insert replaces the value of a key already present, so
    // it cannot produce the same key twice.
    const QCborMap top = QCborValue::fromCbor(good).taggedValue().toMap();
    QByteArray out;
    QCborStreamWriter w(&out);
    w.append(QCborKnownTags::Signature);
    // Started without a length, so the extra pair can be added without correcting a count at the
    // front.
    w.startMap();
    for (auto it = top.constBegin(); it != top.constEnd(); ++it) {
        it.key().toCbor(w);
        if (!inSheet || it.key().toString() != u"sheets") {
            it.value().toCbor(w);
            continue;
        }
        const QCborArray sheets = it.value().toArray();
        w.startArray();
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            // Other sheets are copied unchanged; the extra key goes into sheet 0 alone.
            if (i != 0) {
                sheets[i].toCbor(w);
                continue;
            }
            const QCborMap sheet = sheets[i].toMap();
            w.startMap();
            for (auto s = sheet.constBegin(); s != sheet.constEnd(); ++s) {
                s.key().toCbor(w);
                s.value().toCbor(w);
            }
            // Comes after all of the sheet's own keys, so a repeated "rows" reaches the reader
            // when the columns have already been read.
            w.append(key);
            value.toCbor(w);
            w.endMap();
        }
        w.endArray();
    }
    if (!inSheet) {
        w.append(key);
        value.toCbor(w);
    }
    w.endMap();
    return out;
}

} // namespace

TEST(GridDocument, CountsAndIndexesMustFitTheSheetAsBuilt)
{
    GridModel rich;
    BuildRichDocument(rich);
    const QByteArray good = GridDocument::Encode(rich);
    const QCborMap top = QCborValue::fromCbor(good).taggedValue().toMap();
    const QCborMap sheet0 = top.value(QStringLiteral("sheets")).toArray()[0].toMap();
    const qint64 rows = sheet0.value(QStringLiteral("rows")).toInteger();
    const qint64 cols = sheet0.value(QStringLiteral("cols")).toInteger();
    // The cases below spell out limits for this size, such as row 6 and column 5 as the first ones
    // outside; if the model changes, the test stops here.
    ASSERT_EQ(rows, 6);
    ASSERT_EQ(cols, 5);

    auto edit = [&](const std::function<void(QCborMap&)>& change) {
        // Each case starts from a fresh copy of the intact document, so changes do not add up.
        QCborMap t = top;
        change(t);
        return QCborValue(QCborKnownTags::Signature, t).toCbor();
    };
    auto editSheet = [&](const std::function<void(QCborMap&)>& change) {
        return edit([&](QCborMap& t) {
            QCborArray sheets = t.value(QStringLiteral("sheets")).toArray();
            QCborMap sheet = sheets[0].toMap();
            change(sheet);
            sheets[0] = QCborValue(sheet);
            t.insert(QStringLiteral("sheets"), sheets);
        });
    };
    auto editStyle = [&](int field, const QCborValue& v) {
        return edit([&](QCborMap& t) {
            QCborArray styles = t.value(QStringLiteral("styles")).toArray();
            // A look is stored as an array with its fields at fixed positions: the cases put a
            // font index at 9 and a text colour index at 7.
            QCborArray style = styles[1].toArray();
            style[field] = v;
            styles[1] = QCborValue(style);
            t.insert(QStringLiteral("styles"), styles);
        });
    };
    {
        GridModel control;
        ASSERT_TRUE(GridDocument::Decode(WithExtraKey(good, true, QStringLiteral("later"), 1), control).ok)
            << "an unknown key at the end is skipped, so the rows below fail for their own reason";
    }
    struct Case { const char* what; QByteArray bytes; };
    // A repeated key is refused even when its value is the same. Heights are pairs of row and
    // height, so {6, 30} names a row past the last, 5, and {3} is half a pair. Merges are groups
    // of four: {1, 1, 5, 1} reaches column 5 where the last is 4, and the two overlapping ones
    // share the cell at column 2, row 2.
    const Case cases[] = {
        {"rows given again after the columns, more", WithExtraKey(good, true, QStringLiteral("rows"), rows + 1000)},
        {"rows given again after the columns, fewer", WithExtraKey(good, true, QStringLiteral("rows"), 2)},
        {"columns given again after the columns, more", WithExtraKey(good, true, QStringLiteral("cols"), cols + 10)},
        {"rows given again, the same", WithExtraKey(good, true, QStringLiteral("rows"), rows)},
        {"the columns given twice", WithExtraKey(good, true, QStringLiteral("columns"), sheet0.value(QStringLiteral("columns")))},
        {"the looks given again after the sheets", WithExtraKey(good, false, QStringLiteral("styles"), QCborArray())},
        {"the palette given twice", WithExtraKey(good, false, QStringLiteral("palette"), QCborArray{0, 1})},
        {"rows only after the columns", editSheet([](QCborMap& s) {
             // Taking the key out and inserting it again moves it to the end of the map with its
             // value unchanged, so the order alone breaks the rule.
             const QCborValue r = s.take(QStringLiteral("rows"));
             s.insert(QStringLiteral("rows"), r);
         })},
        {"fewer widths than columns", editSheet([](QCborMap& s) { s.insert(QStringLiteral("widths"), QCborArray{-1, -1}); })},
        {"more widths than columns", editSheet([](QCborMap& s) { s.insert(QStringLiteral("widths"), QCborArray{-1, -1, -1, -1, -1, -1}); })},
        {"a height past the last row", editSheet([](QCborMap& s) { s.insert(QStringLiteral("heights"), QCborArray{6, 30}); })},
        {"a height without its row", editSheet([](QCborMap& s) { s.insert(QStringLiteral("heights"), QCborArray{3}); })},
        {"title columns past the sheet", editSheet([](QCborMap& s) { s.insert(QStringLiteral("fixed"), QCborArray{5, 1}); })},
        {"a merge past the last column", editSheet([](QCborMap& s) { s.insert(QStringLiteral("merges"), QCborArray{1, 1, 5, 1}); })},
        {"a merge with its corners swapped", editSheet([](QCborMap& s) { s.insert(QStringLiteral("merges"), QCborArray{2, 2, 1, 1}); })},
        {"overlapping merges", editSheet([](QCborMap& s) { s.insert(QStringLiteral("merges"), QCborArray{1, 1, 2, 2, 2, 2, 3, 3}); })},
        {"a font past the font table", editStyle(9, 99)},
        {"a text colour past the palette", editStyle(7, 9999)},
        {"a default font past the font table", edit([](QCborMap& t) { t.insert(QStringLiteral("defaultFont"), QCborArray{42, 9}); })},
    };
    for (const Case& c : cases) {
        GridModel target;
        target.SetCellText(0, 0, 0, "keep");
        const QByteArray before = GridDocument::Encode(target);
        const GridDocumentResult result = GridDocument::Decode(c.bytes, target);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.error.startsWith(QStringLiteral("表格文件已损坏，无法打开：")))
            << c.what << ": " << qPrintable(result.error);
        EXPECT_EQ(GridDocument::Encode(target), before) << c.what;
    }
}

TEST(GridDocument, AnUnclosedFormulaReadsAsAnErrorNotPastItsText)
{
    // Stored as typed, without its "=": shown as an error, in the grid and
    // after a round trip through a file.
    const char* formulas[] = {"SUM(1", "SUM(", "(", "A1+", "-", "SUM(1,", "IF(SUM(1,(2"};
    for (const char* f : formulas) {
        GridModel m;
        m.SetRows(3, 0);
        m.SetCols(3, 0);
        // A broken formula is accepted and stored; the error appears when the cell is displayed.
        ASSERT_TRUE(m.SetCellFormula(1, 1, 0, QString::fromUtf8(f))) << f;
        const QString shown = Grid::GridFormula::ErrorText(Grid::kErrSyntax);
        EXPECT_EQ(m.DisplayText(1, 1, 0), shown) << f;
        GridModel back;
        // The formula must also survive encoding and loading, since a file with a mistyped formula
        // is not a damaged file.
        ASSERT_TRUE(GridDocument::Decode(GridDocument::Encode(m), back).ok) << f;
        EXPECT_EQ(back.DisplayText(1, 1, 0), shown) << f;
    }
}

TEST(GridDocument, CutOffOrScrambledFilesNeverCrash)
{
    GridModel rich;
    BuildRichDocument(rich);
    const QByteArray good = GridDocument::Encode(rich);
    // Cuts at every seventh length from 0, the empty file, and stops short of the full size, so
    // each piece is incomplete and must be refused.
    for (qsizetype n = 0; n < good.size(); n += 7) {
        GridModel target;
        EXPECT_FALSE(GridDocument::Decode(good.left(n), target).ok) << "cut at " << n;
        // A new model has 1 row and the document's first sheet has 6, so 1 shows that nothing was
        // taken over from the cut file.
        EXPECT_EQ(target.Rows(0), 1);
    }
    // The fixed seed gives the same 300 files on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = good;
        for (int k = 0; k < 3; ++k)
            bytes[qsizetype(random() % bytes.size())] = char(random() & 0xFF);
        GridModel target;
        // Up to three bytes are changed, and the result can still be a valid document, for example
        // with another letter in a text. Success is therefore accepted, and only a refusal has
        // something to check.
        if (!GridDocument::Decode(bytes, target).ok) {
            EXPECT_EQ(target.Rows(0), 1) << "a refused file leaves the grid as it was";
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.gdl");
    // The same kind of damage taken through a real file and the wrapper, where the message must
    // also give the file's name.
    WriteFile(path, good.left(good.size() / 2));
    CGridlet2000 grid;
    EXPECT_EQ(grid.OpenFile(path, QString()), 0);
    EXPECT_TRUE(grid.LastFileError().startsWith(QStringLiteral("表格文件已损坏，无法打开：")));
    EXPECT_TRUE(grid.LastFileError().contains(QStringLiteral("cut.gdl"))) << "the user learns which file";
}
