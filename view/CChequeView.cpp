#include "view/CChequeView.h"

#include "core/CAdoDatabase.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "core/PrinterSettings.h"
#include "model/CDesignObject.h"
#include "model/CDropdownInputWnd.h"
#include "model/CFormDoc.h"
#include "model/FieldText.h"
#include "model/GridFormula.h"
#include "platform/Dc.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "view/CChequeDoc.h"
#include "view/IDesignInput.h"
#include "view/Rulers.h"
#include "view/ViewCommandIds.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <cmath>

double g_dZoom = 1.0;
CPoint g_ptRulerOrigin = ZoomRules::kRulerOriginShown;

namespace {
CChequeView* s_view = nullptr;

std::function<QStringList()>& TemplatePathsProvider()
{
    static std::function<QStringList()> provider;
    return provider;
}

std::function<void(CChequeView&)>& BillOpenedHook()
{
    static std::function<void(CChequeView&)> hook;
    return hook;
}

constexpr int kLocaleChinese = 2052;
constexpr int kBatchGridIntProp15 = 2;
constexpr int kJournalSettingMaxChars = 128;
constexpr int kRightsJournalAdvanced = RIGHT_BOOKKEEPING_ADVANCED;
constexpr int kRightsJournal = RIGHT_BOOKKEEPING;
const QString kJournalSection = QStringLiteral("JiZhang");
constexpr int kSpacedEditToolNumber = 12;
constexpr int kAmountBoxToolNumber = 5;
const QString kFocusText = QStringLiteral("U");

bool RulersShown() { return !(g_ptRulerOrigin == CPoint(0, 0)); }
} // namespace

CChequeView::CChequeView(CChequeDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), m_doc(doc)
{
    s_view = this;
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setFocusPolicy(Qt::StrongFocus);
    setFocusPolicy(Qt::StrongFocus);
    SetBillView(this);
    SetFillView(this);
    SetGridFormulaEvaluator([this](const QString& formula) {
        if (!m_gridBatch)
            return QString();
        int error = 0;
        return m_gridBatch->EvaluateFormulaText(formula, 1, 1, 0, &error);
    });
    // Printing places every part by the open bill's page, feed and printer.
    SetOpenBillPrintInfoProvider([this] {
        const CFormDoc& form = m_doc.GetFormDoc();
        OpenBillPrintInfo info;
        info.pageWidth = form.m_nPageWidth;
        info.pageHeight = form.m_nPageHeight;
        info.feedDirection = form.m_nFeedDirection;
        info.printerName = form.m_strPrinterName;
        return info;
    });
    m_doc.GetFormDoc().SetUndoStacks(&m_undo, &m_redo);
    // Enter becomes TAB in the parts' windows while a bill is filled in.
    qApp->installEventFilter(this);
    // The first mode, before any bill is laid out.
    SetViewMode();
}

CChequeView::~CChequeView()
{
    qApp->removeEventFilter(this);
    SaveGridDocuments();
    CFormDoc& form = m_doc.GetFormDoc();
    form.SetUndoStacks(nullptr, nullptr);
    // The parts keep their windows (and the values typed into them) after the view.
    for (int i = 0; i < form.GetCount(); ++i) {
        if (QWidget* w = form.GetObjectAt(i)->ChildWindow(); w && w->parentWidget() == viewport()) {
            w->hide();
            w->setParent(nullptr);
        }
    }
    SetOpenBillPrintInfoProvider({});
    SetGridFormulaEvaluator({});
    if (GetFillView() == this)
        SetFillView(nullptr);
    if (GetBillView() == this)
        SetBillView(nullptr);
    if (s_view == this)
        s_view = nullptr;
}

// ---- life cycle ------------------------------------------------------------------------

void CChequeView::AdoptPartWindows()
{
    const CFormDoc& form = m_doc.GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i) {
        QWidget* w = form.GetObjectAt(i)->ChildWindow();
        if (w && w->parentWidget() != viewport()) {
            w->setParent(viewport());
            w->hide();
        }
    }
    ConnectListFills();
}

