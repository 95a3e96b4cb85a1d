#pragma once
// Small building blocks the property dialogs share: a position edit with
// its spin arrows, the closing row of "确定" and "取消", a message shown
// while a sheet stays open.

#include "designer/SheetFields.h"

#include <QString>

class QCheckBox;
class QDialog;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace SheetWidgets {

// A check box at (row, column) of grid, checked as given.
QCheckBox* AddCheck(QGridLayout* grid, int row, int column, const QString& caption, bool checked, QWidget* parent);

// A labelled edit at (row, column) of grid with spin arrows of 0.1 cm from
// 0 to 1000, showing text.
QLineEdit* AddMeasureEdit(QGridLayout* grid, int row, int column, const QString& label, const QString& text,
                          QWidget* parent);

// The four position edits "左边距：", "上边距：", "宽度：", "高度：" of a
// "位置" group, showing group's texts; the edits are stored in edits.
QWidget* MakePositionGroup(const SheetFields::MeasureGroup& group, QLineEdit** edits, QWidget* parent);
// The texts of the edits back into the group.
void ReadPositionGroup(SheetFields::MeasureGroup& group, QLineEdit* const* edits, int count);

struct ButtonRow {
    QWidget* row = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
// "确定" (default) and "取消" at the right; Cancel rejects the dialog, OK is
// left to the caller.
ButtonRow MakeButtonRow(QDialog* dialog);

// A check's message: OK button only.
void ShowCheckMessage(const QString& text, QWidget* parent);
// True for an empty check message; else shows it and answers false, so the
// sheet stays open.
bool Accepted(const QString& message, QWidget* parent);

// The open-file dialog of a picture with the given filter; after OK the path
// edit shows the chosen file.
void BrowsePictureFile(QWidget* parent, QLineEdit* path, const QString& filter);

} // namespace SheetWidgets
