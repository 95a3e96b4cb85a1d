// The customising dialog of the quick selection bar without a window: the
// edits filled from a chosen template, the rows added, deleted, moved and
// changed with the row buttons that follow, and ShortBar.INI written anew.
#include "view/CShortBarDlgModel.h"
#include "view/ShortBarFile.h"
#include "view/ShortBarImages.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "core/CAppState.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

struct RowText {
    const char* file;
    const char* description;
    const char* shortName;
    int image;
};

class ShortBarDlgModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedSet = AppState().m_strAccountSet;
        AppState().m_strAccountSet = QStringLiteral("甲");
        m_set = m_program.MakeAccountSet(QStringLiteral("甲"));
    }
    void TearDown() override { AppState().m_strAccountSet = m_savedSet; }

    QString Ini() const { return m_set + QStringLiteral("/ShortBar.INI"); }
    void WriteIni(const QString& text) const
    {
        m_program.WriteFile(QStringLiteral("帐套/甲/ShortBar.INI"), ToGb18030(text));
    }
    // A model holding rows A, B, C (images 1, 2, 3), read from the file.
    void LoadThree()
    {
        WriteIni(QStringLiteral("[ShortBar]\nNum=3\n"
                                "FileName1=支票\\A.che\nDescription1=甲支票\nShortName1=A\nImageID1=1\n"
                                "FileName2=支票\\B.che\nDescription2=乙支票\nShortName2=B\nImageID2=2\n"
                                "FileName3=支票\\C.che\nDescription3=丙支票\nShortName3=C\nImageID3=3\n"));
        m_model.Load();
    }
    void ExpectRows(const std::vector<RowText>& expected) const
    {
        ASSERT_EQ(m_model.Rows().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const SHORTBARBUTTON& row = m_model.Rows()[i];
            EXPECT_EQ(row.strFile, QString::fromUtf8(expected[i].file)) << "row " << i;
            EXPECT_EQ(row.strDescription, QString::fromUtf8(expected[i].description)) << "row " << i;
            EXPECT_EQ(row.strShortName, QString::fromUtf8(expected[i].shortName)) << "row " << i;
            EXPECT_EQ(row.nImage, expected[i].image) << "row " << i;
        }
    }
    // Up, down, delete, modify.
    void ExpectButtons(bool up, bool down, bool del, bool modify) const
    {
        EXPECT_EQ(m_model.m_bCanMoveUp, up);
        EXPECT_EQ(m_model.m_bCanMoveDown, down);
        EXPECT_EQ(m_model.m_bCanDelete, del);
        EXPECT_EQ(m_model.m_bCanModify, modify);
    }

    TempProgram m_program;
    QString m_savedSet, m_set;
    CShortBarDlgModel m_model;
};

TEST_F(ShortBarDlgModelTest, OpensWithTheFileEntriesNothingSelectedAndTheRowButtonsOff)
{
    WriteIni(QStringLiteral("[ShortBar]\nNum=3\n"
                            "FileName1=支票\\北京市\\转账支票.che\nDescription1=转账支票\nShortName1=转账\nImageID1=5\n"
                            "FileName2=\nDescription2=空\nShortName2=空\nImageID2=6\n"
                            "FileName3=支票\\电汇.che\nDescription3=电汇凭证\nShortName3=电汇\n"));
    m_model.Load();
    ExpectRows({{"支票\\北京市\\转账支票.che", "转账支票", "转账", 5}, {"支票\\电汇.che", "电汇凭证", "电汇", 0}});
    EXPECT_EQ(CShortBarDlgModel::PositionText(0), "1");
    EXPECT_EQ(CShortBarDlgModel::PositionText(1), "2");
    EXPECT_EQ(m_model.m_nSel, -1);
    EXPECT_EQ(m_model.m_nIcon, 0);
    EXPECT_TRUE(m_model.m_strBillName.isEmpty());
    ExpectButtons(false, false, false, false);
}

