/*
 * Drives the account list and its commands: a row change sets the current ID, the ID decides which
 * commands are enabled, and a command acts on that ID through AccountManageModel. Commands that
 * change accounts follow one path: check the row, ask or edit, write, show any failure, then call
 * ReFreshList. That call reloads the rows and drops the selection, so no row pointer or current ID
 * should be carried across it. Menu entries and tool buttons share the command IDs, so one
 * SetEnabled call per ID serves both.
 */
#include "journal/CAccountManageDlg.h"

#include "accounts/CAccountSetInfo.h"
#include "core/CAppState.h"
#include "journal/AccountEditModel.h"
#include "journal/CAccountEditDlg.h"
#include "journal/CAccountListCtrl.h"
#include "journal/CChangeBasicAccountDlg.h"
#include "journal/COpeningItemsDlg.h"
#include "journal/OpeningItemsModel.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace {
const QString kPrompt = QStringLiteral("提示");
constexpr int kListWidth = 700;
constexpr int kListHeight = 320;

// An empty optional means success and shows nothing. A plain QString passed here becomes a filled
// optional, so it is shown even if its text is empty.
void ShowFailure(const std::optional<QString>& error, QWidget* parent)
{
    if (error)
        ShowMessage(*error, QString(), MB_ICONERROR, parent);
}
} // namespace

CAccountManageDlg::CAccountManageDlg(QWidget* parent) : CExtDialog(parent)
{
    setObjectName(QStringLiteral("CAccountManageDlg"));
    setWindowTitle(QStringLiteral("账户管理"));
    auto* layout = new QVBoxLayout(this);
    m_bars = std::make_unique<DialogBars>(this, layout);
    QMenu* account = m_bars->AddMenu(QStringLiteral("账户"));
    QMenu* init = m_bars->AddMenu(QStringLiteral("初始化"));
    m_bars->AddCommand(account, ID_NEW_ACCOUNT, QStringLiteral("新建账户..."), [this] { OnNewAccount(); });
    m_bars->AddCommand(account, ID_MODIFY_ACCOUNT, QStringLiteral("修改属性..."), [this] { OnModifyAccount(); });
    m_bars->AddCommand(account, ID_ENABLE_ACCOUNT, QStringLiteral("启用账户"), [this] { OnEnableAccount(); });
    account->addSeparator();
    m_bars->AddCommand(account, ID_DELETE_ACCOUNT, QStringLiteral("删除账户"), [this] { OnDeleteAccount(); });
    m_bars->AddCommand(account, ID_DISABLE_ACCOUNT, QStringLiteral("停用账户"), [this] { OnDisableAccount(); });
    account->addSeparator();
    m_bars->AddCommand(account, ID_CHANGE_BASIC, QStringLiteral("变更基本户..."), [this] { OnChangeBasicAccount(); });
    account->addSeparator();
    m_bars->AddCommand(account, ID_CLOSE, QStringLiteral("关闭"), [this] { done(IDCANCEL); });
    m_bars->AddCommand(init, ID_BANK_OUTSTANDING, QStringLiteral("银行未达账"), [this] { OnBankOutstanding(); });
    m_bars->AddCommand(init, ID_ENTERPRISE_OUTSTANDING, QStringLiteral("企业未达账"), [this] { OnEnterpriseOutstanding(); });
    // The states are worked out again just before a menu opens, besides after each selection
    // change and refill.
    for (QMenu* menu : {account, init})
        connect(menu, &QMenu::aboutToShow, this, &CAccountManageDlg::UpdateCommands);
    // The buttons below name only an ID, so their commands are registered above first.
    m_bars->CreateBars();
    m_bars->AddButton(ID_NEW_ACCOUNT, QStringLiteral("新建"));
    m_bars->AddButton(ID_MODIFY_ACCOUNT, QStringLiteral("修改"));
    m_bars->AddButton(ID_ENABLE_ACCOUNT, QStringLiteral("启用"));
    m_bars->AddSeparator();
    m_bars->AddButton(ID_CLOSE, QStringLiteral("关闭"));

    m_list = new CAccountListCtrl(this);
    m_list->setMinimumSize(kListWidth, kListHeight);
    layout->addWidget(m_list, 1);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &CAccountManageDlg::OnCurrentChanged);
    // A double click on empty space or without a valid row does nothing, because the ID is then 0.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (CurrentAccountId() > 0)
            OnModifyAccount();
    });
}

