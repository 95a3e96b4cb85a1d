// Batch rows copied into the bill: the text each kind of part takes for a
// number from the grid, and one row filled into a real view's parts.
#include "printing/BatchRowFill.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "model/CDesignBarCode.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignEdit.h"
#include "model/CDesignImage.h"
#include "model/CDesignLabel.h"
#include "model/CDesignPassword.h"
#include "model/CFormDoc.h"
#include "model/FieldText.h"
#include "platform/OleDate.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(BatchNumberText, EachKindFormatsTheCellsNumberItsOwnWay)
{
    CDesignEdit numericEdit;
    numericEdit.m_bNumeric = 1;
    CDesignEdit textEdit;
    textEdit.m_bNumeric = 0;
    CDesignDropdown dropdown;
    CDesignCurrency amount;
    CDesignBarCode barCode;
    CDesignPassword password;
    CDesignLabel label;
    CDesignImage picture;
    CDesignDate date;
    struct Row {
        const char* name;
        const CDesignObject* part;
        double number;
        const char* expected;
    };
    const Row rows[] = {
        {"NumericEditWhole", &numericEdit, 5, "5"},
        {"TextEditWhole", &textEdit, 5, "5"},
        {"NumericEditHalf", &numericEdit, 5.5, "5.5"},
        {"TextEditHalf", &textEdit, 5.5, "5.5"},
        // Two decimals in a numeric field, seven in a text field.
        {"NumericEditTwoDecimals", &numericEdit, 1.23456, "1.23"},
        {"TextEditSevenDecimals", &textEdit, 1.23456789, "1.2345679"},
        {"NumericEditZero", &numericEdit, 0, "0"},
        {"NumericEditTens", &numericEdit, 120, "120"},
        {"NumericEditNegative", &numericEdit, -2.5, "-2.5"},
        {"NumericEditTrailingZeroDropped", &numericEdit, 2.10, "2.1"},
        {"NumericEditBarePointDropped", &numericEdit, 7.001, "7"},
        {"DropdownWhole", &dropdown, 5, "5"},
        {"DropdownFraction", &dropdown, 0.25, "0.25"},
        {"AmountKeepsCents", &amount, 5, "5.00"},
        {"AmountRounds", &amount, 12.345678, "12.35"},
        {"BarCodeRounds", &barCode, 5.6, "6"},
        {"BarCodeWhole", &barCode, 123, "123"},
        {"PasswordTruncates", &password, 123.9, "123"},
        {"PasswordNegativeTruncates", &password, -7.8, "-7"},
        {"DateIsTheDayNumber", &date, 45000.5, "45000.500000"},
        {"LabelTakesNothing", &label, 5, ""},
        {"PictureTakesNothing", &picture, 5, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BatchNumberText(*row.part, row.number), QString::fromUtf8(row.expected));
    }
}

// A part that keeps the change notices it hears.
class NoticeLog : public CDesignLabel {
public:
    // A kind without number handling that shows a text.
    QString GetText() const override { return m_strText; }
    void SetValue(CDesignObject* changed, const QString& text, int message) override
    {
        if (message == kPartChangedMessage && changed)
            notices << changed->m_strName + QLatin1Char('=') + text;
    }
    QStringList notices;
};

class BatchRowFill : public testing::Test {
protected:
    void SetUp() override
    {
        m_rights = AppState().m_nRights;
        AppState().m_nRights = kAllRights;
        m_doc.OnNewDocument();
        CFormDoc& form = m_doc.GetFormDoc();
        form.m_nPageWidth = 2000;
        form.m_nPageHeight = 1000;
        auto payee = std::make_unique<CDesignEdit>(CRect(10, 10, 200, 40));
        payee->m_strName = QStringLiteral("收款人");
        payee->m_bNumeric = 0;
        form.InsertObject(std::move(payee));
        auto amount = std::make_unique<CDesignCurrency>(CRect(10, 50, 200, 80));
        amount->m_strName = QStringLiteral("金额");
        form.InsertObject(std::move(amount));
        auto date = std::make_unique<CDesignDate>(CRect(10, 90, 200, 120));
        date->m_strName = QStringLiteral("日期");
        form.InsertObject(std::move(date));
        auto log = std::make_unique<NoticeLog>();
        log->m_strName = QStringLiteral("记录");
        m_log = log.get();
        form.InsertObject(std::move(log));
        m_view = std::make_unique<CChequeView>(m_doc);
        m_view->OnInitialUpdate();
        CGridlet2000* grid = m_view->BatchGrid();
        ASSERT_NE(grid, nullptr);
        grid->SetCols(5, 0);
        grid->SetRows(5, 0);
        grid->SetCellText(1, 0, 0, QStringLiteral("收款人"));
        grid->SetCellText(2, 0, 0, QStringLiteral("金额"));
        grid->SetCellText(3, 0, 0, QStringLiteral("日期"));
        grid->SetCellText(4, 0, 0, QStringLiteral("不是部件"));
    }
    void TearDown() override { AppState().m_nRights = m_rights; }

