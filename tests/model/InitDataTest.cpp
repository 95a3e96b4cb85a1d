// The seed data InitData: the build tree holds what the descriptions give
// today; the sample cheque and every province's cheques open as templates and
// carry a cheque's parts on the cheque body, clear of the stub; the capital
// amount and the stub follow the amount box; the customer-data lists hold
// their column names; a generation that fails leaves the old tree alone.

#include "TemplateFixtures.h"
#include "FileBytes.h"

#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignEdit.h"
#include "model/CDesignLabel.h"
#include "model/InitDataGenerator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

const QString kSource = QStringLiteral(VELLIX_SOURCE_RESOURCES "/initdata-src");
const QString kBuilt = QStringLiteral(VELLIX_BINARY_DIR "/resources/InitData");

// The subfolders of InitData/支票 the province dialog offers.
const QStringList kProvinces = {
    "安徽省", "北京市", "福建省", "甘肃省", "广东省", "广西省", "贵州省", "海南省", "河北省", "河南省", "黑龙江省",
    "湖北省", "湖南省", "吉林省", "江苏省", "江西省", "辽宁省", "内蒙古", "宁夏", "青海省", "山东省", "山西省",
    "陕西省", "上海市", "四川省", "天津市", "西藏", "新疆", "云南省", "浙江省", "重庆市",
};

// The parts a cheque's data goes into, by name and kind; all of them print
// except the number the bank has printed.
struct ChequePart {
    const char* name;
    int kind;
    bool prints;
};
const ChequePart kChequeParts[] = {
    {"日期", kKindDate, true},      {"收款人全称", kKindDropdown, true}, {"金额", kKindCurrency, true},
    {"大写金额", kKindEdit, true},  {"用途", kKindDropdown, true},       {"支票密码", kKindPassword, true},
    {"支票号码", kKindDropdown, false},
};
// The parts a cheque template cannot do without.
const QStringList kRequired = {"金额", "用途", "日期", "支票号码", "收款人全称"};

// Every file and folder below a folder, relative to it.
QStringList Tree(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

CRect Normalized(const CRect& r)
{
    return CRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom));
}

// Checks a cheque template: attributes, the data parts on the page and on
// the cheque body, nothing across the perforation, captions not printed.
// Bill types are the account set's settlement kinds: 1 现金支票, 2 转账支票.
constexpr int kCashChequeType = 1;
constexpr int kTransferChequeType = 2;

