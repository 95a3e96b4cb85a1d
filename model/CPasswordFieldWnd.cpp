#include "model/CPasswordFieldWnd.h"

#include "model/IBillView.h"
#include "model/InputFieldLook.h"
#include "platform/Dc.h"

#include <QEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace {

// The edit lies in the lower third (grid) or half (hint).
constexpr int kGridEditTopPart = 2;
constexpr int kGridEditParts = 3;
constexpr int kHintEditParts = 2;

} // namespace

CPasswordFieldWnd::CPasswordFieldWnd(QWidget* parent, int controlId)
    : QWidget(parent), m_nControlId(controlId), m_pEdit(new QLineEdit(this))
{
    // Digits only; the length is not limited.
    m_pEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pEdit));
    m_pEdit->setAlignment(Qt::AlignCenter);
    m_pEdit->setGeometry(QRect());
    m_pEdit->installEventFilter(this);
    m_pEdit->show();
    setFocusProxy(m_pEdit);
    setFocusPolicy(Qt::StrongFocus);
}

void CPasswordFieldWnd::SetFont(const LOGFONT& font)
{
    m_lf = font;
    m_pEdit->setFont(WidgetFont(font));
    update();
}

void CPasswordFieldWnd::SetValue(const QString& value)
{
    m_pEdit->setText(value);
    m_strValue = value;
    update();
}

void CPasswordFieldWnd::Layout()
{
    CRect r(0, 0, width(), height());
    if (m_nType == kPasswordGrid)
        r.top = r.top + kGridEditTopPart * (r.bottom - r.top) / kGridEditParts;
    else if (m_nType == kPasswordHint)
        r.top = r.top + (r.bottom - r.top) / kHintEditParts;
    r.DeflateRect(1, 1);
    m_pEdit->setGeometry(r.ToQRect());
}

void CPasswordFieldWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void CPasswordFieldWnd::Paint(Dc& dc)
{
    const CRect client(0, 0, width(), height());
    const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 1, m_crLine});
    const LOGFONT oldFont = dc.SelectFont(m_lf);
    dc.SetBkMode(TRANSPARENT);
    const DcBrush oldBrush = m_bTransparent ? dc.SelectBrush(StockBrush(NULL_BRUSH)) : dc.GetCurrentBrush();
    dc.Rectangle(client);
    const PasswordLayout layout = LayoutPassword(client, m_nType);
    if (m_nType == kPasswordGrid) {
        dc.Rectangle(layout.upper);
        DrawPasswordGrid(dc, layout);
        DrawPasswordDigits(dc, layout, m_strValue);
    } else if (m_nType == kPasswordHint) {
        dc.MoveTo(client.left, layout.upper.bottom - 1);
        dc.LineTo(client.right, layout.upper.bottom - 1);
        dc.DrawText(kPasswordHintText, layout.upper, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SelectBrush(oldBrush);
    dc.SelectFont(oldFont);
    dc.SelectPen(oldPen);
}

void CPasswordFieldWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    Paint(dc);
}

bool CPasswordFieldWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pEdit && event->type() == QEvent::FocusOut)
        OnEditKillFocus();
    return QWidget::eventFilter(watched, event);
}

void CPasswordFieldWnd::OnEditKillFocus()
{
    const QString text = m_pEdit->text();
    if (text == m_strValue)
        return;
    m_strValue = text;
    // The boxes show the new digits.
    if (m_nType == kPasswordGrid) {
        update();
        if (IBillView* view = GetBillView())
            view->Invalidate();
    }
}
