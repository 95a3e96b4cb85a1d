#include "controls/CCalendarHost.h"

#include "controls/CDropCalendar.h"
#include "controls/CExtDateTimeCtrl.h"

#include <QCloseEvent>
#include <QVBoxLayout>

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

    setFixedSize(kWidth, kHeight);
    move(picker->mapToGlobal(QPoint(0, picker->height())));
}

CCalendarHost::~CCalendarHost() = default;

void CCalendarHost::closeEvent(QCloseEvent* event)
{
    if (!m_bClosed) {
        m_bClosed = true;
        if (CExtDateTimeCtrl* picker = m_pCalendar->Owner())
            Q_EMIT picker->CloseUp();
    }
    QWidget::closeEvent(event);
}