void CChequeView::ConnectListFills()
{
    const CFormDoc& form = m_doc.GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i) {
        if (auto* list = qobject_cast<CDropdownInputWnd*>(form.GetObjectAt(i)->ChildWindow()))
            connect(list, &CDropdownInputWnd::RowPicked, this, &CChequeView::FillFromList, Qt::UniqueConnection);
    }
}

void CChequeView::CreateGrids()
{
    const CRect client(0, 0, viewport()->width(), viewport()->height());
    // What was typed into the last bill's grids is kept in its documents
    // before the grids make way for the next bill's.
    SaveGridDocuments();
    if (m_gridBatch)
        m_gridBatch.reset();
    auto batch = std::make_unique<CGridlet2000>();
    if (batch->Create(QStringLiteral("批量套打"), false, client, viewport(), kBatchGridId)) {
        batch->SetLocaleId(kLocaleChinese);
        batch->SetColorProp10(kGridLineColor);
        batch->SetIntProp15(kBatchGridIntProp15);
        batch->SetFlagProp2(false);
        batch->SetIntProp4(0);
        batch->EnableUndo(1);
        batch->InvokeSheetOp244(0);
        // The parts' text formulas are evaluated at the batch grid's first
        // data cell (column 1, row 1), which must exist before the grid is
        // laid out for the bill's rows.
        if (batch->GetCols(0) < 2)
            batch->SetCols(2, 0);
        if (batch->GetRows(0) < 2)
            batch->SetRows(2, 0);
        m_gridBatch = std::move(batch);
    }
    if (m_gridRecord) {
        if (m_gridRecord->GetSheetCount() > 1)
            m_gridRecord->DeleteSheets(1, m_gridRecord->GetSheetCount() - 1);
        m_gridRecord->SetRedraw(false);
        m_gridRecord.reset();
    }
    auto record = std::make_unique<CGridlet2000>();
    if (record->Create(QStringLiteral("记录查询"), false, client, viewport(), kRecordGridId)) {
        record->SetColorProp9(RGB(255, 255, 255));
        record->SetColorProp10(kGridLineColor);
        record->SetFlagProp2(false);
        record->SetIntProp4(0);
        record->InvokeSheetOp244(0);
        m_gridRecord = std::move(record);
    }
    LoadGridDocuments();
    ShowGrid(m_gridBatch.get(), m_nViewMode == kModeBatch);
    ShowGrid(m_gridRecord.get(), m_nViewMode == kModeRecord);
    NotifyGridsCreated();
}

void CChequeView::ShowGrid(CGridlet2000* grid, bool show)
{
    if (!grid)
        return;
    grid->setVisible(show);
    if (show)
        grid->raise();
}

void CChequeView::PlaceGrids()
{
    const QRect client = viewport()->rect();
    for (CGridlet2000* grid : {m_gridBatch.get(), m_gridRecord.get()})
        if (grid)
            grid->setGeometry(client);
}

void CChequeView::OnInitialUpdate()
{
    CFormDoc& form = m_doc.GetFormDoc();
    form.SetUndoStacks(&m_undo, &m_redo);
    AdoptPartWindows();

    m_nJournalLevel = HasRight(kRightsJournalAdvanced) ? 2 : HasRight(kRightsJournal) ? 1 : 0;
    m_nViewMode = AppState().m_nViewMode == kModeDesign ? kModeDesign : kModeFill;

    IMainFrameBars* bars = MainFrameBars();
    if (m_nViewMode != kModeDesign) {
        m_bShowDesignBar = false;
        m_bShowFormatBar = false;
        if (bars) {
            bars->ShowFormatBar(false);
            bars->ShowDesignBar(false);
        }
    } else if (bars) {
        bars->ShowQuickBar(false);
    }

    CreateGrids();

    m_redo.Clear();
    m_undo.Clear();
    // Renders the page pictures at the bill's zoom.
    ApplyZoom();

    const CSize scaled = ZoomRules::ScaledPage(form.m_nPageWidth, form.m_nPageHeight);
    SetScrollSizes(ZoomRules::ModeScrollSize(scaled, g_dZoom, m_nViewMode, g_ptRulerOrigin));
    if (bars)
        bars->SelectModeTab(m_nViewMode);

    form.RepositionChildren();
    SetViewMode();
    StartReminder();
    FillAllDropdownLists(0);

    const QString settings = GetAccountSetPath() + QLatin1Char('/') + kAccountSetSettingsFile;
    m_bPostJournal = TextToInt(Profile::GetString(settings, kJournalSection, QStringLiteral("IsJiZhang"),
                                                  QStringLiteral("0"), kJournalSettingMaxChars));
    m_bPopJournalWnd = TextToInt(Profile::GetString(settings, kJournalSection, QStringLiteral("PopJiZhangWnd"),
                                                    QStringLiteral("1"), kJournalSettingMaxChars));
    if (const auto& hook = BillOpenedHook())
        hook(*this);
}

