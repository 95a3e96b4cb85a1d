// A user sets up a payment-password device of each kind in "密码器设置" on a
// simulated device at a serial port, marks the sample cheque as using it in
// "票据选择" and prints the cheque: the password the device computed is in
// the bill and on the printed page. With the device silent the print stops
// with the time-out message, nothing reaches the printer and nothing is
// recorded.

#include "CupsServer.h"
#include "DeviceSimulator.h"
#include "MainWindowFixture.h"
#include "PrintedPages.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "controls/CGridlet2000.h"
#include "controls/CNumberEdit.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "core/PrinterSettings.h"
#include "devices/CPwdMachineDlg.h"
#include "devices/CPwdNoteSelectDlg.h"
#include "devices/CPwdDeviceCall.h"
#include "devices/CQvPwdDevice.h"
#include "devices/DeviceSettings.h"
#include "devices/PayCodeRecords.h"
#include "devices/PwdPages.h"
#include "model/CAmountInputWnd.h"
#include "model/CAmountGridEdit.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "platform/Profile.h"
#include "printing/COverprintDlg.h"
#include "records/RecordTables.h"
#include "Typing.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CPickTemplateDlg.h"
#include "view/CommandIds.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>

#include <algorithm>

namespace {

const QString kAccount = QStringLiteral("110220330440");
const QString kAccountPassword = QStringLiteral("135790");
const QString kSignatoryPassword = QStringLiteral("246802");
const QString kChequeNumber = QStringLiteral("00012345");
const QString kAmount = QStringLiteral("1234.50");
// The sample cheque's business type (支票).
constexpr int kBusinessType = 1;
// Printed in the bank-number field: every character a password may hold, so
// that the page's own glyph codes can be read back.
const QString kGlyphKey = QStringLiteral("0123456789ABCDEF");
// The sample's password field prints its first twelve characters.
constexpr int kPrintedPasswordChars = 12;

struct DeviceKind {
    const char* name;
    int model;   // item of the device combo box (0 is "不使用密码器")
    int port;    // COM port
    DeviceSimulator::Kind simulator;
    QString timeoutMessage;
};

const DeviceKind kJr{"JR", 1, 2, DeviceSimulator::Kind::Driver,
                     QStringLiteral("读取密码器编号失败,请检查密码器是否联接正确,并处于通讯状态?\n")};
const DeviceKind kZsx{"ZSX", 2, 3, DeviceSimulator::Kind::Zentap, QStringLiteral("串口接收超时")};
const DeviceKind kQv{"QV", 3, 4, DeviceSimulator::Kind::Zentap, QStringLiteral("串口接收超时")};

class PaymentPasswordE2e : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The installation offers the three models; the device libraries lie in the program folder.
        const QString dll = GetAppFolder() + QStringLiteral("/Vellix.DLL");
        Profile::WriteInt(dll, kPwdMachineSection, "MachCount", 3);
        const char* models[][2] = {{"JR", "金融密码器"}, {"ZSX", "中顺信密码器"}, {"QV", "QV密码器"}};
        for (int i = 0; i < 3; ++i) {
            Profile::WriteString(dll, kPwdMachineSection, QStringLiteral("Mach%1Type").arg(i + 1), models[i][0]);
            Profile::WriteString(dll, kPwdMachineSection, QStringLiteral("Mach%1Text").arg(i + 1),
                                 QString::fromUtf8(models[i][1]));
        }
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZENTAP_LIBRARY), CQvPwdDevice::LibraryPath()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZFMMONLINE_LIBRARY), CPwdDeviceCall::LibraryPath()));
    }
    void TearDown() override
    {
        for (int port = 1; port <= 8; ++port)
            qunsetenv(QStringLiteral("VELLIX_COM%1").arg(port).toLatin1().constData());
        MainWindowFixture::TearDown();
    }

    // Chooses a combo item with the keyboard, as a user does.
    static void ChooseItem(CExtComboBox* combo, int index)
    {
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
    }
    static void TypeCell(CGridlet2000& grid, int col, int row, const QString& text)
    {
        GridView* view = grid.View();
        view->Refresh();
        const QPoint center = view->visualRect(view->TableModel()->IndexOf(col, row)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, center);
        ASSERT_EQ(grid.GetCurrentRow(), row);
        QTest::keyClicks(view, text.left(1));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(grid.GetCellText(col, row, 0), text);
    }

    // "密码器设置" from the menu: the model, its port and entries, and the
    // sample cheque in "票据选择"; then "确定".
    void SetUpDevice(const DeviceKind& kind)
    {
        QAction* command = theApp.MainFrame()->MenuAction(Cmd::ID_PWD_MACHINE);
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return command->isEnabled(); }));
        const QString sample = theApp.Document()->GetPathName();
        bool confirmed = false;
        ModalLog dialogs([&](QDialog& d) {
            if (auto* picker = dynamic_cast<CPickTemplateDlg*>(&d)) {
                picker->m_strPath = sample;
                return int(IDOK);
            }
            auto* dialog = dynamic_cast<CPwdMachineDlg*>(&d);
            if (!dialog)
                return int(IDCANCEL);
            dialog->show();
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            ChooseItem(dialog->m_machine, kind.model);
            CExtComboBox* port = nullptr;
            if (kind.model == 1) {
                port = dialog->m_jrPage->m_port;
                TypeInto(dialog->m_jrPage->m_signatoryPwd, kSignatoryPassword);
            } else if (kind.model == 2) {
                port = dialog->m_zsxPage->m_port;
            } else {
                port = dialog->m_qvPage->m_port;
                TypeCell(*dialog->m_qvPage->m_grid, CQvPwdPage::kAccountCol, 1, kAccount);
                TypeCell(*dialog->m_qvPage->m_grid, CQvPwdPage::kPasswordCol, 1, kAccountPassword);
            }
            ChooseItem(port, kind.port - 1);
            // The sample cheque uses the device.
            QTest::mouseClick(dialog->m_btnSelect, Qt::LeftButton);
            CPwdNoteSelectDlg* select = dialog->m_noteSelect;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(select));
            QTest::mouseClick(select->m_btnChoose, Qt::LeftButton);
            QTest::mouseClick(select->m_btnClose, Qt::LeftButton);
            EXPECT_EQ(select->ChosenBills(), QStringList{CChequeView::GetBillName(sample)});
            dialog->grab().save(ScreenshotPath(QStringLiteral("pwd-machine-") + QLatin1String(kind.name)));
            QTest::mouseClick(dialog->m_btnOK, Qt::LeftButton);
            confirmed = dialog->result() == QDialog::Accepted;
            return dialog->result();
        });
        MessageLog messages;
        command->trigger();
        ASSERT_EQ(dialogs.Dialogs(), (QStringList{"CPwdMachineDlg", "CPickTemplateDlg"}));
        ASSERT_TRUE(confirmed) << messages.Texts().join('|').toStdString();
        EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Texts().join('|').toStdString();
    }

    // The bill's fields: the amount and the account typed in as a user does.
    void FillCheque()
    {
        CFormDoc& form = GetChequeView()->GetDocument().GetFormDoc();
        theApp.MainFrame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(theApp.MainFrame()));
        auto* amount = dynamic_cast<CDesignCurrency*>(form.FindObject(QStringLiteral("金额")));
        auto* account = dynamic_cast<CDesignEdit*>(form.FindObject(QStringLiteral("付款人账号")));
        ASSERT_NE(amount, nullptr);
        ASSERT_NE(account, nullptr);
        CAmountInputWnd* amountWindow = amount->InputWindow();
        // The digits, left of the magnitude box at the right end.
        QTest::mouseClick(amountWindow, Qt::LeftButton, {},
                          QPoint(amountWindow->width() / 3, amountWindow->height() / 2));
        ASSERT_TRUE(amountWindow->NumberEdit() && amountWindow->NumberEdit()->isVisible());
        amountWindow->NumberEdit()->selectAll();
        QTest::keyClicks(amountWindow->NumberEdit(), kAmount);
        QLineEdit* accountEdit = account->InputWindow();
        QTest::mouseClick(accountEdit, Qt::LeftButton);
        accountEdit->selectAll();
        QTest::keyClicks(accountEdit, kAccount);
        QTest::keyClick(accountEdit, Qt::Key_Tab);
        ASSERT_EQ(amount->GetText(), kAmount);
        ASSERT_EQ(account->GetText(), kAccount);
        form.FindObject(QStringLiteral("支票号码"))->SetText(kChequeNumber);
        form.FindObject(QStringLiteral("行号"))->SetText(kGlyphKey);
    }

    // The code the device computes for this bill, worked out from the layout.
    QByteArray ExpectedCode() const
    {
        const CFormDoc& form = GetChequeView()->GetDocument().GetFormDoc();
        const auto* date = dynamic_cast<const CDesignDate*>(form.FindObject(QStringLiteral("日期")));
        EXPECT_NE(date, nullptr);
        const QByteArray payload = DeviceSimulator::PayCodePayload(
            PadLeftZeros(kAccount, 32).toLatin1(), char('0' + kBusinessType),
            date ? date->GetDate().date().toString("yyyyMMdd").toLatin1() : QByteArray(),
            PadLeftZeros(kChequeNumber, 8).toLatin1(), QByteArray("0000000000123450"));
        return DeviceSimulator::PayCodeFor(payload);
    }

    int RecordRows() const
    {
        const QString table = GetRecordTableName(theApp.Document()->GetPathName());
        if (table.isEmpty() || !theDatabase.HasTable(table))
            return 0;
        return theDatabase.QueryValue(CSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(CAdoDatabase::QuoteName(table))))
            .toInt();
    }

    // "打印..." to the PostScript queue; the messages shown.
    QStringList Print(const QString& queue)
    {
        MessageLog messages(IDOK);
        ModalLog dialogs([&](QDialog& d) {
            auto* overprint = dynamic_cast<COverprintDlg*>(&d);
            if (!overprint)
                return int(QDialog::Rejected);
            overprint->m_strPrinterName = queue;
            overprint->m_nFeed = 0;
            return int(QDialog::Accepted);
        });
        QAction* print = theApp.MainFrame()->MenuAction(Cmd::ID_PRINT_DIALOG);
        EXPECT_NE(print, nullptr);
        if (print) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return print->isEnabled(); }));
            print->trigger();
        }
        return messages.Texts();
    }

    // The printed password boxes read back through the page's glyph codes:
    // the key's characters in the bank-number field below them.
    static QString PrintedPassword(const QList<PrintedWord>& words)
    {
        const CFormDoc& form = GetChequeView()->GetDocument().GetFormDoc();
        const double keyTop = form.FindObject(QStringLiteral("行号"))->m_rcTemplate.top / 10.0;
        const double boxesTop = form.FindObject(QStringLiteral("支票密码"))->m_rcTemplate.top / 10.0;
        const PrintedWord* key = nullptr;
        for (const PrintedWord& w : words)
            if (w.text.size() == kGlyphKey.size())
                key = &w;
        if (!key)
            return QStringLiteral("<no key in %1>").arg(DescribeWords(words));
        QList<PrintedWord> boxes;
        for (const PrintedWord& w : words)
            if (w.text.size() == 1 && key->text.contains(w.text) && w.xMin > key->xMin - 10 &&
                w.yMin > key->yMin - (keyTop - boxesTop) - 1.0 && w.yMax < key->yMin)
                boxes << w;
        // Top row left to right, then the bottom row.
        std::sort(boxes.begin(), boxes.end(), [](const PrintedWord& a, const PrintedWord& b) {
            if (std::abs(a.yMin - b.yMin) > 1.0)
                return a.yMin < b.yMin;
            return a.xMin < b.xMin;
        });
        QString text;
        for (const PrintedWord& w : boxes)
            text += kGlyphKey.at(key->text.indexOf(w.text));
        return text;
    }

    void PrintWithDevice(const DeviceKind& kind)
    {
        REQUIRE_CUPS(server);
        DeviceSimulator device(kind.simulator);
        if (!device.IsOpen())
            GTEST_SKIP() << "no pseudo-terminal can be opened here";
        device.AddAccount(PadLeftZeros(kAccount, 32).toLatin1(), kAccountPassword.toLatin1());
        qputenv(QStringLiteral("VELLIX_COM%1").arg(kind.port).toLatin1().constData(), device.PortName().toLocal8Bit());
        const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
        const QString model = QString::fromLatin1(CupsServer::kPostScriptModel);
        ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyBox, QStringLiteral("0")));
        ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyPaper, QStringLiteral("256")));
        StartAndLogIn();
        SetUpDevice(kind);
        if (HasFatalFailure())
            return;

        // The device silent: the print stops with the time-out, nothing is printed or recorded.
        FillCheque();
        if (HasFatalFailure())
            return;
        const int rowsBefore = RecordRows();
        ASSERT_TRUE(server->ClearOutput(queue));
        // The first command of each kind goes unanswered, and the computation ends there.
        device.ScriptFault(DeviceSimulator::Fault::Silence, 1);
        const QStringList stopped = Print(queue);
        EXPECT_EQ(stopped, QStringList{kind.timeoutMessage});
        EXPECT_TRUE(server->WaitForOutput(queue).isEmpty());
        EXPECT_EQ(RecordRows(), rowsBefore);
        EXPECT_EQ(GetChequeView()->GetDocument().GetFormDoc().FindObject(QStringLiteral("支票密码"))->GetText(),
                  QString());

        // The device answering, the same bill printed again: the computed
        // password is in the bill and on the page.
        ASSERT_TRUE(server->ClearOutput(queue));
        const QStringList shown = Print(queue);
        for (const QString& text : shown)
            EXPECT_FALSE(text.contains(QStringLiteral("密码"))) << text.toStdString();
        const QByteArray expected = ExpectedCode();
        ASSERT_EQ(expected.size(), 16);
        EXPECT_EQ(GetChequeView()->GetDocument().GetFormDoc().FindObject(QStringLiteral("支票密码"))->GetText(),
                  QString::fromLatin1(expected));
        const QByteArray out = server->WaitForOutput(queue);
        ASSERT_TRUE(out.startsWith("%!PS")) << out.left(40).toStdString();
        QString error;
        const auto pages = ReadPrintedPages(out, &error);
        ASSERT_TRUE(pages) << error.toStdString();
        ASSERT_EQ(pages->size(), 1);
        EXPECT_EQ(PrintedPassword(pages->first().words), QString::fromLatin1(expected.left(kPrintedPasswordChars)))
            << DescribeWords(pages->first().words).toStdString();
        EXPECT_EQ(RecordRows(), rowsBefore + 1);
    }
};

TEST_F(PaymentPasswordE2e, AJrDeviceOnTheBuiltInDriver) { PrintWithDevice(kJr); }

TEST_F(PaymentPasswordE2e, AZsxDeviceThroughTheOutsideKit) { PrintWithDevice(kZsx); }

TEST_F(PaymentPasswordE2e, AQvDeviceThroughTheDeviceLibrary) { PrintWithDevice(kQv); }

} // namespace
