/*
 * Offers the days between two limits and keeps the chosen one in m_date, marked in bold blue.
 * DoModal and showEvent both run OnInitDialog once, so the three dates must be set before the
 * dialog first opens.
 */
#include "journal/CBoaMoveDlg.h"

#include "controls/CExtButton.h"
#include "platform/Messages.h"
#include "records/DialogRows.h"

#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

CBoaMoveDlg::CBoaMoveDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("移动到..."));
    auto* layout = new QVBoxLayout(this);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(m_calendar);
    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // A click or Enter on a day chooses it; moving the selection with the
    // keys or browsing months does not.
    connect(m_calendar, &QCalendarWidget::clicked, this, &CBoaMoveDlg::OnSelect);
    connect(m_calendar, &QCalendarWidget::activated, this, &CBoaMoveDlg::OnSelect);
}

CBoaMoveDlg::~CBoaMoveDlg() = default;

int CBoaMoveDlg::DoModal()
{
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CBoaMoveDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void CBoaMoveDlg::OnInitDialog()
{
    m_initialised = true;
    m_calendar->setDateRange(m_dateMin, m_dateMax);
    m_calendar->setSelectedDate(m_date);
    // Selecting m_date again puts the mark on it; if it lies outside the limits, OnSelect returns
    // early and it stays unmarked.
    OnSelect(m_date);
}

void CBoaMoveDlg::OnSelect(const QDate& day)
{
    // An invalid limit leaves its side open: with only m_dateMin = 1 March set, 28 February is
    // ignored and any later day passes.
    if (!day.isValid() || (m_dateMin.isValid() && day < m_dateMin) || (m_dateMax.isValid() && day > m_dateMax))
        return;
    // The chosen day carries the calendar's mark in place of today.
    QTextCharFormat plain;
    QTextCharFormat marked;
    marked.setFontWeight(QFont::Bold);
    marked.setForeground(QColor(0, 0, 160));
    // The old mark goes before m_date is overwritten, while its day is still known. A null date
    // here would clear the format of every day.
    if (m_date.isValid())
        m_calendar->setDateTextFormat(m_date, plain);
    m_date = day;
    m_calendar->setDateTextFormat(m_date, marked);
}
