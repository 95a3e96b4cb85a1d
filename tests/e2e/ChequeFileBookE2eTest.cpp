// A user keeps a cheque in the cheque book of grid documents and sends it
// to the bill from the real main window: the window "支票管理" (command
// 32918) fills the open sample cheque with its number, amount, account and
// password, closes, and the bill keeps what it was given.

#include "MainWindowFixture.h"
#include "app/CChequeApp.h"
#include "chequebook/CChequeManageDlg.h"
#include "chequebook/ChequeFileBook.h"
#include "chequebook/ChequeFileCommands.h"
#include "chequebook/ChequeFileRows.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "model/CFormDoc.h"
#include "model/CDesignObject.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CMainFrame.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ChequeFileBookFromTheMainWindow = MainWindowFixture;

// Maps a grid cell to a point in viewport coordinates, which is why the caller clicks the viewport
// and not the grid itself. The view is refreshed first so that the rectangle is taken from the
// grid's present contents.
QPoint CellCenter(CGridlet2000& grid, int col, int row)
{
    GridView* view = grid.View();
    view->Refresh();
    return view->visualRect(view->TableModel()->IndexOf(col, row)).center();
}

TEST_F(ChequeFileBookFromTheMainWindow, AChequeSentToTheBillFillsItAndStays)
{
    using namespace ChequeFileBook;
    StartAndLogIn();
    CMainFrame* frame = theApp.MainFrame();
    CChequeView* view = GetChequeView();
    ASSERT_NE(view, nullptr);
    const QString bill = view->GetBillName();
    ASSERT_FALSE(bill.isEmpty());

    CBankAccountInfo info;
    info.AccountName = QStringLiteral("基本户");
    info.CompanyName = QStringLiteral("演示公司");
    info.BankName = QStringLiteral("工行北京分行");
    ASSERT_TRUE(WriteAccountInfo(QStringLiteral("6222000011112222"), info));
    {
        // This grid lives only in the inner block, so the window opened later has to get the
        // cheques from the saved document.
        CGridlet2000 grid;
        ASSERT_TRUE(LoadDocument(grid, QStringLiteral("6222000011112222")).ok);
        // A run of two starting at 00017 gives 00017 and 00018. The cells filled below are in row
        // 2, the second cheque, hence XK00018 on the bill.
        ChequeFileRows::AddChequeRun(grid, QStringLiteral("XK"), QStringLiteral("00017"), 2, bill);
        grid.SetCellNumber(kColAmount, 2, 0, 1200.5);
        grid.SetCellText(kColPurpose, 2, 0, QStringLiteral("货款"));
        grid.SetCellText(kColPassword, 2, 0, QStringLiteral("1234567890123456"));
        ASSERT_TRUE(SaveDocument(grid, QStringLiteral("6222000011112222")).ok);
    }

    MessageLog messages;
    // Declared before the handler that captures it by reference, and filled while the window is
    // open so that it can be checked after the command returns.
    QString shownPassword;
    ModalLog modals([&](QDialog& d) {
        auto* dlg = dynamic_cast<CChequeManageDlg*>(&d);
        // An unexpected window is cancelled instead of driven; its name then makes the check of
        // the dialog list fail.
        if (!dlg)
            return int(IDCANCEL);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg));
        EXPECT_EQ(dlg->CurrentAccount(), QStringLiteral("6222000011112222"));
        CGridlet2000& grid = dlg->Grid();
        // Reads the display text, not the stored text: the sixteen-character password must show as
        // sixteen asterisks, while the bill later receives the real digits.
        shownPassword = grid.GetCellDisplayText(kColPassword, 2, 0);
        // Clicking the number cell makes row 2 the current cheque before the button is pressed.
        QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, CellCenter(grid, kColNumber, 2));
        QTest::mouseClick(dlg->Button(CChequeManageDlg::IDC_PRINT_CHEQUE), Qt::LeftButton);
        // A result of Rejected is passed on as IDCANCEL; any other result goes back unchanged.
        return d.result() == QDialog::Rejected ? int(IDCANCEL) : d.result();
    });
    ASSERT_TRUE(frame->Router().Route(ChequeFileCommands::ID_CHEQUE_FILE_BOOK));
    EXPECT_EQ(modals.Dialogs(), QStringList{QStringLiteral("CChequeManageDlg")});
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(shownPassword, QString(16, QLatin1Char('*')));

    view = GetChequeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetViewMode(), 1);
    const CFormDoc& form = view->GetDocument().GetFormDoc();
    // A missing part yields a marker text, so the comparison fails visibly without dereferencing
    // null and is not mistaken for an empty part.
    const auto text = [&](const char* name) {
        const CDesignObject* part = form.FindObject(QString::fromUtf8(name));
        return part ? part->GetText() : QStringLiteral("<no part>");
    };
    EXPECT_EQ(text("支票号码"), QStringLiteral("XK00018")) << "kept: the next cheque was not prepared over it";
    EXPECT_EQ(text("金额"), QStringLiteral("1200.5"));
    // The parts that follow the amount heard of it, as after typing.
    EXPECT_TRUE(text("大写金额").startsWith(QStringLiteral("壹仟贰佰元"))) << text("大写金额").toStdString();
    EXPECT_EQ(text("用途"), QStringLiteral("货款"));
    EXPECT_EQ(text("付款人账号"), QStringLiteral("6222000011112222"));
    EXPECT_EQ(text("付款人开户银行"), QStringLiteral("工行北京分行"));
    EXPECT_EQ(text("支票密码"), QStringLiteral("1234567890123456"));
    // The cheque's state is not changed by sending it to the bill.
    CGridlet2000 stored;
    // Opened into a fresh grid, so the state is read from the stored document and not from the
    // window's own copy.
    ASSERT_EQ(stored.OpenFile(DocumentPath(QStringLiteral("6222000011112222")), QString()), 1);
    EXPECT_EQ(stored.GetCellText(kColState, 2, 0), QStringLiteral("未用"));
    frame->grab().save(ScreenshotPath(QStringLiteral("cheque-file-book")));
}

} // namespace