TEST_F(ShortBarDlgModelTest, AChosenTemplateFillsPathNameAndDefaultShortName)
{
    const struct {
        const char* name;
        const char* below;      // below the account set's folder
        const char* stored;
        const char* billName;
        const char* shortName;  // the edit held "旧" before
    } rows[] = {
        {"keyword after the start", "支票/北京市/转账支票.che", "支票\\北京市\\转账支票.che", "转账支票", "支票"},
        {"keyword at the start keeps the edit", "支票/支票样本.che", "支票\\支票样本.che", "支票样本", "旧"},
        {"进帐单 offers 进账单", "支票/中国银行进帐单.che", "支票\\中国银行进帐单.che", "中国银行进帐单", "进账单"},
        {"cut before the last dot", "支票/2006.1/工行电汇.v2.che", "支票\\2006.1\\工行电汇.v2.che", "工行电汇.v2", "电汇"},
        {"no keyword keeps the edit", "支票/备忘.che", "支票\\备忘.che", "备忘", "旧"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_model.m_strShortName = QStringLiteral("旧");
        m_model.OnChoose(m_set + '/' + QString::fromUtf8(row.below));
        EXPECT_EQ(m_model.m_strPath, QString::fromUtf8(row.stored));
        EXPECT_EQ(m_model.m_strBillName, QString::fromUtf8(row.billName));
        EXPECT_EQ(m_model.m_strShortName, QString::fromUtf8(row.shortName));
    }
}

TEST_F(ShortBarDlgModelTest, AddingWithoutABillSaysSoAndAddsNothing)
{
    MessageLog messages;
    m_model.m_strShortName = QStringLiteral("简");
    EXPECT_FALSE(m_model.OnAdd());
    EXPECT_TRUE(m_model.Rows().empty());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("请先选择票据后再添加。"));
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_OK | MB_ICONINFORMATION));
}

TEST_F(ShortBarDlgModelTest, AnAddedRowTakesTheEditsAndTurnsTheRowButtonsOff)
{
    LoadThree();
    m_model.OnRowChanged(1);
    ExpectButtons(true, true, true, true);
    m_model.OnChoose(m_set + QStringLiteral("/支票/北京市/转账支票.che"));
    m_model.m_strShortName = QStringLiteral("转账");
    m_model.m_nIcon = 4;
    ASSERT_TRUE(m_model.OnAdd());
    ExpectRows({{"支票\\A.che", "甲支票", "A", 1},
                {"支票\\B.che", "乙支票", "B", 2},
                {"支票\\C.che", "丙支票", "C", 3},
                {"支票\\北京市\\转账支票.che", "转账支票", "转账", 5}});
    EXPECT_EQ(m_model.m_nSel, 3);
    ExpectButtons(false, false, false, false);
    // The edits keep what was typed, not the new row's reading of it.
    EXPECT_EQ(m_model.m_strShortName, QStringLiteral("转账"));
    EXPECT_EQ(m_model.m_nIcon, 4);
    EXPECT_FALSE(m_model.m_bAdding);
}

TEST_F(ShortBarDlgModelTest, ASelectedRowAddedAgainIsCopiedAndDuplicatesAreAllowed)
{
    LoadThree();
    m_model.OnRowChanged(1);
    EXPECT_EQ(m_model.m_strBillName, QStringLiteral("乙支票"));
    EXPECT_EQ(m_model.m_strShortName, QStringLiteral("B"));
    EXPECT_EQ(m_model.m_strPath, QStringLiteral("支票\\B.che"));
    EXPECT_EQ(m_model.m_nIcon, 1);
    ASSERT_TRUE(m_model.OnAdd());
    ASSERT_TRUE(m_model.OnAdd());
    ExpectRows({{"支票\\A.che", "甲支票", "A", 1},
                {"支票\\B.che", "乙支票", "B", 2},
                {"支票\\C.che", "丙支票", "C", 3},
                {"支票\\B.che", "乙支票", "B", 2},
                {"支票\\B.che", "乙支票", "B", 2}});
}

TEST_F(ShortBarDlgModelTest, MovingSwapsTheRowWithItsNeighbourAndTheButtonsFollow)
{
    struct Step {
        const char* name;
        bool up;  // else down
        std::vector<RowText> rows;
        int sel;
        bool canUp, canDown;
    };
    const Step steps[] = {
        {"C up to the middle", true, {{"支票\\A.che", "甲支票", "A", 1}, {"支票\\C.che", "丙支票", "C", 3}, {"支票\\B.che", "乙支票", "B", 2}}, 1, true, true},
        {"C up to the top", true, {{"支票\\C.che", "丙支票", "C", 3}, {"支票\\A.che", "甲支票", "A", 1}, {"支票\\B.che", "乙支票", "B", 2}}, 0, false, true},
        {"C at the top stays", true, {{"支票\\C.che", "丙支票", "C", 3}, {"支票\\A.che", "甲支票", "A", 1}, {"支票\\B.che", "乙支票", "B", 2}}, 0, false, true},
        {"C down again", false, {{"支票\\A.che", "甲支票", "A", 1}, {"支票\\C.che", "丙支票", "C", 3}, {"支票\\B.che", "乙支票", "B", 2}}, 1, true, true},
        {"C down to the bottom", false, {{"支票\\A.che", "甲支票", "A", 1}, {"支票\\B.che", "乙支票", "B", 2}, {"支票\\C.che", "丙支票", "C", 3}}, 2, true, false},
        {"C at the bottom stays", false, {{"支票\\A.che", "甲支票", "A", 1}, {"支票\\B.che", "乙支票", "B", 2}, {"支票\\C.che", "丙支票", "C", 3}}, 2, true, false},
    };
    LoadThree();
    m_model.OnRowChanged(2);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.up)
            m_model.OnMoveUp();
        else
            m_model.OnMoveDown();
        ExpectRows(step.rows);
        EXPECT_EQ(m_model.m_nSel, step.sel);
        EXPECT_EQ(m_model.m_bCanMoveUp, step.canUp);
        EXPECT_EQ(m_model.m_bCanMoveDown, step.canDown);
        EXPECT_TRUE(m_model.m_bCanDelete);
        EXPECT_FALSE(m_model.m_bCanModify);
        EXPECT_FALSE(m_model.m_bMoving);
        // The edits still show the row that moved.
        EXPECT_EQ(m_model.m_strShortName, QStringLiteral("C"));
    }
    // The positions count from the top whatever moved.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(CShortBarDlgModel::PositionText(r), QString::number(r + 1));
}

