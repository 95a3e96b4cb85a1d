// "设计票据" designs the open bill in a second copy of the program while this
// copy keeps what the user typed. The second copy's side runs here as that
// copy runs it: its command line parsed, the hand-over collected over the
// private channel on a thread of its own (a process of its own would block
// the same way), the template moved and saved, the save reported. This copy
// then shows the bill as saved there, with the values typed here.

#include "BillInput.h"
#include "MainWindowFixture.h"
#include "app/CChequeCommandLineInfo.h"
#include "app/CallerChannel.h"
#include "app/SecondCopyDesign.h"
#include "controls/CNumberEdit.h"
#include "core/Paths.h"
#include "model/CAmountInputWnd.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "view/CChequeDoc.h"
#include "view/CommandIds.h"

#include <atomic>
#include <optional>
#include <thread>

namespace {

const QString kPayeePart = QStringLiteral("收款人全称");
const QString kPayee = QStringLiteral("上海申江贸易有限公司");

// Runs what the second copy does while this copy's event loop answers it.
template <typename Work>
void OnTheSecondCopysThread(Work work)
{
    std::atomic<bool> done{false};
    std::thread thread([&] {
        work();
        done = true;
    });
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, 15000);
    thread.join();
    ASSERT_TRUE(finished);
}

class SecondCopyDesignE2e : public MainWindowFixture {
protected:
    void TearDown() override
    {
        CSecondCopyDesign::SetStarterForTests({});
        MainWindowFixture::TearDown();
    }
    static CFormDoc& Form() { return GetChequeView()->GetDocument().GetFormDoc(); }
};

TEST_F(SecondCopyDesignE2e, TheBillSavedInTheSecondCopyComesBackWithTheValuesTypedHere)
{
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn());
    CMainFrame* frame = theApp.MainFrame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    const QString bill = GetChequeView()->GetDocument().GetPathName();
    ASSERT_FALSE(bill.isEmpty());

    // What the user typed: the payee, the amount, another year in the date's
    // year box (what prints).
    ASSERT_NO_FATAL_FAILURE(TypeInto(Form(), kPayeePart, kPayee));
    auto* amount = dynamic_cast<CDesignCurrency*>(Form().FindObject(QStringLiteral("金额")));
    ASSERT_NE(amount, nullptr);
    CAmountInputWnd* amountWindow = amount->InputWindow();
    QTest::mouseClick(amountWindow, Qt::LeftButton, {}, QPoint(amountWindow->width() / 3, amountWindow->height() / 2));
    ASSERT_TRUE(amountWindow->NumberEdit() && amountWindow->NumberEdit()->isVisible());
    amountWindow->NumberEdit()->selectAll();
    QTest::keyClicks(amountWindow->NumberEdit(), QStringLiteral("1234.5"));
    QTest::keyClick(amountWindow->NumberEdit(), Qt::Key_Tab);
    auto* date = dynamic_cast<CDesignDate*>(Form().FindObject(QStringLiteral("日期")));
    ASSERT_NE(date, nullptr);
    const QDate day = date->GetDate().date();
    const QString typedYear = QString::number(day.year() + 1);
    QLineEdit* year = date->DateWindow()->Edit(0);
    QTest::mouseClick(year, Qt::LeftButton);
    year->selectAll();
    QTest::keyClicks(year, typedYear);
    ASSERT_EQ(date->DateWindow()->EditText(0), typedYear);
    const QString amountTyped = amount->GetText();
    ASSERT_EQ(amountTyped.toDouble(), 1234.5);
    const CRect payeeBefore = Form().FindObject(kPayeePart)->m_rcTemplate;

    // 设计票据 starts the second copy with one argument.
    QStringList arguments;
    QString folder;
    CSecondCopyDesign::SetStarterForTests([&](const QString&, const QStringList& args, const QString& workFolder) {
        arguments = args;
        folder = workFolder;
        return true;
    });
    QWidget* button = EnabledToolbarButton(*frame, Cmd::ID_DESIGN_CHEQUE);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(arguments.size(), 1);
    EXPECT_EQ(folder, GetAppFolder());

    // The second copy parses it and asks this copy for the hand-over.
    CChequeCommandLineInfo info;
    info.ParseCommandLine(arguments);
    ASSERT_TRUE(info.m_bLoadByCaller);
    EXPECT_EQ(info.m_strCmdUser, kAdministratorName);
    EXPECT_EQ(info.m_strCmdAccountSet, kSet);
    std::optional<CallerHandOver> handOver;
    ASSERT_NO_FATAL_FAILURE(OnTheSecondCopysThread([&] { handOver = RequestCallerHandOver(info.m_strCmdCallerChannel); }));
    ASSERT_TRUE(handOver.has_value());
    EXPECT_EQ(handOver->m_strUser, kAdministratorName);
    EXPECT_EQ(handOver->m_strAccountSet, kSet);
    EXPECT_EQ(handOver->m_strFile, bill);

    // There the payee part is moved 10 mm right and the bill saved.
    {
        CFormDoc designed;
        QString error;
        ASSERT_TRUE(designed.LoadFromFile(handOver->m_strFile, &error)) << error.toStdString();
        CDesignObject* payee = designed.FindObject(kPayeePart);
        ASSERT_NE(payee, nullptr);
        CRect moved = payee->m_rcTemplate;
        moved.OffsetRect(100, 0);
        payee->m_rcTemplate = moved;
        ASSERT_TRUE(designed.SaveToFile(handOver->m_strFile, &error)) << error.toStdString();
    }
    QString server, token;
    ASSERT_TRUE(SplitCallerField(info.m_strCmdCallerChannel, server, token));
    bool reported = false;
    ASSERT_NO_FATAL_FAILURE(
        OnTheSecondCopysThread([&] { reported = NotifyCallerSaved(server, handOver->m_strSession, false); }));
    EXPECT_TRUE(reported);

    // This copy shows the bill as saved there, holding what was typed here.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const CDesignObject* payee = Form().FindObject(kPayeePart);
            return payee && payee->m_rcTemplate.left == payeeBefore.left + 100;
        },
        5000));
    EXPECT_EQ(Form().FindObject(kPayeePart)->GetText(), kPayee);
    EXPECT_EQ(Form().FindObject(QStringLiteral("金额"))->GetText(), amountTyped);
    auto* reloadedDate = dynamic_cast<CDesignDate*>(Form().FindObject(QStringLiteral("日期")));
    ASSERT_NE(reloadedDate, nullptr);
    EXPECT_EQ(reloadedDate->GetDate().date(), day);
    EXPECT_EQ(reloadedDate->DateWindow()->EditText(0), typedYear);
    EXPECT_EQ(GetChequeView()->GetDocument().GetPathName(), bill);

    // A forged notice changes nothing.
    bool forged = true;
    ASSERT_NO_FATAL_FAILURE(
        OnTheSecondCopysThread([&] { forged = NotifyCallerSaved(server, QStringLiteral("forged"), false); }));
    EXPECT_FALSE(forged);
}

} // namespace
