#pragma once
// "网络配置": this computer's site name and synchronisation mode, and the
// template server with its login. A thin window over CNetConfigModel.

#include "accounts/CNetConfigModel.h"
#include "controls/CExtDialog.h"

class CExtButton;
class CExtEdit;
class CExtGroupBox;
class CExtRadioButton;

class CNetConfigDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 485;
    static constexpr int IDC_SITE_NAME = 1000;
    static constexpr int IDC_SYN_REALTIME = 1019;
    static constexpr int IDC_SYN_DEFERRED = 1020;
    static constexpr int IDC_TEST_CONNECTION = 1022;
    static constexpr int IDC_LOGIN = 1239;
    static constexpr int IDC_SITE_GROUP = 1455;
    static constexpr int IDC_SYN_GROUP = 1456;
    static constexpr int IDC_SERVER_GROUP = 1457;
    static constexpr int IDC_SERVER = 1458;
    static constexpr int IDC_PASSWORD = 1459;

    // Reads the files and fills the controls.
    explicit CNetConfigDlg(QWidget* parent = nullptr);
    ~CNetConfigDlg() override;

    // "测试连接".
    void OnTestConnection();
    // "确定": writes the files and closes; stays open when a write failed.
    void OnOK();

    // The controls' values into the model.
    void SaveControls();

    CNetConfigModel m_model;

    CExtGroupBox* m_groupSite = nullptr;
    CExtGroupBox* m_groupSyn = nullptr;
    CExtGroupBox* m_groupServer = nullptr;
    CExtEdit* m_editSiteName = nullptr;
    CExtRadioButton* m_radioRealTime = nullptr;
    CExtRadioButton* m_radioDeferred = nullptr;
    CExtEdit* m_editServer = nullptr;
    CExtEdit* m_editLogin = nullptr;
    CExtEdit* m_editPassword = nullptr;
    CExtButton* m_btnTest = nullptr;
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;
};
