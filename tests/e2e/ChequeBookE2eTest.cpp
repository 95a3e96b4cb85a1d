// A cashier's cheque book on the real main window: "支票簿" registers a book
// of ten cheques for the bank account, a double click on the first row's
// label sends it to the sample cheque, two prints reach the private
// PostScript queue, and the window then shows the two printed cheques with
// their payee and amount while the bill offers the third number.

#include "BillInput.h"
#include "CupsServer.h"
#include "MainWindowFixture.h"
#include "chequebook/CChequeBookDlg.h"
#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CGridlet2000.h"
#include "controls/CMultiColumnCombo.h"
#include "controls/grid/GridView.h"
#include "core/CAdoDatabase.h"
#include "core/PrinterSettings.h"
#include "model/CDesignDropdown.h"
#include "model/CDropdownInputWnd.h"
#include "model/CFormDoc.h"
#include "platform/Profile.h"
#include "chequebook/CAddChequeDlg.h"
#include "printing/COverprintDlg.h"
#include "journal/CAccountPicker.h"
#include "journal/CAccountTree.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

constexpr int kSheet = 0;

// The point in the grid's row labels of a row.
QPoint RowLabel(CGridlet2000& grid, int row)
{
    grid.View()->Refresh();
    QApplication::processEvents();
    QHeaderView* labels = grid.View()->verticalHeader();
    return QPoint(labels->width() / 2, labels->sectionViewportPosition(row - 1) + labels->sectionSize(row - 1) / 2);
}

