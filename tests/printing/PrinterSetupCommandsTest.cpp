// The printer setup commands in the main window's router: each opens its
// dialog for the open bill's printer and feed, and nothing answers once they
// are removed.
#include "printing/PrinterSetupCommands.h"

#include "BillPrinterFixture.h"
#include "Interceptors.h"
#include "printing/CMarginWizardDlg.h"
#include "printing/CModelOverprintDlg.h"
#include "printing/COverprintSetupDlg.h"
#include "printing/CPrinterWizardDlg.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

namespace {

TEST_F(BillPrinterTest, PrinterSetupCommandsOpenTheirDialogsForTheBillsPrinterAndFeed)
{
    CChequeView* view = nullptr;
    CCommandRouter router([&view] { return static_cast<ICommandTarget*>(view); }, nullptr);
    RegisterPrinterSetupCommands();
    RegisterPrinterSetupCommands();  // once only
    struct Row {
        const char* name;
        int command;
        int feed;  // the bill's: 1 upright, 2 sideways
        const char* dialog;
        QString seen;  // the printer (the wizard's) and the feed as the dialog got them
    };
    const Row rows[] = {
        {"calibration upright", Cmd::ID_CALIBRATION_WIZARD, 1, "CMarginWizardDlg", "LQ 1"},
        {"calibration sideways", Cmd::ID_CALIBRATION_WIZARD, 2, "CMarginWizardDlg", "LQ 2"},
        {"overprint setup", Cmd::ID_OVERPRINT_SETUP, 2, "COverprintSetupDlg", "1"},
        {"model overprint", Cmd::ID_MODEL_OVERPRINT, 1, "CModelOverprintDlg", "0"},
        {"parameter wizard", Cmd::ID_PRINTER_WIZARD, 2, "CPrinterWizardDlg", "1"},
        {"model list", Cmd::ID_PRINTER_MODEL, 1, "CPrinterModelDlg", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One view at a time: a view that goes takes the open bill's answers with it.
        view = nullptr;
        m_view.reset();
        MakeBill(QStringLiteral("LQ"), row.feed, {{"收款人", CRect(300, 200, 1300, 300), "X"}});
        view = m_view.get();
        EXPECT_TRUE(router.Query(row.command).enabled);
        QString seen;
        ModalLog dialogs([&](QDialog& d) {
            if (auto* w = dynamic_cast<CMarginWizardDlg*>(&d))
                seen = w->m_strPrinterName + ' ' + QString::number(w->m_nWizardKind);
            else if (auto* s = dynamic_cast<COverprintSetupDlg*>(&d))
                seen = QString::number(s->m_model.m_nFeed);
            else if (auto* m = dynamic_cast<CModelOverprintDlg*>(&d))
                seen = QString::number(m->m_model.m_nFeed);
            else if (auto* p = dynamic_cast<CPrinterWizardDlg*>(&d))
                seen = QString::number(p->m_model.m_nFeed);
            return int(IDCANCEL);
        });
        EXPECT_TRUE(router.Route(row.command));
        EXPECT_EQ(dialogs.Dialogs(), QStringList{QString::fromLatin1(row.dialog)});
        EXPECT_EQ(seen, row.seen);
    }
    // Without any printer the calibration wizard says so and opens nothing.
    view = nullptr;
    m_view.reset();
    MakeBill(QString(), 1, {{"收款人", CRect(300, 200, 1300, 300), "X"}});
    view = m_view.get();
    SetPrinterModelLookup([](const QString&) { return std::optional<QString>(); }, [] { return QString(); });
    MessageLog messages;
    ModalLog dialogs;
    EXPECT_TRUE(router.Route(Cmd::ID_CALIBRATION_WIZARD));
    SetPrinterModelLookup({});
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("没有打印机，请安装打印机！")});
    EXPECT_TRUE(dialogs.Dialogs().isEmpty());
    UnregisterPrinterSetupCommands();
    EXPECT_FALSE(router.Query(Cmd::ID_CALIBRATION_WIZARD).enabled);
    EXPECT_FALSE(router.Route(Cmd::ID_PRINTER_MODEL));
}

} // namespace
