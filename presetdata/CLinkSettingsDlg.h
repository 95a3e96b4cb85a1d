#pragma once
// "挂接设置": the outside accounting system of the account set, its server,
// login and account set. A thin window over CLinkSettingsModel; "确定" opens
// the link and stores UpLink.ini, "取消" changes nothing.

#include "controls/CExtDialog.h"
#include "presetdata/CLinkSettingsModel.h"

class CExtButton;
class CExtComboBox;
class CExtEdit;
class CSqlServerConnection;

class CLinkSettingsDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 489;
    static constexpr int IDC_SERVER = 1462;
    static constexpr int IDC_DATABASE = 1463;
    static constexpr int IDC_LOGIN = 1464;
    static constexpr int IDC_PASSWORD = 1465;
    static constexpr int IDC_ACCOUNT = 1466;
    static constexpr int IDC_CONNECT = 1467;
    static constexpr int IDC_SYSTEM = 1468;

    // Reads UpLink.ini and fills the controls; link is the connection that
    // "确定" opens (the program's link unless a test gives its own).
    explicit CLinkSettingsDlg(QWidget* parent = nullptr);
    CLinkSettingsDlg(QWidget* parent, CSqlServerConnection& link);
    ~CLinkSettingsDlg() override;

    void OnSelChangeSystem();
    void OnConnectServer();
    void OnOK();

    CLinkSettingsModel m_model;

    CExtComboBox* m_comboSystem = nullptr;
    CExtComboBox* m_comboServer = nullptr;
    CExtEdit* m_editDatabase = nullptr;
    CExtEdit* m_editLogin = nullptr;
    CExtEdit* m_editPassword = nullptr;
    CExtButton* m_btnConnect = nullptr;
    CExtComboBox* m_comboAccount = nullptr;
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;

private:
    void SaveControls();
    void ShowModel();
    void TellNotices();
    void ApplyFocus();

    bool m_bShowing = false;
};
