// The print preview on a real bill view: its pages by mode, the stepping
// through batch rows with each row's own values, the bill's values given back
// at the end, the bill page drawn without a print-log line, and the main
// window's place handed over and back.
#include "printing/CPrintPreviewDlg.h"

#include "PrintFixtures.h"
#include "controls/CHoverButton.h"
#include "model/CDesignBarCode.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"
#include "platform/Dc.h"
#include "printing/BatchRowFill.h"
#include "printing/CBillPreviewPage.h"
#include "printing/CPreviewScrollWnd.h"
#include "printing/CPrintSetupCommands.h"
#include "printing/CTemplatePreviewPage.h"
#include "printing/PreviewRules.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>

namespace {

const QString kPayee = QStringLiteral("收款人");
const QString kAmount = QStringLiteral("金额");
const QString kCode = QStringLiteral("条码");

class PrintPreview : public PrintViewTest {
protected:
    void SetUp() override
    {
        PrintViewTest::SetUp();
        auto payee = std::make_unique<CDesignEdit>(CRect(10, 10, 200, 40));
        payee->m_strName = kPayee;
        payee->m_bNumeric = 0;
        Form().InsertObject(std::move(payee));
        auto amount = std::make_unique<CDesignCurrency>(CRect(10, 50, 200, 80));
        amount->m_strName = kAmount;
        Form().InsertObject(std::move(amount));
        auto code = std::make_unique<CDesignBarCode>(CRect(10, 90, 200, 140));
        code->m_strName = kCode;
        Form().InsertObject(std::move(code));
    }

    QString Text(const QString& name) { return Form().FindObject(name)->GetText(); }

    // The batch grid with its headings and rows of {payee, amount, bar code};
    // a row of empty texts and zero numbers is an empty row.
    struct Row {
        const char* payee;
        double amount;
        double code;
    };
    void FillGrid(std::initializer_list<Row> rows)
    {
        CGridlet2000* grid = m_view->BatchGrid();
        ASSERT_NE(grid, nullptr);
        grid->SetCols(4, 0);
        grid->SetRows(int(rows.size()) + 1, 0);
        grid->SetCellText(1, 0, 0, kPayee);
        grid->SetCellText(2, 0, 0, kAmount);
        grid->SetCellText(3, 0, 0, kCode);
        int r = 1;
        for (const Row& row : rows) {
            if (*row.payee)
                grid->SetCellText(1, r, 0, QString::fromUtf8(row.payee));
            if (row.amount != 0)
                grid->SetCellNumber(2, r, 0, row.amount);
            if (row.code != 0)
                grid->SetCellNumber(3, r, 0, row.code);
            ++r;
        }
    }
    // The text a part shows after taking the text the print gives it.
    QString PrintedText(const QString& name, double number)
    {
        const CDesignObject* part = Form().FindObject(name);
        std::unique_ptr<CDesignObject> copy = part->Clone();
        copy->SetText(BatchNumberText(*part, number));
        return copy->GetText();
    }
};

TEST_F(PrintPreview, FillModeIsOnePageOfTheBillsSize)
{
    CChequeView& view = MakeView(kModeFill);
    CPrintPreviewDlg dialog(nullptr, view, {});
    EXPECT_TRUE(dialog.IsSinglePage());
    EXPECT_FALSE(dialog.PreviousButton()->isEnabled());
    EXPECT_FALSE(dialog.NextButton()->isEnabled());
    EXPECT_FALSE(dialog.SetupButton()->isEnabled());
    ASSERT_NE(dynamic_cast<CBillPreviewPage*>(dialog.PageWnd()), nullptr);
    // 2000 x 1000 in 0.1 mm at 100 %: 800 x 400 pixels, at (5, 5) in a content 10 larger.
    EXPECT_EQ(dialog.PageWnd()->SizeAt100(), CSize(800, 400));
    EXPECT_EQ(dialog.PageWnd()->geometry(), QRect(5, 5, 800, 400));
    EXPECT_EQ(dialog.ScrollWnd()->ContentSize(), CSize(810, 410));
    // 50 %: the page at half its size, keeping its corner.
    dialog.OnZoom(5);
    EXPECT_DOUBLE_EQ(dialog.PageWnd()->Zoom(), 0.5);
    EXPECT_EQ(dialog.PageWnd()->geometry(), QRect(5, 5, 400, 200));
    EXPECT_EQ(dialog.ScrollWnd()->ContentSize(), CSize(410, 210));
}

// Pixels of the preview's text colour in a picture of the page.
int RedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 100 && c.blue() < 100)
                ++count;
        }
    return count;
}

