// The date picker: its date format, its face, and its drop-down calendar with
// the order of its notifications.
#include "controls/CCalendarHost.h"
#include "controls/CDropCalendar.h"
#include "controls/CExtDateTimeCtrl.h"

#include "SkinFolderFixture.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

// The expected text is a narrow string, so the test converts it from UTF-8 before comparing.
struct FormatCase {
    const char* name;
    QDate date;
    const char* expected;
};

class PickerDateFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(PickerDateFormat, WritesYearMonthDayWithTwoDigitFields)
{
    EXPECT_EQ(CExtDateTimeCtrl::FormatDate(GetParam().date), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, PickerDateFormat,
                         testing::Values(FormatCase{"PadsMonthAndDay", QDate(2024, 3, 5), "2024年03月05日"},
                                         FormatCase{"TwoDigitFields", QDate(1999, 12, 31), "1999年12月31日"},
                                         FormatCase{"LeapDay", QDate(2000, 2, 29), "2000年02月29日"}),
                         [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

class ExtDateTimeCtrlWidget : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(320, 240);
        auto* layout = new QVBoxLayout(&window);
        picker = new CExtDateTimeCtrl;
        // The date is set before the range and lies inside it, so narrowing the range does not
        // move it. Tests rely on 2024-03-05 as the starting date.
        picker->setDate(QDate(2024, 3, 5));
        picker->setDateRange(QDate(2020, 1, 1), QDate(2030, 12, 31));
        layout->addWidget(picker);
        layout->addStretch();
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Connected last, so the setup calls above leave no entries in the log. Each entry holds
        // the date carried by the signal and the date the picker reports at that moment, which
        // shows whether the picker was updated before it sent the signal.
        QObject::connect(picker, &CExtDateTimeCtrl::DateTimeChange, picker, [this](const QDate& d) {
            log << QStringLiteral("change %1 %2").arg(d.toString(Qt::ISODate), picker->date().toString(Qt::ISODate));
        });
        QObject::connect(picker, &CExtDateTimeCtrl::CloseUp, picker, [this] { log << QStringLiteral("closeup"); });
    }

    SkinFolder skins;
    QWidget window;
    CExtDateTimeCtrl* picker = nullptr;
    QStringList log;
};

TEST_F(ExtDateTimeCtrlWidget, FaceIsWhiteInsideAFrameLine)
{
    const QImage face = picker->grab().toImage();
    const int midY = picker->height() / 2;
    // Column 1 at mid height lies on the frame line, while the column five pixels from the right
    // edge lies inside the frame. Only the inner one is sampled again after disabling, in a fresh
    // grab that repaints the control.
    EXPECT_EQ(face.pixelColor(1, midY), ToQColor(RGB(134, 153, 211)));
    EXPECT_EQ(face.pixelColor(picker->width() - 5, midY), QColor(Qt::white));
    picker->setEnabled(false);
    EXPECT_EQ(picker->grab().toImage().pixelColor(picker->width() - 5, midY), ToQColor(RGB(233, 233, 233)));
}

TEST_F(ExtDateTimeCtrlWidget, PressOpensTheCalendarBelowWithThePickersDate)
{
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(10, 5));
    CCalendarHost* host = picker->CalendarHost();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->isVisible());
    EXPECT_GE(host->width(), 267);
    EXPECT_GE(host->height(), 146);
    // The pop-up is a window of its own, so its position is in screen coordinates; its top left
    // corner must meet the picker's lower left corner.
    EXPECT_EQ(host->pos(), picker->mapToGlobal(QPoint(0, picker->height())));
    // The calendar has to take over the picker's date and both limits when it opens, so that it
    // starts on the right day and offers the same range.
    EXPECT_EQ(host->Calendar()->selectedDate(), QDate(2024, 3, 5));
    EXPECT_EQ(host->Calendar()->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(host->Calendar()->maximumDate(), QDate(2030, 12, 31));
    host->close();
}

TEST_F(ExtDateTimeCtrlWidget, EveryWeekRowOfTheCalendarShowsWhole)
{
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(10, 5));
    CCalendarHost* host = picker->CalendarHost();
    ASSERT_NE(host, nullptr);
    // Cell rectangles are meaningful only after the pop-up has been laid out, so the test waits
    // until it is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    // This is the object name Qt gives the day table inside QCalendarWidget; the lookup depends on
    // that internal name, hence the null check.
    auto* days = host->Calendar()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    // The weekday heading and six weeks.
    const int rows = days->model()->rowCount();
    ASSERT_EQ(rows, 7);
    const QRect shown = days->viewport()->rect();
    const int textHeight = days->fontMetrics().height();
    for (int row = 0; row < rows; ++row) {
        // One cell per row is enough, because a table row has the same height in every column.
        // visualRect and the viewport's rect share one coordinate system, so contains fails for a
        // row that is cut off, and the height check fails for rows squeezed below one line of
        // text.
        const QRect cell = days->visualRect(days->model()->index(row, 0));
        EXPECT_TRUE(shown.contains(cell)) << "row " << row;
        EXPECT_GE(cell.height(), textHeight) << "row " << row;
    }
    // The calendar lies inside its pop-up.
    EXPECT_TRUE(host->rect().contains(host->Calendar()->geometry()));
    host->close();
}

