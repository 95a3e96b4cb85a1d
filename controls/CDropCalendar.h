#pragma once
// The month calendar inside a date picker's drop-down: title band
// RGB(106,135,177), day numbers RGB(0,0,200), the title written "2024年3月"
// and the weeks from 一 to 日. Choosing a day writes it into the picker,
// reports it, and closes the drop-down.

#include "platform/Geometry.h"

#include <QCalendarWidget>
#include <QPointer>

class CExtDateTimeCtrl;
class QToolButton;

class CDropCalendar : public QCalendarWidget {
    Q_OBJECT

public:
    CDropCalendar(CExtDateTimeCtrl* owner, QWidget* parent);

    CExtDateTimeCtrl* Owner() const { return m_pOwner; }
    // A day was chosen.
    void OnSelect(const QDate& date);

    static constexpr COLORREF kTitleBackground = RGB(106, 135, 177);
    static constexpr COLORREF kTextColor = RGB(0, 0, 200);

protected:
    bool event(QEvent* event) override;

private:
    void PutYearBeforeMonth();
    // Qt writes the month and the year its own way whenever the page changes.
    void UpdateTitle();

    QPointer<CExtDateTimeCtrl> m_pOwner;
    QToolButton* m_pYearButton = nullptr;   // Qt's own children of the title band
    QToolButton* m_pMonthButton = nullptr;
};
