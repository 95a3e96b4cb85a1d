/*
 * Edits one place of a serial value. A typed digit replaces the box's text and passes the focus to
 * the next lower place, and losing the focus is what commits it: the box takes the parent window's
 * whole text, has one place rewritten and hands the result back. The value therefore lives in the
 * window, and the box keeps only its text at focus time to tell whether anything changed. The
 * overlay hides on focus and returns after the commit, and its paint events are filtered here so
 * that some glyphs can be drawn by this class.
 */
#include "model/CDigitBoxEdit.h"

#include "model/CSerialEditWnd.h"
#include "model/CTextStatic.h"
#include "model/SerialDigits.h"
#include "model/SymbolGlyphs.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// Single line, centred both ways.
constexpr unsigned kOverlayFormat = DT_SINGLELINE | DT_VCENTER | DT_CENTER;

// Compares with the ASCII range because QChar::isDigit would also accept other Unicode digits,
// such as full-width ones.
bool IsDigit(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }

} // namespace

CDigitBoxEdit::CDigitBoxEdit(QWidget* parent, int controlId)
    : QLineEdit(parent), m_nControlId(controlId), m_pOverlay(new CTextStatic(this, kOverlayId))
{
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setMaxLength(1);
    m_pOverlay->SetDrawFormat(kOverlayFormat);
    m_pOverlay->setGeometry(QRect());
    m_pOverlay->installEventFilter(this);
    m_pOverlay->show();
}

void CDigitBoxEdit::PadLeftWithZeros(QString& text, int count)
{
    // A zero or negative count leaves the text as it is; "5" with a count of 2 becomes "005".
    if (count > 0)
        text.prepend(QString(count, QLatin1Char('0')));
}

// Box ids rise with the place, so the box with id kFirstBoxId + 3 serves place 3.
int CDigitBoxEdit::Place() const { return m_nControlId - CSerialEditWnd::kFirstBoxId; }

void CDigitBoxEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    m_pOverlay->setGeometry(rect());
    m_pOverlay->update();
}

bool CDigitBoxEdit::event(QEvent* event)
{
    // Tab and Backtab are characters like any other here: the box drops them
    // instead of passing the focus on.
    if (event->type() == QEvent::KeyPress) {
        // QWidget::event turns Tab into a focus change before keyPressEvent is reached, so both
        // keys must be caught here.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return true;
    }
    return QLineEdit::event(event);
}

void CDigitBoxEdit::keyPressEvent(QKeyEvent* event)
{
    // Delete is also tested by its key code, since its event may carry a control character and
    // would then be dropped below.
    const QString text = event->text();
    // Keys without a character (arrows, Delete) keep their editing meaning.
    if (text.isEmpty() || event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (text.size() == 1 && IsDigit(text.at(0)))
        OnChar(text.at(0));
    // Every other character, Backspace and Enter included, is dropped.
}

void CDigitBoxEdit::OnChar(QChar ch)
{
    setText(QString(ch));
    auto* window = qobject_cast<CSerialEditWnd*>(parentWidget());
    // Moving the focus triggers this box's focusOutEvent, which writes the digit. At the lowest
    // place the focus stays, so the digit is written only once the user leaves the box.
    if (window && window->m_nLowest < Place())
        if (CDigitBoxEdit* next = window->Box(Place() - 1))
            next->setFocus(Qt::OtherFocusReason);
}

void CDigitBoxEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    m_strAtFocus = text();
    m_pOverlay->hide();
    selectAll();
}

void CDigitBoxEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    auto* window = qobject_cast<CSerialEditWnd*>(parentWidget());
    // Writing an unchanged box would still pad a text with zeros or clear an
    // amount's hidden places.
    if (window && text() != m_strAtFocus) {
        // A box emptied with Delete counts as the digit 0.
        const QString typed = text();
        const QChar ch = typed.isEmpty() ? QLatin1Char('0') : typed.at(0);
        window->SetText(SerialWriteDigit(window->m_nMode, window->GetText(), Place(), window->m_nLowest, ch));
        window->UpdateBoxes();
    }
    m_pOverlay->show();
}

bool CDigitBoxEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true suppresses the overlay's own painting, so the paint routine is called last in
    // the condition and only for a paint event of the overlay.
    if (watched == m_pOverlay && event->type() == QEvent::Paint && PaintSymbolOverlay())
        return true;
    return QLineEdit::eventFilter(watched, event);
}

bool CDigitBoxEdit::PaintSymbolOverlay()
{
    const DrawnGlyph glyph = InstalledGlyph(m_pOverlay->m_lf.lfFaceName, m_pOverlay->GetWindowText());
    // The same face means no substitute is needed, and false lets the overlay paint itself.
    if (glyph.face == m_pOverlay->m_lf.lfFaceName)
        return false;
    QPainter painter(m_pOverlay);
    Dc dc(painter);
    const CRect client(0, 0, m_pOverlay->width(), m_pOverlay->height());
    dc.FillSolidRect(client, m_pOverlay->GetBkColor());
    dc.SetBkMode(TRANSPARENT);
    DrawGlyphText(dc, m_pOverlay->m_lf, m_pOverlay->GetWindowText(), client, m_pOverlay->GetDrawFormat());
    return true;
}
