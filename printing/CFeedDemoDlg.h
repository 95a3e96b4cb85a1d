#pragma once
// "打印机进纸方式示范": the three ways a form rests against the paper guides,
// each as a picture that enlarges on a click. The pictures are
// printparameter/Image/Reference/0.jpg, 1.jpg and 2.jpg of the system folder
// (centred, left, right); a missing one shows the missing-file text.

#include "controls/CExtDialog.h"

#include <QString>

class CExtButton;
class CPictureStatic;

class CFeedDemoDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 311;

    explicit CFeedDemoDlg(QWidget* parent = nullptr);
    ~CFeedDemoDlg() override;

    // The reference picture of an alignment (0 centred, 1 left, 2 right).
    static QString ReferencePicturePath(int box);

    // Loads the pictures and runs the dialog through RunModal.
    int DoModal();
    void OnInitDialog();

    CPictureStatic* m_picCentred = nullptr;  // 1268
    CPictureStatic* m_picLeft = nullptr;     // 1171
    CPictureStatic* m_picRight = nullptr;    // 1269
    CExtButton* m_btnBack = nullptr;
};
