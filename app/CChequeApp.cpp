#include "app/CChequeApp.h"

#include "core/CAdoDatabase.h"
#include "app/AppCommands.h"
#include "app/CChequeCommandLineInfo.h"
#include "app/CallerChannel.h"
#include "app/SecondCopyDesign.h"
#include "app/ShellPrintRules.h"
#include "view/CTemplateTreeBar.h"
#include "accounts/CLoginDlg.h"
#include "core/AccountSetSchema.h"
#include "core/CSqlServerConnection.h"
#include "core/OutsideLink.h"
#include "core/PrinterParameterFiles.h"
#include "platform/Messages.h"
#include "core/Paths.h"
#include "controls/CSplashWnd.h"
#include "designer/CDesignFormatCommands.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "platform/Registry.h"
#include "platform/Termination.h"
#include "designer/CPartSheetsProvider.h"
#include "printing/CPrintSetupCommands.h"
#include "records/AccountQueryCommands.h"
#include "records/BillQueryCommands.h"
#include "chequebook/ChequeBookSteps.h"
#include "chequebook/ChequeBookCommands.h"
#include "chequebook/ChequeListCommands.h"
#include "chequebook/ChequeReminder.h"
#include "records/CRecordTablesObserver.h"
#include "records/FillingCommands.h"
#include "records/BatchPrintCommand.h"
#include "records/PreIssueCommand.h"
#include "records/GridViewCommands.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CMainFrame.h"
#include "view/ReloginCommand.h"
#include "view/CommandRouter.h"
#include "printing/CBillPrinter.h"
#include "printing/PrintCommands.h"
#include "designer/CNewTemplateCommands.h"
#include "designer/DesignCommands.h"
#include "designer/CTemplatePageCommands.h"
#include "designer/TemplateServerCommands.h"
#include "mail/MailCommands.h"
#include "chequebook/ChequeFileCommands.h"
#include "presetdata/LinkCommands.h"
#include "presetdata/CCustomerDataWriter.h"
#include "presetdata/CCustomerDataDlg.h"
#include "presetdata/PresetDataCommands.h"
#include "journal/JournalPosting.h"
#include "devices/PaymentPasswordStep.h"
#include "journal/AccountCommands.h"
#include "journal/JournalCommands.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cstdio>

CChequeApp theApp;
QString g_hCallerWnd;
QString g_strCallerSession;

namespace {
// Start-up milestones, off unless QT_LOGGING_RULES="vellix.startup.info=true".
Q_LOGGING_CATEGORY(lcStartup, "vellix.startup", QtWarningMsg)

// Exit codes of a start with the print switch.
constexpr int kShellPrintDone = 0;
constexpr int kShellPrintFailed = 1;

// Skin files in the order they are loaded, relative to the program folder.
constexpr const char* kSkinFiles[CChequeApp::kSkinCount] = {
    "Skins/frameTL.bmp", "Skins/dialogTL.bmp", "Skins/frameTM.bmp", "Skins/frameTR.bmp",
    "Skins/frameB.bmp",  "Skins/frameL.bmp",   "Skins/frameR.bmp",  "Skins/closeBtn.bmp",
    "Skins/maxBtn.bmp",  "Skins/minBtn.bmp",   "Skins/restoreBtn.bmp", "Skins/toolbarBk.bmp",
};


} // namespace

CChequeApp::CChequeApp() = default;
CChequeApp::~CChequeApp() = default;

void CChequeApp::LoadSkinBitmaps()
{
    const QString folder = GetAppFolder();
    for (int i = 0; i < kSkinCount; ++i)
        m_skins[i] = QImage(folder + '/' + QString::fromLatin1(kSkinFiles[i]));  // null when missing
}

void CChequeApp::FreeSkinBitmaps()
{
    for (QImage& image : m_skins)
        image = QImage();
}