TEST_F(ShortBarDlgModelTest, ARowChangeWhileMovingIsIgnored)
{
    LoadThree();
    m_model.OnRowChanged(0);
    m_model.m_bMoving = true;
    m_model.OnRowChanged(2);
    EXPECT_EQ(m_model.m_nSel, 0);
    EXPECT_EQ(m_model.m_strShortName, QStringLiteral("A"));
}

TEST_F(ShortBarDlgModelTest, DeletingRenumbersAndTheLastRowIsReportedLast)
{
    LoadThree();
    m_model.OnRowChanged(0);
    m_model.OnDelete();
    ExpectRows({{"支票\\B.che", "乙支票", "B", 2}, {"支票\\C.che", "丙支票", "C", 3}});
    // Renumbering sets every row's position, so the last row is the one reported.
    EXPECT_EQ(m_model.m_nSel, 1);
    EXPECT_EQ(m_model.m_strShortName, QStringLiteral("C"));
    ExpectButtons(true, false, true, true);
    m_model.OnDelete();
    ExpectRows({{"支票\\B.che", "乙支票", "B", 2}});
    EXPECT_EQ(m_model.m_nSel, 0);
    ExpectButtons(false, false, true, true);
    m_model.OnDelete();
    EXPECT_TRUE(m_model.Rows().empty());
    EXPECT_EQ(m_model.m_nSel, -1);
    ExpectButtons(false, false, false, false);
    m_model.OnDelete();  // nothing left to delete
    EXPECT_TRUE(m_model.Rows().empty());
}

TEST_F(ShortBarDlgModelTest, ModifyingGivesTheSelectedRowTheEdits)
{
    LoadThree();
    m_model.OnModify();  // nothing selected: nothing changes
    m_model.OnRowChanged(1);
    m_model.OnChoose(m_set + QStringLiteral("/支票/上海市/现金支票.che"));
    m_model.m_strShortName = QStringLiteral("现金");
    m_model.m_nIcon = 38;
    m_model.OnModify();
    ExpectRows({{"支票\\A.che", "甲支票", "A", 1},
                {"支票\\上海市\\现金支票.che", "现金支票", "现金", 39},
                {"支票\\C.che", "丙支票", "C", 3}});
    EXPECT_EQ(m_model.m_nSel, 1);
}

TEST_F(ShortBarDlgModelTest, AnImageOutsideTheComboSelectsNoIconAndAddsImageZero)
{
    WriteIni(QStringLiteral("[ShortBar]\nNum=2\nFileName1=支票\\A.che\nDescription1=甲\n"
                            "FileName2=支票\\B.che\nDescription2=乙\nImageID2=45\n"));
    m_model.Load();
    for (int row : {0, 1}) {
        m_model.OnRowChanged(row);
        EXPECT_EQ(m_model.m_nIcon, CShortBarDlgModel::kNoIcon) << row;
    }
    ASSERT_TRUE(m_model.OnAdd());
    EXPECT_EQ(m_model.Rows().back().nImage, 0);
}