void CChequeView::SetBillOpenedHook(std::function<void(CChequeView&)> hook) { BillOpenedHook() = std::move(hook); }

void CChequeView::SetViewMode()
{
    IMainFrameBars* bars = MainFrameBars();
    if (bars)
        bars->ShowToolbarButton(ViewCmd::kNewBill, false);

    const ViewModeDecision decision = ViewModeRules::Decide(m_nViewMode, AppState().m_nRights, bars != nullptr);
    if (!decision.refusal.isEmpty()) {
        ShowMessage(decision.refusal, QString(), MB_OK);
        m_nViewMode = kModeFill;
        if (bars)
            bars->SelectModeTab(kModeFill);
        SetViewMode();
        return;
    }
    m_nViewMode = decision.mode;
    CFormDoc& form = m_doc.GetFormDoc();

    if (m_nViewMode == kModeDesign)
        viewport()->setFocus(Qt::OtherFocusReason);
    if (bars) {
        for (const auto& [id, show] : ViewModeRules::ToolbarButtons(m_nViewMode))
            bars->ShowToolbarButton(id, show);
        if (const std::optional<bool> zoomBox = ViewModeRules::ZoomBoxShown(m_nViewMode))
            bars->ShowZoomBox(*zoomBox);
        if (m_nViewMode == kModeFill)
            form.ApplyTabOrder();
    }

    // The parts' windows are shown in fill mode only; the grids cover the view in theirs.
    const int display = m_nViewMode == kModeDesign ? kDisplayDesign
                        : m_nViewMode == kModeFill ? kDisplayFill
                                                   : kDisplayHidden;
    form.SetDisplayMode(display);
    for (int i = 0; i < form.GetCount(); ++i)
        form.GetObjectAt(i)->ShowChild(display == kDisplayFill);
    if (display == kDisplayFill)
        form.RepositionChildren();

    if (m_nViewMode == kModeBatch && m_gridBatch) {
        m_gridBatch->MoveToCell(1, 1);
        PrepareBatchGrid();
    }
    ShowGrid(m_gridBatch.get(), m_nViewMode == kModeBatch);
    if (m_nViewMode == kModeRecord && m_gridRecord) {
        PrepareRecordGrid();
        m_gridRecord->MoveToCell(1, 1);
    }
    ShowGrid(m_gridRecord.get(), m_nViewMode == kModeRecord);

    const CSize scaled = ZoomRules::ScaledPage(form.m_nPageWidth, form.m_nPageHeight);
    SetScrollSizes(ZoomRules::ModeScrollSize(scaled, g_dZoom, m_nViewMode, g_ptRulerOrigin));
    if (bars) {
        if (m_nViewMode == kModeDesign) {
            m_bShowDesignBar = false;
            bars->ShowDesignBar(false);
            bars->ShowFormatBar(m_bShowFormatBar);
        }
        bars->RecalcLayout();
    }
    viewport()->setCursor(m_nTool == 0 ? Qt::ArrowCursor : Qt::CrossCursor);
    Invalidate();
}

// ---- zoom and scrolling ------------------------------------------------------------------

TreePaneDock CChequeView::TreeDock() const
{
    const auto* frame = qobject_cast<const QMainWindow*>(window());
    if (!frame)
        return TreePaneDock::None;
    for (QDockWidget* dock : frame->findChildren<QDockWidget*>()) {
        if (dock->isHidden() || dock->isFloating())
            continue;
        switch (frame->dockWidgetArea(dock)) {
        case Qt::LeftDockWidgetArea:
        case Qt::RightDockWidgetArea: return TreePaneDock::LeftOrRight;
        case Qt::TopDockWidgetArea:
        case Qt::BottomDockWidgetArea: return TreePaneDock::TopOrBottom;
        default: break;
        }
    }
    return TreePaneDock::None;
}

