#include "model/CAmountInputWnd.h"

#include "core/NumberText.h"
#include "controls/CNumberEdit.h"
#include "model/AmountBox.h"
#include "model/CAmountUnitList.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/FieldText.h"
#include "model/IBillView.h"
#include "model/IFillView.h"
#include "model/InputFieldLook.h"

#include <QFocusEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kAmountDecimals = 2;
// The magnitude list opens at the window's right end with this size.
constexpr int kUnitListWidth = 50;
constexpr int kUnitListHeight = 100;
const QString kMeasuredLabel = QStringLiteral("分");
const QString kLimitTop = QStringLiteral("限");
const QString kLimitBottom = QStringLiteral("额");
constexpr unsigned kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

} // namespace

CAmountInputWnd::CAmountInputWnd(QWidget* parent)
    : QWidget(parent)
    , m_edit(new CNumberEdit(this))
{
    m_edit->setAlignment(Qt::AlignRight);
    m_edit->hide();
    m_edit->installEventFilter(this);
    // The list belongs to the bill view, so that it can reach beyond the box.
    auto* units = new CAmountUnitList(this, parent ? parent : this);  // owned through m_wndUnits
    units->hide();
    units->setCurrentRow(CAmountUnitList::ItemOfPlace(m_nLimitPlace));
    m_wndUnits.reset(units);
}

CAmountInputWnd::~CAmountInputWnd() = default;

void CAmountInputWnd::SetAmountFont(const LOGFONT& font)
{
    m_lfFont = font;
    m_edit->setFont(WidgetFont(font));
    update();
}

int CAmountInputWnd::LineHeight() const
{
    Dc& dc = Dc::ScreenDc();
    const LOGFONT old = dc.SelectFont(m_lfFont);
    const int cy = dc.GetTextExtent(kMeasuredLabel).cy;
    dc.SelectFont(old);
    return cy;
}

int CAmountInputWnd::LimitAreaWidth() const
{
    const AmountColumns columns(0, width(), m_nHighest, m_nLowest);
    return width() / (columns.Count() + 1);
}

CDesignObject* CAmountInputWnd::OwningPart() const
{
    const IBillView* view = GetBillView();
    const CFormDoc* doc = view ? view->Template() : nullptr;
    for (int i = 0; doc && i < doc->GetCount(); ++i) {
        CDesignObject* part = doc->GetObjectAt(i);
        if (part->ChildWindow() == this)
            return part;
    }
    return nullptr;
}

// ---- layout and painting -------------------------------------------------------------

void CAmountInputWnd::UpdateLayout()
{
    const CRect r(0, 0, width(), height());
    const int cy = LineHeight();
    int left = r.left;
    int right = r.right;
    int top = m_bHeader ? r.top + cy : r.top;
    int bottom = r.bottom;
    if (cy < bottom - top) {
        // A one-line edit, centred in the digit row.
        const int spare = (bottom - top - cy) / 2;
        left += 1;
        right -= 1;
        top += spare;
        bottom -= spare;
    }
    right = r.right - LimitAreaWidth();
    m_edit->setGeometry(left, top, std::max(right - left, 0), std::max(bottom - top, 0));

    CAmountUnitList* units = m_wndUnits.get();
    if (m_bLimitBox && units) {
        QPoint corner(r.right - kUnitListWidth, r.top);
        if (units->parentWidget() != this && units->parentWidget())
            corner = mapTo(units->parentWidget(), corner);
        units->setGeometry(corner.x(), corner.y(), kUnitListWidth, kUnitListHeight);
    }
}

