#include "app/AppCommands.h"

#include "accounts/CAboutDlg.h"
#include "accounts/CAccountSetManageDlg.h"
#include "accounts/CChangePasswordDlg.h"
#include "accounts/CNetConfigDlg.h"
#include "accounts/COptionsDlg.h"
#include "accounts/CUserManageDlg.h"
#include "accounts/LessonsPage.h"
#include "core/OnlineUpdateBinding.h"
#include "core/Paths.h"
#include "platform/Messages.h"
#include "view/CommandIds.h"
#include "view/MenuPruning.h"

using namespace Cmd;

namespace {

bool IsApplicationCommand(int id)
{
    switch (id) {
    case ID_APP_ABOUT:
    case ID_USER_MANAGE:
    case ID_CHANGE_PASSWORD:
    case ID_ACCOUNT_SETS:
    case ID_OPTIONS:
    case ID_NET_SETTINGS:
    case ID_ONLINE_UPDATE:
    case ID_LESSONS:
    case ID_SERVICE_PROVIDER:
        return true;
    default:
        return false;
    }
}

template <typename Dialog>
void RunDialog(QWidget* parent)
{
    Dialog dialog(parent);
    RunModal(dialog);
}

} // namespace

CAppCommands::CAppCommands(COnlineUpdateBinding& update, std::function<QWidget*()> parent,
                           std::function<bool()> isOnline)
    : m_update(update), m_parent(std::move(parent)), m_isOnline(std::move(isOnline))
{
}

bool CAppCommands::QueryCommand(int id, CommandState& state) const
{
    if (!IsApplicationCommand(id))
        return false;
    const int right = MenuPruning::RequiredRight(id);
    state = CommandState{right == 0 || HasRight(right) != 0, false};
    return true;
}

bool CAppCommands::OnCommand(int id)
{
    if (!IsApplicationCommand(id))
        return false;
    CommandState state;
    QueryCommand(id, state);
    if (!state.enabled)
        return true;   // a command the user may not run does nothing
    QWidget* parent = m_parent ? m_parent() : nullptr;
    switch (id) {
    case ID_APP_ABOUT: RunDialog<CAboutDlg>(parent); break;
    case ID_USER_MANAGE: RunDialog<CUserManageDlg>(parent); break;
    case ID_CHANGE_PASSWORD: RunDialog<CChangePasswordDlg>(parent); break;
    case ID_ACCOUNT_SETS: RunDialog<CAccountSetManageDlg>(parent); break;
    case ID_OPTIONS: RunDialog<COptionsDlg>(parent); break;
    case ID_NET_SETTINGS: RunDialog<CNetConfigDlg>(parent); break;
    case ID_ONLINE_UPDATE: OnOnlineUpdateCommand(m_update, m_isOnline); break;
    case ID_LESSONS: OpenLessonsPage(); break;
    case ID_SERVICE_PROVIDER: OnServiceProvider(); break;
    default: break;
    }
    return true;
}