bool CChequeApp::Login(QString& registryKey, CChequeCommandLineInfo& cmdInfo)
{
    if (cmdInfo.m_bLoadByCaller) {
        m_bStartedByCaller = true;
        m_nViewMode = 0;
        // Who logs in comes from the caller's answer on its private channel only.
        const std::optional<CallerHandOver> handOver = RequestCallerHandOver(cmdInfo.m_strCmdCallerChannel);
        if (!handOver)
            return false;
        QString serverName, token;
        SplitCallerField(cmdInfo.m_strCmdCallerChannel, serverName, token);
        g_hCallerWnd = serverName;
        g_strCallerSession = handOver->m_strSession;
        // Each save of the bill tells the calling copy to reload it.
        CChequeDoc::SetCallerNotifier([](bool newTemplate) {
            NotifyCallerSaved(g_hCallerWnd, g_strCallerSession, newTemplate);
        });
        m_strUserName = handOver->m_strUser;
        m_nRights = std::int16_t(TextToInt(handOver->m_strRights));
        m_strAccountSet = handOver->m_strAccountSet;
        cmdInfo.m_strFileName = handOver->m_strFile;
        registryKey = RegistryGroup(GetAccountSetDir());
        return !m_strUserName.isEmpty() && m_nRights >= 0;
    }
    QDir().mkpath(GetAppFolder() + '/' + kAccountSetRootFolder);
    CLoginDlg dialog;
    qCInfo(lcStartup, "login shown");
    if (RunModal(dialog) != IDOK || dialog.m_nRights < 0)
        return false;
    m_nRights = dialog.m_nRights;
    m_strUserName = dialog.m_strUserName;
    m_strAccountSet = dialog.m_strAccountSet;
    registryKey = RegistryGroup(GetAccountSetDir());
    return true;
}

int CChequeApp::UpgradeDatabase() { return UpgradeAccountSetDatabase(theDatabase); }

bool CChequeApp::InitInstance(const QStringList& arguments)
{
    m_shellPrintExitCode.reset();
    // First start: the program folder gets its seed files.
    SeedProgramFolder();

    CChequeCommandLineInfo cmdInfo;
    cmdInfo.ParseCommandLine(arguments);
    // A request to end that came during a message box of the command line.
    if (TerminationRequested())
        return false;

    LoadSkinBitmaps();

    QString registryKey;
    if (!Login(registryKey, cmdInfo) || TerminationRequested())
        return false;

    // The account set's link to an outside accounting database; start-up goes on without it.
    if (!ConnectExternalDatabase(theLinkDatabase))
        ShowMessage(QStringLiteral("挂接数据库错误，请检查连接参数"));
    if (TerminationRequested())
        return false;

    m_pDocument = std::make_unique<CChequeDoc>();

    const QString reopen = FindLastBill();
    theDatabase.SetDatabasePath(GetDatabasePath());

    m_nViewMode = cmdInfo.m_nCmdViewMode == -1 ? 1 : cmdInfo.m_nCmdViewMode;

    if (cmdInfo.m_strFileName.isEmpty() && !reopen.isEmpty()) {
        if (QFileInfo(reopen).isFile()) {
            cmdInfo.m_nShellCommand = CChequeCommandLineInfo::FileOpen;
            cmdInfo.m_strFileName = reopen;
        } else {
            cmdInfo.m_nShellCommand = CChequeCommandLineInfo::FileNew;
        }
    }

    // splash.ini in the program folder keeps the splash window off.
    if (!CSplashWnd::SwitchedOffByFile())
        CSplashWnd::EnableSplash(cmdInfo.m_bShowSplash);

    // The main window's commands that open the application's own dialogs.
    m_pAppCommands = std::make_unique<CAppCommands>(m_updateBinding, [this]() -> QWidget* { return m_pMainFrame.get(); });
    SetApplicationCommands(m_pAppCommands.get());
    RegisterRecordTables();
    RegisterPrintCommands();
    RegisterFillingCommands();
    RegisterBatchPrintCommand();
    RegisterPreIssueCommands();
    RegisterBillQueryCommands();
    ChequeBookSteps::RegisterChequeBookSteps();
    RegisterChequeBookCommands();
    ChequeReminder::RegisterChequeReminder();
    RegisterChequeListCommands();
    RegisterGridViewCommands();
    RegisterDesignCommands();
    RegisterTemplatePageCommands();
    RegisterNewTemplateCommands();
    RegisterFormatCommands();
    RegisterPartSheets();
    RegisterPreviewCommands();
    RegisterTemplateServerCommands();
    RegisterPaymentPasswordDevices();
    RegisterMailCommands();
    RegisterLinkCommands();
    RegisterAccountQueryCommands();
    RegisterChequeFileCommands();
    RegisterCustomerDataWriteBack();
    RegisterCustomerDataChooser();
    RegisterPresetDataCommands();
    RegisterAccountCommands();
    RegisterJournalCommands();
    JournalPosting::RegisterJournalPosting();
    RegisterSecondCopyDesign([this] {
        if (m_pMainFrame && m_pMainFrame->TreeBar())
            m_pMainFrame->TreeBar()->ReloadTree();
    });
    // The frame and its view exist before the bill is read, so that the
    // bill's parts make their input windows on the view as they are read.
    m_pMainFrame = std::make_unique<CMainFrame>(*m_pDocument);
    const bool opened = cmdInfo.m_nShellCommand == CChequeCommandLineInfo::FileNew
                            ? m_pDocument->OnNewDocument()
                            : m_pDocument->OnOpenDocument(cmdInfo.m_strFileName);
    if (!opened || TerminationRequested()) {
        m_pMainFrame.reset();
        return false;
    }
    m_pMainFrame->UpdateTitle();
    if (CChequeView* view = GetChequeView())
        view->OnInitialUpdate();
    // The print switch prints the bill as "套打" does and ends the program;
    // the main window is never shown.
    if (cmdInfo.m_nShellCommand == CChequeCommandLineInfo::FilePrint) {
        if (m_nViewMode == 1)
            UnpackPrinterParams();
        CChequeView* view = GetChequeView();
        // Nobody watches this print: a bill without its amount or payee is refused, not printed.
        if (const QStringList empty = view ? EmptyShellPrintParts(view->GetDocument().GetFormDoc()) : QStringList();
            !empty.isEmpty()) {
            const QByteArray line = ShellPrintRefusal(m_pDocument->GetPathName(), empty).toUtf8() + '\n';
            std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
            std::fflush(stderr);
            m_shellPrintExitCode = kShellPrintFailed;
            m_pMainFrame.reset();
            return false;
        }
        const bool printed = view && CBillPrinter(*view).OnDirectPrint() != 0;
        m_shellPrintExitCode = printed ? kShellPrintDone : kShellPrintFailed;
        m_pMainFrame.reset();
        return false;
    }
    if (m_bStartedByCaller)
        m_pMainFrame->show();
    else
        m_pMainFrame->showMaximized();
    CSplashWnd::ShowSplash(m_pMainFrame.get());
    qCInfo(lcStartup, "main window shown, splash %s", CSplashWnd::Current() ? "shown" : "off");

    // Fill-and-print mode: the printer settings shipped enciphered become plain files.
    if (m_nViewMode == 1)
        UnpackPrinterParams();

    UpgradeDatabase();

    // A copy started by another copy never binds the update library.
    if (g_hCallerWnd.isEmpty() && m_updateBinding.Load()) {
        CMainFrame* frame = m_pMainFrame.get();
        m_updateBinding.InitOnlineUpdate(frame && frame->View() ? std::uintptr_t(frame->View()->winId()) : 0);
    }
    return true;
}