    CFormDoc& Form() { return m_doc.GetFormDoc(); }
    CGridlet2000& Grid() { return *m_view->BatchGrid(); }

    TempProgram m_program;
    std::int16_t m_rights = 0;
    CChequeDoc m_doc;
    std::unique_ptr<CChequeView> m_view;
    NoticeLog* m_log = nullptr;
};

TEST_F(BatchRowFill, CopiesTextsAndNumbersIntoTheNamedParts)
{
    Grid().SetCellText(1, 1, 0, QStringLiteral("甲公司"));
    Grid().SetCellNumber(2, 1, 0, 5);
    Grid().SetCellText(4, 1, 0, QStringLiteral("无处可去"));
    // 45658 is 1 January 2025.
    Grid().SetCellNumber(3, 1, 0, 45658);
    ASSERT_TRUE(FillBillFromBatchRow(*m_view, 1, false));
    EXPECT_EQ(Form().FindObject(QStringLiteral("收款人"))->GetText(), QStringLiteral("甲公司"));
    auto* date = dynamic_cast<CDesignDate*>(Form().FindObject(QStringLiteral("日期")));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->GetDate().date(), QDate(2025, 1, 1));
    // Each changed part is announced once with the text it took; the column
    // whose heading names no part is not.
    EXPECT_EQ(m_log->notices, (QStringList{QStringLiteral("收款人=甲公司"), QStringLiteral("金额=5.00"),
                                           QStringLiteral("日期=45658.000000")}));
}

TEST_F(BatchRowFill, UnchangedPartsAreAnnouncedOnlyWhenAskedTo)
{
    Grid().SetCellText(1, 1, 0, QStringLiteral("甲公司"));
    Grid().SetCellText(1, 2, 0, QStringLiteral("甲公司"));
    ASSERT_TRUE(FillBillFromBatchRow(*m_view, 1, false));
    m_log->notices.clear();
    // The same payee again: no notice, unless every cell is to be announced.
    ASSERT_TRUE(FillBillFromBatchRow(*m_view, 2, false));
    EXPECT_FALSE(m_log->notices.contains(QStringLiteral("收款人=甲公司")));
    ASSERT_TRUE(FillBillFromBatchRow(*m_view, 2, true));
    EXPECT_TRUE(m_log->notices.contains(QStringLiteral("收款人=甲公司")));
}

TEST_F(BatchRowFill, EmptyRowsAreReportedAndADateAloneIsNotEmpty)
{
    // Row 3 empty but for the column that names no part.
    Grid().SetCellText(4, 3, 0, QStringLiteral("x"));
    EXPECT_FALSE(FillBillFromBatchRow(*m_view, 3, false));
    Grid().SetCellNumber(3, 4, 0, 45658);
    EXPECT_TRUE(FillBillFromBatchRow(*m_view, 4, false));
}

// A date typed as text into a batch cell: a date sets the part's date and is
// announced as its day number, so that dates computed from it follow; any
// other text leaves the date alone and is refused naming the part.
TEST_F(BatchRowFill, DateTextsAreTakenAsTypedDatesOrRefused)
{
    auto* date = dynamic_cast<CDesignDate*>(Form().FindObject(QStringLiteral("日期")));
    ASSERT_NE(date, nullptr);
    const QDate held(2024, 2, 3);
    struct Row {
        const char* name;
        const char* cell;
        QDate expected;  // invalid: refused
    };
    const Row rows[] = {
        {"Dashes", "2026-12-25", QDate(2026, 12, 25)},
        {"Slashes", "2026/1/5", QDate(2026, 1, 5)},
        {"ChineseCaptions", "2026年3月9日", QDate(2026, 3, 9)},
        {"DigitsOnly", "20270305", QDate(2027, 3, 5)},
        {"LetterInTheYear", "20x9-1-1", QDate()},
        {"NoDateAtAll", "服务费", QDate()},
        {"NoSuchDay", "2026-02-30", QDate()},
    };
    for (const bool batchWindow : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (batchWindow ? " batch window" : " batch grid"));
            date->SetDate(QDateTime(held, QTime(0, 0)));
            Grid().SetCellText(3, 1, 0, QString::fromUtf8(row.cell));
            m_log->notices.clear();
            QString refusal;
            const bool filled = batchWindow ? FillBillFromGridRow(*m_view, Grid(), 1, &refusal)
                                            : FillBillFromBatchRow(*m_view, 1, false, &refusal);
            EXPECT_TRUE(filled);
            if (row.expected.isValid()) {
                EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
                EXPECT_EQ(date->GetDate().date(), row.expected);
                const double day = ToOleDate(QDateTime(row.expected, QTime(0, 0)));
                EXPECT_TRUE(m_log->notices.contains(QStringLiteral("日期=") + QString::asprintf("%f", day)))
                    << m_log->notices.join(' ').toStdString();
            } else {
                EXPECT_EQ(refusal, QStringLiteral("“日期”不是有效的日期，不能套打。"));
                EXPECT_EQ(date->GetDate().date(), held);
            }
        }
    }
}

