/*
 * Wraps a CDropCalendar in a pop-up window placed under a date picker. The constructor copies the
 * picker's range and date into the calendar, then sizes the window to the larger of the fixed size
 * and what the calendar needs. closeEvent reports the closing as the picker's CloseUp signal.
 */
#include "controls/CCalendarHost.h"

#include "controls/CDropCalendar.h"
#include "controls/CExtDateTimeCtrl.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kBorder = 1;
} // namespace

CCalendarHost::CCalendarHost(CExtDateTimeCtrl* picker)
    : QWidget(picker, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A one-pixel black border round the calendar.
    QPalette border = palette();
    border.setColor(QPalette::Window, Qt::black);
    setPalette(border);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    m_pCalendar = new CDropCalendar(picker, this);
    layout->addWidget(m_pCalendar);
    m_pCalendar->setDateRange(picker->minimumDate(), picker->maximumDate());
    m_pCalendar->setSelectedDate(picker->date());

    // The calendar's fonts may need more than the classic size: every week
    // row must show whole.
    const QSize needed = m_pCalendar->minimumSizeHint() + QSize(2 * kBorder, 2 * kBorder);
    setFixedSize(std::max(kWidth, needed.width()), std::max(kHeight, needed.height()));
    move(picker->mapToGlobal(QPoint(0, picker->height())));
}

CCalendarHost::~CCalendarHost() = default;

void CCalendarHost::closeEvent(QCloseEvent* event)
{
    if (!m_bClosed) {
        // Set before the signal goes out, so a second close event, even one caused by a CloseUp
        // handler, does not emit it again.
        m_bClosed = true;
        if (CExtDateTimeCtrl* picker = m_pCalendar->Owner())
            Q_EMIT picker->CloseUp();
    }
    QWidget::closeEvent(event);
}