TEST_F(PrintPreview, OnTheScreenTheBillShowsItsDataAndTheBarsFollowTheSize)
{
    CChequeView& view = MakeView(kModeFill);
    Form().FindObject(kPayee)->SetText(QStringLiteral("甲公司"));
    CPrintPreviewDlg dialog(nullptr, view, {});
    dialog.resize(400, 300);
    dialog.show();
    QCoreApplication::processEvents();
    const QImage page = dialog.PageWnd()->grab().toImage();
    EXPECT_GT(RedPixels(page), 0);
    // The page (810 x 410 with its allowance) is larger than the area it is
    // seen in: both bars, each with the rule's range.
    CPreviewScrollWnd* scroll = dialog.ScrollWnd();
    EXPECT_TRUE(scroll->HorizontalBar()->isVisible());
    EXPECT_TRUE(scroll->VerticalBar()->isVisible());
    const CSize client = scroll->ClientSize();
    EXPECT_EQ(scroll->HorizontalBar()->maximum(), PreviewRules::ScrollBarFor(client.cx, 810).maximum);
    EXPECT_EQ(scroll->VerticalBar()->maximum(), PreviewRules::ScrollBarFor(client.cy, 410).maximum);
    // A step down moves the page up by its height over the range.
    QScrollBar* down = scroll->VerticalBar();
    const int maximum = down->maximum();
    ASSERT_GT(maximum, 0);
    down->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(dialog.PageWnd()->y(), 5 - 400 / maximum);
    EXPECT_EQ(down->value(), 1);
    down->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(dialog.PageWnd()->y(), 5);
    // "整页": the page with 10 pixels to spare each way in the container.
    const double fit = std::min(double(scroll->width()) / 810, double(scroll->height()) / 410);
    dialog.OnZoom(PreviewRules::kFitPageItem);
    EXPECT_EQ(dialog.PageWnd()->size(), QSize(int(800 * fit), int(400 * fit)));
    EXPECT_LE(dialog.PageWnd()->x() + dialog.PageWnd()->width(), scroll->width());
    EXPECT_LE(dialog.PageWnd()->y() + dialog.PageWnd()->height(), scroll->height());
    EXPECT_GT(RedPixels(dialog.PageWnd()->grab().toImage()), 0);
}

TEST_F(PrintPreview, RecordModeHasNoPageAndDesignModeWithoutPrinterAnEmptyOne)
{
    CChequeView& view = MakeView(kModeRecord);
    {
        CPrintPreviewDlg dialog(nullptr, view, {});
        EXPECT_EQ(dialog.PageWnd(), nullptr);
    }
    view.m_nViewMode = kModeDesign;
    MessageLog messages;
    CPrintPreviewDlg dialog(nullptr, view, {});
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("请确认默认打印机连接正确！")});
    ASSERT_NE(dynamic_cast<CTemplatePreviewPage*>(dialog.PageWnd()), nullptr);
    EXPECT_EQ(dialog.PageWnd()->SizeAt100(), CSize(0, 0));
    EXPECT_TRUE(dialog.SetupButton()->isEnabled());
    EXPECT_FALSE(dialog.NextButton()->isEnabled());
}

TEST_F(PrintPreview, AHeadingAndOneRowIsOnePageShowingThatRow)
{
    CChequeView& view = MakeView(kModeBatch);
    FillGrid({{"甲公司", 5, 0}});
    CPrintPreviewDlg dialog(nullptr, view, {});
    EXPECT_TRUE(dialog.IsSinglePage());
    EXPECT_FALSE(dialog.PreviousButton()->isEnabled());
    EXPECT_FALSE(dialog.NextButton()->isEnabled());
    EXPECT_EQ(Text(kPayee), QStringLiteral("甲公司"));
}