CAccountManageDlg::~CAccountManageDlg() = default;

void CAccountManageDlg::showEvent(QShowEvent* event)
{
    CExtDialog::showEvent(event);
    if (!m_initialised)
        OnInitDialog();
}

// Runs once, on the first show or when called directly before it; later calls return at once.
void CAccountManageDlg::OnInitDialog()
{
    if (m_initialised)
        return;
    // Set before the work starts, since the message boxes and the editor below run their own event
    // loops and a further show event must not start this again.
    m_initialised = true;
    ReFreshList();
    CAccountSetFields fields;
    // The company name is read before the editor may open, because OnNewAccount passes it to the
    // new account's model. If the read fails the name stays empty.
    if (CAccountSetInfo().ReadInfo(AppState().m_strAccountSet, fields))
        m_strCompanyName = fields.Unitname;
    if (m_bNewOnOpen)
        OnNewAccount();
}

// Reloads the model and the list, and ends with no current account whatever the outcome.
void CAccountManageDlg::ReFreshList()
{
    // Refilling moves the list's current item; the flag makes OnCurrentChanged ignore those
    // signals until the state is settled.
    m_bRefilling = true;
    const std::optional<QString> error = m_model.Refresh();
    // Only a failed connection that yields no rows leaves the displayed list as it was. With any
    // other error the rows that were read are still shown: if three arrived before the failure,
    // those three are listed and then the message appears.
    if (error && m_model.Rows().empty() && *error == QStringLiteral("连接数据库错误")) {
        ShowMessage(*error, QStringLiteral("ReFreshList"), MB_ICONERROR, this);
    } else {
        m_list->Fill(m_model.Rows());
        m_list->setCurrentItem(nullptr);
        m_list->clearSelection();
        if (error)
            ShowMessage(*error, QString(), MB_OK, this);
    }
    // Reset even when the old rows stay on screen, so no command can act on an account from before
    // the reload.
    m_nCurrentId = 0;
    m_bSelectionValid = false;
    m_bRefilling = false;
    UpdateCommands();
}

// Keeps the ID rather than the item, since items die at the next refill. No current item gives ID
// 0, which makes the selection invalid.
void CAccountManageDlg::OnCurrentChanged()
{
    if (m_bRefilling)
        return;
    m_nCurrentId = CAccountListCtrl::AccountIdOf(m_list->currentItem());
    m_bSelectionValid = m_nCurrentId > 0;
    UpdateCommands();
}

// Looks the row up in the model on each call; the result is null when nothing is selected or the
// model has no such ID.
const AccountListRow* CAccountManageDlg::Current() const
{
    return CurrentAccountId() > 0 ? m_model.Row(CurrentAccountId()) : nullptr;
}

void CAccountManageDlg::UpdateCommands()
{
    const AccountListRow* row = Current();
    const bool enabled = row && row->enabled;
    // Opening outstanding items can be entered only for a bank account that is not yet enabled.
    // Such a row allows modify, enable, delete and both outstanding commands, but not disable; a
    // cash row in the same state loses the two outstanding ones.
    const bool bankNotEnabled = row && !row->enabled && row->bookType != 0;
    m_bars->SetEnabled(ID_NEW_ACCOUNT, true);
    m_bars->SetEnabled(ID_MODIFY_ACCOUNT, row != nullptr);
    m_bars->SetEnabled(ID_ENABLE_ACCOUNT, row && !enabled);
    // Delete stays available for an enabled account too, because OnDeleteAccount then explains
    // that it must be disabled first.
    m_bars->SetEnabled(ID_DELETE_ACCOUNT, row != nullptr);
    m_bars->SetEnabled(ID_DISABLE_ACCOUNT, enabled);
    m_bars->SetEnabled(ID_CHANGE_BASIC, true);
    m_bars->SetEnabled(ID_CLOSE, true);
    m_bars->SetEnabled(ID_BANK_OUTSTANDING, bankNotEnabled);
    m_bars->SetEnabled(ID_ENTERPRISE_OUTSTANDING, bankNotEnabled);
}

