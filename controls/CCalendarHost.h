#pragma once
// The borderless pop-up window of a date picker's drop-down calendar. It
// deletes itself when it closes: after a day is chosen, or when a press
// outside it closes it.

#include <QWidget>

#include <memory>

class CDropCalendar;
class CExtDateTimeCtrl;

class CCalendarHost : public QWidget {
    Q_OBJECT

public:
    // The smallest size; larger where the calendar needs it.
    static constexpr int kWidth = 267;
    static constexpr int kHeight = 146;

    // Opens below picker's bottom-left corner, showing its date and range.
    explicit CCalendarHost(CExtDateTimeCtrl* picker);
    ~CCalendarHost() override;

    CDropCalendar* Calendar() const { return m_pCalendar; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CDropCalendar* m_pCalendar;   // a child widget, owned by this window
    bool m_bClosed = false;
};