TEST_F(ExtDateTimeCtrlWidget, ChoosingADaySetsItThenReportsChangeThenCloseUp)
{
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(10, 5));
    // A QPointer turns null when its object is deleted, which lets the end of the test see that
    // the pop-up is really gone.
    QPointer<CCalendarHost> host = picker->CalendarHost();
    ASSERT_TRUE(host);
    // The calendar's own signal is raised directly, so the test needs no pixel position for the
    // 18th.
    Q_EMIT host->Calendar()->clicked(QDate(2024, 3, 18));
    EXPECT_EQ(picker->date(), QDate(2024, 3, 18));
    // Both dates in the change entry are the 18th: the picker already held the new date when it
    // reported the change. The close-up entry must follow it, not come first.
    EXPECT_EQ(log, (QStringList{QStringLiteral("change 2024-03-18 2024-03-18"), QStringLiteral("closeup")}));
    // The pop-up is removed by a deferred delete, which waits for the event loop. No loop runs
    // here, so the pending deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.isNull());
}

TEST_F(ExtDateTimeCtrlWidget, PressOutsideClosesWithCloseUpOnly)
{
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(10, 5));
    QPointer<CCalendarHost> host = picker->CalendarHost();
    ASSERT_TRUE(host);
    // The position is relative to the pop-up, so negative coordinates fall outside it, above and
    // to the left.
    QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(-20, -20));
    // The pop-up may be merely hidden or already deleted at this point; the test accepts either.
    EXPECT_FALSE(host && host->isVisible());
    EXPECT_EQ(log, QStringList{QStringLiteral("closeup")});
    EXPECT_EQ(picker->date(), QDate(2024, 3, 5));
}

TEST_F(ExtDateTimeCtrlWidget, F4OpensTheCalendarFromTheKeyboard)
{
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_F4);
    ASSERT_NE(picker->CalendarHost(), nullptr);
    EXPECT_TRUE(picker->CalendarHost()->isVisible());
    picker->CalendarHost()->close();
    // Closing without a choice reports the close-up alone, and it does so before close returns.
    EXPECT_EQ(log, QStringList{QStringLiteral("closeup")});
}

// The title as the user reads it: the texts of the title band's visible
// buttons from left to right.
QString calendarTitle(CDropCalendar& calendar)
{
    QList<QToolButton*> buttons;
    // Hidden buttons and buttons without text are left out, so they cannot disturb the title.
    for (QToolButton* b : calendar.findChildren<QToolButton*>())
        if (b->isVisible() && !b->text().isEmpty())
            buttons << b;
    // findChildren follows the object tree, not the screen, so the buttons are sorted by x. That
    // value is relative to the parent, which makes it comparable for buttons in the same title
    // band.
    std::sort(buttons.begin(), buttons.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    QString title;
    for (QToolButton* b : buttons)
        title += b->text();
    return title;
}

TEST_F(ExtDateTimeCtrlWidget, CalendarTitleReadsYearThenMonthAndWeeksRunFromMondayToSunday)
{
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(10, 5));
    ASSERT_NE(picker->CalendarHost(), nullptr);
    CDropCalendar& calendar = *picker->CalendarHost()->Calendar();

    // The header row of the day table, one character a day.
    const QAbstractItemModel* days = calendar.findChild<QTableView*>()->model();
    QStringList header;
    for (int column = 0; column < days->columnCount(); ++column)
        header << days->data(days->index(0, column)).toString();
    // Row 0 of the model carries the weekday heading, so its order shows both the first day of the
    // week and the one-character names.
    EXPECT_EQ(header, (QStringList{"一", "二", "三", "四", "五", "六", "日"}));

    struct Page {
        const char* name;
        int year;
        int month;
        const char* title;
    };
    const Page pages[] = {
        {"ThePickersMonth", 2024, 3, "2024年3月"},
        {"TwoDigitMonth", 2024, 12, "2024年12月"},
        {"JanuaryOfTheNextYear", 2025, 1, "2025年1月"},
    };
    // Checked before any page is set, so the title must be right as soon as the calendar opens and
    // not only after a page change.
    EXPECT_EQ(calendarTitle(calendar), QStringLiteral("2024年3月"));
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        calendar.setCurrentPage(page.year, page.month);
        EXPECT_EQ(calendarTitle(calendar), QString::fromUtf8(page.title));
    }
    // The arrow button turns the page the same way.
    calendar.setCurrentPage(2024, 12);
    // Starting from December makes one step change both parts of the title: the month goes from 12
    // to 1 and the year from 2024 to 2025.
    QTest::mouseClick(calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")), Qt::LeftButton);
    EXPECT_EQ(calendarTitle(calendar), QStringLiteral("2025年1月"));
}
