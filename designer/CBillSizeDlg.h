#pragma once
// "票据大小": the page's width and height in centimetres.

#include "controls/CExtDialog.h"

class CExtEdit;
class CMeasureSpinEdit;
struct OkCancelButtons;
class CExtButton;

class CBillSizeDlg : public CExtDialog {
    Q_OBJECT

public:
    // Centimetres, set by the caller from the page size before the dialog is made.
    CBillSizeDlg(double width, double height, QWidget* parent = nullptr);
    ~CBillSizeDlg() override;

    // "确定": both texts must be measures, else "不是有效的度量单位！" and the
    // dialog stays open.
    void OnOK();
    // A centimetre value as 0.1 mm, truncated toward zero.
    static int TruncatedUnits(double centimetres);

    double m_dWidth;
    double m_dHeight;
    CExtEdit* m_editWidth = nullptr;   // "票据宽度:"
    CExtEdit* m_editHeight = nullptr;  // "票据高度:"
    CMeasureSpinEdit* m_spinWidth = nullptr;
    CMeasureSpinEdit* m_spinHeight = nullptr;
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;
};
