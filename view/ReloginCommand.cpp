#include "view/ReloginCommand.h"

#include "accounts/CLoginDlg.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "view/AccountSetRelativePath.h"

#include <QFileInfo>

#include <utility>

namespace {

constexpr int kRecentFileMaxChars = 255;
constexpr int kRegistryRecentFileMaxBytes = 256;

} // namespace

void CReminderGate::EndTick()
{
    m_bTicking = false;
    if (m_pending)
        std::exchange(m_pending, {})();
}

void CReminderGate::RunWhenIdle(std::function<void()> work)
{
    if (!m_bTicking) {
        work();
        return;
    }
    m_pending = std::move(work);  // the latest switch is the one that counts
}

QString FindLastBill()
{
    const QString recent = Profile::GetString(GetAccountSetPath() + '/' + kAccountSetSettingsFile,
                                              QStringLiteral("RecentFile"), QStringLiteral("ChequeFile"), QString(),
                                              kRecentFileMaxChars);
    if (!recent.isEmpty())
        return FromAccountSetRelative(recent);
    const auto registry = OpenRegistry();
    registry->beginGroup(RegistryGroup(GetAccountSetDir()));
    QString full = registry->value(QStringLiteral("RecentFile")).toString();
    while (full.toUtf8().size() > kRegistryRecentFileMaxBytes)
        full.chop(1);
    return full;
}

int JournalLevelFor(int rights)
{
    if (rights & RIGHT_BOOKKEEPING_ADVANCED)
        return 2;
    if (rights & RIGHT_BOOKKEEPING)
        return 1;
    return 0;
}

bool SwitchDatabase()
{
    theDatabase.Close();
    theDatabase.SetDatabasePath(GetDatabasePath());
    UpgradeAccountSetDatabase(theDatabase);  // opens the database, reporting a failure itself
    if (theDatabase.IsOpen())
        return true;
    ShowMessage(QStringLiteral("连接数据库错误"), QStringLiteral("错误"), MB_ICONERROR);
    return false;
}

bool RunRelogin(const ReloginSteps& steps, QWidget* parent)
{
    CLoginDlg dialog(parent);
    if (RunModal(dialog) != IDOK || dialog.m_nRights < 0)
        return false;

    // The last bill is remembered in the set that is being left.
    if (steps.saveOpenBill)
        steps.saveOpenBill();

    CAppState& state = AppState();
    state.m_nRights = dialog.m_nRights;
    state.m_strUserName = dialog.m_strUserName;
    state.m_strAccountSet = dialog.m_strAccountSet;

    // A set without a last bill starts on an empty bill: the old set's bill
    // must not stay open, or it would be saved into the wrong set.
    const QString bill = FindLastBill();
    const bool opened = !bill.isEmpty() && QFileInfo(bill).isFile() && steps.openBill && steps.openBill(bill);
    if (!opened && steps.newBill)
        steps.newBill();

    if (steps.reloadTree)
        steps.reloadTree();
    if (steps.enterFillMode)
        steps.enterFillMode();
    if (steps.setJournalLevel)
        steps.setJournalLevel(JournalLevelFor(state.m_nRights));

    if (steps.stopReminder)
        steps.stopReminder();
    auto switchDatabase = [startReminder = steps.startReminder] {
        SwitchDatabase();
        if (startReminder)
            startReminder();
    };
    if (steps.reminderGate)
        steps.reminderGate->RunWhenIdle(std::move(switchDatabase));
    else
        switchDatabase();
    return true;
}
