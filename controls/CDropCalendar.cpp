#include "controls/CDropCalendar.h"

#include "controls/CExtDateTimeCtrl.h"

#include <QTextCharFormat>

CDropCalendar::CDropCalendar(CExtDateTimeCtrl* owner, QWidget* parent)
    : QCalendarWidget(parent), m_pOwner(owner)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const QColor title = ToQColor(kTitleBackground);
    setStyleSheet(QStringLiteral("QWidget#qt_calendar_navigationbar { background-color: %1; }"
                                 "QWidget#qt_calendar_navigationbar QToolButton { color: white; }")
                      .arg(title.name()));
    QTextCharFormat days;
    days.setForeground(ToQColor(kTextColor));
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
        setWeekdayTextFormat(Qt::DayOfWeek(d), days);
    connect(this, &QCalendarWidget::clicked, this, &CDropCalendar::OnSelect);
    connect(this, &QCalendarWidget::activated, this, &CDropCalendar::OnSelect);
}

void CDropCalendar::OnSelect(const QDate& date)
{
    if (CExtDateTimeCtrl* picker = m_pOwner) {
        picker->setDate(date);
        picker->update();
        Q_EMIT picker->DateTimeChange(picker->date());
    }
    window()->close();
}
