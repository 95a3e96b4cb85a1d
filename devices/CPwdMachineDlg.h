#pragma once
// "密码器设置": the device model in use, the settings page of its type, the
// zero-amount switch and the window "票据选择". Nothing is stored before
// "确定".

#include "controls/CExtDialog.h"

class CExtButton;
class CExtCheckBox;
class CExtComboBox;
class CJrPwdPage;
class CPwdNoteSelectDlg;
class CQvPwdPage;
class CZsxPwdPage;

class CPwdMachineDlg : public CExtDialog {
    Q_OBJECT
public:
    explicit CPwdMachineDlg(QWidget* parent = nullptr);
    ~CPwdMachineDlg() override;

    // Fills the controls (once); DoModal and showing the dialog call it.
    void OnInitDialog();
    int DoModal();

    // The model chosen in the combo box: its page is shown.
    void OnSelChangeMachine();
    // "票据选择".
    void OnSelectBills();
    // "确定": stores everything, or keeps the dialog open when a page refuses.
    void OnOK();

    CExtComboBox* m_machine;
    CExtButton* m_btnSelect;
    CExtCheckBox* m_zeroAmount;
    CExtButton* m_btnOK;
    CExtButton* m_btnCancel;
    CJrPwdPage* m_jrPage;
    CZsxPwdPage* m_zsxPage;
    CQvPwdPage* m_qvPage;
    CPwdNoteSelectDlg* m_noteSelect;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_initialised = false;
};
