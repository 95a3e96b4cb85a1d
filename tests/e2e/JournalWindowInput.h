#pragma once
// What a user does in the journal window, for the journal's end-to-end
// tests: typing into a field, choosing an account in the picker's tree,
// choosing from a menu bar, picking a day, and reading the grid back.

#include "BillInput.h"
#include "controls/CCalendarHost.h"
#include "controls/CDropCalendar.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtMenuBar.h"
#include "controls/CGridlet2000.h"
#include "journal/BoaSheetGrid.h"
#include "journal/CAccountPicker.h"
#include "journal/CAccountTree.h"
#include "journal/CBoaDlg.h"
#include "journal/JournalMoney.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QMenu>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// The field focused, then the keys (Chinese as an input method's commit).
inline void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    TypeKeys(edit, text);
}

// The account chosen in a picker's tree with the mouse.
inline void ChooseAccount(CAccountPicker& picker, int book, int accountId)
{
    QTest::mouseClick(&picker, Qt::LeftButton);
    CAccountTree* tree = picker.Tree();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->isVisible(); }));
    QTreeWidgetItem* item = tree->FindAccount(book, accountId);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree->isVisible(); }));
}

// The account chosen in the journal window's picker.
inline void ChooseAccount(CBoaDlg& journal, int book, int accountId) { ChooseAccount(journal.AccountPicker(), book, accountId); }

// A top-level item of a dialog's menu bar clicked, then its entry.
inline void ChooseFromMenuBar(CExtMenuBar* bar, int item, const QString& entry)
{
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(int(bar->Items().size()), item);
    bool chosen = false;
    std::function<void()> choose = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            QTimer::singleShot(10, choose);
            return;
        }
        for (QAction* action : menu->actions())
            if (action->text() == entry && action->isEnabled()) {
                chosen = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        menu->close();
    };
    QTimer::singleShot(10, choose);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->Items()[std::size_t(item)]->m_rect.ToQRect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen; })) << entry.toStdString();
}

// A top-level item of the journal window's menu bar clicked, then its entry.
inline void ChooseFromMenuBar(CBoaDlg& journal, int item, const QString& entry)
{
    ChooseFromMenuBar(journal.MenuBar(), item, entry);
}

// A day clicked in a month calendar: the arrows to its month, then the day.
inline void ClickDay(QCalendarWidget& calendar, const QDate& day)
{
    auto* previous = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"));
    auto* next = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
    ASSERT_TRUE(previous && next);
    for (int guard = 0; guard < 24; ++guard) {
        const QDate shown(calendar.yearShown(), calendar.monthShown(), 1);
        if (shown.year() == day.year() && shown.month() == day.month())
            break;
        QTest::mouseClick(shown > day ? previous : next, Qt::LeftButton);
    }
    auto* view = calendar.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* model = view->model();
    // Days of the neighbouring months show a day above 21 in the first week
    // and below 15 in the last: look from the side where the day is this month's.
    QModelIndex found;
    const int rows = model->rowCount();
    for (int i = 0; i < rows && !found.isValid(); ++i) {
        const int r = day.day() <= 14 ? i : rows - 1 - i;
        for (int c = 0; c < model->columnCount() && !found.isValid(); ++c)
            if (model->data(model->index(r, c), Qt::DisplayRole).toString() == QString::number(day.day()))
                found = model->index(r, c);
    }
    ASSERT_TRUE(found.isValid()) << day.toString(Qt::ISODate).toStdString();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found).center());
}

// A day picked in a date picker's drop-down calendar with the mouse.
inline void PickDay(CExtDateTimeCtrl& picker, const QDate& day)
{
    QTest::mouseClick(&picker, Qt::LeftButton);
    CCalendarHost* host = picker.CalendarHost();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    ASSERT_NO_FATAL_FAILURE(ClickDay(*host->Calendar(), day));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.CalendarHost() == nullptr; }));
    ASSERT_EQ(picker.date(), day);
}

// An amount cell of the grid in fen.
inline Fen CellFen(const CGridlet2000& grid, int col, int row, int sheet = 0)
{
    return Fen(std::llround(grid.GetCellNumber(col, row, sheet) * 100.0));
}

// The first row of sheet 0 whose summary is the text; -1 when none.
inline int RowOf(const CGridlet2000& grid, const QString& summary)
{
    for (int row = 1; row < grid.GetRows(0); ++row)
        if (grid.GetCellText(kColSummary, row, 0) == summary)
            return row;
    return -1;
}
