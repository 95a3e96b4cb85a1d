#pragma once
// "移动模板": how far to move every part of the template to the left and
// upwards, in centimetres (negative values move right or down).

#include "controls/CExtDialog.h"

class CExtButton;
class CExtEdit;
class CMeasureSpinEdit;

class CMoveTemplateDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr double kMinimum = -1000.0;
    static constexpr double kMaximum = 1000.0;

    explicit CMoveTemplateDlg(QWidget* parent = nullptr);
    ~CMoveTemplateDlg() override;

    // "确定": both texts must be measures, else "不是有效的度量单位！".
    void OnOK();
    // Centimetres as screen pixels at 100 % (100 units of 0.1 mm are 40
    // pixels), truncated toward zero.
    static int ScreenPixels(double centimetres);

    double m_dLeft = 0.0;
    double m_dUp = 0.0;
    CExtEdit* m_editLeft = nullptr;   // "向左移动:"
    CExtEdit* m_editUp = nullptr;     // "向上移动:"
    CMeasureSpinEdit* m_spinLeft = nullptr;
    CMeasureSpinEdit* m_spinUp = nullptr;
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;
};