void CAccountManageDlg::OnNewAccount()
{
    // The new account starts from the company name and today's date.
    CAccountEditDlg editor(AccountEditModel::ForNew(m_strCompanyName, CurrentDateTime().date()), this);
    if (RunModal(editor) != IDOK)
        return;
    const AccountFields& fields = editor.Model().m_fields;
    // This is a warning only: the account is created after it is dismissed.
    if (const std::optional<AccountMessage> warning = AccountManageModel::OpeningBalanceWarning(fields))
        ShowMessage(warning->text, warning->caption, warning->flags, this);
    QString error;
    if (!AccountManageModel::CreateAccount(fields, &error))
        ShowFailure(error, this);
    // Runs after a failed write as well, so the list shows what the database really holds.
    ReFreshList();
}

void CAccountManageDlg::OnModifyAccount()
{
    // The ID is copied into a local before any dialog opens, and the editing and the update both
    // use that copy.
    const int id = CurrentAccountId();
    if (id <= 0)
        return;
    // The editor gets a model made for this ID instead of the list row; if none can be made, the
    // command ends without a message.
    std::optional<AccountEditModel> model = AccountEditModel::ForAccount(id);
    if (!model)
        return;
    CAccountEditDlg editor(std::move(*model), this);
    if (RunModal(editor) != IDOK)
        return;
    ShowFailure(AccountManageModel::UpdateAccount(id, editor.Model().m_fields), this);
    ReFreshList();
}

void CAccountManageDlg::OnEnableAccount()
{
    const int id = CurrentAccountId();
    if (id <= 0)
        return;
    // A refusal is reported before the confirmation, so the user is not asked about something that
    // cannot be done.
    if (const std::optional<AccountMessage> refusal = m_model.EnableRefusal(id)) {
        ShowMessage(refusal->text, refusal->caption, refusal->flags, this);
        return;
    }
    if (ShowMessage(QStringLiteral("账户一经启用将不能修改，请确认是否要启用该账户?"), kPrompt, MB_YESNO | MB_ICONQUESTION,
                    this) != IDYES)
        return;
    ShowFailure(m_model.Enable(id), this);
    ReFreshList();
}

void CAccountManageDlg::OnDisableAccount()
{
    const int id = CurrentAccountId();
    if (id <= 0)
        return;
    if (ShowMessage(QStringLiteral("停用账户将丢失该账户的所有日记账与对账单数据。确认要停用账户吗？"), kPrompt,
                    MB_YESNO | MB_ICONWARNING, this) != IDYES)
        return;
    ShowFailure(m_model.Disable(id), this);
    ReFreshList();
}

void CAccountManageDlg::OnDeleteAccount()
{
    const AccountListRow* row = Current();
    if (!row)
        return;
    if (row->enabled) {
        ShowMessage(QStringLiteral("该账户已经启用不能删除。要删除启用的账户请先停用账户。"), kPrompt, MB_ICONWARNING, this);
        return;
    }
    // The ID is copied because the row belongs to the model and should not be relied on once the
    // question box has run its event loop.
    const int id = row->id;
    if (ShowMessage(QStringLiteral("确认要删除账户吗?"), kPrompt, MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    ShowFailure(m_model.Delete(id), this);
    ReFreshList();
}

void CAccountManageDlg::OnChangeBasicAccount()
{
    // Works on the whole account set, so it needs no selected row; the new basic account is the
    // one chosen in the dialog.
    CChangeBasicAccountDlg dialog(AccountManageModel::BasicAccountName(), this);
    if (RunModal(dialog) != IDOK)
        return;
    ShowFailure(m_model.ChangeBasic(dialog.m_nChosenId), this);
    ReFreshList();
}

// Repeats the test that UpdateCommands uses for these two commands, so a direct call cannot open
// the items of a cash or enabled account. The list is not refreshed afterwards.
void CAccountManageDlg::OpenOpeningItems(int side)
{
    const AccountListRow* row = Current();
    if (!row || row->enabled || row->bookType == 0)
        return;
    COpeningItemsDlg dialog(row->id, side, this);
    RunModal(dialog);
}

void CAccountManageDlg::OnBankOutstanding() { OpenOpeningItems(OpeningItemsModel::kBankSide); }

void CAccountManageDlg::OnEnterpriseOutstanding() { OpenOpeningItems(OpeningItemsModel::kEnterpriseSide); }

void OpenAccountManagement(QWidget* parent, bool newOnOpen)
{
    CAccountManageDlg dialog(parent);
    // Must be set before the dialog runs, since OnInitDialog reads it on the first show.
    dialog.m_bNewOnOpen = newOnOpen;
    RunModal(dialog);
}
