/*
 * Carries out the design and reload commands for the open bill. Designing saves the bill, opens
 * the channel if needed, registers a hand-over and starts the program again with the field that
 * collects it. Save notices return as DocumentSaved, upon which OnSaved reads the bill again. The
 * single registered instance has to live as long as started copies should be heard, because
 * destroying it closes their channel.
 */
#include "app/SecondCopyDesign.h"

#include "core/CAppState.h"
#include "core/Paths.h"
#include "view/BillReload.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

#include <QCoreApplication>
#include <QProcess>

#include <memory>

namespace {

CSecondCopyDesign::Starter& TestStarter()
{
    static CSecondCopyDesign::Starter starter;
    return starter;
}

std::unique_ptr<CSecondCopyDesign>& Registered()
{
    static std::unique_ptr<CSecondCopyDesign> design;
    return design;
}

bool StartDetached(const QString& program, const QStringList& arguments, const QString& folder)
{
    return QProcess::startDetached(program, arguments, folder);
}

QString Field(QString text) { return text.replace(QLatin1Char(','), QChar(0xFF0C)); }

} // namespace

CSecondCopyDesign::CSecondCopyDesign(std::function<void()> reloadTree, Starter starter)
    : m_reloadTree(std::move(reloadTree)), m_starter(std::move(starter))
{
    // This class is no QObject, so m_channel serves as the context; being a member, it ends the
    // connection together with the object.
    QObject::connect(&m_channel, &CCallerChannelServer::DocumentSaved, &m_channel,
                     [this](bool newTemplate) { OnSaved(newTemplate); });
}

void CSecondCopyDesign::SetStarterForTests(Starter starter) { TestStarter() = std::move(starter); }

QString CSecondCopyDesign::LoadArgument(const QString& user, int rights, const QString& accountSet,
                                        const QString& channel, const QString& file)
{
    // The cast keeps the low 16 bits as a signed number: 40000 is written as -25536 (40000 -
    // 65536). All texts go into one arg() call, so a "%3" inside a user name is not replaced in
    // turn.
    return QStringLiteral("-LoadByVellix(%1,%2,%3,%4,%5)")
        .arg(Field(user), QString::number(std::int16_t(rights)), Field(accountSet), channel, file);
}

bool CSecondCopyDesign::QueryCommand(int id, CommandState& state) const
{
    if (id != Cmd::ID_DESIGN_CHEQUE && id != Cmd::ID_RELOAD_BILL)
        return false;
    // Both need the bill's template file.
    const CChequeView* view = GetChequeView();
    state = CommandState{view && !view->GetDocument().GetPathName().isEmpty(), false};
    return true;
}

bool CSecondCopyDesign::OnCommand(int id)
{
    if (id == Cmd::ID_DESIGN_CHEQUE) {
        DesignBill();
        return true;
    }
    if (id == Cmd::ID_RELOAD_BILL) {
        if (CChequeView* view = GetChequeView())
            ReloadBill(view->GetDocument());
        return true;
    }
    return false;
}

void CSecondCopyDesign::DesignBill()
{
    CChequeView* view = GetChequeView();
    if (!view || view->GetDocument().GetPathName().isEmpty())
        return;
    // The second copy reads the template from its file.
    view->GetDocument().SaveOpenBill();
    // The channel is opened once and then reused; after a failure the next design command tries
    // again.
    if (!m_bListening)
        m_bListening = m_channel.Listen();
    if (!m_bListening)
        return;   // as a copy that cannot be started: nothing is reported
    CallerHandOver handOver;
    handOver.m_strUser = GetLoginUserName();
    handOver.m_strRights = QString::number(AppState().m_nRights);
    handOver.m_strAccountSet = GetAccountSetName();
    handOver.m_strFile = view->GetDocument().GetPathName();
    const QString channel = m_channel.IssueToken(handOver);
    const QString argument = LoadArgument(handOver.m_strUser, AppState().m_nRights, handOver.m_strAccountSet, channel,
                                          handOver.m_strFile);
    // A test starter wins over the constructor's, and StartDetached is the fallback. The
    // conditional yields a copy, which the reference keeps alive until the function returns.
    const Starter& start = TestStarter() ? TestStarter() : (m_starter ? m_starter : Starter(StartDetached));
    // The start is not checked: this copy goes on at once either way.
    start(QCoreApplication::applicationFilePath(), QStringList{argument}, GetAppFolder());
}

void CSecondCopyDesign::OnSaved(bool newTemplate)
{
    if (CChequeView* view = GetChequeView())
        ReloadBill(view->GetDocument());
    if (newTemplate && m_reloadTree)
        m_reloadTree();
}

void RegisterSecondCopyDesign(std::function<void()> reloadTree)
{
    // A second call changes nothing, and its reloadTree is dropped.
    if (Registered())
        return;
    Registered() = std::make_unique<CSecondCopyDesign>(std::move(reloadTree));
    AddSubsystemCommands(Registered().get());
}

void UnregisterSecondCopyDesign()
{
    if (!Registered())
        return;
    // Taken out of the command routing before it is destroyed, since the routing was given a raw
    // pointer.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
