#include "model/CSerialEditWnd.h"

#include "core/Scaling.h"
#include "model/CDigitBoxEdit.h"
#include "model/CTextStatic.h"
#include "model/IBillView.h"
#include "model/InputFieldLook.h"
#include "model/SymbolGlyphs.h"
#include "platform/Dc.h"

#include <QPainter>

namespace {

// The character whose height centres the boxes vertically.
const QString kMarginSample = QStringLiteral("年");
constexpr unsigned kLabelFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

double ViewZoom()
{
    const IBillView* view = GetBillView();
    return view ? view->Zoom() : 1.0;
}

} // namespace

CSerialEditWnd::CSerialEditWnd(QWidget* parent, int controlId) : QWidget(parent), m_nControlId(controlId)
{
    for (int place = 0; place < kSerialPlaceCount; ++place) {
        auto* box = new CDigitBoxEdit(this, kFirstBoxId + place);  // owned by this window
        box->setGeometry(QRect());
        box->show();
        m_boxes[size_t(place)] = box;
    }
}

CDigitBoxEdit* CSerialEditWnd::Box(int place) const
{
    if (place < 0 || place >= kSerialPlaceCount)
        return nullptr;
    return m_boxes[size_t(place)];
}

void CSerialEditWnd::SetText(const QString& text) { m_strValue = SerialValueFromText(m_nMode, text); }

QString CSerialEditWnd::GetText() const { return SerialTextFromValue(m_nMode, m_strValue); }

void CSerialEditWnd::ToCapitalDigit(QString& text) { text = SerialCapitalDigit(text); }

void CSerialEditWnd::UpdateBoxes()
{
    // Runs at every paint too: it changes a box only where it differs, so
    // that painting never asks for another paint.
    for (int place = m_nHighest; place >= m_nLowest; --place) {
        CDigitBoxEdit* box = Box(place);
        if (!box)
            continue;
        CTextStatic* overlay = box->Overlay();
        const SerialPlaceText shown = SerialTextAtPlace(m_nMode, m_strValue, place, m_nHighest, m_nLowest);
        if (place > m_strValue.size() - 1) {
            if (!box->text().isEmpty())
                box->setText(QString());
            if (!overlay->GetWindowText().isEmpty())
                overlay->SetWindowText(QString());
        } else {
            if (box->text() != shown.box)
                box->setText(shown.box);
            if (!(overlay->m_lf == m_lf)) {
                overlay->m_lf = m_lf;
                overlay->update();
            }
            if (overlay->GetWindowText() != shown.overlay)
                overlay->SetWindowText(shown.overlay);
        }
        // The glyph's face stays until the overlay next shows a character.
        if (shown.guard && (overlay->m_lf.lfFaceName != kWingdings2Face || overlay->GetWindowText() != shown.overlay)) {
            overlay->m_lf.lfFaceName = kWingdings2Face;
            overlay->SetWindowText(shown.overlay);
        }
    }
}

void CSerialEditWnd::SetFont(const LOGFONT& font)
{
    m_lf = font;
    const QFont widgetFont = WidgetFont(font);
    QWidget::setFont(widgetFont);
    for (int place = m_nHighest; place >= m_nLowest; --place) {
        if (CDigitBoxEdit* box = Box(place)) {
            box->setFont(widgetFont);
            box->Overlay()->m_lf = font;
            box->Overlay()->update();
        }
    }
    update();
}

void CSerialEditWnd::Layout()
{
    const CRect client(0, 0, width(), height());
    Dc& screen = Dc::ScreenDc();
    const LOGFONT oldFont = screen.SelectFont(m_lf);
    const int textHeight = screen.GetTextExtent(kMarginSample).cy;
    screen.SelectFont(oldFont);
    const int margin = (client.Height() - textHeight) / 2;
    const int e = int(ViewZoom() * m_dEditWidth * kScreenUnitsPerTemplateUnit);

    for (int place = 0; place < kSerialPlaceCount; ++place) {
        m_rcColumns[size_t(place)].SetRectEmpty();
        m_boxes[size_t(place)]->setGeometry(QRect());
    }
    for (int place = m_nHighest; place >= m_nLowest; --place) {
        if (place < 0 || place >= kSerialPlaceCount)
            continue;
        const CRect column = SerialColumn(client, m_nHighest, m_nLowest, m_nHighest - place);
        CRect character = SerialCharacterArea(column, e);
        if (margin != 0) {
            character.top += margin;
            character.bottom -= margin;
        }
        m_rcColumns[size_t(place)] = column;
        m_rcLabels[size_t(place)] = SerialLabelArea(column, e);
        m_rcCharacters[size_t(place)] = character;
        CDigitBoxEdit* box = m_boxes[size_t(place)];
        box->setGeometry(character.ToQRect());
        box->setMaxLength(1);
        box->update();
    }
}

void CSerialEditWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void CSerialEditWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    dc.SetBkMode(TRANSPARENT);
    const LOGFONT oldFont = dc.SelectFont(m_lf);
    for (int place = m_nHighest; place >= m_nLowest; --place)
        if (PlaceShown(place) && place < kSerialPlaceCount && place >= 0)
            dc.DrawText(SerialPlaceLabel(place, m_nMode), m_rcLabels[size_t(place)], kLabelFormat);
    dc.SelectFont(oldFont);
    UpdateBoxes();
}