void ExpectCheque(const QString& path, int billType, const QString& title)
{
    SCOPED_TRACE(path.toStdString());
    CFormDoc doc;
    QString error;
    ASSERT_TRUE(doc.LoadFromFile(path, &error)) << error.toStdString();
    EXPECT_EQ(doc.m_bCheque, 1);
    EXPECT_EQ(doc.m_nBillType, billType);
    EXPECT_EQ(doc.m_nPageWidth, 2400);
    EXPECT_EQ(doc.m_nPageHeight, 800);
    EXPECT_EQ(dynamic_cast<const CDesignLabel&>(*doc.FindObject("标题")).m_strText, title);

    const CDesignObject* perforation = doc.FindObject("骑缝线");
    ASSERT_NE(perforation, nullptr);
    ASSERT_EQ(perforation->m_nType, kKindLine);
    ASSERT_EQ(perforation->m_rcTemplate.left, perforation->m_rcTemplate.right);   // upright
    const int stub = perforation->m_rcTemplate.left;
    EXPECT_GT(stub, 0);
    EXPECT_LT(stub, doc.m_nPageWidth);

    for (const ChequePart& wanted : kChequeParts) {
        SCOPED_TRACE(wanted.name);
        const CDesignObject* part = doc.FindObject(QString::fromUtf8(wanted.name));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->m_nType, wanted.kind);
        EXPECT_EQ(part->m_bPrint != 0, wanted.prints);
        EXPECT_GE(part->m_rcTemplate.left, stub);   // on the cheque body
        EXPECT_LE(part->m_rcTemplate.right, doc.m_nPageWidth);
        EXPECT_GE(part->m_rcTemplate.top, 0);
        EXPECT_LE(part->m_rcTemplate.bottom, doc.m_nPageHeight);
    }
    for (const QString& name : kRequired)
        EXPECT_TRUE(doc.IsRequiredElement(doc.FindObject(name))) << name.toStdString();

    // The capital amount is the amount box's amount in Chinese capitals.
    const auto& capital = dynamic_cast<const CDesignEdit&>(*doc.FindObject("大写金额"));
    EXPECT_EQ(capital.m_strDataLink, "金额");
    EXPECT_EQ(capital.m_bNumeric, 1);
    EXPECT_EQ(capital.m_bAmountWords, 1);
    // The date in capitals with the 零 rules of cheque dates.
    EXPECT_EQ(dynamic_cast<const CDesignDate&>(*doc.FindObject("日期")).m_nFormat, 13);
    // The box typed into: 亿 down to 分.
    const auto& amount = dynamic_cast<const CDesignCurrency&>(*doc.FindObject("金额"));
    EXPECT_EQ(amount.m_nHighest, 10);
    EXPECT_EQ(amount.m_nLowest, 0);
    EXPECT_EQ(amount.m_bReadOnly, 0);

    for (int i = 0; i < doc.GetCount(); ++i) {
        const CDesignObject* part = doc.GetObjectAt(i);
        SCOPED_TRACE(part->m_strName.toStdString());
        const CRect r = Normalized(part->m_rcTemplate);
        if (part != perforation) {
            EXPECT_FALSE(r.left < stub && r.right > stub) << "crosses the perforation";
        }
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, doc.m_nPageWidth);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.bottom, doc.m_nPageHeight);
        // The form's own captions, rules and frames are printed already.
        if (part->m_nType == kKindLabel || part->m_nType == kKindLine || part->m_nType == kKindRect) {
            EXPECT_EQ(part->m_bPrint, 0);
        }
    }
}

TEST(InitData, TheBuildTreeHoldsWhatTheDescriptionsGive)
{
    QTemporaryDir out;
    const InitDataGenerator::Result result = InitDataGenerator::Generate(kSource, out.filePath("InitData"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const QStringList fresh = Tree(out.filePath("InitData"));
    ASSERT_EQ(Tree(kBuilt), fresh) << "the build did not write InitData from the current descriptions";
    for (const QString& entry : fresh) {
        if (QFileInfo(out.filePath("InitData/" + entry)).isFile()) {
            EXPECT_EQ(Bytes(kBuilt + '/' + entry), Bytes(out.filePath("InitData/" + entry))) << entry.toStdString();
        }
    }
    EXPECT_TRUE(fresh.contains("支票/样张.che"));
    // The account set's database is made with the set: its folder stays empty.
    EXPECT_TRUE(QFileInfo(kBuilt + "/记录").isDir());
    EXPECT_TRUE(Tree(kBuilt + "/记录").isEmpty());
}

TEST(InitData, TheSampleIsATransferChequeWithItsPartsOnTheBody)
{
    ExpectCheque(kBuilt + "/支票/样张.che", kTransferChequeType, "转账支票");
}

TEST(InitData, EveryProvinceHoldsBothCheques)
{
    const QStringList folders = QDir(kBuilt + "/支票").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_GE(folders.size(), 4);
    std::set<std::vector<int>> passwordPlaces;
    for (const QString& province : folders) {
        SCOPED_TRACE(province.toStdString());
        EXPECT_TRUE(kProvinces.contains(province));
        const QString folder = kBuilt + "/支票/" + province;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"现金支票.che", "转账支票.che"}));
        ExpectCheque(folder + "/转账支票.che", kTransferChequeType, "转账支票");
        ExpectCheque(folder + "/现金支票.che", kCashChequeType, "现金支票");
        CFormDoc doc;
        ASSERT_TRUE(doc.LoadFromFile(folder + "/转账支票.che"));
        const CRect r = doc.FindObject("支票密码")->m_rcTemplate;
        passwordPlaces.insert({r.left, r.top, r.right, r.bottom});
    }
    // Provincial forms are not all alike.
    EXPECT_GT(passwordPlaces.size(), 1u);
}