TEST_F(PrintPreview, SteppingShowsEachRowsOwnValuesAsTheyPrint)
{
    CChequeView& view = MakeView(kModeBatch);
    Form().FindObject(kPayee)->SetText(QStringLiteral("原来的"));
    Form().FindObject(kCode)->SetText(QStringLiteral("777"));
    const QString amountBefore = Text(kAmount);
    FillGrid({{"甲公司", 5, 123}, {"", 0, 0}, {"丙公司", 7.5, 456}, {"丁公司", 12.34, 789}});
    {
        CPrintPreviewDlg dialog(nullptr, view, {});
        EXPECT_FALSE(dialog.IsSinglePage());
        EXPECT_FALSE(dialog.PreviousButton()->isEnabled());
        EXPECT_TRUE(dialog.NextButton()->isEnabled());
        EXPECT_EQ(Text(kCode), QStringLiteral("123"));
        // The empty row 2 is stepped over.
        dialog.OnNextPage();
        EXPECT_EQ(dialog.CurrentPage(), 3);
        EXPECT_EQ(Text(kPayee), QStringLiteral("丙公司"));
        EXPECT_EQ(Text(kAmount), PrintedText(kAmount, 7.5));
        EXPECT_EQ(Text(kCode), QStringLiteral("456"));
        EXPECT_TRUE(dialog.PreviousButton()->isEnabled());
        EXPECT_TRUE(dialog.NextButton()->isEnabled());
        dialog.OnNextPage();
        EXPECT_EQ(dialog.CurrentPage(), 4);
        EXPECT_EQ(Text(kCode), QStringLiteral("789"));
        EXPECT_EQ(Text(kAmount), PrintedText(kAmount, 12.34));
        EXPECT_FALSE(dialog.NextButton()->isEnabled());
        dialog.OnPreviousPage();
        dialog.OnPreviousPage();
        EXPECT_EQ(dialog.CurrentPage(), 1);
        EXPECT_EQ(Text(kPayee), QStringLiteral("甲公司"));
        EXPECT_EQ(Text(kCode), QStringLiteral("123"));
        EXPECT_FALSE(dialog.PreviousButton()->isEnabled());
        dialog.OnNextPage();
        dialog.done(IDOK);
        // Closed: the bill has its own values again.
        EXPECT_EQ(Text(kPayee), QStringLiteral("原来的"));
        EXPECT_EQ(Text(kCode), QStringLiteral("777"));
        EXPECT_EQ(Text(kAmount), amountBefore);
    }
    EXPECT_EQ(Text(kPayee), QStringLiteral("原来的"));
}

TEST_F(PrintPreview, TheBillPageDrawsTheDataWithoutAPrintLogLine)
{
    MakeView(kModeFill);
    Form().FindObject(kPayee)->SetText(QStringLiteral("甲公司"));
    CBillPreviewPage page(Form());
    PrintLogKeeper log;
    Dc screen(96, 96, CSize(800, 400), {}, false);
    screen.SetRecording(true);
    page.Draw(screen);
    bool payeeDrawn = false;
    for (const DcRecord& r : screen.Records())
        for (const DcTextLine& line : r.lines)
            payeeDrawn = payeeDrawn || line.text == QStringLiteral("甲公司");
    EXPECT_TRUE(payeeDrawn);
    EXPECT_TRUE(log.lines.isEmpty());
    // The same parts on a printing context do write their lines.
    Dc printer(360, 180, CSize(3060, 1980));
    printer.SetRecording(true);
    page.Draw(printer);
    EXPECT_FALSE(log.lines.isEmpty());
}

TEST_F(PrintPreview, TheButtonsSendTheirCommandsToTheMainWindow)
{
    CChequeView& view = MakeView(kModeDesign);
    MessageLog messages;
    QList<int> sent;
    bool handled = false;
    CPrintPreviewDlg dialog(nullptr, view, [&](int id) {
        sent << id;
        return handled;
    });
    dialog.OnPrint();
    dialog.OnPrintSetup();
    handled = true;
    dialog.OnPrintSetup();
    EXPECT_EQ(sent, (QList<int>{33176, 57606, 57606}));
}

TEST_F(PrintPreview, ThePreviewTakesTheMainWindowsPlaceAndHandsItBack)
{
    QWidget main;
    main.setGeometry(100, 120, 640, 480);
    main.show();
    CChequeView& view = MakeView(kModeFill, &main);
    QRect seen;
    bool hidden = false;
    ModalLog modal([&](QDialog& d) {
        hidden = main.isHidden();
        seen = d.geometry();
        d.setGeometry(200, 150, 500, 400);
        return IDOK;
    });
    CPrintSetupCommands::OnPrintPreview(view);
    EXPECT_EQ(modal.Dialogs(), QStringList{QStringLiteral("CPrintPreviewDlg")});
    EXPECT_TRUE(hidden);
    EXPECT_EQ(seen, QRect(100, 120, 640, 480));
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.geometry(), QRect(200, 150, 500, 400));
    // The view goes before the window it lives in.
    m_view.reset();
}

} // namespace
