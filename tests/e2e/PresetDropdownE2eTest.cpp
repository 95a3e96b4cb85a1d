// A cashier's payees on the real main window: a payee added to the preset
// list with the preset data manager is offered by the bill's payee drop-down, picking it fills the payee's
// bank and account, the bill prints to the private print scheduler, and a new
// payee typed into the next bill goes into the list under rule 1 and not
// under rule 2.

#include "CupsServer.h"
#include "MainWindowFixture.h"
#include "PresetManagerDriver.h"
#include "controls/CGridlet2000.h"
#include "controls/CMultiColumnCombo.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"
#include "core/PrinterSettings.h"
#include "model/CDesignDropdown.h"
#include "model/CDropdownInputWnd.h"
#include "model/CFormDoc.h"
#include "model/DesignKinds.h"
#include "platform/Profile.h"
#include "printing/COverprintDlg.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CMainFrame.h"
#include "view/CommandIds.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kPayees = QStringLiteral("收款人列表");

class PresetDropdownE2e : public MainWindowFixture {
protected:
    QString SetPath() const { return program.Home() + QStringLiteral("/帐套/") + kSet; }
    QString PayeeListPath() const { return SetPath() + QStringLiteral("/客户资料/收款人列表.gdl"); }

    // The sample cheque's payee is bound to the payee list, and the bill
    // gets the payee's bank and account as drop-downs of the same list.
    void BindSampleChequeToPayees()
    {
        const QString path = SetPath() + QStringLiteral("/支票/样张.che");
        CFormDoc form;
        QString error;
        ASSERT_TRUE(form.LoadFromFile(path, &error)) << error.toStdString();
        CDesignObject* payee = form.FindObject(QStringLiteral("收款人全称"));
        ASSERT_NE(payee, nullptr);
        payee->m_strDataLink = kPayees + QStringLiteral("|收款人全称");
        const CRect payeeRect = payee->m_rcScreen;
        int row = 0;
        for (const QString& column : {QStringLiteral("收款人开户银行"), QStringLiteral("收款人账号")}) {
            std::unique_ptr<CDesignObject> part = CreateDesignObject(kKindDropdown);
            part->m_strName = column;
            part->m_strDataLink = kPayees + u'|' + column;
            const int top = payeeRect.bottom + 60 + row * 30;
            part->SetScreenRect(CRect(payeeRect.left, top, payeeRect.right, top + 24));
            form.InsertObject(std::move(part));
            ++row;
        }
        ASSERT_TRUE(form.SaveToFile(path, &error)) << error.toStdString();
    }

    std::vector<QStringList> PayeeRows() const
    {
        GridModel list;
        EXPECT_TRUE(GridDocument::Load(PayeeListPath(), list).ok);
        std::vector<QStringList> rows;
        for (int r = 1; r < list.Rows(0); ++r)
            rows.push_back({list.CellText(1, r, 0), list.CellText(2, r, 0), list.CellText(3, r, 0)});
        return rows;
    }

    CFormDoc& Form() { return theApp.Document()->GetFormDoc(); }
    CDesignDropdown* Dropdown(const QString& name)
    {
        auto* part = dynamic_cast<CDesignDropdown*>(Form().FindObject(name));
        EXPECT_NE(part, nullptr) << name.toStdString();
        return part;
    }

