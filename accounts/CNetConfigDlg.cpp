#include "accounts/CNetConfigDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "controls/CExtRadioButton.h"
#include "platform/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Room for the group box's caption band above its controls.
constexpr int kGroupTopMargin = 20;
constexpr int kGroupSideMargin = 12;

QVBoxLayout* GroupLayout(CExtGroupBox* group)
{
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(kGroupSideMargin, kGroupTopMargin, kGroupSideMargin, kGroupSideMargin - 4);
    return layout;
}
} // namespace

CNetConfigDlg::CNetConfigDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("网络配置"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);

    m_groupSite = new CExtGroupBox(QStringLiteral("站点名称"), this);
    m_editSiteName = new CExtEdit(m_groupSite);
    GroupLayout(m_groupSite)->addWidget(m_editSiteName);
    outer->addWidget(m_groupSite);

    m_groupSyn = new CExtGroupBox(QStringLiteral("同步模式"), this);
    m_radioRealTime = new CExtRadioButton(QStringLiteral("实时"), m_groupSyn);
    m_radioDeferred = new CExtRadioButton(QStringLiteral("异步"), m_groupSyn);
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_radioRealTime);
    radios->addWidget(m_radioDeferred);
    radios->addStretch();
    GroupLayout(m_groupSyn)->addLayout(radios);
    outer->addWidget(m_groupSyn);

    m_groupServer = new CExtGroupBox(QStringLiteral("数据库参数"), this);
    m_editServer = new CExtEdit(m_groupServer);
    m_editLogin = new CExtEdit(m_groupServer);
    m_editPassword = new CExtEdit(m_groupServer);
    m_editPassword->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("服务器名称"), m_groupServer), m_editServer);
    form->addRow(new QLabel(QStringLiteral("登录名"), m_groupServer), m_editLogin);
    form->addRow(new QLabel(QStringLiteral("登录密码"), m_groupServer), m_editPassword);
    GroupLayout(m_groupServer)->addLayout(form);
    outer->addWidget(m_groupServer);

    m_btnTest = new CExtButton(QStringLiteral("测试连接"), this);
    m_btnOK = new CExtButton(QStringLiteral("确定"), this);
    m_btnCancel = new CExtButton(QStringLiteral("取消"), this);
    m_btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnTest);
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    outer->addLayout(buttons);

    connect(m_btnTest, &QPushButton::clicked, this, &CNetConfigDlg::OnTestConnection);
    connect(m_btnOK, &QPushButton::clicked, this, &CNetConfigDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_model.Load();
    m_editSiteName->setText(m_model.m_strSiteName);
    m_radioRealTime->SetCheck(m_model.m_nSynMode == CNetConfigModel::kSynModeRealTime ? 1 : 0);
    m_radioDeferred->SetCheck(m_model.m_nSynMode == CNetConfigModel::kSynModeDeferred ? 1 : 0);
    m_editServer->setText(m_model.m_strServer);
    m_editLogin->setText(m_model.m_strLogin);
    m_editPassword->setText(m_model.m_strPassword);
}

CNetConfigDlg::~CNetConfigDlg() = default;

void CNetConfigDlg::SaveControls()
{
    m_model.m_strSiteName = m_editSiteName->text();
    if (m_radioRealTime->GetCheck())
        m_model.m_nSynMode = CNetConfigModel::kSynModeRealTime;
    else if (m_radioDeferred->GetCheck())
        m_model.m_nSynMode = CNetConfigModel::kSynModeDeferred;
    m_model.m_strServer = m_editServer->text();
    m_model.m_strLogin = m_editLogin->text();
    m_model.m_strPassword = m_editPassword->text();
}

void CNetConfigDlg::OnTestConnection()
{
    SaveControls();
    if (m_model.TestConnection())
        ShowMessage(CNetConfigModel::kConnected, QStringLiteral("提示"), MB_OK | MB_ICONINFORMATION);
}

void CNetConfigDlg::OnOK()
{
    SaveControls();
    if (const std::optional<QString> problem = m_model.Save()) {
        ShowMessage(*problem, QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    accept();
}
