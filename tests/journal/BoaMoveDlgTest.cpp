// The move dialog: the calendar offers only the days between the limits, a
// click on a day inside them chooses it, and neither browsing nor a click
// outside them changes the day given.
#include "journal/CBoaMoveDlg.h"

#include "controls/CExtButton.h"

#include <QCalendarWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Clicks the cell of the calendar's shown month that holds day.
bool ClickDay(QCalendarWidget& calendar, int day)
{
    auto* view = calendar.findChild<QTableView*>();
    if (!view)
        return false;
    QAbstractItemModel* model = view->model();
    // Rows from 1 on hold weeks; the shown month's days run 1..n in order.
    bool inMonth = false;
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int col = 0; col < model->columnCount(); ++col) {
            const int shown = model->index(row, col).data().toInt();
            if (shown == 1)
                inMonth = true;
            if (inMonth && shown == day) {
                const QRect cell = view->visualRect(model->index(row, col));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                return true;
            }
        }
    }
    return false;
}

TEST(BoaMoveDlg, OnlyADayClickedInsideTheLimitsIsChosen)
{
    struct Case {
        const char* name;
        int click;  // day of March 2026, 0 for none
        bool browse;
        QDate expected;
    } const cases[] = {
        {"OK without a click keeps the row's day", 0, false, QDate(2026, 3, 10)},
        {"a day inside the limits", 20, false, QDate(2026, 3, 20)},
        {"the last day offered", 25, false, QDate(2026, 3, 25)},
        {"a day after the last is not taken", 26, false, QDate(2026, 3, 10)},
        {"a day before the first is not taken", 4, false, QDate(2026, 3, 10)},
        {"browsing to another month chooses nothing", 0, true, QDate(2026, 3, 10)},
    };
    for (const Case& c : cases) {
        CBoaMoveDlg dlg;
        dlg.m_date = QDate(2026, 3, 10);
        dlg.m_dateMin = QDate(2026, 3, 5);
        dlg.m_dateMax = QDate(2026, 3, 25);
        dlg.OnInitDialog();
        dlg.show();
        EXPECT_EQ(dlg.Calendar().minimumDate(), dlg.m_dateMin) << c.name;
        EXPECT_EQ(dlg.Calendar().maximumDate(), dlg.m_dateMax) << c.name;
        EXPECT_EQ(dlg.Calendar().selectedDate(), QDate(2026, 3, 10)) << c.name;
        if (c.click) {
            EXPECT_TRUE(ClickDay(dlg.Calendar(), c.click)) << c.name;
        }
        if (c.browse)
            dlg.Calendar().showNextMonth();
        QTest::mouseClick(&dlg.OkButton(), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(dlg.m_date, c.expected) << c.name;
    }
}

} // namespace
