// The real bill view: its mode switch with a frame's bars, the page it paints,
// the part-changed broadcast and the sample cheque filled in by keys.
#include "view/CChequeView.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "ViewFixtures.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "view/CChequeDoc.h"
#include "view/ViewCommandIds.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSample = QStringLiteral(VELLIX_BINARY_DIR "/resources/InitData/支票/样张.che");

// The user's rights and start mode for one test.
class AppStateScope {
public:
    AppStateScope(int rights, int mode) : m_rights(AppState().m_nRights), m_mode(AppState().m_nViewMode)
    {
        AppState().m_nRights = std::int16_t(rights);
        AppState().m_nViewMode = mode;
        g_ptRulerOrigin = CPoint(-40, -40);
    }
    ~AppStateScope()
    {
        AppState().m_nRights = m_rights;
        AppState().m_nViewMode = m_mode;
        g_ptRulerOrigin = CPoint(-40, -40);
        g_dZoom = 1.0;
    }

private:
    std::int16_t m_rights;
    int m_mode;
};

// A new bill of 100 by 50 mm at 100 %.
void NewSmallBill(CChequeDoc& doc)
{
    doc.OnNewDocument();
    doc.GetFormDoc().m_nPageWidth = 1000;
    doc.GetFormDoc().m_nPageHeight = 500;
    doc.GetFormDoc().m_dZoom = 1.0;
}

TEST(ChequeView, RefusedModesFallBackToFillWithItsTab)
{
    struct Row {
        const char* name;
        int rights;
        int requested;
        int mode;
        QStringList messages;
    };
    const Row rows[] = {
        {"DesignRefused", 2 | 8, 0, 1, {QStringLiteral("对不起，你没有权限修改模板，请跟管理员联系！")}},
        {"RecordRefused", 1 | 2, 3, 1, {QStringLiteral("对不起，你没有权限查询记录，请跟管理员联系！")}},
        {"DesignAllowed", 1, 0, 0, {}},
        {"RecordAllowed", 8, 3, 3, {}},
        {"BatchForAnyone", 0, 2, 2, {}},
    };
    TempProgram program;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AppStateScope state(row.rights, 1);
        CChequeDoc doc;
        NewSmallBill(doc);
        CChequeView view(doc);
        view.resize(300, 200);
        BarsLog bars;
        view.OnInitialUpdate();
        bars.tabs.clear();
        MessageLog messages;
        view.m_nViewMode = row.requested;
        view.SetViewMode();
        EXPECT_EQ(view.GetViewMode(), row.mode);
        EXPECT_EQ(messages.Texts(), row.messages);
        if (!row.messages.isEmpty()) {
            EXPECT_EQ(bars.tabs, QList<int>{1});
        }
        // Scroll sizes of the mode that applies: 400 x 200 pixels of page.
        const CSize expected = row.mode == 0 ? CSize(450, 250) : row.mode == 1 ? CSize(410, 210) : CSize(0, 0);
        EXPECT_EQ(view.GetTotalSize(), expected);
        // The grids are shown in their own modes only.
        ASSERT_NE(view.BatchGrid(), nullptr);
        ASSERT_NE(view.RecordGrid(), nullptr);
        EXPECT_EQ(view.BatchGrid()->isVisibleTo(&view), row.mode == 2);
        EXPECT_EQ(view.RecordGrid()->isVisibleTo(&view), row.mode == 3);
        EXPECT_EQ(view.BatchGrid()->ControlId(), 8000);
        EXPECT_EQ(view.RecordGrid()->ControlId(), 8001);
    }
}

TEST(ChequeView, ZoomCommandsCheckTheLevelAndSetTheZoomBox)
{
    TempProgram program;
    AppStateScope state(1, 0);
    CChequeDoc doc;
    NewSmallBill(doc);
    CChequeView view(doc);
    view.resize(300, 200);
    BarsLog bars;
    view.OnInitialUpdate();
    ASSERT_EQ(view.GetViewMode(), 0);
    ASSERT_TRUE(view.OnCommand(ViewCmd::kZoom90));
    EXPECT_DOUBLE_EQ(g_dZoom, 0.9);
    EXPECT_EQ(bars.zoomTexts.back(), "90%");
    // 0.9 x 400 = 360, 0.9 x 200 = 180, + 50 with the rulers.
    EXPECT_EQ(view.GetTotalSize(), CSize(410, 230));
    CommandState s;
    ASSERT_TRUE(view.QueryCommand(ViewCmd::kZoom90, s));
    EXPECT_TRUE(s.checked);
    ASSERT_TRUE(view.QueryCommand(ViewCmd::kZoom100, s));
    EXPECT_FALSE(s.checked);
    // Whole page in the client area: the smaller of its ratios to the 400 x 200 page.
    view.show();
    view.m_bFirstLayout = false;
    ASSERT_TRUE(view.OnCommand(ViewCmd::kZoomWholePage));
    const QSize client = view.viewport()->size();
    EXPECT_DOUBLE_EQ(g_dZoom, std::min(client.width() / 400.0, client.height() / 200.0));
    EXPECT_EQ(bars.zoomTexts.back(), QStringLiteral("整页"));
    // Not in the grid modes; an unsaved bill has no rulers command.
    view.m_nViewMode = 2;
    view.SetViewMode();
    ASSERT_TRUE(view.QueryCommand(ViewCmd::kZoom90, s));
    EXPECT_FALSE(s.enabled);
    ASSERT_TRUE(view.QueryCommand(ViewCmd::kRulers, s));
    EXPECT_FALSE(s.enabled);
}

