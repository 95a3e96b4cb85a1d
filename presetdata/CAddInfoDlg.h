#pragma once
// "新增资料": asks for the name of a new customer-data list. 确定 is enabled
// while the trimmed name is not empty and holds no "."; on 确定 the name must
// be usable as a file name, must not be the reserved "收款人" and must not name
// an existing list (whole, ignoring case). The caller reads m_strName.

#include "controls/CExtDialog.h"

class CExtButton;
class CExtEdit;

class CAddInfoDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 166;

    explicit CAddInfoDlg(QWidget* parent = nullptr);
    ~CAddInfoDlg() override;

    QString m_strName;  // trimmed on 确定

    void OnChangeName();
    void OnOK();

    CExtEdit* NameEdit() const { return m_edit; }
    CExtButton* OkButton() const { return m_ok; }

private:
    CExtEdit* m_edit = nullptr;  // 1024
    CExtButton* m_ok = nullptr;
    CExtButton* m_cancel = nullptr;
};
