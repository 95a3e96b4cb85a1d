#pragma once
// Asks for a column name of the open customer-data list, for a new column
// ("增加列") or a new name ("修改列名"). 确定 is enabled once the trimmed
// name is typed, not empty and without "."; a name that equals a column
// title of m_pGrid (whole, ignoring case) is refused.

#include "controls/CExtDialog.h"

class CExtButton;
class CExtEdit;
class CGridlet2000;

class CAddFieldDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 167;

    explicit CAddFieldDlg(QWidget* parent = nullptr);
    ~CAddFieldDlg() override;

    QString m_strTitle;                   // the caption, set by the caller
    QString m_strName;                    // preset by the caller; trimmed on 确定
    const CGridlet2000* m_pGrid = nullptr;  // the list whose titles are taken

    void OnInitDialog();
    void OnChangeName();
    void OnOK();

    CExtEdit* NameEdit() const { return m_edit; }
    CExtButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CExtEdit* m_edit = nullptr;  // 1024
    CExtButton* m_ok = nullptr;
    CExtButton* m_cancel = nullptr;
    bool m_initialised = false;
};