void CChequeView::ApplyZoom()
{
    CFormDoc& form = m_doc.GetFormDoc();
    const CSize scaled = ZoomRules::ScaledPage(form.m_nPageWidth, form.m_nPageHeight);
    if (form.m_dZoom != 0.0) {
        // A zoom that is no number (a damaged file) draws at 100 %.
        g_dZoom = std::isfinite(form.m_dZoom) ? form.m_dZoom : 1.0;
    } else {
        CSize area;
        if (m_bFirstLayout) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            const QSize size = screen ? screen->size() : QSize();
            area = ZoomRules::FirstLayoutArea(CSize(size.width(), size.height()), TreeDock());
            m_bFirstLayout = false;
        } else {
            area = CSize(viewport()->width(), viewport()->height());
        }
        g_dZoom = ZoomRules::WholePageZoom(scaled, area);
    }
    SetScrollSizes(ZoomRules::ZoomScrollSize(scaled, g_dZoom, m_nViewMode, g_ptRulerOrigin));
    BuildPageBitmaps();
    if (m_nViewMode == kModeFill)
        form.RepositionChildren();
    Invalidate();
    if (IMainFrameBars* bars = MainFrameBars())
        bars->SetZoomText(ZoomRules::ZoomText(form.m_dZoom));
}

void CChequeView::SetScrollSizes(CSize total)
{
    m_totalSize = total;
    const QSize view = viewport()->size();
    // The scroll view's defaults: a page is a tenth of the whole, a line a tenth of a page.
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, total.cx - view.width()));
    h->setPageStep(std::max(1, total.cx / 10));
    h->setSingleStep(std::max(1, total.cx / 100));
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, total.cy - view.height()));
    v->setPageStep(std::max(1, total.cy / 10));
    v->setSingleStep(std::max(1, total.cy / 100));
}

CPoint CChequeView::GetScrollPosition() const
{
    return CPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CChequeView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    SetScrollSizes(m_totalSize);
    PlaceGrids();
}

void CChequeView::scrollContentsBy(int, int)
{
    // The rulers stay while the page moves: everything is painted again; the
    // parts' windows follow the page.
    if (m_nViewMode == kModeFill)
        m_doc.GetFormDoc().RepositionChildren();
    Invalidate();
}

void CChequeView::wheelEvent(QWheelEvent* event)
{
    if (m_nViewMode == kModeDesign)
        Invalidate();
    QAbstractScrollArea::wheelEvent(event);
}

