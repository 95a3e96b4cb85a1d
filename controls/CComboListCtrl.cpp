/*
 * Runs a pop-up view over the combo box's own model. ShowAt takes the model, column and current
 * row from the combo box, sizes the window through FitRows and shows it. From then on the view's
 * current row follows the mouse and keys, while m_nSel holds the row that will be reported and
 * changes on a press on a row or on Enter. Each way of closing here calls hide(), and hideEvent
 * then hands m_nSel to the combo box.
 */
#include "controls/CComboListCtrl.h"

#include "controls/CListCombo.h"
#include "controls/SystemLook.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

CComboListCtrl::Fit CComboListCtrl::FitRows(int count, int rowHeight, int available, int width, int scrollBarWidth)
{
    Fit fit{available, false, width};
    // Also keeps a zero row height away from the division below.
    if (count <= 0 || rowHeight <= 0)
        return fit;
    // Ten rows of 18 in 100 pixels need 180, so the height becomes 18 * (100 / 18) = 90, five
    // whole rows, and a width of 200 with a 17 pixel bar leaves a column of 183. Four rows need 72
    // and fit without a bar.
    if (count * rowHeight > available) {
        fit.height = rowHeight * (available / rowHeight);
        fit.scrolls = true;
        fit.columnWidth = width - scrollBarWidth;
    } else {
        fit.height = count * rowHeight;
    }
    return fit;
}

CComboListCtrl::CComboListCtrl(CListCombo* combo) : QListView(combo), m_pCombo(combo)
{
    setWindowFlags(Qt::Popup);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

void CComboListCtrl::ShowAt(const QRect& rect)
{
    // Setting a model gives the view a new selection model, so it is done just when the combo box
    // has changed its model.
    if (model() != m_pCombo->model())
        setModel(m_pCombo->model());
    setModelColumn(m_pCombo->modelColumn());
    // Start from the combo box's own row, so that closing without a choice reports the same row
    // back.
    m_nSel = m_pCombo->currentIndex();
    const int count = model()->rowCount(rootIndex());
    // Row 0 can stand for all rows because the view is set to uniform item sizes.
    const int rowHeight = count > 0 ? sizeHintForRow(0) : 0;
    const int frame = 2 * frameWidth();
    const Fit fit = FitRows(count, rowHeight, rect.height(), rect.width() - frame,
                            SystemLook::GetSystemMetrics(SystemLook::SM_CXVSCROLL));
    setVerticalScrollBarPolicy(fit.scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setGeometry(rect.x(), rect.y(), rect.width(), fit.height + kExtraHeight);
    // event() may have set this during an earlier showing; left on, it would hold back the replay
    // of a later press elsewhere.
    setAttribute(Qt::WA_NoMouseReplay, false);
    show();
    doItemsLayout();   // lay the rows out now, so that scrolling to one takes effect
    const QModelIndex current = model()->index(m_nSel, modelColumn(), rootIndex());
    if (current.isValid()) {
        setCurrentIndex(current);
        scrollTo(current, QAbstractItemView::PositionAtTop);
    } else {
        clearSelection();
    }
    setFocus(Qt::PopupFocusReason);
}

bool CComboListCtrl::event(QEvent* event)
{
    // A press outside the list closes it; one on the combo box is not passed
    // on, so the combo box does not open the list again at once.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // While a pop-up is open Qt sends it presses from outside too, so the position is compared
        // in global terms with both widgets.
        const QPoint global = mouse->globalPosition().toPoint();
        if (!rect().contains(mapFromGlobal(global))) {
            if (m_pCombo->rect().contains(m_pCombo->mapFromGlobal(global)))
                setAttribute(Qt::WA_NoMouseReplay);
            hide();
            return true;
        }
    }
    return QListView::event(event);
}

bool CComboListCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The tooltip shows the full text of the selected row, over that row.
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex current = currentIndex();
        if (current.isValid() && visualRect(current).contains(help->pos()))
            QToolTip::showText(help->globalPos(), current.data(Qt::DisplayRole).toString(), viewport(),
                               visualRect(current));
        else
            QToolTip::hideText();
        // Handled in both cases, so the base class does not show a tooltip of its own.
        return true;
    }
    return QListView::viewportEvent(event);
}

void CComboListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    // Hovering moves the current row but not m_nSel, so Escape or a press outside still reports
    // the old row.
    const QModelIndex row = indexAt(event->position().toPoint());
    if (row.isValid() && row != currentIndex())
        setCurrentIndex(row);
}

void CComboListCtrl::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first because it makes the pressed row current, and that row is read
    // below. A press on no row leaves the list open.
    QListView::mousePressEvent(event);
    const QModelIndex row = indexAt(event->position().toPoint());
    if (!row.isValid())
        return;
    m_nSel = currentIndex().row();
    hide();
}

void CComboListCtrl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();   // the combo box keeps the selection it had
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_nSel = currentIndex().isValid() ? currentIndex().row() : m_nSel;
        hide();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Left and Right act as Up and Down: the base class gets a substitute event with the same
        // type and modifiers. As with hovering, m_nSel waits for Enter.
        QKeyEvent moved(event->type(), event->key() == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down,
                        event->modifiers());
        QListView::keyPressEvent(&moved);
        return;
    }
    default:
        QListView::keyPressEvent(event);
    }
}

// The single place where the result leaves the list, so m_nSel must be final before hide() is
// called.
void CComboListCtrl::hideEvent(QHideEvent* event)
{
    QListView::hideEvent(event);
    m_pCombo->OnListClosed(m_nSel);
}