TEST_F(ShortBarDlgModelTest, OkWritesTheRowsInOrderAndTheBarReadsThemBack)
{
    LoadThree();
    m_model.OnRowChanged(2);
    m_model.OnMoveUp();  // A, C, B
    m_model.OnRowChanged(0);
    m_model.OnDelete();  // C, B
    m_model.OnChoose(m_set + QStringLiteral("/支票/中国银行进帐单.che"));
    m_model.m_nIcon = 6;
    ASSERT_TRUE(m_model.OnAdd());  // C, B, 进帐单
    ASSERT_TRUE(m_model.OnOK());

    const QList<std::pair<QString, QString>> expected = {
        {"FileName1", "支票\\C.che"}, {"Description1", "丙支票"}, {"ShortName1", "C"}, {"ImageID1", "3"},
        {"FileName2", "支票\\B.che"}, {"Description2", "乙支票"}, {"ShortName2", "B"}, {"ImageID2", "2"},
        {"FileName3", "支票\\中国银行进帐单.che"}, {"Description3", "中国银行进帐单"}, {"ShortName3", "进账单"},
        {"ImageID3", "7"}, {"Num", "3"},
    };
    EXPECT_EQ(Profile::SectionEntries(Ini(), "ShortBar"), expected);

    const std::vector<SHORTBARBUTTON> read = ReadShortBarButtons();
    ASSERT_EQ(read.size(), 3u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].strFile, m_model.Rows()[i].strFile);
        EXPECT_EQ(read[i].strDescription, m_model.Rows()[i].strDescription);
        EXPECT_EQ(read[i].strShortName, m_model.Rows()[i].strShortName);
        EXPECT_EQ(read[i].nImage, m_model.Rows()[i].nImage);
        EXPECT_EQ(read[i].nCommand, 9001 + int(i));
    }
    CShortBarDlgModel again;
    again.Load();
    EXPECT_EQ(again.RowCount(), 3);
    EXPECT_EQ(again.Rows()[2].strShortName, QStringLiteral("进账单"));
}

TEST_F(ShortBarDlgModelTest, OkWithNoRowsWritesOnlyNum)
{
    LoadThree();
    for (int i = 0; i < 3; ++i) {
        m_model.OnRowChanged(0);
        m_model.OnDelete();
    }
    ASSERT_TRUE(m_model.OnOK());
    EXPECT_EQ(Profile::SectionEntries(Ini(), "ShortBar"), (QList<std::pair<QString, QString>>{{"Num", "0"}}));
}

TEST_F(ShortBarDlgModelTest, RowsPastTheTwentiethAreKeptAndWritten)
{
    // The list itself has no limit; the bar shows a button past the twentieth disabled.
    const int rows = kShortBarMaxBillButtons + 1;
    for (int i = 1; i <= rows; ++i) {
        m_model.OnChoose(m_set + QStringLiteral("/支票/票%1.che").arg(i));
        m_model.m_strShortName = QStringLiteral("票%1").arg(i);
        ASSERT_TRUE(m_model.OnAdd());
    }
    ASSERT_TRUE(m_model.OnOK());
    EXPECT_EQ(Profile::GetInt(Ini(), "ShortBar", "Num", -1), rows);
    const std::vector<SHORTBARBUTTON> read = ReadShortBarButtons();
    ASSERT_EQ(int(read.size()), rows);
    EXPECT_EQ(read.back().strFile, QStringLiteral("支票\\票21.che"));
    EXPECT_EQ(read.back().nCommand, 9021);
}

TEST_F(ShortBarDlgModelTest, AFailedWriteIsReportedAndTheOldFileStays)
{
    LoadThree();
    const QByteArray before = [&] {
        QFile file(Ini());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    m_model.OnRowChanged(0);
    m_model.OnDelete();
    // A folder where the new file would be written beside the old one.
    ASSERT_TRUE(QDir().mkpath(Ini() + QStringLiteral(".new/x")));
    MessageLog messages;
    EXPECT_FALSE(m_model.OnOK());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].text.startsWith(QStringLiteral("快速选择栏未能保存")));
    EXPECT_TRUE(messages.Messages()[0].text.contains(Ini()));
    QFile file(Ini());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(m_model.RowCount(), 2);  // what the user arranged is still there

    ASSERT_TRUE(QDir(Ini() + QStringLiteral(".new")).removeRecursively());
    EXPECT_TRUE(m_model.OnOK());
    EXPECT_EQ(Profile::GetInt(Ini(), "ShortBar", "Num", -1), 2);
}

TEST(ShortBarImages, FortyDistinctImagesOfThirtyTwoPixels)
{
    QSet<QByteArray> seen;
    for (int image = 0; image <= kShortBarBillImages; ++image) {
        const QIcon icon = ShortBarImage(image);
        ASSERT_FALSE(icon.isNull()) << image;
        const QImage pixels = icon.pixmap(kShortBarImageSize, kShortBarImageSize).toImage();
        EXPECT_EQ(pixels.size(), QSize(32, 32)) << image;
        seen.insert(QByteArray(reinterpret_cast<const char*>(pixels.constBits()), int(pixels.sizeInBytes())));
    }
    EXPECT_EQ(seen.size(), 40);
    EXPECT_TRUE(ShortBarImage(-1).isNull());
    EXPECT_TRUE(ShortBarImage(40).isNull());
}

} // namespace
