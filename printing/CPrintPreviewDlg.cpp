#include "printing/CPrintPreviewDlg.h"

#include "controls/CFlatComboBox.h"
#include "controls/CGridlet2000.h"
#include "controls/CHoverButton.h"
#include "model/CFormDoc.h"
#include "printing/BatchRowFill.h"
#include "printing/BillValues.h"
#include "printing/CBillPreviewPage.h"
#include "printing/CPreviewScrollWnd.h"
#include "printing/CTemplatePreviewPage.h"
#include "printing/PreviewRules.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QResizeEvent>
#include <QStyle>

namespace {

constexpr int kIconSize = 16;
constexpr int kFirstDataColumn = 1;
constexpr int kCellNumber = 2;

int BatchRows(const CChequeView& view)
{
    const CGridlet2000* grid = view.BatchGrid();
    return grid ? grid->GetRows(grid->GetCurrentSheet()) : 0;
}

// One page outside batch mode; in batch mode when the grid holds at most one data row.
bool SinglePage(const CChequeView& view)
{
    return view.m_nViewMode != kModeBatch || PreviewPageStepper::IsSinglePage(BatchRows(view));
}

} // namespace

CPrintPreviewDlg::CPrintPreviewDlg(QWidget* mainWindow, CChequeView& view, std::function<bool(int id)> sendCommand)
    : QDialog(mainWindow)
    , m_mainWindow(mainWindow)
    , m_view(view)
    , m_sendCommand(std::move(sendCommand))
    , m_bSinglePage(SinglePage(view))
    , m_stepper(BatchRows(view), [this](int row) { return RowIsEmpty(row); }, m_bSinglePage)
    , m_print(new CHoverButton(this))
    , m_setup(new CHoverButton(this))
    , m_previous(new CHoverButton(this))
    , m_next(new CHoverButton(this))
    , m_close(new CHoverButton(QStringLiteral("关闭"), this))
    , m_zoom(new CFlatComboBox(this))
    , m_scroll(new CPreviewScrollWnd(this))
{
    setWindowTitle(QStringLiteral("打印预览"));
    CFormDoc& form = view.GetDocument().GetFormDoc();
    CPreviewPage* page = nullptr;
    if (view.m_nViewMode == kModeDesign)
        page = new CTemplatePreviewPage(view, m_scroll);
    else if (view.m_nViewMode == kModeFill || view.m_nViewMode == kModeBatch)
        page = new CBillPreviewPage(form, m_scroll);
    if (page)
        page->setObjectName(QString::number(CPreviewPage::kPaneId));
    m_scroll->SetPage(page);

    connect(m_print, &QPushButton::clicked, this, &CPrintPreviewDlg::OnPrint);
    connect(m_setup, &QPushButton::clicked, this, &CPrintPreviewDlg::OnPrintSetup);
    connect(m_previous, &QPushButton::clicked, this, &CPrintPreviewDlg::OnPreviousPage);
    connect(m_next, &QPushButton::clicked, this, &CPrintPreviewDlg::OnNextPage);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    OnInitDialog();
    connect(m_zoom, &QComboBox::activated, this, &CPrintPreviewDlg::OnZoom);
}

CPrintPreviewDlg::~CPrintPreviewDlg() { RestoreBill(); }

void CPrintPreviewDlg::OnInitDialog()
{
    QStyle* style = this->style();
    const struct {
        CHoverButton* button;
        QStyle::StandardPixmap icon;
        const char* tip;
    } buttons[] = {
        {m_print, QStyle::SP_DialogSaveButton, "打印"},
        {m_setup, QStyle::SP_FileDialogDetailedView, "打印设置"},
        {m_next, QStyle::SP_ArrowRight, "下一页"},
        {m_previous, QStyle::SP_ArrowLeft, "上一页"},
    };
    for (const auto& b : buttons) {
        const QIcon icon = style->standardIcon(b.icon);
        b.button->SetIcon(icon, icon, kIconSize, kIconSize);
        b.button->setToolTip(QString::fromUtf8(b.tip));
    }
    m_close->setToolTip(QStringLiteral("关闭"));
    m_zoom->addItems(PreviewRules::ZoomItems());
    m_zoom->setCurrentIndex(PreviewRules::kHundredPercentItem);

    // The preview takes the main window's place while it is open.
    if (m_mainWindow) {
        const QRect placement = m_mainWindow->geometry();
        m_mainWindow->hide();
        setGeometry(placement);
    } else {
        resize(800, 600);
    }

    m_previous->setEnabled(false);
    m_next->setEnabled(!m_bSinglePage);
    m_setup->setEnabled(m_view.m_nViewMode == kModeDesign);
    if (m_view.m_nViewMode == kModeBatch) {
        m_billValues = std::make_unique<BillValues>(m_view);
        ShowRow(m_stepper.Page());
    }
    PlaceScrollWnd();
}