    // Opens the drop-down with its button and clicks the row whose first column is text.
    void PickFromList(CDesignDropdown& part, const QString& text)
    {
        CMultiColumnCombo* combo = part.Window()->Combo();
        QTest::mouseClick(combo, Qt::LeftButton, {}, combo->ButtonRect().center());
        QTableWidget* list = combo->GetListCtrl();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
        const QList<QTableWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->scrollToItem(found.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
        EXPECT_FALSE(list->isVisible());
    }

    // Types a new value into the drop-down as a user does and leaves it with Tab.
    void TypeInto(CDesignDropdown& part, const QString& text)
    {
        QLineEdit* edit = part.Window()->Combo()->GetEdit();
        QWidget* window = part.Window();
        // Without a window manager a click does not bring the main window
        // back to the front after the print's dialogs.
        window->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->window()));
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, window->height() - 5));
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(edit, &commit);
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(part.GetText(), text);
    }

    // "打印..." on the PostScript queue; the dialogs that came up.
    QStringList Print(CupsServer& server)
    {
        const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
        EXPECT_TRUE(server.ClearOutput(queue));
        ModalLog dialogs([&](QDialog& d) {
            auto* overprint = dynamic_cast<COverprintDlg*>(&d);
            if (!overprint)
                return int(QDialog::Rejected);
            overprint->m_strPrinterName = queue;
            overprint->m_nFeed = 0;
            return int(QDialog::Accepted);
        });
        MessageLog messages(IDOK);
        CMainFrame* frame = theApp.MainFrame();
        EXPECT_TRUE(frame->Router().Query(Cmd::ID_PRINT_DIALOG).enabled);
        EXPECT_TRUE(frame->Router().Route(Cmd::ID_PRINT_DIALOG));
        const QByteArray out = server.WaitForOutput(queue);
        EXPECT_TRUE(out.startsWith("%!PS")) << out.left(40).toStdString();
        return dialogs.Dialogs();
    }

    void SetRule(int rule)
    {
        ASSERT_TRUE(Profile::WriteString(SetPath() + QStringLiteral("/setting.ini"), QStringLiteral("AskWriteHistroy"),
                                         QStringLiteral("Rule"), QString::number(rule)));
    }
};

TEST_F(PresetDropdownE2e, APayeeFromThePresetListFillsTheBillAndNewPayeesAreWrittenBackByTheRule)
{
    REQUIRE_CUPS(server);
    const QString model = QString::fromLatin1(CupsServer::kPostScriptModel);
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyBox, QStringLiteral("0")));
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyPaper, QStringLiteral("256")));
    BindSampleChequeToPayees();
    StartAndLogIn();
    ASSERT_EQ(theApp.m_nViewMode, 1);

    // The payee goes into the payee list through "预置数据"; when the manager
    // closes, the bill's drop-downs list it.
    AddPresetRowThroughManager(kPayees, {QStringLiteral("丙公司"), QStringLiteral("6222003"), QStringLiteral("建设银行")});
    CDesignDropdown* payee = Dropdown(QStringLiteral("收款人全称"));
    CDesignDropdown* bank = Dropdown(QStringLiteral("收款人开户银行"));
    CDesignDropdown* account = Dropdown(QStringLiteral("收款人账号"));
    ASSERT_TRUE(payee && bank && account);

    // The payee is offered and picking it fills the payee's bank and account.
    PickFromList(*payee, QStringLiteral("丙公司"));
    EXPECT_EQ(payee->GetText(), QStringLiteral("丙公司"));
    EXPECT_EQ(bank->GetText(), QStringLiteral("建设银行"));
    EXPECT_EQ(account->GetText(), QStringLiteral("6222003"));
    EXPECT_TRUE(theApp.MainFrame()->grab().toImage().save(ScreenshotPath(QStringLiteral("preset-payee-picked"))));

    // A listed payee prints without a question and the list stays as it was.
    EXPECT_EQ(Print(*server), QStringList{QStringLiteral("COverprintDlg")});
    EXPECT_EQ(PayeeRows(), (std::vector<QStringList>{{"丙公司", "6222003", "建设银行"}}));

    // Rule 1: a new payee goes into the list without a question, with the
    // bill's bank and account, and the drop-down offers it at once.
    SetRule(1);
    TypeInto(*payee, QStringLiteral("丁公司"));
    EXPECT_EQ(Print(*server), QStringList{QStringLiteral("COverprintDlg")});
    EXPECT_EQ(PayeeRows(), (std::vector<QStringList>{{"丙公司", "6222003", "建设银行"},
                                                     {"丁公司", "6222003", "建设银行"}}));
    EXPECT_FALSE(payee->Window()->Combo()->GetListCtrl()->findItems(QStringLiteral("丁公司"), Qt::MatchExactly).isEmpty());

    // Rule 2: nothing is written and nothing asked.
    SetRule(2);
    TypeInto(*payee, QStringLiteral("戊公司"));
    EXPECT_EQ(Print(*server), QStringList{QStringLiteral("COverprintDlg")});
    EXPECT_EQ(PayeeRows().size(), 2u);
}

} // namespace
