#include "controls/CDropCalendar.h"

#include "controls/CExtDateTimeCtrl.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMenu>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>

namespace {
const QString kYearSuffix = QStringLiteral("年");
const QString kMonthSuffix = QStringLiteral("月");
} // namespace

CDropCalendar::CDropCalendar(CExtDateTimeCtrl* owner, QWidget* parent)
    : QCalendarWidget(parent), m_pOwner(owner)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // One character per weekday, Monday first: 一 二 三 四 五 六 日.
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setFirstDayOfWeek(Qt::Monday);
    const QColor title = ToQColor(kTitleBackground);
    setStyleSheet(QStringLiteral("QWidget#qt_calendar_navigationbar { background-color: %1; }"
                                 "QWidget#qt_calendar_navigationbar QToolButton { color: white; }")
                      .arg(title.name()));
    QTextCharFormat days;
    days.setForeground(ToQColor(kTextColor));
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
        setWeekdayTextFormat(Qt::DayOfWeek(d), days);

    m_pYearButton = findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    m_pMonthButton = findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    PutYearBeforeMonth();
    UpdateTitle();
    connect(this, &QCalendarWidget::currentPageChanged, this, &CDropCalendar::UpdateTitle);
    // Typing a year that is already shown changes no page but rewrites the button.
    if (auto* yearEdit = findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit")))
        connect(yearEdit, &QSpinBox::editingFinished, this, &CDropCalendar::UpdateTitle);

    connect(this, &QCalendarWidget::clicked, this, &CDropCalendar::OnSelect);
    connect(this, &QCalendarWidget::activated, this, &CDropCalendar::OnSelect);
}

void CDropCalendar::PutYearBeforeMonth()
{
    // Qt lays the title out as: previous, stretch, month, place of the year
    // editor, year, stretch, next. The year and its editor's place move before
    // the month together, so the editor still opens over the year.
    if (!m_pYearButton || !m_pMonthButton)
        return;
    auto* layout = qobject_cast<QBoxLayout*>(m_pYearButton->parentWidget()->layout());
    if (!layout)
        return;
    const int month = layout->indexOf(m_pMonthButton);
    const int year = layout->indexOf(m_pYearButton);
    if (month < 0 || year != month + 2 || !layout->itemAt(month + 1)->spacerItem())
        return;
    QLayoutItem* yearItem = layout->takeAt(year);
    QLayoutItem* placeItem = layout->takeAt(month + 1);
    layout->insertItem(month, placeItem);
    layout->insertItem(month, yearItem);
}

void CDropCalendar::UpdateTitle()
{
    if (m_pYearButton)
        m_pYearButton->setText(QString::number(yearShown()) + kYearSuffix);
    if (m_pMonthButton) {
        m_pMonthButton->setText(QString::number(monthShown()) + kMonthSuffix);
        if (QMenu* months = m_pMonthButton->menu()) {
            const QList<QAction*> actions = months->actions();
            for (QAction* action : actions)
                action->setText(QString::number(action->data().toInt()) + kMonthSuffix);
        }
    }
}

bool CDropCalendar::event(QEvent* event)
{
    const bool result = QCalendarWidget::event(event);
    // A change of locale makes Qt write its own month names again.
    if (event->type() == QEvent::LocaleChange)
        UpdateTitle();
    return result;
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
