#pragma once
// The dialogs of the line part "直线属性" and of the rectangle part
// "矩形属性": colour and width of the line with a live sample, the TAB
// number, the print switch and the position in centimetres.

#include "designer/LineRectModel.h"

#include <QDialog>

class CColorButton;
class CLineSampleStatic;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CLineAttrDlg : public QDialog {
    Q_OBJECT

public:
    // kind: CLineSampleStatic::kLine or kRectangle.
    CLineAttrDlg(LineRectModel& model, int kind, QWidget* parent = nullptr);
    ~CLineAttrDlg() override;

    // "确定": checks the texts; closes only when they pass.
    void OnOK();

    CColorButton* m_btnColour = nullptr;      // "线条颜色："
    QComboBox* m_comboWidth = nullptr;        // "线条宽度："
    QLineEdit* m_editTabOrder = nullptr;      // "TAB键顺序："
    QCheckBox* m_checkPrint = nullptr;        // "打印"
    QLineEdit* m_editPosition[4] = {};
    CLineSampleStatic* m_sample = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;

private:
    void OnWidthChanged(int index);
    void OnColourChanged();

    LineRectModel& m_model;
};

// The line's end points X1, Y1, X2, Y2. True after OK, with values written back.
bool RunLineDialog(LineProperties& values);
// The rectangle's left, top, width and height. True after OK, with values written back.
bool RunRectDialog(RectProperties& values);
