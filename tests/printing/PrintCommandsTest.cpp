// The print commands in the main window's router: "打印..." in fill, batch
// and record mode (design mode leaves it to the print setup), "套打" and
// "打印" in every mode, nothing once they are removed.
#include "printing/PrintCommands.h"

#include "BillPrinterFixture.h"
#include "printing/CBillPrinter.h"
#include "Interceptors.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

TEST_F(BillPrinterTest, PrintCommandsJoinTheRouterByMode)
{
    MakeBill(QString(), 1, {{"收款人", CRect(300, 200, 1300, 300), "X"}});
    CChequeView* view = m_view.get();
    CCommandRouter router([view] { return static_cast<ICommandTarget*>(view); }, nullptr);
    EXPECT_FALSE(router.Query(Cmd::ID_PRINT_DIALOG).enabled);
    RegisterPrintCommands();
    RegisterPrintCommands();  // once only
    struct Row {
        int mode;
        bool printDialog;
    };
    for (const Row& row : {Row{0, false}, Row{1, true}, Row{2, true}, Row{3, true}}) {
        SCOPED_TRACE(row.mode);
        view->m_nViewMode = row.mode;
        EXPECT_EQ(router.Query(Cmd::ID_PRINT_DIALOG).enabled, row.printDialog);
        EXPECT_TRUE(router.Query(Cmd::ID_OVERPRINT).enabled);
        EXPECT_TRUE(router.Query(Cmd::ID_FILE_PRINT).enabled);
    }
    // Design mode: "打印..." is not ours to run.
    view->m_nViewMode = 0;
    EXPECT_FALSE(router.Route(Cmd::ID_PRINT_DIALOG));
    // Fill mode: the password step answers "stop", so the command ends there.
    m_passwordAnswer = 1;
    view->m_nViewMode = 1;
    ModalLog dialogs;
    EXPECT_TRUE(router.Route(Cmd::ID_PRINT_DIALOG));
    EXPECT_TRUE(router.Route(Cmd::ID_OVERPRINT));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("password"), QStringLiteral("password")}));
    EXPECT_TRUE(dialogs.Dialogs().isEmpty());
    UnregisterPrintCommands();
    EXPECT_FALSE(router.Query(Cmd::ID_PRINT_DIALOG).enabled);
    EXPECT_FALSE(router.Query(Cmd::ID_OVERPRINT).enabled);
    EXPECT_FALSE(router.Route(Cmd::ID_OVERPRINT));
}

} // namespace

namespace {

TEST_F(BillPrinterTest, StandardPrintDrawsTheViewOnThePrinterThePrintDialogGives)
{
    MakeBill(QString(), 1, {{"收款人", CRect(300, 200, 1300, 300), "X"}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("view.pdf"));
    ModalLog dialogs([&](QDialog& d) {
        auto* print = dynamic_cast<QPrintDialog*>(&d);
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    CBillPrinter(*m_view).OnFilePrint();
    EXPECT_EQ(dialogs.Dialogs(), QStringList{QStringLiteral("QPrintDialog")});
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    // Cancelled: nothing printed.
    ModalLog cancel;
    QFile::remove(pdf);
    CBillPrinter(*m_view).OnFilePrint();
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace

namespace {

TEST_F(BillPrinterTest, RecordModePrintsTheRecordGridsSheetWithoutPassword)
{
    MakeBill(QString(), 1, {{"收款人", CRect(300, 200, 1300, 300), "X"}}, 3);
    ModalLog dialogs;  // the grid's print dialog is cancelled
    CBillPrinter(*m_view).OnPrintBill();
    EXPECT_EQ(dialogs.Dialogs(), QStringList{QStringLiteral("QPrintDialog")});
    EXPECT_TRUE(calls.isEmpty());
}

} // namespace
