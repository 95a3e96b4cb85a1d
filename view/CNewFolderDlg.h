#pragma once
// "新建文件夹": asks for a folder name and hands it back as typed; the
// template tree checks it.

#include "controls/CExtDialog.h"

#include <QString>

class CExtButton;
class CExtEdit;

class CNewFolderDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 156;

    explicit CNewFolderDlg(QWidget* parent = nullptr);
    ~CNewFolderDlg() override;

    // "确定": takes the edit's text without any check and ends with IDOK.
    void OnOK();

    QString m_strName;

    CExtEdit* m_editName = nullptr;  // 1068
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;
};