int CChequeApp::ExitInstance()
{
    // Every end of a started window, as when another bill is opened: the bill
    // is remembered as the set's last and, in fill mode, what was typed is
    // saved into it (before the caller hears nothing more of saves).
    if (m_pMainFrame && m_pDocument)
        m_pDocument->LeaveBill();
    CChequeDoc::SetCallerNotifier({});
    m_pMainFrame.reset();
    UnregisterSecondCopyDesign();
    UnregisterPrintCommands();
    UnregisterFillingCommands();
    UnregisterBatchPrintCommand();
    UnregisterPreIssueCommands();
    UnregisterBillQueryCommands();
    ChequeBookSteps::UnregisterChequeBookSteps();
    UnregisterChequeBookCommands();
    UnregisterChequeFileCommands();
    UnregisterGridViewCommands();
    UnregisterPartSheets();
    UnregisterFormatCommands();
    UnregisterTemplatePageCommands();
    UnregisterNewTemplateCommands();
    UnregisterDesignCommands();
    SetApplicationCommands(nullptr);
    UnregisterPreviewCommands();
    UnregisterTemplateServerCommands();
    UnregisterPaymentPasswordDevices();
    UnregisterMailCommands();
    JournalPosting::UnregisterJournalPosting();
    UnregisterAccountQueryCommands();
    UnregisterAccountCommands();
    UnregisterJournalCommands();
    UnregisterRecordTables();
    m_pAppCommands.reset();
    m_pDocument.reset();
    theDatabase.Close();
    if (theLinkDatabase.IsOpen())
        theLinkDatabase.Close();
    FreeSkinBitmaps();
    // A library without DestroyUpdate stays loaded; the exit code stays that
    // of a normal end either way.
    m_updateBinding.Destroy();
    return 0;
}
