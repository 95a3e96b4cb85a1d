#pragma once
// What a user does in the reports window ("报表", 账务处理 on the main
// window) and in its cash-flow items ("设置项目关联..."), for the end-to-end
// tests: switching the report's sheet by its tab, choosing in the boxes,
// picking the dates, pressing the toolbar, reading the sheets back, typing
// into the items' grid, and reading the printed copy's text from a PDF print
// of the same copy.

#include "CupsServer.h"
#include "JournalWindowInput.h"
#include "MainWindowFixture.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "journal/CBoaReportDlg.h"
#include "journal/CCashItemDlg.h"
#include "journal/ReportGrids.h"
#include "PdfText.h"
#include "view/CommandIds.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPrinter>
#include <QTabBar>
#include <QTemporaryDir>

// The dialog on the whole screen with the focus (Xvfb has no window manager).
inline void ShowOnTheWholeScreen(QDialog& dialog)
{
    dialog.setGeometry(dialog.screen()->availableGeometry());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
}

// A report's sheet shown by a click on its tab below the grid.
inline void ShowReportSheet(CBoaReportDlg& reports, int sheet)
{
    auto* tabs = reports.Grid().findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_GT(tabs->count(), sheet);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(sheet).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.Grid().GetCurrentSheet() == sheet; }));
}

// An item of a box chosen with the mouse in its drop-down list.
inline void ChooseInBox(CExtComboBox& box, const QString& text)
{
    const int index = box.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    QTest::mouseClick(&box, Qt::LeftButton);
    QAbstractItemView* list = box.view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    const QRect item = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }));
    ASSERT_EQ(box.currentText(), text);
}

// A toolbar button of the reports window pressed.
inline void PressReportButton(CBoaReportDlg& reports, int command)
{
    QWidget* button = reports.ToolButton(command);
    ASSERT_NE(button, nullptr) << command;
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); })) << command;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The texts of a sheet's column from row 1, and an amount cell in fen.
inline QStringList ReportColumn(const CGridlet2000& grid, int col, int sheet)
{
    QStringList texts;
    for (int row = 1; row < grid.GetRows(sheet); ++row)
        texts << grid.GetCellText(col, row, sheet);
    return texts;
}
inline Fen ReportFen(const CGridlet2000& grid, int col, int row, int sheet)
{
    return Fen(std::llround(grid.GetCellNumber(col, row, sheet) * 100.0));
}

// The copy the print grid holds printed once more to a PDF file and read by
// pdftotext (the queue's PostScript carries glyphs without their characters);
// the grid's printer is given back as it was.
inline QString PrintedCopyText(CGridlet2000& printGrid)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("copy.pdf"));
    QPrinter& printer = printGrid.Printer();
    const QString queue = printer.printerName();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const int printed = printGrid.PrintSheet(0, 0);
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(queue);
    EXPECT_EQ(printed, 1) << printGrid.LastFileError().toStdString();
    return ReadablePdfText(pdf);
}

// A cell of the items' grid clicked, F2 to edit it, its text replaced by typing, Enter.
inline void TypeIntoItemCell(CCashItemDlg& items, int col, int row, const QString& text)
{
    CGridlet2000& grid = items.Grid();
    GridView* view = grid.View();
    view->Refresh();
    const QPoint at = view->visualRect(view->TableModel()->IndexOf(col, row)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::keyClick(view, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        editor = view->findChild<QLineEdit*>();
        return editor && editor->isVisible();
    }));
    editor->selectAll();
    TypeKeys(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(grid.GetCellText(col, row, 0), text);
}

// The row of the items' grid whose name is the text; -1 when none.
inline int ItemRow(const CCashItemDlg& items, const QString& name)
{
    for (int row = 1; row < items.Grid().GetRows(0); ++row)
        if (items.Grid().GetCellText(CCashItemDlg::kName, row, 0) == name)
            return row;
    return -1;
}

// 账务处理 > 报表 chosen on the main window: the reports window on the whole
// screen, the steps, then its toolbar's 关闭. The cash-flow items window,
// when a step opens it, is handed to itemSteps (its result is the window's).
// The class names of the windows run, in order.
inline QStringList RunReports(const std::function<void(CBoaReportDlg&)>& reportSteps,
                              const std::function<void(CCashItemDlg&)>& itemSteps = {})
{
    ModalLog dialogs([&](QDialog& d) {
        if (auto* items = qobject_cast<CCashItemDlg*>(&d)) {
            ShowOnTheWholeScreen(*items);
            if (itemSteps)
                itemSteps(*items);
            items->hide();
            return items->result();
        }
        auto* reports = qobject_cast<CBoaReportDlg*>(&d);
        EXPECT_NE(reports, nullptr) << d.metaObject()->className();
        if (!reports)
            return int(QDialog::Rejected);
        ShowOnTheWholeScreen(*reports);
        reportSteps(*reports);
        PressReportButton(*reports, CBoaReportDlg::ID_CLOSE);
        reports->hide();
        return reports->result();
    });
    QAction* command = theApp.MainFrame()->MenuAction(Cmd::ID_REPORTS);
    EXPECT_NE(command, nullptr);
    if (command && QTest::qWaitFor([&] { return command->isEnabled(); }))
        command->trigger();
    return dialogs.Dialogs();
}

// What printing the shown report gave: the queue's job and the copy's text.
struct PrintedReport {
    QByteArray job;
    QString text;
};

// The toolbar's 打印 on the shown report, the job waited for on the queue
// (emptied first), and the same copy's text read from a PDF print.
inline PrintedReport PrintShownReport(CBoaReportDlg& reports, CupsServer& server, const QString& queue)
{
    PrintedReport printed;
    EXPECT_TRUE(server.ClearOutput(queue));
    PressReportButton(reports, CBoaReportDlg::ID_PRINT);
    printed.job = server.WaitForOutput(queue);
    printed.text = PrintedCopyText(reports.PrintGrid());
    return printed;
}

// The amounts of a sheet's rows whose first column is the text, top to bottom.
inline QList<Fen> ReportAmountsOf(const CGridlet2000& grid, int sheet, int col, const QString& text)
{
    QList<Fen> amounts;
    for (int row = 1; row < grid.GetRows(sheet); ++row)
        if (grid.GetCellText(1, row, sheet) == text)
            amounts << ReportFen(grid, col, row, sheet);
    return amounts;
}
