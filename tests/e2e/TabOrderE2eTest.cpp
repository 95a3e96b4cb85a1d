// The TAB key on the real main window: a cashier types the amount into the
// sample cheque, presses TAB and types the purpose; it lands in 用途 (and so
// on the stub's 用途), not in the stub's date.

#include "MainWindowFixture.h"
#include "app/CChequeApp.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CMainFrame.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using TabOrderE2eTest = MainWindowFixture;

// The part whose in-place window holds the keyboard focus.
QString FocusedPart(const CFormDoc& form)
{
    const QWidget* focus = QApplication::focusWidget();
    for (int i = 0; focus && i < form.GetCount(); ++i) {
        const QWidget* window = form.GetObjectAt(i)->ChildWindow();
        if (window && (window == focus || window->isAncestorOf(focus)))
            return form.GetObjectAt(i)->m_strName;
    }
    return QString();
}

TEST_F(TabOrderE2eTest, APurposeTypedAfterTabFromTheAmountLandsInThePurpose)
{
    StartAndLogInOnTheWholeScreen();
    CFormDoc& form = theApp.Document()->GetFormDoc();
    CDesignObject* amount = form.FindObject(QStringLiteral("金额"));
    ASSERT_NE(amount, nullptr);
    const QString stubDate = form.FindObject(QStringLiteral("存根日期"))->GetText();

    // A click into the amount box's digits opens its number edit.
    QWidget* box = amount->ChildWindow();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() - 5));
    ASSERT_EQ(FocusedPart(form), QStringLiteral("金额"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1200"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusedPart(form), QStringLiteral("用途"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("办公用品"));
    QCoreApplication::sendEvent(QApplication::focusWidget(), &commit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

    EXPECT_EQ(form.FindObject(QStringLiteral("用途"))->GetText(), QStringLiteral("办公用品"));
    EXPECT_EQ(form.FindObject(QStringLiteral("存根用途"))->GetText(), QStringLiteral("办公用品"));
    EXPECT_EQ(form.FindObject(QStringLiteral("存根日期"))->GetText(), stubDate);
    EXPECT_EQ(form.FindObject(QStringLiteral("大写金额"))->GetText(), QStringLiteral("壹仟贰佰元整"));
    EXPECT_TRUE(theApp.MainFrame()->grab().toImage().save(ScreenshotPath(QStringLiteral("tab-from-amount"))));
}

} // namespace
