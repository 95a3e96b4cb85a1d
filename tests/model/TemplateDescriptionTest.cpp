// Templates built from JSON descriptions: every kind becomes its part at its
// rectangle in template units, the settings of each kind and of the template
// reach the model and survive the file, bases are replaced, removed and
// extended by name, and wrong descriptions are refused with a message that
// names the file (and the part) without leaving anything built.

#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignEdit.h"
#include "model/CDesignLabel.h"
#include "model/CDesignLine.h"
#include "model/CDesignPassword.h"
#include "model/CDesignRect.h"
#include "model/CDesignSeal.h"
#include "model/CFormDoc.h"
#include "model/TemplateDescription.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Each test runs on a fresh fixture and so in an empty folder of its own. Write puts descriptions
// into it and Build reads them back through the real loader, so paths, bases and messages are
// exercised on actual files.
class Descriptions : public testing::Test {
protected:
    // Creates the parent folders first, so a test can write to "layouts/base.json" straight away.
    // The file is closed when the QFile goes out of scope, which flushes the text before Build
    // reads it. A failed ASSERT here leaves only this helper, not the calling test.
    void Write(const QString& relativePath, const QString& json) const
    {
        const QString path = m_root.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json.toUtf8());
    }
    // The root and the relative path go in separately because a base is named relative to the
    // root, not to the file that refers to it. Tests that expect success may omit the error, which
    // is then passed on as null.
    bool Build(const QString& relativePath, CFormDoc& doc, QString* error = nullptr) const
    {
        return TemplateDescription::Build(m_root.path(), relativePath, doc, error);
    }
    // A description of a 240 x 80 mm page holding the given parts.
    static QString Page(const QString& parts, const QString& extra = QString())
    {
        // The extra text stands in front of "parts", so it must end with its own comma, as in
        // "billType": 1, with the comma included. The two-argument arg() fills both places in one
        // pass, so a percent sign inside the inserted JSON is not taken for a placeholder.
        return QStringLiteral(R"({"page": [240, 80], %1 "parts": [%2]})").arg(extra, parts);
    }

    // Deleted with everything in it when the fixture is destroyed after the test.
    QTemporaryDir m_root;
};