class ChequeBookE2e : public MainWindowFixture {
protected:
    // Runs the cheque-book window from its toolbar button; scenario drives
    // the shown window, add answers the add dialog.
    void RunChequeBook(const std::function<void(CChequeBookDlg&)>& scenario,
                       const std::function<int(CAddChequeDlg&)>& add = {})
    {
        QWidget* button = EnabledToolbarButton(*theApp.MainFrame(), Cmd::ID_CHEQUE_BOOK);
        ASSERT_NE(button, nullptr);
        bool shown = false;
        ModalLog dialogs([&](QDialog& d) {
            if (auto* addDialog = dynamic_cast<CAddChequeDlg*>(&d))
                return add ? add(*addDialog) : int(QDialog::Rejected);
            auto* book = dynamic_cast<CChequeBookDlg*>(&d);
            if (!book)
                return int(QDialog::Rejected);
            book->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(book));
            shown = true;
            scenario(*book);
            book->hide();
            return book->result();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(shown);
    }

    // Prints the open bill with "打印..." to the PostScript queue; the bytes
    // the queue received.
    QByteArray Print(CupsServer& server)
    {
        const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
        EXPECT_TRUE(server.ClearOutput(queue));
        MessageLog messages(IDOK);
        ModalLog dialogs([&](QDialog& d) {
            auto* overprint = dynamic_cast<COverprintDlg*>(&d);
            if (!overprint)
                return int(QDialog::Rejected);
            overprint->m_strPrinterName = queue;
            overprint->m_nFeed = 0;
            return int(QDialog::Accepted);
        });
        CMainFrame* frame = theApp.MainFrame();
        EXPECT_TRUE(frame->Router().Query(Cmd::ID_PRINT_DIALOG).enabled);
        EXPECT_TRUE(frame->Router().Route(Cmd::ID_PRINT_DIALOG));
        EXPECT_EQ(dialogs.Dialogs(), QStringList{QStringLiteral("COverprintDlg")})
            << messages.Texts().join('|').toStdString();
        return server.WaitForOutput(queue);
    }
};

TEST_F(ChequeBookE2e, ABookOfTenChequesIsPrintedInNumberOrder)
{
    REQUIRE_CUPS(server);
    const QString model = QString::fromLatin1(CupsServer::kPostScriptModel);
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyBox, QStringLiteral("0")));
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyPaper, QStringLiteral("256")));
    StartAndLogIn();
    CMainFrame* frame = theApp.MainFrame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    // The company's bank account, as the account management keeps it.
    ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (BookName, BookType, BankAccount, BankName, "
                                       "CompanyName, UsedFlag) VALUES ('基本户', 1, '110200300', '工商银行北京分行', "
                                       "'北京甲公司', 1)")),
              0);
    CFormDoc& form = theApp.Document()->GetFormDoc();
    ASSERT_EQ(CChequeView::GetBillName(theApp.Document()->GetPathName()), QStringLiteral("样张"));

    // The window: the account chosen with the keyboard, ten cheques added,
    // the first sent to the bill by a double click on its row label.
    RunChequeBook(
        [&](CChequeBookDlg& book) {
            auto* account = dynamic_cast<CAccountPicker*>(book.AccountBox());
            ASSERT_NE(account, nullptr);
            account->setFocus();
            QTest::keyClick(account, Qt::Key_Down);
            ASSERT_TRUE(account->Tree()->isVisible());
            QTest::keyClick(account->Tree(), Qt::Key_Return);
            ASSERT_EQ(book.Model().AccountId(), account->ChosenAccountId());
            ASSERT_GT(book.Model().AccountId(), 0);
            CExtButton* add = book.Button(CChequeBookDlg::IDC_ADD);
            ASSERT_TRUE(add->isEnabled());
            QTest::mouseClick(add, Qt::LeftButton);
            ASSERT_EQ(book.Model().ChequeRows(), 10);
            EXPECT_EQ(book.Grid().GetCellText(2, 10, kSheet), QStringLiteral("JZ00010"));
            EXPECT_TRUE(book.Button(CChequeBookDlg::IDC_PRINT_CHEQUE)->isEnabled());
            QWidget* labels = book.Grid().View()->verticalHeader()->viewport();
            QTest::mouseClick(labels, Qt::LeftButton, {}, RowLabel(book.Grid(), 1));
            QTest::mouseDClick(labels, Qt::LeftButton, {}, RowLabel(book.Grid(), 1));
        },
        [](CAddChequeDlg& add) {
            QTest::keyClicks(&add.PrefixEdit(), "JZ");
            QTest::keyClicks(&add.StartEdit(), "00001");
            add.CountEdit().clear();
            QTest::keyClicks(&add.CountEdit(), "10");
            add.SetTemplatePath(theApp.Document()->GetPathName());
            QTest::mouseClick(&add.OkButton(), Qt::LeftButton);
            return add.result();
        });
    EXPECT_EQ(form.FindObject(QStringLiteral("支票号码"))->GetText(), QStringLiteral("JZ00001"));
    EXPECT_EQ(form.FindObject(QStringLiteral("付款人账号"))->GetText(), QStringLiteral("110200300"));
    EXPECT_EQ(form.FindObject(QStringLiteral("付款人开户银行"))->GetText(), QStringLiteral("工商银行北京分行"));

    // Two cheques printed; after each the bill offers the next number.
    const QStringList payees{QStringLiteral("北京乙商贸有限公司"), QStringLiteral("北京丙物流有限公司")};
    const QStringList amounts{QStringLiteral("1200"), QStringLiteral("345.6")};
    const QStringList next{QStringLiteral("JZ00002"), QStringLiteral("JZ00003")};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TypeInto(form, QStringLiteral("收款人全称"), payees[i], Typing::Replace);
        TypeInto(form, QStringLiteral("金额"), amounts[i], Typing::Replace);
        const QByteArray out = Print(*server);
        ASSERT_TRUE(out.startsWith("%!PS")) << out.left(40).toStdString();
        EXPECT_EQ(out.count("%%Page:"), 1);
        EXPECT_EQ(form.FindObject(QStringLiteral("支票号码"))->GetText(), next[i]);
    }
    // The drop-down of the number offers the eight unused cheques, the next first.
    auto* number = dynamic_cast<CDesignDropdown*>(form.FindObject(QStringLiteral("支票号码")));
    ASSERT_NE(number, nullptr);
    const QTableWidget* list = number->Window()->Combo()->GetListCtrl();
    ASSERT_EQ(list->rowCount(), 8);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("JZ00003"));
    EXPECT_EQ(list->item(7, 0)->text(), QStringLiteral("JZ00010"));

    // The window shows the two printed cheques with their payee and amount;
    // 关闭 leaves the bill on the third.
    RunChequeBook([&](CChequeBookDlg& book) {
        CGridlet2000& grid = book.Grid();
        ASSERT_EQ(book.Model().ChequeRows(), 10);
        for (int row = 1; row <= 2; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(grid.GetCellText(2, row, kSheet), QStringLiteral("JZ0000%1").arg(row));
            EXPECT_EQ(grid.GetCellText(8, row, kSheet), QStringLiteral("套打"));
            EXPECT_EQ(grid.GetCellText(3, row, kSheet), payees[row - 1]);
            EXPECT_DOUBLE_EQ(grid.GetCellNumber(4, row, kSheet), amounts[row - 1].toDouble());
        }
        EXPECT_EQ(grid.GetCellText(8, 3, kSheet), QStringLiteral("未用"));
        EXPECT_TRUE(book.grab().save(ScreenshotPath(QStringLiteral("cheque-book"))));
        QTest::mouseClick(book.Button(CChequeBookDlg::IDC_CLOSE), Qt::LeftButton);
    });
    EXPECT_EQ(form.FindObject(QStringLiteral("支票号码"))->GetText(), QStringLiteral("JZ00003"));
}

} // namespace
