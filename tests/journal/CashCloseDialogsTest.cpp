// The two small dialogs: 存取现金 reads its fields back and refuses an amount
// that is no number; 结账 lists the enabled accounts, does nothing without a
// chosen row or after No, and shows the next month after a closing.

#include "Interceptors.h"
#include "JournalFixture.h"
#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CMoneyEdit.h"
#include "journal/CBoaCashDlg.h"
#include "journal/CBoaCloseDlg.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Both operations type the same cheque number, but only 取款 (withdrawal) has the field enabled; for
// 存款 (deposit) the value read must stay empty.
TEST(BoaCashDlg, ReadsItsFieldsAndRefusesAnAmountThatIsNoNumber)
{
    const struct {
        QString operation;
        bool chequeEnabled;
        QString chequeRead;
    } cases[] = {
        {QStringLiteral("取款"), true, QStringLiteral("778899")},
        {QStringLiteral("存款"), false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation.toStdString());
        CBoaCashDlg dialog;
        // Has to be set before OnInitDialog, where the operation decides whether the cheque field
        // is enabled.
        dialog.m_strOperation = c.operation;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.AmountEdit()->text().trimmed(), QStringLiteral("0.00"));
        EXPECT_EQ(dialog.CashChequeEdit()->isEnabled(), c.chequeEnabled);
        dialog.show();
        // setText also fills a disabled field, so the deposit case shows that the dialog drops the
        // number and not merely that nobody could type it.
        dialog.CashChequeEdit()->setText(QStringLiteral("778899"));
        dialog.SummaryEdit()->setText(QStringLiteral("备用金"));
        dialog.AmountEdit()->setText(QStringLiteral("1.2.3"));
        {
            // The log lives only in this block: it answers the message of the refused amount and
            // is gone before the second, valid click.
            MessageLog messages;
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
            EXPECT_EQ(messages.Texts(), QStringList{CBoaCashDlg::kBadAmount});
        }
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
        dialog.AmountEdit()->setText(QStringLiteral("1234.5"));
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), int(IDOK));
        // Yuan typed, fen kept: 1234.5 becomes 123450.
        EXPECT_EQ(dialog.m_nAmount, 123450);
        EXPECT_EQ(dialog.m_strSummary, QStringLiteral("备用金"));
        EXPECT_EQ(dialog.m_strCashCheque, c.chequeRead);
    }
}

// One dialog goes through three clicks on the close button in turn: without a row, with the answer
// No, and with the answer Yes. The message log is kept throughout, so its indexes run on across
// the clicks.
TEST(BoaCloseDlg, ClosesTheChosenAccountsMonthAfterYes)
{
    JournalDb db;
    // The open month is December, so that closing it has to carry over into the next year.
    const int cash = db.AddAccount({0, 0, 0, 0, 0, {2008, 1, 1}, {2008, 12, 1}});
    const int bank = db.AddAccount({1, 0, 0, 0, 0, {2008, 1, 1}, {2008, 6, 1}});
    const int off = db.AddAccount({1, 0, 0, 0, 0, {2008, 1, 1}, {2008, 6, 1}});
    // Both updates come before OnInitDialog, because the list is read from the table there.
    JournalDb::Run(QStringLiteral("UPDATE AccountBookInfo SET UsedFlag = 0 WHERE ID = ?"), {off});
    JournalDb::Run(QStringLiteral("UPDATE AccountBookInfo SET BookName = '银行' WHERE ID = ?"), {bank});
    CBoaCloseDlg dialog;
    dialog.OnInitDialog();
    dialog.show();
    QTreeWidget* list = dialog.List();
    ASSERT_EQ(list->topLevelItemCount(), 2) << "the disabled account is not listed";
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("2008年12月"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("银行"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("2008年06月"));

    // IDNO is the standing answer, so a question that appears unexpectedly is declined instead of
    // closing a month.
    MessageLog messages(IDNO);
    QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.Texts().isEmpty()) << "no row chosen: nothing happens";

    // A tree item is no widget of its own; the click has to go to the viewport at the middle of
    // the item's rectangle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(messages.Texts().size(), 1) << "No after the question stops";
    // Applies to the next question only. Entry 0 of the log is the question answered with No, 1
    // the repeated question, and 2 the report of success.
    messages.QueueAnswer(IDYES);
    QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(messages.Texts().value(1), QStringLiteral("账户:账户\n\r当前会计期间:2008年12月\n\r确认结账到下月?"));
    EXPECT_EQ(messages.Texts().value(2), QStringLiteral("结账完成!"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("2009年01月"));
    // The list alone could be updated without the table, so the stored close-off date is checked
    // as well.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT CloseOffDate FROM AccountBookInfo WHERE ID = %1").arg(cash)).toString(),
              QStringLiteral("2009-01-01"));
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
}

} // namespace