// Each kind a description names, at 12.5 mm from the left: 125 template units.
TEST_F(Descriptions, EveryKindBecomesItsPartAtItsRectangle)
{
    // The JSON gives left, top, width and height in millimetres, while the CRect holds left, top,
    // right and bottom in tenths: [12.5, 3, 20, 6.5] becomes 125, 30, 125 + 200 = 325 and 30 + 65
    // = 95. A line gives its two end points instead, so the upright one at 70 mm has a rectangle
    // of zero width.
    struct Row {
        const char* name;
        const char* json;
        int type;
        const char* className;
        CRect rect;   // template units
    };
    const Row rows[] = {
        {"标签", R"({"name": "标签", "kind": "label", "rect": [12.5, 3, 20, 6.5], "text": "收款人"})", kKindLabel,
         "CDesignLabel", CRect(125, 30, 325, 95)},
        {"编辑", R"({"name": "编辑", "kind": "edit", "rect": [12.5, 10, 30, 6]})", kKindEdit, "CDesignEdit",
         CRect(125, 100, 425, 160)},
        {"下拉", R"({"name": "下拉", "kind": "dropdown", "rect": [12.5, 17, 30, 6]})", kKindDropdown,
         "CDesignDropdown", CRect(125, 170, 425, 230)},
        {"日期", R"({"name": "日期", "kind": "date", "rect": [50, 3, 58, 6], "captions": [20, 38]})", kKindDate,
         "CDesignDate", CRect(500, 30, 1080, 90)},
        {"金额", R"({"name": "金额", "kind": "amount", "rect": [50, 10, 71.5, 13]})", kKindCurrency,
         "CDesignCurrency", CRect(500, 100, 1215, 230)},
        {"框", R"({"name": "框", "kind": "rect", "rect": [0, 0, 240, 80]})", kKindRect, "CDesignRect",
         CRect(0, 0, 2400, 800)},
        {"线", R"({"name": "线", "kind": "line", "line": [70, 0, 70, 80]})", kKindLine, "CDesignLine",
         CRect(700, 0, 700, 800)},
        {"章", R"({"name": "章", "kind": "seal", "rect": [130, 50, 24, 24]})", kKindSeal, "CDesignSeal",
         CRect(1300, 500, 1540, 740)},
        {"密码", R"({"name": "密码", "kind": "password", "rect": [172, 42, 63, 15]})", kKindPassword,
         "CDesignPassword", CRect(1720, 420, 2350, 570)},
    };
    QStringList parts;
    for (const Row& row : rows)
        parts << QString::fromUtf8(row.json);
    // The parts are joined in the order of the rows, which is what lets the loop below pair part i
    // with row i.
    Write("a.json", Page(parts.join(',')));

    CFormDoc doc;
    QString error;
    ASSERT_TRUE(Build("a.json", doc, &error)) << error.toStdString();
    // This has to be an ASSERT: the loop runs to the document's count and indexes rows with it, so
    // a surplus part would read past the end of the array.
    ASSERT_EQ(doc.GetCount(), int(std::size(rows)));
    for (int i = 0; i < doc.GetCount(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const CDesignObject* part = doc.GetObjectAt(i);
        EXPECT_EQ(part->m_strName, QString::fromUtf8(row.name));
        EXPECT_EQ(part->m_nType, row.type);
        // Type number and runtime class are checked separately, since a part could carry the right
        // number and still be an object of another class. STREQ compares the characters, not the
        // pointers.
        EXPECT_STREQ(part->GetRuntimeClass()->m_lpszClassName, row.className);
        EXPECT_EQ(part->m_rcTemplate, row.rect);
        EXPECT_EQ(part->m_nTabOrder, i + 1);   // the order of the list
    }
}

// The same two parts are described once in millimetres and once in tenths. 12.7 has no exact
// binary form, yet it must come out as the whole number 127 that the second file states directly.
// One set of expectations therefore serves both files.
TEST_F(Descriptions, TenthsOfAMillimetreGiveTheSameRectanglesAndTheScreenAsReadingGivesIt)
{
    Write("mm.json", Page(R"({"name": "L", "kind": "label", "rect": [12.7, 3, 20, 6.5], "text": "x"},
                            {"name": "E", "kind": "edit", "rect": [12.7, 3, 20, 6.5]})"));
    Write("units.json", QStringLiteral(R"({"unit": "0.1mm", "page": [2400, 800], "parts": [
        {"name": "L", "kind": "label", "rect": [127, 30, 200, 65], "text": "x"},
        {"name": "E", "kind": "edit", "rect": [127, 30, 200, 65]}]})"));
    for (const char* file : {"mm.json", "units.json"}) {
        SCOPED_TRACE(file);
        CFormDoc doc;
        ASSERT_TRUE(Build(QString::fromLatin1(file), doc));
        EXPECT_EQ(doc.m_nPageWidth, 2400);
        EXPECT_EQ(doc.m_nPageHeight, 800);
        // 127 x 0.4 = 50.8: a label rounds up, an edit cuts toward zero.
        EXPECT_EQ(doc.FindObject("L")->m_rcTemplate, CRect(127, 30, 327, 95));
        // The left and right edges tell the two kinds apart: the right edge 327 x 0.4 = 130.8
        // becomes 131 for the label and 130 for the edit. The top and bottom, 30 and 95, scale to
        // exactly 12 and 38 and agree in both.
        EXPECT_EQ(doc.FindObject("L")->m_rcScreen, CRect(51, 12, 131, 38));
        EXPECT_EQ(doc.FindObject("E")->m_rcScreen, CRect(50, 12, 130, 38));
    }
}

// One description sets options on every kind, and the same checks then run on two documents. Parts
// that leave an option out matter as much as those that set it, because they pin down the
// defaults.
TEST_F(Descriptions, SettingsOfEachKindReachThePartsAndSurviveTheFile)
{
    Write("a.json", Page(R"(
        {"name": "标题", "kind": "label", "rect": [100, 3, 40, 8], "text": "转账支票", "align": "center",
         "font": {"face": "黑体", "height": 6.5, "weight": 700}},
        {"name": "期限", "kind": "label", "rect": [73, 12, 5, 60], "text": "付款期限", "multiline": true},
        {"name": "金额", "kind": "amount", "rect": [164, 27, 71.5, 13], "highest": "亿", "lowest": "分",
         "readOnly": false, "record": true},
        {"name": "大写金额", "kind": "edit", "rect": [93, 27, 69, 13], "link": "金额", "numeric": true,
         "amountWords": true, "capitalStyle": 0, "readOnly": true, "record": false},
        {"name": "存根金额", "kind": "edit", "rect": [19, 54, 47, 6], "link": "金额*2", "numeric": true,
         "currency": "￥", "print": false},
        {"name": "账号", "kind": "edit", "rect": [185, 20, 52, 6]},
        {"name": "日期", "kind": "date", "rect": [104, 12, 58, 6], "format": 13, "captions": [20, 38]},
        {"name": "年份", "kind": "date", "rect": [10, 12, 20, 6], "style": "年"},
        {"name": "用途", "kind": "dropdown", "rect": [93, 42, 69, 6], "list": ["货款", "工资"], "sort": "descending"},
        {"name": "支票密码", "kind": "password", "rect": [168, 42, 67, 12], "type": "hint"},
        {"name": "骑缝线", "kind": "line", "line": [70, 0, 70, 80], "color": "#808080", "lineWidth": 2},
        {"name": "边框", "kind": "rect", "rect": [72, 2, 166, 76], "print": true},
        {"name": "章", "kind": "seal", "rect": [110, 50, 24, 24], "color": "#D00000"})"));
    CFormDoc built;
    QString error;
    ASSERT_TRUE(Build("a.json", built, &error)) << error.toStdString();

    // What the description set must come back from the template file too.
    CFormDoc read;
    // The second document is filled only from the saved bytes of the first. A check that fails
    // under "read" alone points to saving or loading, while one that fails under "built" points to
    // the description.
    ASSERT_TRUE(read.LoadFromBytes(built.SaveToBytes(), &error)) << error.toStdString();
    for (const CFormDoc* doc : {&built, &read}) {
        SCOPED_TRACE(doc == &built ? "built" : "read");
        // A cast to a reference throws std::bad_cast when the part is of another kind, so the test
        // stops there instead of checking members of the wrong class.
        const auto& title = dynamic_cast<const CDesignLabel&>(*doc->FindObject("标题"));
        EXPECT_EQ(title.m_strText, "转账支票");
        EXPECT_EQ(title.m_nAlign, 12);   // one line centred both ways
        EXPECT_EQ(title.m_lf.lfFaceName, "黑体");
        // Font heights are lengths like the rectangles: 6.5 mm is 65 template units.
        EXPECT_EQ(title.m_lf.lfHeight, 65);
        EXPECT_EQ(title.m_lf.lfWeight, 700);
        EXPECT_EQ(title.m_bPrint, 0);    // a caption of the printed form
        const auto& wrapped = dynamic_cast<const CDesignLabel&>(*doc->FindObject("期限"));
        EXPECT_EQ(wrapped.m_bMultiLine, 1);
        // The description gives no align for this part, so 1 is the default that goes with
        // multiline.
        EXPECT_EQ(wrapped.m_nAlign, 1);  // wrapped lines from the left

        const auto& amount = dynamic_cast<const CDesignCurrency&>(*doc->FindObject("金额"));
        // The places count powers of ten up from 分, which is 0: one 亿 of 元 is 10^8 元 or 10^10 分,
        // hence 10.
        EXPECT_EQ(amount.m_nHighest, 10);
        EXPECT_EQ(amount.m_nLowest, 0);
        EXPECT_EQ(amount.m_bReadOnly, 0);
        EXPECT_EQ(amount.m_bRecord, 1);

        const auto& capital = dynamic_cast<const CDesignEdit&>(*doc->FindObject("大写金额"));
        EXPECT_EQ(capital.m_strDataLink, "金额");
        EXPECT_EQ(capital.m_bNumeric, 1);
        EXPECT_EQ(capital.m_bAmountWords, 1);
        EXPECT_EQ(capital.m_nCapitalStyle, 0);
        EXPECT_EQ(capital.m_bReadOnly, 1);
        EXPECT_EQ(capital.m_bRecord, 0);
        const auto& stub = dynamic_cast<const CDesignEdit&>(*doc->FindObject("存根金额"));
        EXPECT_EQ(stub.m_strDataLink, "金额*2");
        // The key "currency" has no member of the same name; its sign is kept in m_strSpare1.
        EXPECT_EQ(stub.m_strSpare1, "￥");
        // This field is numeric too, but leaves amountWords out: being numeric does not switch the
        // words on.
        EXPECT_EQ(stub.m_bAmountWords, 0);
        EXPECT_EQ(stub.m_bPrint, 0);
        // A field is plain text unless the description says otherwise.
        const auto& account = dynamic_cast<const CDesignEdit&>(*doc->FindObject("账号"));
        EXPECT_EQ(account.m_bNumeric, 0);
        EXPECT_EQ(account.m_bAmountWords, 0);
        EXPECT_EQ(account.m_bPrint, 1);

        // Caption places: 20 mm and 38 mm are 200 and 380 template units, 80
        // and 152 view units.
        const auto& date = dynamic_cast<const CDesignDate&>(*doc->FindObject("日期"));
        EXPECT_EQ(date.m_nStyle, CDesignDate::kYearMonthDay);
        EXPECT_EQ(date.m_nFormat, 13);
        EXPECT_EQ(date.m_nFirstOffset, 80);
        EXPECT_EQ(date.m_nSecondOffset, 152);
        // The year style is accepted without captions, unlike the date above that prints all
        // three.
        EXPECT_EQ(dynamic_cast<const CDesignDate&>(*doc->FindObject("年份")).m_nStyle, CDesignDate::kYear);

        const auto& purpose = dynamic_cast<const CDesignDropdown&>(*doc->FindObject("用途"));
        // The choices are joined by CR LF, with none after the last one.
        EXPECT_EQ(purpose.m_strListLines, "货款\r\n工资");
        EXPECT_EQ(purpose.m_nSortOrder, 2);
        EXPECT_EQ(dynamic_cast<const CDesignPassword&>(*doc->FindObject("支票密码")).m_nPasswordType, kPasswordHint);
        const auto& line = dynamic_cast<const CDesignLine&>(*doc->FindObject("骑缝线"));
        EXPECT_EQ(line.m_crLine, RGB(0x80, 0x80, 0x80));
        EXPECT_EQ(line.m_nLineWidth, 2);
        EXPECT_EQ(line.m_bPrint, 0);
        EXPECT_EQ(doc->FindObject("边框")->m_bPrint, 1);
        // The grey of the line reads the same in either byte order. This colour has red alone, so
        // it would show red and blue being swapped.
        EXPECT_EQ(dynamic_cast<const CDesignSeal&>(*doc->FindObject("章")).m_crColour, RGB(0xD0, 0, 0));
    }
}

TEST_F(Descriptions, TemplateAttributesComeFromTheTopLevel)
{
    Write("a.json", Page(R"({"name": "L", "kind": "label", "rect": [1, 1, 10, 5], "text": "x"})",
                         R"("cheque": true, "billType": 1, "deviceBusinessType": 1, "zoom": 1.0, "feed": "upright",)"));
    CFormDoc doc;
    ASSERT_TRUE(Build("a.json", doc));
    EXPECT_EQ(doc.m_bCheque, 1);
    EXPECT_EQ(doc.m_nBillType, 1);
    EXPECT_EQ(doc.m_nDeviceBusinessType, 1);
    EXPECT_EQ(doc.m_dZoom, 1.0);
    EXPECT_EQ(doc.m_nFeedDirection, kFeedUpright);
    // The properties are nine values separated by newlines. The printer and the linked bills are
    // empty, hence the newline at the start and the two in a row after the first 0. The feed
    // direction is not among them, so it is checked on the built document only.
    CFormDoc read;
    ASSERT_TRUE(read.LoadFromBytes(doc.SaveToBytes()));
    // Printer, check, linked bills, cheque, zoom, reminder, bill type, bookkeeping, device type.
    EXPECT_EQ(read.m_strProperties, "\n0\n\n1\n1.000000\n0\n1\n0\n1");
}

// The derived file lists D before B on purpose of order: B still takes the place it had in the
// base and D, new to it, goes to the end. C is dropped, which leaves A, B, D.
TEST_F(Descriptions, ABaseIsReplacedRemovedAndExtendedByName)
{
    Write("layouts/base.json", Page(R"(
        {"name": "A", "kind": "label", "rect": [1, 1, 10, 5], "text": "a"},
        {"name": "B", "kind": "label", "rect": [1, 10, 10, 5], "text": "b"},
        {"name": "C", "kind": "label", "rect": [1, 20, 10, 5], "text": "c"})",
                                    R"("billType": 1, "cheque": true,)"));
    // Lengths of the derived file are its own unit.
    Write("InitData/derived.json", QStringLiteral(R"({"base": "layouts/base.json", "unit": "0.1mm", "billType": 2,
        "parts": [
            {"name": "D", "kind": "edit", "rect": [100, 300, 200, 60]},
            {"name": "B", "kind": "label", "rect": [20, 100, 100, 50], "text": "b2"},
            {"name": "C", "remove": true}]})"));
    CFormDoc doc;
    QString error;
    ASSERT_TRUE(Build("InitData/derived.json", doc, &error)) << error.toStdString();
    ASSERT_EQ(doc.GetCount(), 3);
    EXPECT_EQ(doc.GetObjectAt(0)->m_strName, "A");
    // A comes from the base, whose numbers are millimetres: 1 and 1 + 10 become 10 and 110. The
    // derived file's unit of 0.1 mm must not be applied to it.
    EXPECT_EQ(doc.GetObjectAt(0)->m_rcTemplate, CRect(10, 10, 110, 60));
    EXPECT_EQ(doc.GetObjectAt(1)->m_strName, "B");   // in the base's place
    EXPECT_EQ(doc.GetObjectAt(1)->m_rcTemplate, CRect(20, 100, 120, 150));
    EXPECT_EQ(dynamic_cast<const CDesignLabel&>(*doc.GetObjectAt(1)).m_strText, "b2");
    EXPECT_EQ(doc.GetObjectAt(2)->m_strName, "D");
    EXPECT_EQ(doc.GetObjectAt(2)->m_rcTemplate, CRect(100, 300, 300, 360));
    EXPECT_EQ(doc.FindObject("C"), nullptr);
    // A top-level key in the derived file wins over the base's, and one it leaves out, such as
    // cheque below, is inherited.
    EXPECT_EQ(doc.m_nBillType, 2);
    EXPECT_EQ(doc.m_bCheque, 1);
    EXPECT_EQ(doc.m_nPageWidth, 2400);   // the base's page in the base's unit
}

TEST_F(Descriptions, WrongDescriptionsAreRefusedNamingTheFileAndThePart)
{
    // A part that is correct by itself, so that a row using it fails for the one reason the row is
    // about.
    const QString label = QStringLiteral(R"({"name": "L", "kind": "label", "rect": [1, 1, 10, 5], "text": "x"})");
    struct Row {
        const char* what;
        std::map<QString, QString> files;   // a.json is built
        // Fragments rather than whole messages, so wording can change while the file, the part and
        // the cause must still be named.
        QStringList expected;               // fragments of the message
    };
    // Positions in messages are in template units: [230, 70, 20, 20] ends at 250 mm, reported as
    // 2500 against a page 2400 wide. The broken JSON spans two lines so that the reported line
    // number means something. An error inside a base must name b.json, where it stands, although
    // a.json is the file being built.
    const Row rows[] = {
        {"broken JSON", {{"a.json", R"({"page": [240, 80],
              "parts": [)"}}, {"a.json", "JSON格式错误", "第2行"}},
        {"not an object", {{"a.json", "[1, 2]"}}, {"a.json", "JSON对象"}},
        {"no page", {{"a.json", QStringLiteral(R"({"parts": [%1]})").arg(label)}}, {"a.json", "page"}},
        {"no parts", {{"a.json", Page("")}}, {"a.json", "parts"}},
        {"unknown top-level key", {{"a.json", Page(label, R"("cheques": true,)")}}, {"a.json", "cheques"}},
        {"part without a name", {{"a.json", Page(R"({"kind": "label", "rect": [1, 1, 10, 5], "text": "x"})")}},
         {"a.json", "第1个部件", "name"}},
        {"part without a kind", {{"a.json", Page(R"({"name": "收款人", "rect": [1, 1, 10, 5]})")}},
         {"a.json", "收款人", "kind"}},
        {"unknown kind", {{"a.json", Page(R"({"name": "圆", "kind": "circle", "rect": [1, 1, 10, 5]})")}},
         {"a.json", "圆", "circle", "label"}},
        {"unknown key of the kind", {{"a.json", Page(R"({"name": "框", "kind": "rect", "rect": [1, 1, 10, 5], "colour": "#000000"})")}},
         {"a.json", "框", "colour"}},
        {"no rectangle", {{"a.json", Page(R"({"name": "E", "kind": "edit"})")}}, {"a.json", "E", "rect"}},
        {"rectangle off the page", {{"a.json", Page(R"({"name": "E", "kind": "edit", "rect": [230, 70, 20, 20]})")}},
         {"a.json", "E", "超出了页面", "右2500"}},
        {"negative position", {{"a.json", Page(R"({"name": "E", "kind": "edit", "rect": [-1, 0, 20, 6]})")}},
         {"a.json", "E", "超出了页面"}},
        {"line off the page", {{"a.json", Page(R"({"name": "线", "kind": "line", "line": [0, 0, 250, 0]})")}},
         {"a.json", "线", "超出了页面"}},
        {"length finer than 0.1 mm", {{"a.json", Page(R"({"name": "E", "kind": "edit", "rect": [12.34, 0, 20, 6]})")}},
         {"a.json", "E", "0.1毫米"}},
        {"smaller than the kind allows", {{"a.json", Page(R"({"name": "E", "kind": "edit", "rect": [1, 1, 2, 6]})")}},
         {"a.json", "E", "太小"}},
        {"wrong type of value", {{"a.json", Page(R"({"name": "E", "kind": "edit", "rect": [1, 1, 20, 6], "print": "yes"})")}},
         {"a.json", "E", "print", "true或false"}},
        {"unknown choice", {{"a.json", Page(R"({"name": "M", "kind": "amount", "rect": [1, 1, 70, 13], "highest": "兆"})")}},
         {"a.json", "M", "highest", "十亿"}},
        {"highest below lowest", {{"a.json", Page(R"({"name": "M", "kind": "amount", "rect": [1, 1, 70, 13], "highest": "十", "lowest": "万"})")}},
         {"a.json", "M", "最高位"}},
        {"date without its captions", {{"a.json", Page(R"({"name": "D", "kind": "date", "rect": [1, 1, 58, 6], "captions": [20]})")}},
         {"a.json", "D", "captions"}},
        {"formula naming no part", {{"a.json", Page(R"({"name": "E", "kind": "edit", "rect": [1, 1, 20, 6], "link": "金额*2"})")}},
         {"a.json", "E", "金额*2"}},
        {"same name twice", {{"a.json", Page(label + ',' + label)}}, {"a.json", "L", "重复"}},
        {"a record table's fixed field as a name", {{"a.json", Page(R"({"name": "备注", "kind": "dropdown", "rect": [1, 1, 20, 6]})")}},
         {"a.json", "备注", "固定字段"}},
        {"missing base", {{"a.json", R"({"base": "nope.json"})"}}, {"nope.json", "无法读取"}},
        {"base outside the folder", {{"a.json", R"({"base": "../a.json"})"}}, {"a.json", "../a.json", "相对路径"}},
        {"bases in a circle", {{"a.json", R"({"base": "b.json"})"}, {"b.json", R"({"base": "a.json"})"}},
         {"循环", "a.json → b.json → a.json"}},
        {"removing what the base lacks", {{"b.json", Page(label)}, {"a.json", R"({"base": "b.json", "parts": [{"name": "X", "remove": true}]})"}},
         {"a.json", "X", "不存在"}},
        {"error in the base", {{"b.json", Page(R"({"name": "E", "kind": "edit", "rect": [1, 1, 20, 6], "align": "middle"})")},
                               {"a.json", R"({"base": "b.json"})"}},
         {"b.json", "E", "align"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets its own folder, because a b.json left by an earlier row could otherwise
        // satisfy a base that a later row expects to be different.
        QTemporaryDir root;
        for (const auto& [name, json] : row.files) {
            QFile file(root.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(json.toUtf8());
        }
        // A template built before is emptied, attributes included.
        CFormDoc doc;
        // Both start at values other than zero; otherwise the zero checks at the end would pass
        // even if Build left the attributes untouched.
        doc.m_nPageWidth = 100;
        doc.m_nBillType = 7;
        QString error;
        EXPECT_FALSE(TemplateDescription::Build(root.path(), "a.json", doc, &error));
        for (const QString& fragment : row.expected)
            EXPECT_TRUE(error.contains(fragment)) << error.toStdString() << " lacks " << fragment.toStdString();
        EXPECT_EQ(doc.GetCount(), 0);
        EXPECT_EQ(doc.m_nPageWidth, 0);
        EXPECT_EQ(doc.m_nBillType, 0);
    }
}

} // namespace
