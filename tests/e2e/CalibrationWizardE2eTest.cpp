// The calibration wizard from the main window's menu: "票据" > "打印头误差校正向导..."
// on the bill's printer of the private print scheduler; the user prints the
// test sheet, steps through the wizard, enters the measured distances and
// confirms the printer configuration, which stores them.

#include "CupsServer.h"
#include "MainWindowFixture.h"
#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CNumberEdit.h"
#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "printing/CMarginWizardDlg.h"
#include "printing/CPrinterConfigDlg.h"
#include "view/CChequeDoc.h"
#include "view/CommandIds.h"

#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

namespace {

bool Shown(QDialog& d)
{
    d.show();
    return QTest::qWaitForWindowExposed(&d);
}

void Click(QAbstractButton* button)
{
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

void Retype(QLineEdit* edit, const QString& text)
{
    QTest::mouseDClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

class CalibrationWizardE2e : public MainWindowFixture {};

TEST_F(CalibrationWizardE2e, TheMenuEntryMeasuresThePrinterAndTheConfigurationStoresIt)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
    const QString model = QString::fromLatin1(CupsServer::kPostScriptModel);
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyBox, QStringLiteral("2")));
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyVertLeftEdge, QStringLiteral("3.0")));
    ASSERT_TRUE(server->ClearOutput(queue));
    StartAndLogIn();
    // The open bill keeps the PostScript queue as its printer, fed upright.
    CFormDoc& form = theApp.Document()->GetFormDoc();
    form.m_strPrinterName = queue;
    form.m_nFeedDirection = OpenBillPrintInfo::kUpright;

    // The entry sits in "票据" beside the print commands.
    QAction* entry = theApp.MainFrame()->MenuAction(Cmd::ID_CALIBRATION_WIZARD);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("打印头误差校正向导..."));
    QStringList beforeEntry;
    for (QMenu* popup : theApp.MainFrame()->MenuPopups()) {
        const QList<QAction*> items = popup->actions();
        if (const qsizetype at = items.indexOf(entry); at > 0)
            beforeEntry << popup->title() << items[at - 1]->text();
    }
    EXPECT_EQ(beforeEntry, (QStringList{QStringLiteral("票据"), QStringLiteral("打印预览")}));

    QStringList seen;
    MessageLog messages;
    ModalLog dialogs([&](QDialog& d) {
        EXPECT_TRUE(Shown(d));
        if (auto* wizard = dynamic_cast<CMarginWizardDlg*>(&d)) {
            seen << wizard->windowTitle();
            EXPECT_EQ(wizard->Pages()->currentIndex(), 0);
            // "打印测试" prints the sheet and moves on by itself.
            Click(wizard->PrintTestButton());
            EXPECT_EQ(wizard->Pages()->currentIndex(), 1);
            Click(wizard->NextButton());
            EXPECT_EQ(wizard->NextButton()->text(), QStringLiteral("完成"));
            seen << wizard->XEdit()->text() << wizard->YEdit()->text();
            Retype(wizard->XEdit(), QStringLiteral("20.4"));
            Retype(wizard->YEdit(), QStringLiteral("19.2"));
            Click(wizard->NextButton());
            return wizard->result();
        }
        auto* config = dynamic_cast<CPrinterConfigDlg*>(&d);
        EXPECT_NE(config, nullptr) << d.metaObject()->className();
        if (!config)
            return int(IDCANCEL);
        seen << config->windowTitle() << config->m_editVertLeft->text() << config->m_editVertTop->text();
        Click(config->m_btnOK);
        return config->result();
    });
    ChooseMenuEntry(Cmd::ID_CALIBRATION_WIZARD);
    EXPECT_EQ(dialogs.Dialogs(), (QStringList{QStringLiteral("CMarginWizardDlg"), QStringLiteral("CPrinterConfigDlg")}));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("页边距设置向导"), QStringLiteral("20"), QStringLiteral("20"),
                                 QStringLiteral("打印机配置"), QStringLiteral("20.4"), QStringLiteral("19.2")}));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    // The measured distances less the nominal 20 mm, the alignment kept.
    EXPECT_EQ(Profile::GetString(PrinterIniPath(), model, kKeyVertLeftEdge, QString()), QStringLiteral("0.4"));
    EXPECT_EQ(Profile::GetString(PrinterIniPath(), model, kKeyVertTopEdge, QString()), QStringLiteral("-0.8"));
    EXPECT_EQ(Profile::GetString(PrinterIniPath(), model, kKeyBox, QString()), QStringLiteral("2"));
    // The test sheet reached the queue.
    EXPECT_TRUE(server->WaitForOutput(queue).startsWith("%!PS"));
}

} // namespace