void CAmountInputWnd::Paint(Dc& dc)
{
    const CRect client(0, 0, width(), height());
    const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 1, m_crLine});
    const LOGFONT oldFont = dc.SelectFont(m_lfFont);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const int cy = dc.GetTextExtent(kMeasuredLabel).cy;
    const CRect grid(client.left, client.top, client.right - m_nLimitWidth, client.bottom);

    if (m_bTransparent) {
        if (const IFillView* fill = GetFillView()) {
            const QImage picture = fill->BackgroundPicture();
            if (!picture.isNull())
                dc.DrawImage(client, picture.copy(m_rcInView.left, m_rcInView.top, client.Width(), client.Height()));
        }
        const DcBrush oldBrush = dc.SelectBrush(StockBrush(NULL_BRUSH));
        dc.Rectangle(grid);
        dc.SelectBrush(oldBrush);
    } else {
        dc.Rectangle(grid);
    }

    const int header = std::min(cy, client.Height());
    DrawAmountColumns(dc, grid, m_nHighest, m_nLowest, m_bHeader, header);
    CRect digits = grid;
    if (m_bHeader)
        digits.top += header;
    AmountFace face;
    face.highest = m_nHighest;
    face.lowest = m_nLowest;
    face.capital = m_bCapital;
    face.currencySign = m_bCurrencySign;
    face.sign = GetCurrencySymbol(m_nCurrencyIndex);
    face.limitPlace = m_nLimitPlace;
    DrawAmountDigits(dc, digits, face, m_strAmount);

    if (m_bLimitBox) {
        const CRect box(grid.right, client.top, grid.right + m_nLimitWidth, client.bottom);
        dc.Rectangle(box);
        const int middle = box.top + box.Height() / 2;
        dc.DrawText(kLimitTop, CRect(box.left, box.top, box.right, middle), kCentred);
        dc.DrawText(kLimitBottom, CRect(box.left, middle, box.right, box.bottom), kCentred);
    }

    dc.SetBkMode(oldMode);
    dc.SelectFont(oldFont);
    dc.SelectPen(oldPen);
}

void CAmountInputWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    Paint(dc);
}

void CAmountInputWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateLayout();
}

// ---- input -------------------------------------------------------------------------------

QString CAmountInputWnd::EditText(const QString& amount)
{
    if (!amount.contains('.'))
        return amount;
    const QString digits = AmountDigits(amount);
    if (digits.isEmpty())
        return QString();
    if (digits.size() == 1)
        return QStringLiteral(".0") + digits;
    return digits.left(digits.size() - kAmountDecimals) + '.' + digits.right(kAmountDecimals);
}

void CAmountInputWnd::OpenEdit()
{
    m_edit->setText(EditText(m_strAmount));
    m_edit->show();
    m_edit->setFocus(Qt::OtherFocusReason);
}

void CAmountInputWnd::OnLButtonDown(const CPoint& point)
{
    const int limitArea = LimitAreaWidth();
    if (point.x < width() - limitArea) {
        if (!m_bReadOnly)
            OpenEdit();
        return;
    }
    CAmountUnitList* units = m_wndUnits.get();
    if (!m_bLimitBox || !units)
        return;
    if (units->isVisible()) {
        units->hide();
    } else {
        units->setCurrentRow(CAmountUnitList::ItemOfPlace(m_nLimitPlace));
        units->show();
        units->raise();
        units->setFocus(Qt::OtherFocusReason);
    }
}

void CAmountInputWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    OnLButtonDown(CPoint(p.x(), p.y()));
}

void CAmountInputWnd::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (!m_bReadOnly)
        OpenEdit();
}

void CAmountInputWnd::FinishEditing()
{
    m_strAmount = m_edit->text();
    m_edit->hide();
    m_strAmount = FormatFixed(TextToDouble(m_strAmount), kAmountDecimals);
    if (IFillView* fill = GetFillView()) {
        if (CDesignObject* part = OwningPart())
            fill->PartChanged(part, m_strAmount);
    }
    if (IBillView* view = GetBillView())
        view->Invalidate();
    update();
}

bool CAmountInputWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit || event->type() != QEvent::FocusOut)
        return QWidget::eventFilter(watched, event);
    // The edit finishes its own focus loss first (an empty text becomes 0).
    static_cast<QObject*>(m_edit)->event(event);
    const auto* focus = static_cast<QFocusEvent*>(event);
    if (!m_bReadOnly && focus->reason() != Qt::PopupFocusReason)
        FinishEditing();
    return true;
}

void CAmountInputWnd::OnLimitChosen(int place)
{
    m_nLimitPlace = place;
    update();
    CDesignObject* part = OwningPart();
    if (!part)
        return;
    part->SetText(QString());
    if (IFillView* fill = GetFillView())
        fill->PartChanged(part, QString());
}
