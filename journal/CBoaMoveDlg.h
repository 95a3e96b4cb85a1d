#pragma once
// "移动到...": asks for the day a journal row moves to. The caller sets the
// row's date and the first and last day it may move to, runs DoModal and
// after IDOK compares m_date with the date it gave: confirming without
// choosing a day returns it unchanged.

#include "controls/CExtDialog.h"

#include <QDate>

class CExtButton;
class QCalendarWidget;

class CBoaMoveDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 402;

    explicit CBoaMoveDlg(QWidget* parent = nullptr);
    ~CBoaMoveDlg() override;

    QDate m_date;     // in: the row's date; out: the day chosen
    QDate m_dateMin;  // first day offered
    QDate m_dateMax;  // last day offered

    int DoModal();
    // Limits the calendar and shows m_date; run before the dialog is shown.
    void OnInitDialog();
    // A day chosen in the calendar; a day outside the limits is ignored.
    void OnSelect(const QDate& day);

    QCalendarWidget& Calendar() const { return *m_calendar; }
    CExtButton& OkButton() const { return *m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_initialised = false;
    QCalendarWidget* m_calendar = nullptr;  // child of the dialog
    CExtButton* m_ok = nullptr;
};
