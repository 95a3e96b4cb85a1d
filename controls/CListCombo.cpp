#include "controls/CListCombo.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

CListCombo::CListCombo(QWidget* parent) : CExtComboBox(parent), m_wndList(this)
{
    m_wndList.setModel(model());
}

CListCombo::~CListCombo() = default;

void CListCombo::SetListHeight(int height) { m_nListHeight = height; }
void CListCombo::SetListWidth(int width) { m_nListWidth = width; }

int CListCombo::GetListHeight() const
{
    if (m_nListHeight > 0)
        return m_nListHeight;
    // The height the combo box's own list would take.
    const int row = view()->sizeHintForRow(0) > 0 ? view()->sizeHintForRow(0) : fontMetrics().height();
    return maxVisibleItems() * row;
}

int CListCombo::GetListWidth() const { return m_nListWidth > 0 ? m_nListWidth : width(); }

void CListCombo::ShowList(bool show)
{
    if (!show) {
        m_wndList.hide();
        return;
    }
    const QPoint below = mapToGlobal(QPoint(0, height()));
    m_wndList.ShowAt(QRect(below, QSize(GetListWidth(), GetListHeight())));
}

void CListCombo::OnListClosed(int sel)
{
    setCurrentIndex(sel);
    setFocus(Qt::OtherFocusReason);
    // Reported each time the list closes on a row, whether it changed or not.
    if (sel < 0)
        return;
    Q_EMIT activated(sel);
    Q_EMIT textActivated(itemText(sel));
}

void CListCombo::mousePressEvent(QMouseEvent* event)
{
    // The combo box's own list never opens by mouse: a press toggles ours.
    if (event->button() == Qt::LeftButton)
        ShowList(!IsListVisible());
    else
        event->ignore();
}

void CListCombo::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

bool CListCombo::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        if (!m_strTip.isEmpty())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), m_strTip, this, rect());
        else
            QToolTip::hideText();
        return true;
    }
    return CExtComboBox::event(event);
}