CPreviewPage* CPrintPreviewDlg::PageWnd() const { return m_scroll->Page(); }

QRect CPrintPreviewDlg::Placement() const { return geometry(); }

void CPrintPreviewDlg::PlaceScrollWnd()
{
    // The buttons stand in one row at the top; the page fills the rest.
    int x = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_print, m_setup, m_previous, m_next, m_zoom, m_close}) {
        const QSize hint = w->sizeHint();
        w->setGeometry(x, 0, hint.width(), hint.height());
        x += hint.width() + 2;
    }
    const int top = m_close->geometry().bottom() + 1 + 1;
    m_scroll->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CPrintPreviewDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceScrollWnd();
}

void CPrintPreviewDlg::done(int result)
{
    RestoreBill();
    QDialog::done(result);
}

void CPrintPreviewDlg::RestoreBill()
{
    if (!m_billValues)
        return;
    m_billValues->Restore(m_view);
    m_billValues.reset();
}

bool CPrintPreviewDlg::RowIsEmpty(int row) const
{
    // Empty as the print counts it: no copied cell would give its part a text.
    const CGridlet2000* grid = m_view.BatchGrid();
    if (!grid)
        return true;
    const int sheet = grid->GetCurrentSheet();
    const CFormDoc& form = m_view.GetDocument().GetFormDoc();
    for (int c = kFirstDataColumn; c < grid->GetCols(sheet); ++c) {
        const CDesignObject* part = form.FindObject(grid->GetCellText(c, 0, sheet));
        if (!part)
            continue;
        const QString text = grid->GetCellValueKind(c, row, sheet) == kCellNumber
                                 ? BatchNumberText(*part, grid->GetCellNumber(c, row, sheet))
                                 : grid->GetCellText(c, row, sheet);
        if (!text.isEmpty())
            return false;
    }
    return true;
}

void CPrintPreviewDlg::ShowRow(int row)
{
    FillBillFromBatchRow(m_view, row, true);
    if (CPreviewPage* page = PageWnd())
        page->update();
}

void CPrintPreviewDlg::OnPrint()
{
    if (m_sendCommand)
        m_sendCommand(kPrintCommand);
}

void CPrintPreviewDlg::OnPrintSetup()
{
    if (m_sendCommand && m_sendCommand(kPrintSetupCommand))
        if (CPreviewPage* page = PageWnd())
            page->update();
}

void CPrintPreviewDlg::OnPreviousPage()
{
    if (m_stepper.Previous())
        ShowRow(m_stepper.Page());
    m_previous->setEnabled(m_stepper.CanGoBack());
    m_next->setEnabled(m_stepper.CanGoForward());
}

void CPrintPreviewDlg::OnNextPage()
{
    if (m_stepper.Next())
        ShowRow(m_stepper.Page());
    m_previous->setEnabled(m_stepper.CanGoBack());
    m_next->setEnabled(m_stepper.CanGoForward());
}

void CPrintPreviewDlg::OnZoom(int item)
{
    CPreviewPage* page = PageWnd();
    if (!page)
        return;
    const CSize page100 = page->SizeAt100();
    const double zoom = PreviewRules::ZoomOf(item, PreviewRules::ZoomItems(),
                                             CSize(m_scroll->width(), m_scroll->height()), page100);
    page->SetZoom(zoom);
    m_scroll->ResizePage(PreviewRules::Zoomed(page100, zoom));
    update();
    page->update();
}
