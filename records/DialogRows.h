#pragma once
// Rows the record dialogs share: the import mode and hint of the import
// dialogs, and the OK and Cancel buttons. Each dialog puts them in its own
// order and with its own texts.

#include <QString>

class CExtButton;
class QButtonGroup;
class QDialog;
class QLabel;
class QVBoxLayout;
class QWidget;

// label, then 插入导入, 追加导入 and 覆盖导入 as buttons 0, 1 and 2 of the
// returned group.
QButtonGroup* AddImportModeRow(QVBoxLayout& layout, const QString& label, QWidget& dialog);
// A word-wrapped hint, in red when red.
QLabel* AddImportHint(QVBoxLayout& layout, const QString& text, bool red, QWidget& dialog);
// OK and Cancel at the right, named "ok" and "cancel"; Cancel rejects the
// dialog. Returns OK.
CExtButton* AddOkCancelRow(QVBoxLayout& layout, const QString& okText, const QString& cancelText, QDialog& dialog);
