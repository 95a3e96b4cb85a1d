// A user prints the sample cheque from the real main window: "打印...", the
// overprint dialog's printer and feed, and the page in the private print
// scheduler's PostScript queue, with the print log's block in the account
// set's daily log.

#include "CupsServer.h"
#include "MainWindowFixture.h"
#include "LogIn.h"
#include "LoginStateScope.h"
#include "TempProgram.h"
#include "accounts/AccountSetCreation.h"
#include "accounts/UserStore.h"
#include "app/CChequeApp.h"
#include "core/PrinterSettings.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "printing/COverprintDlg.h"
#include "printing/CPrintLog.h"
#include "view/CMainFrame.h"
#include "view/CommandIds.h"

#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using PrintFromTheMainWindow = MainWindowFixture;

TEST_F(PrintFromTheMainWindow, TheSampleChequeReachesThePostScriptQueue)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
    const QString model = QString::fromLatin1(CupsServer::kPostScriptModel);
    const QString ini = PrinterIniPath();
    ASSERT_TRUE(Profile::WriteString(ini, model, kKeyBox, QStringLiteral("0")));
    ASSERT_TRUE(Profile::WriteString(ini, model, kKeyPaper, QStringLiteral("256")));
    ASSERT_TRUE(server->ClearOutput(queue));
    StartAndLogIn();
    CMainFrame* frame = theApp.MainFrame();
    ASSERT_EQ(theApp.m_nViewMode, 1);

    QString shownPrinter;
    ModalLog dialogs([&](QDialog& d) {
        auto* overprint = dynamic_cast<COverprintDlg*>(&d);
        if (!overprint)
            return int(QDialog::Rejected);
        shownPrinter = overprint->m_strPrinterName;
        overprint->m_strPrinterName = queue;
        overprint->m_nFeed = 0;
        return int(QDialog::Accepted);
    });
    MessageLog messages(IDOK);  // a completeness question, if any, is answered OK
    // "打印..." as the menu runs it.
    ASSERT_TRUE(frame->Router().Query(Cmd::ID_PRINT_DIALOG).enabled);
    ASSERT_TRUE(frame->Router().Route(Cmd::ID_PRINT_DIALOG));
    EXPECT_EQ(dialogs.Dialogs(), QStringList{QStringLiteral("COverprintDlg")});
    for (const QString& text : messages.Texts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("访问打印机"))) << text.toStdString();

    const QByteArray out = server->WaitForOutput(queue);
    ASSERT_TRUE(out.startsWith("%!PS")) << out.left(40).toStdString();
    EXPECT_EQ(out.count("%%Page:"), 1);
    // The bill keeps the printer chosen for its next print.
    EXPECT_EQ(GetOpenBillPrintInfo().printerName, queue);

    // The block of this print in today's log of the account set.
    QFile log(CPrintLog::LogFilePath(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    const QString text = FromGb18030(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("---菜单----样张  "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("打印机:PostScript\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("DriverName:Generic PostScript Printer\r\n")));
}

} // namespace