TEST_F(BatchRowFill, ASheetWithoutDataColumnsGivesNothing)
{
    Grid().SetCols(1, 0);
    EXPECT_FALSE(FillBillFromBatchRow(*m_view, 1, false));
    EXPECT_TRUE(m_log->notices.isEmpty());
}

} // namespace

namespace {

// The batch window's row fill: numbers take the field's own decimals, parts
// without number handling stay as they are and count as empty.
TEST_F(BatchRowFill, GridRowsOfTheBatchWindowTakeTheFieldsDecimals)
{
    auto* payee = dynamic_cast<CDesignEdit*>(Form().FindObject(QStringLiteral("收款人")));
    ASSERT_NE(payee, nullptr);
    Grid().SetCellText(4, 0, 0, QStringLiteral("记录"));
    struct Row {
        const char* name;
        bool numericPayee;
        int payeeDecimals;
        double payeeNumber;  // into 收款人
        double amount;       // into 金额 (down to 分: two decimals); 0 leaves it empty
        const char* payeeText;
        const char* amountText;
    };
    const Row rows[] = {
        {"TextEditNoDecimals", false, 2, 12.4, 0, "12", ""},
        {"NumericEditItsDecimals", true, 3, 1.23456, 5, "1.235", "5.00"},
        {"NumericEditNoDecimals", true, 0, 7.6, 7.1, "8", "7.10"},
    };
    int gridRow = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        payee->m_bNumeric = row.numericPayee ? 1 : 0;
        payee->m_nDecimals = row.payeeDecimals;
        payee->m_bAmountWords = 0;
        payee->RepositionChild();
        Grid().SetCellNumber(1, gridRow, 0, row.payeeNumber);
        if (row.amount != 0)
            Grid().SetCellNumber(2, gridRow, 0, row.amount);
        ASSERT_TRUE(FillBillFromGridRow(*m_view, Grid(), gridRow));
        EXPECT_EQ(payee->RawText(), QString::fromUtf8(row.payeeText));
        if (row.amount != 0) {
            EXPECT_EQ(Form().FindObject(QStringLiteral("金额"))->GetText(), QString::fromUtf8(row.amountText));
        }
        ++gridRow;
    }
}

TEST_F(BatchRowFill, GridRowsSkipWhatNoPartTakes)
{
    Grid().SetCellText(4, 0, 0, QStringLiteral("记录"));
    m_log->m_strText = QStringLiteral("旧");
    // A number under a part without number handling: left alone, counted as
    // empty, and its change to the empty text is still told.
    Grid().SetCellNumber(4, 1, 0, 3);
    m_log->notices.clear();
    EXPECT_FALSE(FillBillFromGridRow(*m_view, Grid(), 1));
    EXPECT_EQ(m_log->GetText(), QStringLiteral("旧"));
    EXPECT_TRUE(m_log->notices.contains(QStringLiteral("记录=")));
    // A heading that names no part is passed over, even with a value.
    Grid().SetCellText(4, 0, 0, QStringLiteral("不是部件"));
    Grid().SetCellText(4, 2, 0, QStringLiteral("x"));
    EXPECT_FALSE(FillBillFromGridRow(*m_view, Grid(), 2));
    // A date alone sets the date and is a value: its text is the day number.
    Grid().SetCellNumber(3, 3, 0, 45658);
    m_log->notices.clear();
    EXPECT_TRUE(FillBillFromGridRow(*m_view, Grid(), 3));
    auto* date = dynamic_cast<CDesignDate*>(Form().FindObject(QStringLiteral("日期")));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->GetDate().date(), QDate(2025, 1, 1));
    EXPECT_TRUE(m_log->notices.contains(QStringLiteral("日期=45658.000000")));
}

} // namespace