TEST(ChequeView, PaintsThePageOnLightBlueWithRulersInDesign)
{
    TempProgram program;
    AppStateScope state(1, 0);
    CChequeDoc doc;
    doc.OnNewDocument();
    doc.GetFormDoc().m_nPageWidth = 500;    // 200 x 100 pixels
    doc.GetFormDoc().m_nPageHeight = 250;
    doc.GetFormDoc().m_dZoom = 1.0;
    doc.GetFormDoc().m_crBackground = RGB(250, 240, 200);
    CChequeView view(doc);
    view.resize(400, 300);
    view.show();
    view.OnInitialUpdate();
    ASSERT_EQ(view.GetViewMode(), 0);
    QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The page starts 40 pixels in, after the rulers.
    EXPECT_EQ(shot.pixel(45, 45), qRgb(250, 240, 200));
    EXPECT_EQ(shot.pixel(239, 139), qRgb(250, 240, 200));
    EXPECT_EQ(shot.pixel(240, 140), qRgb(172, 204, 242));
    EXPECT_EQ(shot.pixel(390, 290), qRgb(172, 204, 242));
    // The centimetre tick over the page's start.
    for (int y = 15; y <= 23; ++y)
        EXPECT_EQ(shot.pixel(40, y), qRgb(0, 0, 0)) << y;
    // Rulers off: the page moves to the corner and no ruler is drawn.
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(view.OnCommand(ViewCmd::kRulers));
    shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(1, 1), qRgb(250, 240, 200));
    EXPECT_EQ(shot.pixel(40, 20), qRgb(250, 240, 200));
    EXPECT_EQ(shot.pixel(200, 50), qRgb(172, 204, 242));
}

TEST(ChequeView, APartChangeReachesEveryPart)
{
    TempProgram program;
    AppStateScope state(1, 1);
    CChequeDoc doc;
    doc.OnNewDocument();
    CChequeView view(doc);
    CFormDoc& form = doc.GetFormDoc();
    form.m_nPageWidth = 2000;
    form.m_nPageHeight = 1000;
    form.m_dZoom = 1.0;
    // Two edit boxes that say the amount in capitals, one that repeats it.
    auto amount = std::make_unique<CDesignEdit>(CRect(10, 10, 200, 40));
    amount->m_strName = QStringLiteral("金额");
    CDesignEdit* amountPart = amount.get();
    form.InsertObject(std::move(amount));
    for (const char* name : {"大写一", "大写二"}) {
        auto capital = std::make_unique<CDesignEdit>(CRect(10, 60, 300, 90));
        capital->m_strName = QString::fromUtf8(name);
        capital->m_strDataLink = QStringLiteral("金额");
        capital->m_bNumeric = 1;
        capital->m_bAmountWords = 1;
        form.InsertObject(std::move(capital));
    }
    view.OnInitialUpdate();
    amountPart->SetText(QStringLiteral("1200"));
    view.PartChanged(amountPart, QStringLiteral("1200"));
    EXPECT_EQ(form.FindObject(QStringLiteral("大写一"))->GetText(), QStringLiteral("壹仟贰佰元整"));
    EXPECT_EQ(form.FindObject(QStringLiteral("大写二"))->GetText(), QStringLiteral("壹仟贰佰元整"));
}

TEST(ChequeView, TypingTheSampleChequesAmountWritesItInCapitals)
{
    TempProgram program;
    AppStateScope state(kAllRights, 1);
    CChequeDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(kSample));
    CChequeView view(doc);
    view.resize(1200, 800);
    view.show();
    view.OnInitialUpdate();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    ASSERT_EQ(view.GetViewMode(), 1);
    CFormDoc& form = doc.GetFormDoc();
    CDesignObject* amount = form.FindObject(QStringLiteral("金额"));
    ASSERT_NE(amount, nullptr);
    QWidget* window = amount->ChildWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), view.viewport());
    EXPECT_TRUE(window->isVisible());
    // Into the digits, type, and Enter goes on to the next field.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, window->height() - 5));
    QLineEdit* edit = window->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("1200"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(form.FindObject(QStringLiteral("大写金额"))->GetText(), QStringLiteral("壹仟贰佰元整"));
}

} // namespace
