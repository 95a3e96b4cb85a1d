#pragma once
// "设置背景": the page's background colour or picture file.

#include "controls/CExtDialog.h"
#include "designer/PageDialogWidgets.h"

class CExtButton;

class CBackgroundDlg : public CExtDialog {
    Q_OBJECT

public:
    // Opens on the choice's kind, colour and picture.
    explicit CBackgroundDlg(const BackgroundChoice& choice, QWidget* parent = nullptr);
    ~CBackgroundDlg() override;

    // "确定": takes the kind, the colour and the picture path.
    void OnOK();

    BackgroundChoice m_choice;
    PageDialogWidgets::BackgroundControls m_back;
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;
};
