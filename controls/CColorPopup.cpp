/*
 * Runs the drop-down palette from opening to its one final signal. Open builds the popup, lays it
 * out and shows it, then returns without waiting, so the caller connects to the signals
 * afterwards. The model turns mouse positions and arrow keys into an index, and ChangeSelection
 * makes it hot, repaints and reports its colour. The ways of ending meet in EndSelection, which
 * reports OK or cancel and closes the window. Painting and hit testing share m_layout, which
 * LayOut must fill before the popup is shown.
 */
#include "controls/CColorPopup.h"

#include "controls/SkinDrawing.h"
#include "platform/Dc.h"
#include "platform/Messages.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

namespace {
constexpr int kEdge = 2;                        // a 3-D edge's width
constexpr int kMinimumCell = 18;
// The larger of 18 and 2 * 2 + 7 = 11, so a cell is 18 square.
constexpr int kCell = std::max(kMinimumCell, 2 * kEdge + 7);
constexpr int kMargin = kEdge;
} // namespace

// The returned pointer becomes invalid once the popup has closed and been deleted, so a caller
// that keeps it needs a guarded pointer such as QPointer.
CColorPopup* CColorPopup::Open(const QPoint& at, COLORREF color, QWidget* owner, const QString& defaultText,
                               const QString& customText)
{
    auto* popup = new CColorPopup(color, owner, defaultText, customText);   // deletes itself when it ends
    popup->LayOut(at, owner ? owner->height() : 0);
    popup->show();
    return popup;
}

CColorPopup::CColorPopup(COLORREF color, QWidget* owner, const QString& defaultText, const QString& customText)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint),
      m_model(!defaultText.isEmpty(), !customText.isEmpty(), color),
      m_strDefaultText(defaultText),
      m_strCustomText(customText)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, moves would arrive only while a button is held and the hot cell would not
    // follow the pointer.
    setMouseTracking(true);
    setFont(QGuiApplication::font());
    // The application losing the activation cancels the selection.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && !m_bChildWindowVisible)
            EndSelection(false);
    });
}

void CColorPopup::LayOut(const QPoint& at, int ownerHeight)
{
    const QFontMetrics fm(font());
    // Both boxes are sized for the larger of the two texts, so they come out equally high; an
    // absent text adds nothing.
    const int textWidth = std::max(fm.horizontalAdvance(m_strDefaultText), fm.horizontalAdvance(m_strCustomText));
    const int textHeight = std::max(m_strDefaultText.isEmpty() ? 0 : fm.height(),
                                    m_strCustomText.isEmpty() ? 0 : fm.height());
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const CRect screenRect = screen ? CRect::FromQRect(screen->geometry()) : CRect(0, 0, 1 << 16, 1 << 16);
    m_layout = m_model.ComputeLayout(CPoint(at.x(), at.y()), CSize(textWidth, textHeight), screenRect, ownerHeight,
                                     kCell, kMargin);
    setGeometry(m_layout.window.ToQRect());
}

void CColorPopup::ChangeSelection(int index)
{
    // The returned colour is not always the model's current one: on the custom box it is the
    // initial colour.
    const COLORREF hotColor = m_model.ChangeSelection(index);
    update();
    Q_EMIT SelChange(hotColor);
}

// Settles the colour, sends one final signal and closes. The model's current colour stays the
// initial one until a cell or the default box is made hot, so that is what an OK without any move
// reports.
void CColorPopup::EndSelection(bool ok)
{
    if (m_bEnded)
        return;
    // Set before anything that can lead back here: close() runs closeEvent, and the dialog's event
    // loop can deliver a change of the application's state.
    m_bEnded = true;
    if (!ok)
        m_model.SetCurrent(m_model.Initial());
    if (ok && m_model.Hot() == CColorPopupModel::kCustomBox) {
        // The palette steps aside while the colour dialog is open.
        m_bChildWindowVisible = true;
        // Hiding does not trigger WA_DeleteOnClose, so the popup and its model outlive the dialog.
        hide();
        QColorDialog dialog(ToQColor(m_model.Initial()), parentWidget());
        if (RunModal(dialog) == IDOK) {
            m_model.SetCurrent(FromQColor(dialog.currentColor()));
        } else {
            // A cancelled dialog cancels the whole selection; the palette is not shown again.
            ok = false;
            m_model.SetCurrent(m_model.Initial());
        }
        m_bChildWindowVisible = false;
    }
    if (ok)
        Q_EMIT SelEndOk(m_model.Current());
    else
        Q_EMIT SelEndCancel(m_model.Current());
    // Comes last because closing also has Qt delete the popup, while the signals above still read
    // the model.
    close();
}

bool CColorPopup::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = m_model.HitTest(m_layout, CPoint(help->pos().x(), help->pos().y()));
        if (index >= 0) {
            // Passing the cell's rectangle makes Qt hide the tip once the pointer leaves that
            // cell.
            QToolTip::showText(help->globalPos(), QString::fromLatin1(CColorPopupModel::Colors()[index].name), this,
                               m_layout.CellRect(index).ToQRect());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void CColorPopup::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const int index = m_model.HitTest(m_layout, CPoint(p.x(), p.y()));
    // Over a margin the last hot cell stays hot. Skipping the cell that is already hot avoids a
    // repaint and a SelChange for every small move.
    if (index != CColorPopupModel::kNoCell && index != m_model.Hot())
        ChangeSelection(index);
}

void CColorPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A release on a margin still counts as inside and takes whatever was last made hot.
    EndSelection(rect().contains(event->position().toPoint()));
}

void CColorPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        EndSelection(true);
        return;
    case Qt::Key_Escape:
        EndSelection(false);
        return;
    case Qt::Key_Down:
        // Navigate only works out the target index; ChangeSelection makes it hot and reports it.
        // The other arrow keys go the same way.
        ChangeSelection(m_model.Navigate(CColorPopupModel::Key::Down));
        return;
    case Qt::Key_Up:
        ChangeSelection(m_model.Navigate(CColorPopupModel::Key::Up));
        return;
    case Qt::Key_Right:
        ChangeSelection(m_model.Navigate(CColorPopupModel::Key::Right));
        return;
    case Qt::Key_Left:
        ChangeSelection(m_model.Navigate(CColorPopupModel::Key::Left));
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
}

void CColorPopup::closeEvent(QCloseEvent* event)
{
    // Closed from outside (a press elsewhere, the application deactivated): a cancel.
    if (!m_bEnded && !m_bChildWindowVisible)
        EndSelection(false);
    QWidget::closeEvent(event);
}

// Draws everything again from the model and the layout. The edge is drawn last as two nested
// rings, so that no cell or box background covers it.
void CColorPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    const CRect client = CRect::FromQRect(rect());
    dc.FillSolidRect(client, FromQColor(palette().color(QPalette::Button)));
    if (m_model.HasDefaultBox())
        DrawCell(dc, CColorPopupModel::kDefaultBox);
    for (int i = 0; i < CColorPopupModel::kCellCount; ++i)
        DrawCell(dc, i);
    if (m_model.HasCustomBox())
        DrawCell(dc, CColorPopupModel::kCustomBox);
    // A raised edge round the whole popup.
    const QPalette& pal = palette();
    dc.Draw3dRect(client, FromQColor(pal.color(QPalette::Midlight)), FromQColor(pal.color(QPalette::Shadow)));
    CRect inner = client;
    inner.DeflateRect(1, 1);
    dc.Draw3dRect(inner, FromQColor(pal.color(QPalette::Light)), FromQColor(pal.color(QPalette::Dark)));
}

// Hot wins over chosen: a hot box looks raised, a chosen one sunken on a lighter face, and any
// other stays flat.
void CColorPopup::DrawTextBox(Dc& dc, CRect box, const QString& text, int index) const
{
    const QPalette& pal = palette();
    const COLORREF face = FromQColor(pal.color(QPalette::Button));
    const COLORREF light = FromQColor(pal.color(QPalette::Light));
    const COLORREF shadow = FromQColor(pal.color(QPalette::Dark));
    const bool hot = m_model.Hot() == index;
    const bool chosen = m_model.Chosen() == index;
    dc.FillSolidRect(box, face);
    CRect interior = box;
    interior.DeflateRect(1, 1);
    dc.FillSolidRect(interior, chosen && !hot ? FromQColor(pal.color(QPalette::Midlight)) : face);
    CRect outline = box;
    outline.DeflateRect(2 * kMargin, 2 * kMargin);
    dc.FrameRect(outline, DcBrush::Solid(shadow));
    if (hot)
        dc.Draw3dRect(box, light, shadow);
    else if (chosen)
        dc.Draw3dRect(box, shadow, light);
    dc.SelectFont(Skins::LogFontOf(font()));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(FromQColor(pal.color(QPalette::ButtonText)));
    dc.DrawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CColorPopup::DrawCell(Dc& dc, int index) const
{
    const QPalette& pal = palette();
    const COLORREF face = FromQColor(pal.color(QPalette::Button));
    const COLORREF light = FromQColor(pal.color(QPalette::Light));
    const COLORREF shadow = FromQColor(pal.color(QPalette::Dark));
    if (index == CColorPopupModel::kDefaultBox) {
        DrawTextBox(dc, m_layout.defaultBox, m_strDefaultText, index);
        return;
    }
    if (index == CColorPopupModel::kCustomBox) {
        // A separator across the top, then the box below it.
        CRect box = m_layout.customBox;
        dc.FillSolidRect(CRect(box.left, box.top + 2 * kMargin, box.right, box.bottom), face);
        dc.FillSolidRect(CRect(box.left + 2 * kMargin, box.top, box.right - 2 * kMargin, box.top + 1), shadow);
        dc.FillSolidRect(CRect(box.left + 2 * kMargin, box.top + 1, box.right - 2 * kMargin, box.top + 2), light);
        // The copy of the box now starts 4 lower, clear of the separator. Hit testing uses the
        // full rectangle, so the separator strip belongs to the box as well.
        box.top += 2 * kMargin;
        DrawTextBox(dc, box, m_strCustomText, index);
        return;
    }
    const CRect cell = m_layout.CellRect(index);
    if (cell.IsRectEmpty())
        return;
    const bool hot = m_model.Hot() == index;
    const bool chosen = m_model.Chosen() == index;
    dc.FillSolidRect(cell, chosen && !hot ? light : face);
    if (hot)
        dc.Draw3dRect(cell, light, shadow);
    else if (chosen)
        dc.Draw3dRect(cell, shadow, light);
    CRect swatch = cell;
    // Taking 3 off each side turns an 18 square cell into a 12 square swatch and leaves room for
    // the hot or chosen edge.
    swatch.DeflateRect(kMargin + 1, kMargin + 1);
    const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 0, shadow});
    const DcBrush oldBrush = dc.SelectBrush(DcBrush::Solid(CColorPopupModel::Colors()[index].color));
    dc.Rectangle(swatch);
    // The same dc draws the next cell, so the brush and pen go back as they were.
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}
