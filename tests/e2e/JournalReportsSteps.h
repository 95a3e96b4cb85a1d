#pragma once
// What a user does in the reports window ("报表", 账务处理 on the main
// window) and in its cash-flow items ("设置项目关联..."), for the end-to-end
// tests: switching the report's sheet by its tab, choosing in the boxes,
// picking the dates, pressing the toolbar, reading the sheets back, typing
// into the items' grid, and reading the printed copy's text from a PDF print
// of the same copy.

#include "JournalWindowInput.h"
#include "MainWindowFixture.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "journal/CBoaReportDlg.h"
#include "journal/CCashItemDlg.h"
#include "journal/ReportGrids.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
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
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(reader.waitForFinished(-1));
    // pdftotext reads some CJK glyphs as radicals: NFKC undoes most, 民 (read as ⺠) by hand.
    return QString::fromUtf8(reader.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .replace(QChar(0x2EA0), QChar(0x6C11));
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
