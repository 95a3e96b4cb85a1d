#pragma once
// A date picker shown as a white box with the date written "%Y年%m月%d日" in a
// frame of the palette's frame colour. A press anywhere on it (or F4, or
// Alt+Down) opens the drop-down calendar below it; choosing a day there sets
// the date and reports DateTimeChange, and the calendar's closing reports
// CloseUp.

#include "platform/Geometry.h"

#include <QDateEdit>
#include <QPointer>

class CCalendarHost;
class Dc;

class CExtDateTimeCtrl : public QDateEdit {
    Q_OBJECT

public:
    static constexpr const char* kDateFormat = "%Y年%m月%d日";

    explicit CExtDateTimeCtrl(QWidget* parent = nullptr);
    ~CExtDateTimeCtrl() override;

    // The date in the picker's format.
    static QString FormatDate(const QDate& date);

    // Opens the drop-down calendar; the last one opened while it is open.
    CCalendarHost* OpenCalendar();
    CCalendarHost* CalendarHost() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A day was chosen in the drop-down calendar; the date is already set.
    void DateTimeChange(const QDate& date);
    // The drop-down calendar closed, with or without a choice.
    void CloseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class CDropCalendar;
    QPointer<CCalendarHost> m_pCalendarHost;
};