// What the bill view does when the amount is typed: every part hears of it.
TEST(InitData, TheCapitalAmountAndTheStubFollowTheAmountBox)
{
    TestBillView view;
    CFormDoc& doc = view.Doc();
    QString error;
    ASSERT_TRUE(doc.LoadFromFile(kBuilt + "/支票/样张.che", &error)) << error.toStdString();
    CDesignObject* amount = doc.FindObject("金额");
    ASSERT_NE(amount, nullptr);
    amount->SetText("1200");
    for (int i = 0; i < doc.GetCount(); ++i)
        doc.GetObjectAt(i)->SetValue(amount, "1200", 0);
    EXPECT_EQ(doc.FindObject("大写金额")->GetText(), "壹仟贰佰元整");
    EXPECT_EQ(doc.FindObject("存根金额")->GetText(), "￥1200.00");
}

TEST(InitData, CustomerListsHoldTheirColumnNamesAndNoRows)
{
    struct Row {
        const char* list;
        QStringList columns;
    };
    const Row rows[] = {
        // Column 1 is what other dialogs offer; the partners import fills 1 to 6.
        {"收款人列表", {"收款人全称", "收款人账号", "收款人开户银行", "联系人", "电话", "传真"}},
        // Column 4 so named takes the partners' addresses.
        {"汇款人列表", {"汇款人全称", "汇款人账号", "汇款人开户银行", "付款人地址", "电话", "传真"}},
        {"用途表", {"用途"}},
    };
    EXPECT_EQ(QDir(kBuilt + "/客户资料").entryList(QDir::Files).size(), qsizetype(std::size(rows)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.list);
        GridModel grid;
        const GridDocumentResult read =
            GridDocument::Load(kBuilt + "/客户资料/" + QString::fromUtf8(row.list) + ".gdl", grid);
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        EXPECT_EQ(grid.SheetCount(), 1);
        EXPECT_EQ(grid.SheetName(0), QString::fromUtf8(row.list));
        EXPECT_EQ(grid.Rows(0), 1);
        ASSERT_EQ(grid.Cols(0), row.columns.size() + 1);
        EXPECT_TRUE(grid.CellText(0, 0, 0).isEmpty());   // the label column
        for (int c = 0; c < row.columns.size(); ++c)
            EXPECT_EQ(grid.CellText(c + 1, 0, 0), row.columns[c]);
    }
}