bool CChequeView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_nViewMode == kModeFill && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && widget &&
            viewport()->isAncestorOf(widget)) {
            // Enter moves to the next field, as TAB does.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, key->modifiers() & ~Qt::KeypadModifier);
            QCoreApplication::sendEvent(widget, &tab);
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- drawing -------------------------------------------------------------------------------

void CChequeView::BuildPageBitmaps() { m_pageBitmaps.Build(m_doc.GetFormDoc(), g_dZoom); }

void CChequeView::DrawPageBackground(Dc& dc, const CRect& rect)
{
    const QImage& image = m_pageBitmaps.ForMode(m_nViewMode, m_bShowGrid);
    if (!image.isNull())
        dc.DrawImage(rect, image);
}

void CChequeView::DrawRulers(Dc& dc, int originX, int originY, int, int pageWidth, int pageHeight, int,
                             int labels)
{
    // The rulers keep their place in the client area: drawn in client pixels.
    const CPoint scroll = GetScrollPosition();
    const CPoint old = dc.GetWindowOrg();
    dc.SetWindowOrg(old.x - originX - scroll.x, old.y - originY - scroll.y);
    Rulers::Draw(dc, CPoint(-originX - scroll.x, -originY - scroll.y), CSize(viewport()->width(), viewport()->height()),
                 CSize(pageWidth, pageHeight), g_dZoom, labels == 1);
    dc.SetWindowOrg(old.x, old.y);
}

void CChequeView::OnDraw(Dc& dc, const CRect& clip)
{
    CFormDoc& form = m_doc.GetFormDoc();
    if (m_nViewMode == kModeBatch || m_nViewMode == kModeRecord) {
        form.SetDisplayMode(kDisplayHidden);
        const int rop = dc.SetROP2(R2_NOTXORPEN);
        form.DrawObjects(dc);
        dc.SetROP2(rop);
        return;
    }
    const CPoint origin = m_nViewMode == kModeDesign ? g_ptRulerOrigin : CPoint(0, 0);
    const CPoint scroll = GetScrollPosition();
    const CRect page = PageBitmaps::PageRect(form.m_nPageWidth, form.m_nPageHeight, g_dZoom);

    auto drawContent = [&](Dc& target) {
        DrawPageBackground(target, page);
        form.SetDisplayMode(m_nViewMode == kModeDesign ? kDisplayDesign : kDisplayFill);
        const int rop = target.SetROP2(R2_NOTXORPEN);
        form.DrawObjects(target);
        target.SetROP2(rop);
        if (m_nViewMode == kModeDesign && RulersShown()) {
            DrawRulers(target, origin.x, origin.y, Rulers::kThickness, page.Width(), page.Height(), 2, 1);
            // Markers of a part being moved.
            const CPoint old = target.GetWindowOrg();
            target.SetWindowOrg(old.x - origin.x - scroll.x, old.y - origin.y - scroll.y);
            const int markerRop = target.SetROP2(R2_NOTXORPEN);
            const DcPen oldPen = target.SelectPen(DcPen{});
            const DcBrush oldBrush = target.SelectBrush(DcBrush::Solid(kMarkerColor));
            for (const CRect& r : m_rulerMarkers) {
                const ZoomRules::Markers m = ZoomRules::RulerMarkers(r.left, r.right, r.top, r.bottom);
                target.Rectangle(m.top);
                target.Rectangle(m.left);
            }
            target.SelectBrush(oldBrush);
            target.SelectPen(oldPen);
            target.SetROP2(markerRop);
            target.SetWindowOrg(old.x, old.y);
        }
    };

    if (dc.IsPrinting()) {
        dc.SetWindowOrg(origin.x + scroll.x, origin.y + scroll.y);
        drawContent(dc);
        return;
    }
    if (clip.IsRectEmpty())
        return;
    // Drawn off screen over the clip box, then copied in one piece.
    QImage buffer(clip.Width(), clip.Height(), QImage::Format_RGB32);
    buffer.fill(ToQColor(kViewBackground));
    {
        Dc memory(&buffer);
        memory.SetWindowOrg(origin.x + scroll.x + clip.left, origin.y + scroll.y + clip.top);
        drawContent(memory);
    }
    dc.DrawImage(clip, buffer);
}

void CChequeView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    Dc dc(painter);
    const QRect r = event->rect();
    OnDraw(dc, CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
    if (IDesignInput* design = GetDesignInput(); design && m_nViewMode == kModeDesign)
        design->PaintOverlay(*this, dc);
}

// ---- design-mode input -------------------------------------------------------------------

namespace {

CPoint ClientPoint(const QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    return CPoint(p.x(), p.y());
}

} // namespace

void CChequeView::mousePressEvent(QMouseEvent* event)
{
    IDesignInput* design = GetDesignInput();
    if (m_nViewMode == kModeDesign && design && event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        design->MousePress(*this, ClientPoint(event), event->modifiers() & Qt::ControlModifier);
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void CChequeView::mouseMoveEvent(QMouseEvent* event)
{
    if (IDesignInput* design = GetDesignInput(); design && m_nViewMode == kModeDesign) {
        design->MouseMove(*this, ClientPoint(event), event->buttons() & Qt::LeftButton);
        return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CChequeView::mouseReleaseEvent(QMouseEvent* event)
{
    IDesignInput* design = GetDesignInput();
    if (m_nViewMode == kModeDesign && design && event->button() == Qt::LeftButton) {
        design->MouseRelease(*this, ClientPoint(event));
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CChequeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    IDesignInput* design = GetDesignInput();
    if (m_nViewMode == kModeDesign && design && event->button() == Qt::LeftButton) {
        design->DoubleClick(*this);
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CChequeView::keyPressEvent(QKeyEvent* event)
{
    IDesignInput* design = GetDesignInput();
    if (m_nViewMode == kModeDesign && design &&
        design->KeyPress(*this, event->key(), event->modifiers() & Qt::ShiftModifier,
                         event->modifiers() & Qt::ControlModifier))
        return;
    QAbstractScrollArea::keyPressEvent(event);
}

void CChequeView::keyReleaseEvent(QKeyEvent* event)
{
    if (IDesignInput* design = GetDesignInput(); design && m_nViewMode == kModeDesign)
        design->KeyRelease(*this, event->key());
    QAbstractScrollArea::keyReleaseEvent(event);
}

bool CChequeView::focusNextPrevChild(bool next)
{
    // Tab walks the parts in design mode, not the focus chain.
    if (m_nViewMode == kModeDesign && GetDesignInput())
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void CChequeView::OnRulerMarkers(int left, int right, int top, int bottom)
{
    if (!RulersShown())
        return;
    // Drawing the same markers twice removes them.
    const CRect extent(left & 0xFFFF, top & 0xFFFF, right & 0xFFFF, bottom & 0xFFFF);
    const auto it = std::find(m_rulerMarkers.begin(), m_rulerMarkers.end(), extent);
    if (it != m_rulerMarkers.end())
        m_rulerMarkers.erase(it);
    else
        m_rulerMarkers.push_back(extent);
    viewport()->update(0, 0, viewport()->width(), Rulers::kThickness);
    viewport()->update(0, 0, Rulers::kThickness, viewport()->height());
}

// ---- the model's view interfaces ------------------------------------------------------------

QWidget* CChequeView::Window() const { return viewport(); }
CFormDoc* CChequeView::Template() const { return &m_doc.GetFormDoc(); }
int CChequeView::PageOffset() const { return m_nViewMode == kModeDesign ? g_ptRulerOrigin.x : 0; }
void CChequeView::Invalidate() { viewport()->update(); }

void CChequeView::InvalidateRect(const CRect& clientRect)
{
    viewport()->update(QRect(clientRect.left, clientRect.top, clientRect.Width(), clientRect.Height()));
}

void CChequeView::MarkRulers(const CRect& clientRect)
{
    OnRulerMarkers(clientRect.left, clientRect.right, clientRect.top, clientRect.bottom);
}

void CChequeView::PartChanged(CDesignObject* part, const QString& text)
{
    // The text is copied: a part may change its own while the others hear of it.
    const QString value = text;
    const CFormDoc& form = m_doc.GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i)
        form.GetObjectAt(i)->SetValue(part, value, kPartChangedMessage);
}

void CChequeView::FillFromList(CDesignObject* picked, const QString& text)
{
    const QString value = text;
    const CFormDoc& form = m_doc.GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i)
        form.GetObjectAt(i)->FillFromList(picked, value);
}

QImage CChequeView::BackgroundPicture() const
{
    if (!m_doc.GetFormDoc().GetBackground())
        return QImage();
    return m_pageBitmaps.Page();
}

// ---- small helpers -----------------------------------------------------------------------

bool CChequeView::LoadBackgroundPicture(const QString& path)
{
    if (path.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    m_pBackgroundPicture.reset();
    QImage picture = QImage::fromData(bytes);
    if (picture.isNull())
        return false;
    m_pBackgroundPicture = std::move(picture);
    return true;
}

void CChequeView::SetTemplatePathsProvider(std::function<QStringList()> provider)
{
    TemplatePathsProvider() = std::move(provider);
}

QString CChequeView::FindTemplatePath(const QString& name, const QStringList& paths)
{
    const QString pattern = QLatin1Char('/') + name + QStringLiteral(".che");
    for (const QString& path : paths) {
        QString normalised = path;
        normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (normalised.contains(pattern))
            return path;
    }
    return QString();
}

QString CChequeView::FindTemplatePath(const QString& name) const
{
    const auto& provider = TemplatePathsProvider();
    return provider ? FindTemplatePath(name, provider()) : QString();
}

QString CChequeView::GetInnerName(const QString& mapTable, const QString& outerName) const
{
    if (!theDatabase.Open())
        return QString();
    QString table = mapTable;
    table.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return theDatabase.QueryValue(
        CSql(QStringLiteral("SELECT InnerName FROM \"%1\" WHERE OuterName = ? LIMIT 1").arg(table), {outerName}));
}

// ---- commands --------------------------------------------------------------------------------

bool CChequeView::HasPath() const { return !m_doc.GetPathName().isEmpty(); }

bool CChequeView::OnCommand(int id)
{
    using namespace ViewCmd;
    CFormDoc& form = m_doc.GetFormDoc();
    if (const ZoomLevel* level = ZoomRules::LevelOf(id)) {
        form.m_dZoom = level->zoom;
        ApplyZoom();
        return true;
    }
    switch (id) {
    case kRulers:
        g_ptRulerOrigin = RulersShown() ? CPoint(0, 0) : ZoomRules::kRulerOriginShown;
        Invalidate();
        return true;
    case kGrid:
        m_bShowGrid = !m_bShowGrid;
        Invalidate();
        return true;
    case kAmountBoxTool:
    case kSpacedEditTool:
        m_nTool = id == kAmountBoxTool ? kAmountBoxToolNumber : kSpacedEditToolNumber;
        form.ClearSelection();
        viewport()->setCursor(Qt::CrossCursor);
        return true;
    case kSelectTool:
        m_nTool = 0;
        viewport()->setCursor(Qt::ArrowCursor);
        return true;
    case kSeriesFill:
        if (m_gridBatch)
            m_gridBatch->FillSeriesDlg();
        return true;
    case kClearBatch:
        OnClearBatchData();
        return true;
    case kDesignMode:
    case kFillMode:
    case kBatchMode:
    case kRecordMode:
        m_nViewMode = id - kDesignMode;
        if (IMainFrameBars* bars = MainFrameBars())
            bars->SelectModeTab(m_nViewMode);
        SetViewMode();
        return true;
    case kFileSave:
        if (!HasPath())
            return false;  // a new bill is saved under a name the user gives
        m_doc.OnSaveDocument(m_doc.GetPathName());
        return true;
    case kSetFocusText:
        if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            edit->setText(kFocusText);
        else if (QWidget* focus = QApplication::focusWidget())
            focus->setWindowTitle(kFocusText);
        return true;
    default:
        return false;
    }
}

bool CChequeView::QueryCommand(int id, CommandState& state) const
{
    using namespace ViewCmd;
    const CFormDoc& form = m_doc.GetFormDoc();
    const bool design = m_nViewMode == ViewMode::kModeDesign;
    if (const ZoomLevel* level = ZoomRules::LevelOf(id)) {
        state.enabled = design || m_nViewMode == ViewMode::kModeFill;
        state.checked = form.m_dZoom == level->zoom;
        return true;
    }
    switch (id) {
    case kRulers:
        state = {HasPath() && design, RulersShown()};
        return true;
    case kGrid:
        state = {HasPath() && design, m_bShowGrid};
        return true;
    case kAmountBoxTool:
        state = {HasPath() && design, m_nTool == kAmountBoxToolNumber};
        return true;
    case kSpacedEditTool:
        state = {HasPath() && design, m_nTool == kSpacedEditToolNumber};
        return true;
    case kSelectTool:
        state = {HasPath(), m_nTool == 0};
        return true;
    case kSeriesFill:
    case kClearBatch:
        state = {m_gridBatch != nullptr && HasPath() && m_nViewMode == ViewMode::kModeBatch, false};
        return true;
    case kDesignMode:
    case kFillMode:
    case kBatchMode:
    case kRecordMode:
        state = {true, m_nViewMode == id - kDesignMode};
        return true;
    case kFileOpen:
    case kFileSave:
    case kFileSaveAs:
        state = {design, false};
        return true;
    case kSetFocusText: {
        bool edit = false;
        const QWidget* focus = QApplication::focusWidget();
        for (int i = 0; focus && i < form.GetCount() && !edit; ++i) {
            const CDesignObject* part = form.GetObjectAt(i);
            const QWidget* w = part->ChildWindow();
            edit = part->m_nType == kKindEdit && w && (w == focus || w->isAncestorOf(focus));
        }
        state = {edit, false};
        return true;
    }
    default:
        return false;
    }
}

CChequeView* GetChequeView() { return s_view; }
