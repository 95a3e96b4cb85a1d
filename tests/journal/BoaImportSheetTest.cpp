// The statement import wizard's pages on a real file and a real account-set
// database: the separator reloads the file, a refused skip leaves the
// preview as it was, the fields and left-out rows chosen on the last page
// stay when the user goes back and forth, and Finish writes what they say.

#include "Interceptors.h"
#include "JournalFixture.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtRadioButton.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridImport.h"
#include "journal/CBoaImportSheet.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace StatementImport;

class BoaImportSheetTest : public ::testing::Test {
protected:
    JournalDb db;
    int account = db.AddAccount({.bookType = 1});
    QTemporaryDir dir;

    // Ten lines of "date;summary;debit;credit" under a names line.
    QString WriteFile()
    {
        const QString path = dir.filePath(QStringLiteral("bank.Txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("日期;摘要;借方;贷方\n");
        for (int i = 1; i <= 10; ++i)
            file.write(QStringLiteral("2026-03-%1;第%2笔;%3;\n").arg(i, 2, 10, QLatin1Char('0')).arg(i).arg(i * 100).toUtf8());
        return path;
    }

    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    // The list's entry chosen as a user's pick does (the activated signal).
    static void Choose(QComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    }
};

TEST_F(BoaImportSheetTest, PagesKeepTheirChoicesAndFinishWritesWhatTheySay)
{
    MessageLog messages(IDOK);
    CBoaImportSheet wizard(nullptr, FileKind::Text, WriteFile(), account);
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    ASSERT_EQ(wizard.CurrentPage(), int(CBoaImportSheet::kFirstPage));
    EXPECT_EQ(wizard.PageCaption(0), QStringLiteral("导入对账单－设置分隔符"));
    // Tab, the start separator, leaves each line in one column.
    EXPECT_EQ(wizard.SourceGrid().GetCols(0), 2);
    QTest::mouseClick(wizard.SeparatorButton(GridImport::kSeparatorOther), Qt::LeftButton);
    EXPECT_TRUE(wizard.OtherSeparatorEdit()->isEnabled());
    Type(wizard.OtherSeparatorEdit(), QStringLiteral(";"));
    EXPECT_EQ(wizard.m_strOtherSeparator, QStringLiteral(";"));
    EXPECT_EQ(wizard.SourceGrid().GetCols(0), 5);
    EXPECT_EQ(wizard.SourceGrid().GetRows(0), 12);

    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard.CurrentPage(), int(CBoaImportSheet::kRowPage));
    QTest::mouseClick(wizard.FirstRowNamesBox(), Qt::LeftButton);
    Type(wizard.SkipBottomEdit(), QStringLiteral("2"));
    CGridlet2000& preview = wizard.PreviewGrid();
    EXPECT_EQ(preview.GetRows(0), 9);  // the label row, 11 lines less the names and 2 at the bottom
    EXPECT_EQ(preview.GetCellText(2, 0, 0), QStringLiteral("摘要"));
    EXPECT_EQ(preview.GetCellText(2, 1, 0), QStringLiteral("第1笔"));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    // Nine at the bottom and two at the top are not fewer than the 11 lines.
    Type(wizard.SkipTopEdit(), QStringLiteral("2"));
    EXPECT_EQ(preview.GetRows(0), 7);
    Type(wizard.SkipBottomEdit(), QStringLiteral("9"));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("忽略行数不能多于内容行数。")});
    EXPECT_EQ(preview.GetRows(0), 7) << "the preview stays as it was";
    EXPECT_EQ(preview.GetCellText(2, 1, 0), QStringLiteral("第3笔"));
    Type(wizard.SkipTopEdit(), QStringLiteral("0"));
    Type(wizard.SkipBottomEdit(), QStringLiteral("0"));
    messages.Clear();

    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard.CurrentPage(), int(CBoaImportSheet::kFieldPage));
    EXPECT_TRUE(wizard.FinishButton()->isVisible());
    EXPECT_FALSE(wizard.NextButton()->isVisible());
    CGridlet2000& fields = wizard.FieldGrid();
    ASSERT_EQ(fields.GetRows(0), 11);
    EXPECT_EQ(wizard.TargetList()->count(), kTargetCount);
    EXPECT_EQ(wizard.TargetList()->currentIndex(), int(kNotImported));
    const int targets[] = {kDate, kSummary, kDebit, kCredit};
    for (int col = 1; col <= 4; ++col) {
        fields.MoveToCell(col, 1);
        Choose(wizard.TargetList(), targets[col - 1]);
    }
    fields.MoveToCell(3, 4);
    QTest::mouseClick(wizard.ExcludeRowBox(), Qt::LeftButton);
    EXPECT_EQ(fields.GetCellTag(0, 4, 0), QStringLiteral("1"));
    fields.MoveToCell(1, 5);
    EXPECT_EQ(wizard.ExcludeRowBox()->GetCheck(), 0);
    EXPECT_EQ(wizard.TargetList()->currentIndex(), int(kDate));
    fields.MoveToCell(2, 4);
    EXPECT_NE(wizard.ExcludeRowBox()->GetCheck(), 0);
    EXPECT_EQ(wizard.TargetList()->currentIndex(), int(kSummary));

    // Back and on again: the marks stay.
    QTest::mouseClick(wizard.BackButton(), Qt::LeftButton);
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.ColumnTargets(), (QList<int>{kDate, kSummary, kDebit, kCredit}));
    std::vector<bool> excluded(10, false);
    excluded[3] = true;
    EXPECT_EQ(wizard.ExcludedRows(), excluded);

    QTest::mouseClick(wizard.FinishButton(), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("导入完成!共导入数据9条。")});
    EXPECT_EQ(wizard.result(), int(QDialog::Accepted));
    // 100 + 200 + ... + 1000 yuan without the fourth line's 400.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT ") + kFenSumOfMoney + " FROM BookOfAccount WHERE BookType=2").toLongLong(),
              (5500 - 400) * 100);
    EXPECT_EQ(db.Value("SELECT COUNT(*) FROM BookOfAccount WHERE Summary='第4笔'").toInt(), 0);
}

TEST_F(BoaImportSheetTest, AFailedFinishStaysOnTheLastPageWithNothingWritten)
{
    MessageLog messages(IDOK);
    CBoaImportSheet wizard(nullptr, FileKind::Text, WriteFile(), account);
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    QTest::mouseClick(wizard.SeparatorButton(GridImport::kSeparatorOther), Qt::LeftButton);
    Type(wizard.OtherSeparatorEdit(), QStringLiteral(";"));
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard.CurrentPage(), int(CBoaImportSheet::kFieldPage));
    CGridlet2000& fields = wizard.FieldGrid();
    const int targets[] = {kDate, kSummary, kDebit, kCredit};
    for (int col = 1; col <= 4; ++col) {
        fields.MoveToCell(col, 1);
        Choose(wizard.TargetList(), targets[col - 1]);
    }
    // The names line is data here: its date cannot be read.
    QTest::mouseClick(wizard.FinishButton(), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("第1行第1列日期格式错误：日期")});
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_EQ(wizard.CurrentPage(), int(CBoaImportSheet::kFieldPage));
    EXPECT_EQ(db.Value("SELECT COUNT(*) FROM BookOfAccount").toInt(), 0);
}

} // namespace
