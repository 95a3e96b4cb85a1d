/*
 * Stacks a caption and a combo box on the same rectangle and switches between them by focus. When
 * the combo's edit gains the focus the caption hides; when it loses it, the text is copied to the
 * caption, the caption's font is fitted again and the fill view is told of the value. A picked row
 * takes a separate path, as a signal carrying the combo's text. A new font reaches the caption at
 * once, but the combo only when the window is visible or is next shown.
 */
#include "model/CDropdownInputWnd.h"

#include "core/DrawHelpers.h"
#include "core/Scaling.h"
#include "controls/CMultiColumnCombo.h"
#include "model/CDesignDropdown.h"
#include "model/CFormDoc.h"
#include "model/CTextStatic.h"
#include "model/IBillView.h"
#include "model/IFillView.h"
#include "model/InputFieldLook.h"

#include <QPainter>
#include <QShowEvent>

#include <cstdlib>

namespace {

// The field's column of the list that shows in the edit.
constexpr int kDisplayColumn = 0;
// Fitting stops at this height (template units).
constexpr int kSmallestFitHeight = 9;
// The payee field of a cheque turns typed payee numbers into names.
const QString kPayeeFieldName = QStringLiteral("收款人");

} // namespace

CDropdownInputWnd::CDropdownInputWnd(QWidget* parent, int controlId)
    : QWidget(parent)
    , m_nControlId(controlId)
    , m_pCombo(new CMultiColumnCombo(kDisplayColumn, this))
    , m_pCaption(new CTextStatic(this, kCaptionId))
{
    m_pCaption->SetDrawFormat(DT_WORDBREAK);
    m_pCaption->show();
    m_pCombo->show();
    // Both children fill the same area, so the caption must lie on top to cover the combo.
    m_pCaption->raise();
    setFocusProxy(m_pCombo);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_pCombo, &CMultiColumnCombo::EditFocusChanged, this, &CDropdownInputWnd::OnEditFocusChanged);
    connect(m_pCombo, &CMultiColumnCombo::SelChange, this, &CDropdownInputWnd::OnSelChange);
    // The check is passed as a callback because m_pPart is still null during construction; it is
    // worked out when the combo asks.
    m_pCombo->SetPayeeFieldCheck([this] { return IsChequePayeeField(); });
}

bool CDropdownInputWnd::IsChequePayeeField() const
{
    // The view, its template and the part may each be missing, and the answer is then false.
    const IBillView* view = GetBillView();
    const CFormDoc* doc = view ? view->Template() : nullptr;
    return doc && doc->m_bCheque && m_pPart && m_pPart->m_strName == kPayeeFieldName;
}

void CDropdownInputWnd::SetFont(const LOGFONT& font)
{
    m_lf = font;
    // A hidden window's combo takes its font when shown: a template's parts
    // are read with their windows hidden, and a widget's font change is costly.
    m_bComboFontPending = true;
    if (isVisible()) {
        m_bComboFontPending = false;
        m_pCombo->setFont(WidgetFont(font));
    }
    FitFontToLabel();
}

void CDropdownInputWnd::SetReadOnly(bool readOnly) { m_pCombo->GetEdit()->setReadOnly(readOnly); }

void CDropdownInputWnd::SetBorder(bool border)
{
    if (m_bBorder == border)
        return;
    m_bBorder = border;
    Layout();
    update();
}

void CDropdownInputWnd::FitFontToLabel()
{
    // Works on a copy and leaves m_lf alone, so each fit starts from the full height and the
    // caption can grow back after a long text is replaced by a short one.
    LOGFONT font = m_lf;
    if (m_bFitFont) {
        // The height is turned into template units for the fit, because the lower limit is given
        // in them, and back into screen units afterwards.
        font.lfHeight = int(font.lfHeight * kTemplateUnitsPerScreenUnit);
        const QString text = m_pCaption->GetWindowText();
        font.lfHeight =
            FitScreenFontHeight(font, font.lfHeight, kSmallestFitHeight, m_pCaption->width(), m_pCaption->height(), text);
        font.lfHeight = int(font.lfHeight * kScreenUnitsPerTemplateUnit);
    }
    m_pCaption->m_lf = font;
    m_pCaption->update();
}

void CDropdownInputWnd::Layout()
{
    // The inset keeps the children off the frame drawn in paintEvent, which they would otherwise
    // cover: a bordered window of 100 by 20 leaves them 98 by 18.
    const int inset = m_bBorder ? 1 : 0;
    const QRect client = rect().adjusted(inset, inset, -inset, -inset);
    m_pCaption->setGeometry(client);
    m_pCombo->setGeometry(client);
}

void CDropdownInputWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void CDropdownInputWnd::showEvent(QShowEvent* event)
{
    if (m_bComboFontPending) {
        m_bComboFontPending = false;
        m_pCombo->setFont(WidgetFont(m_lf));
    }
    QWidget::showEvent(event);
}

void CDropdownInputWnd::paintEvent(QPaintEvent*)
{
    if (!m_bBorder)
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    // With a one-pixel pen drawRect reaches one pixel past the given width and height, so both are
    // reduced by 1 to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CDropdownInputWnd::OnEditFocusChanged(bool gained)
{
    if (gained) {
        m_pCaption->hide();
        return;
    }
    // The text must be set before the fit, which measures what the caption holds.
    m_pCaption->SetWindowText(m_pCombo->GetEdit()->text());
    FitFontToLabel();
    m_pCaption->show();
    m_pCaption->update();
    // Twice: a formula over a part that a later part's formula sets settles
    // in the second pass.
    if (IFillView* view = GetFillView()) {
        // Read once, so that both notices carry the same text even if the first one leads to a
        // change in the edit.
        const QString text = m_pCombo->GetEdit()->text();
        view->PartChanged(m_pPart, text);
        view->PartChanged(m_pPart, text);
    }
}

// The caption is not touched here; it takes the picked text when the edit loses the focus.
void CDropdownInputWnd::OnSelChange() { Q_EMIT RowPicked(m_pPart, m_pCombo->GetEdit()->text()); }
