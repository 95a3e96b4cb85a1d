#pragma once
// "对账条件": how the automatic reconciliation matches (by settlement number
// or by amount) and whether every pair is to be confirmed.

#include "controls/CExtDialog.h"

class CExtButton;
class CExtCheckBox;
class CExtRadioButton;

class CBankCheckCondDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 395;

    explicit CBankCheckCondDlg(QWidget* parent = nullptr);

    // Shows the members, runs modally, and on OK takes them back.
    int DoModal();

    int m_nCheckMode = 0;  // 0 by settlement number, 1 by amount
    bool m_bConfirmEach = false;

    CExtRadioButton* ByNumberButton() const { return m_byNumber; }
    CExtRadioButton* ByAmountButton() const { return m_byAmount; }
    CExtCheckBox* ConfirmEachBox() const { return m_confirmEach; }
    CExtButton* OkButton() const { return m_ok; }
    CExtButton* CancelButton() const { return m_cancel; }

private:
    void OnOK();

    CExtRadioButton* m_byNumber = nullptr;
    CExtRadioButton* m_byAmount = nullptr;
    CExtCheckBox* m_confirmEach = nullptr;
    CExtButton* m_ok = nullptr;
    CExtButton* m_cancel = nullptr;
};