// A small source tree for the generator.
class Generation : public testing::Test {
protected:
    void Write(const QString& relativePath, const QByteArray& bytes) const
    {
        const QString path = m_source.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void SetUp() override
    {
        Write("initdata.json", R"({"folders": ["记录", "支票"]})");
        Write("InitData/支票/a.che.json",
              R"({"page": [100, 50], "parts": [{"name": "L", "kind": "label", "rect": [1, 1, 10, 5], "text": "x"}]})");
        Write("InitData/客户资料/表.gdl.json", R"({"columns": ["名称"]})");
        QDir().mkpath(Output());
        QFile old(Output() + "/old.che");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString Output() const { return m_target.filePath("InitData"); }

    QTemporaryDir m_source;
    QTemporaryDir m_target;
};

TEST_F(Generation, ASuccessfulRunReplacesTheTreeWhole)
{
    const InitDataGenerator::Result result = InitDataGenerator::Generate(m_source.path(), Output());
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.written, QStringList({"客户资料/表.gdl", "支票/a.che"}));
    EXPECT_EQ(Tree(Output()), QStringList({"客户资料", "客户资料/表.gdl", "支票", "支票/a.che", "记录"}));
    EXPECT_EQ(Tree(m_target.path()), QStringList({"InitData", "InitData/客户资料", "InitData/客户资料/表.gdl",
                                                  "InitData/支票", "InitData/支票/a.che", "InitData/记录"}));
}

TEST_F(Generation, AFailedRunLeavesTheOldTreeAndNamesTheFile)
{
    struct Row {
        const char* what;
        const char* file;
        const char* json;
        const char* expected;
    };
    const Row rows[] = {
        {"bad template", "InitData/支票/b.che.json",
         R"({"page": [100, 50], "parts": [{"name": "E", "kind": "edit", "rect": [95, 1, 10, 6]}]})", "InitData/支票/b.che.json"},
        {"bad list", "InitData/客户资料/坏.gdl.json", R"({"columns": ["名称", "名称"]})", "InitData/客户资料/坏.gdl.json"},
        {"list with unknown key", "InitData/客户资料/坏.gdl.json", R"({"rows": []})", "rows"},
        {"not a description", "InitData/支票/readme.txt", "x", "InitData/支票/readme.txt"},
        {"bad folder list", "initdata.json", R"({"folders": ["../x"]})", "initdata.json"},
    };
    const QByteArray tree = Bytes(m_source.filePath("initdata.json"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Write(QString::fromUtf8(row.file), row.json);
        const InitDataGenerator::Result result = InitDataGenerator::Generate(m_source.path(), Output());
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(row.expected))) << result.error.toStdString();
        // The old tree stays, and nothing of the new one is left beside it.
        EXPECT_EQ(Tree(m_target.path()), QStringList({"InitData", "InitData/old.che"}));
        if (QString::fromUtf8(row.file) == "initdata.json")
            Write("initdata.json", tree);
        else
            QFile::remove(m_source.filePath(QString::fromUtf8(row.file)));
    }
}

TEST_F(Generation, ProgramFilesAreTheLayoutsLyingDirectlyInTheirFolder)
{
    Write("ProgramFolder/x.def.json",
          R"({"page": [100, 50], "parts": [{"name": "L", "kind": "label", "rect": [1, 1, 10, 5], "text": "x"}]})");
    const QString output = m_target.filePath("ProgramFolder");
    InitDataGenerator::Result result = InitDataGenerator::GenerateProgramFiles(m_source.path(), output);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.written, QStringList{"x.def"});
    CFormDoc doc;
    ASSERT_TRUE(doc.LoadFromFile(output + "/x.def"));
    EXPECT_EQ(doc.m_nPageWidth, 1000);

    // Anything else there stops the run and keeps the old files.
    const char* const wrong[] = {"ProgramFolder/sub/y.def.json", "ProgramFolder/y.che.json"};
    for (const char* file : wrong) {
        Write(QString::fromUtf8(file), "{}");
        result = InitDataGenerator::GenerateProgramFiles(m_source.path(), output);
        EXPECT_FALSE(result.ok) << file;
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(file))) << result.error.toStdString();
        EXPECT_EQ(Tree(output), QStringList{"x.def"});
        QFile::remove(m_source.filePath(QString::fromUtf8(file)));
    }
}

TEST(InitData, TheBuildHoldsTheStartingLayoutsOfTheCurrentDescriptions)
{
    QTemporaryDir out;
    const InitDataGenerator::Result result = InitDataGenerator::GenerateProgramFiles(kSource, out.filePath("P"));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.written, QStringList({"Newcheque.def", "NewchequeNoStub.def", "cheque.def", "chequeNoStub.def"}));
    const QString built = QFileInfo(kBuilt).absolutePath() + "/ProgramFolder";
    for (const QString& file : result.written)
        EXPECT_EQ(Bytes(built + '/' + file), Bytes(out.filePath("P/" + file))) << file.toStdString();
}

} // namespace
