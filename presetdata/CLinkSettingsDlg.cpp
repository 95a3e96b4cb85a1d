/*
 * Lets the user choose an outside accounting system, its server, login and account set, while the
 * model makes the decisions. Each handler runs the same round: SaveControls copies what was typed
 * into m_model, one model step runs, TellNotices shows what that step queued, and ShowModel writes
 * the whole model back to the controls. The constructor begins with Load instead, as nothing has
 * been typed yet. Only a successful Store closes the window as accepted.
 */
#include "presetdata/CLinkSettingsDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "core/CSqlServerConnection.h"
#include "platform/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
const QString kLocalServer = QStringLiteral("(local)");

// Shows a text whether or not the list holds it. The edit text is set even when nothing matched,
// because addItems on an empty combo selects its first entry, which would otherwise stay visible
// in place of the model's text.
void SetComboText(CExtComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
    if (combo->isEditable())
        combo->setEditText(text);
}
} // namespace

CLinkSettingsDlg::CLinkSettingsDlg(QWidget* parent) : CLinkSettingsDlg(parent, theLinkDatabase) {}

CLinkSettingsDlg::CLinkSettingsDlg(QWidget* parent, CSqlServerConnection& link) : CExtDialog(parent), m_model(link)
{
    setWindowTitle(QStringLiteral("挂接设置"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);

    m_comboSystem = new CExtComboBox(this);
    m_comboSystem->addItems(LinkSystemNames());
    m_comboServer = new CExtComboBox(this);
    m_comboServer->setEditable(true);
    m_comboServer->addItem(kLocalServer);
    m_editDatabase = new CExtEdit(this);
    m_editDatabase->setEnabled(false);
    m_editLogin = new CExtEdit(this);
    m_editPassword = new CExtEdit(this);
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_btnConnect = new CExtButton(QStringLiteral("连接服务器"), this);
    m_comboAccount = new CExtComboBox(this);
    m_comboAccount->setEditable(true);
    // Text typed here and confirmed with Enter is not added to the list, so the list holds only
    // what the model supplied.
    m_comboAccount->setInsertPolicy(QComboBox::NoInsert);

    auto* form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("系统:"), this), m_comboSystem);
    form->addRow(new QLabel(QStringLiteral("服务器:"), this), m_comboServer);
    form->addRow(new QLabel(QStringLiteral("数据库:"), this), m_editDatabase);
    form->addRow(new QLabel(QStringLiteral("登录名:"), this), m_editLogin);
    form->addRow(new QLabel(QStringLiteral("密码:"), this), m_editPassword);
    auto* connectRow = new QHBoxLayout;
    connectRow->addStretch();
    connectRow->addWidget(m_btnConnect);
    form->addRow(connectRow);
    form->addRow(new QLabel(QStringLiteral("账套:"), this), m_comboAccount);
    outer->addLayout(form);

    m_btnOK = new CExtButton(QStringLiteral("确定"), this);
    m_btnCancel = new CExtButton(QStringLiteral("取消"), this);
    m_btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    outer->addLayout(buttons);

    connect(m_comboSystem, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bShowing)
            OnSelChangeSystem();
    });
    connect(m_btnConnect, &QPushButton::clicked, this, &CLinkSettingsDlg::OnConnectServer);
    connect(m_btnOK, &QPushButton::clicked, this, &CLinkSettingsDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Load comes after every control exists, since ShowModel writes to all of them. Its notices
    // appear here, before the window itself is shown.
    m_model.Load();
    TellNotices();
    ShowModel();
}

void CLinkSettingsDlg::TellNotices()
{
    for (const LinkNotice& notice : m_model.TakeNotices())
        ShowMessage(notice.text, notice.warning ? QStringLiteral("提示") : QString(),
                    notice.warning ? unsigned(MB_ICONWARNING) : unsigned(MB_OK));
}

CLinkSettingsDlg::~CLinkSettingsDlg() = default;

// Must run before each model step, because the ShowModel that follows overwrites the controls and
// would lose typed text. The password is not trimmed, as spaces may belong to it. The database box
// is disabled and only displays, so it is not read back.
void CLinkSettingsDlg::SaveControls()
{
    m_model.m_strServer = m_comboServer->currentText().trimmed();
    m_model.m_strLogin = m_editLogin->text().trimmed();
    m_model.m_strPassword = m_editPassword->text();
    m_model.m_strAccount = m_comboAccount->currentText().trimmed();
}

void CLinkSettingsDlg::ShowModel()
{
    // Setting the system index emits currentIndexChanged. Without this flag, going from index 0 to
    // a stored 1 on opening would run OnSelChangeSystem, whose SaveControls would copy the still
    // empty boxes over the loaded model.
    m_bShowing = true;
    m_comboSystem->setCurrentIndex(m_model.m_nSystem);
    SetComboText(m_comboServer, m_model.m_strServer);
    m_editDatabase->setText(m_model.m_strDatabase);
    m_editLogin->setText(m_model.m_strLogin);
    m_editPassword->setText(m_model.m_strPassword);
    m_comboAccount->clear();
    m_comboAccount->addItems(m_model.m_accounts);
    SetComboText(m_comboAccount, m_model.m_strAccount);
    m_comboServer->setEnabled(m_model.m_bServerEnabled);
    m_editLogin->setEnabled(m_model.m_bLoginEnabled);
    m_editPassword->setEnabled(m_model.m_bLoginEnabled);
    m_btnConnect->setEnabled(m_model.m_bConnectEnabled);
    m_comboAccount->setEnabled(m_model.m_bAccountEnabled);
    m_bShowing = false;
}

// Runs after ShowModel, so the target box already has its new enabled state when it is given the
// focus. With Focus::None the focus stays where it is.
void CLinkSettingsDlg::ApplyFocus()
{
    if (m_model.m_focus == CLinkSettingsModel::Focus::Login)
        m_editLogin->setFocus();
    else if (m_model.m_focus == CLinkSettingsModel::Focus::Account)
        m_comboAccount->setFocus();
}

void CLinkSettingsDlg::OnSelChangeSystem()
{
    SaveControls();
    m_model.SelectSystem(m_comboSystem->currentIndex());
    TellNotices();
    ShowModel();
}

void CLinkSettingsDlg::OnConnectServer()
{
    SaveControls();
    m_model.ConnectServer();
    TellNotices();
    ShowModel();
    ApplyFocus();
}

void CLinkSettingsDlg::OnOK()
{
    SaveControls();
    const bool stored = m_model.Store();
    // Notices and the refreshed controls come before accept, so the user sees them while the
    // dialog is still open.
    TellNotices();
    ShowModel();
    if (stored)
        accept();
    else
        ApplyFocus();
}
