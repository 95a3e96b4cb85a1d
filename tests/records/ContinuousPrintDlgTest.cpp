// "连续套打": the rows in chunks, the remembered printer and paper, the
// fine-tune's range, only "确定" printing, on the private print scheduler.
#include "records/CContinuousPrintDlg.h"

#include "Interceptors.h"
#include "controls/CGridlet2000.h"
#include "printing/BillPrinterFixture.h"
#include "printing/PrinterPapers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The two names are not interchangeable: the queue name is what the dialog lists and remembers,
// while the model name is the key under which paper and fine-tune are kept in the printer
// settings.
const QString kPostScript = QString::fromLatin1(CupsServer::kPostScriptQueue);
const QString kPostScriptModel = QString::fromLatin1(CupsServer::kPostScriptModel);

// Chunks are inclusive pairs, filled greedily from the first row and with the remainder last: 3 to
// 20 is eighteen rows, so 3-8, 9-14 and 15-20. A first row above the last gives an empty list.
TEST(ContinuousPrintChunks, AtMostSixRowsPerCall)
{
    using Chunks = QList<std::pair<int, int>>;
    struct Row {
        const char* name;
        int first;
        int last;
        Chunks chunks;
    };
    // The last case ends at the largest int. Its second chunk starts at 2147483646, where adding
    // five for a full chunk would overflow, so the end has to be limited before the sum is made.
    const Row rows[] = {
        {"OneRow", 10, 10, {{10, 10}}},
        {"SixRowsOneCall", 1, 6, {{1, 6}}},
        {"SevenRowsTwoCalls", 1, 7, {{1, 6}, {7, 7}}},
        {"ThirteenRows", 1, 13, {{1, 6}, {7, 12}, {13, 13}}},
        {"EighteenRowsFromThree", 3, 20, {{3, 8}, {9, 14}, {15, 20}}},
        {"FirstAboveLast", 5, 4, {}},
        {"NearTheLargestRow", 2147483640, 2147483647, {{2147483640, 2147483645}, {2147483646, 2147483647}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CContinuousPrintDlg::Chunks(row.first, row.last), row.chunks);
    }
}

class ContinuousPrintDlg : public BillPrinterTest {
protected:
    QString SettingsFile() const { return GetAccountSetPath() + QStringLiteral("/setting.ini"); }

    // Runs the dialog; check sees it filled, as the user would, and answers.
    int Run(int first, int last, const std::function<void(CContinuousPrintDlg&)>& check)
    {
        // The grid and row range must be set before DoModal, since the dialog fills its boxes from
        // them.
        CContinuousPrintDlg dlg;
        dlg.SetGrid(&m_grid);
        dlg.m_nFirstRow = first;
        dlg.m_nLastRow = last;
        // The log has to exist before DoModal, because it answers the dialog from this callback.
        // The cast is to a reference, so a dialog of another type throws instead of being answered
        // by mistake.
        ModalLog modal([&](QDialog& d) {
            auto& shown = dynamic_cast<CContinuousPrintDlg&>(d);
            // Shown explicitly so that the checks on isVisible can tell an open dialog from one
            // that a button closed.
            shown.show();
            check(shown);
            return shown.result();
        });
        return dlg.DoModal();
    }

    CGridlet2000 m_grid;
};

TEST_F(ContinuousPrintDlg, TheRememberedPrinterAndPaperAreChosenAgain)
{
    REQUIRE_CUPS(server);
    MakeBill(kPostScript, 1, {{"收款人", CRect(300, 200, 1300, 300), ""}}, 2);
    const QStringList printers = EnumPrinterNames();
    ASSERT_TRUE(printers.contains(kPostScript));
    const QList<PaperInfo> firstPapers = ListPrinterPapers(printers.first());
    const QList<PaperInfo> papers = ListPrinterPapers(kPostScript);
    ASSERT_GE(papers.size(), 2);
    // The second paper is remembered, not the first, because index 0 is also the fallback and
    // would prove nothing.
    const PaperInfo second = papers[1];
    // The first printer may offer the remembered paper as well.
    int onFirst = 0;
    for (int i = 0; i < firstPapers.size(); ++i) {
        if (firstPapers[i].number == second.number) {
            onFirst = i;
            break;
        }
    }
    struct Row {
        const char* name;
        QString printer;  // remembered; null for none
        QString paper;
        QString shownPrinter;
        int shownPaper;
    };
    // Printer and paper fall back separately. With the printer gone, the first printer is taken
    // but the remembered paper number is still looked for there. With paper 12345 not offered, the
    // printer stays and the paper goes to index 0.
    const Row rows[] = {
        {"NothingRemembered", QString(), QString(), printers.first(), firstPapers.isEmpty() ? -1 : 0},
        {"Remembered", kPostScript, QString::number(second.number), kPostScript, 1},
        {"PrinterGone", QStringLiteral("Gone"), QString::number(second.number), printers.first(), onFirst},
        {"PaperNotOffered", kPostScript, QStringLiteral("12345"), kPostScript, 0},
    };
    // The fine-tune is kept per printer model in another file than the remembered choice, so one
    // write serves all rows although the loop deletes the settings file.
    Profile::WriteString(PrinterIniPath(), kPostScriptModel, kKeyAdjustLen, QStringLiteral("-25"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this a row would see the choice written for the row before it.
        QFile::remove(SettingsFile());
        if (!row.printer.isNull()) {
            Profile::WriteString(SettingsFile(), QStringLiteral("ContinuePrint"), QStringLiteral("ContinuePrinter"),
                                 row.printer);
            Profile::WriteString(SettingsFile(), QStringLiteral("ContinuePrint"), QStringLiteral("ContinuePaper"),
                                 row.paper);
        }
        Run(3, 9, [&](CContinuousPrintDlg& dlg) {
            EXPECT_EQ(dlg.m_comboPrinter->currentText(), row.shownPrinter);
            EXPECT_EQ(dlg.m_comboPaper->currentIndex(), row.shownPaper);
            EXPECT_EQ(dlg.m_editFirst->text(), "3");
            EXPECT_EQ(dlg.m_editLast->text(), "9");
            // Width, height and fine-tune are known here for the PostScript printer alone: papers
            // is its list, and -25 was stored under its model.
            if (row.shownPrinter == kPostScript) {
                const PaperInfo& shown = papers[row.shownPaper];
                EXPECT_EQ(dlg.m_editWidth->text(), QString::number(shown.width));
                EXPECT_EQ(dlg.m_editHeight->text(), QString::number(shown.height));
                EXPECT_EQ(dlg.m_editAdjust->text(), "-25");
            }
            dlg.m_btnCancel->click();
        });
    }
}

TEST_F(ContinuousPrintDlg, OnlyTheButtonsCloseIt)
{
    REQUIRE_CUPS(server);
    MakeBill(kPostScript, 1, {{"收款人", CRect(300, 200, 1300, 300), ""}}, 2);
    MessageLog messages;
    const int result = Run(1, 2, [&](CContinuousPrintDlg& dlg) {
        // By default QDialog lets Return or Enter press a default button and Escape reject. The
        // dialog must swallow these keys, and a plain reject as well, so that a stray key neither
        // prints nor loses the entries.
        QTest::keyClick(dlg.m_editFirst, Qt::Key_Return);
        QTest::keyClick(dlg.m_editAdjust, Qt::Key_Enter);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        dlg.reject();  // the caption's close button
        EXPECT_TRUE(dlg.isVisible());
        // Rejected is 0, the same as the result of a dialog not yet answered, so while it is open
        // all that can be checked is that it was not accepted.
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        QTest::mouseClick(dlg.m_btnCancel, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_TRUE(calls.isEmpty());
    // Cancelling must not store the printer, even though one was shown as chosen.
    EXPECT_TRUE(Profile::GetString(SettingsFile(), "ContinuePrint", "ContinuePrinter", QString(), 127).isEmpty());
}

TEST_F(ContinuousPrintDlg, TheFineTuneMustLieWithinItsRange)
{
    REQUIRE_CUPS(server);
    MakeBill(kPostScript, 1, {{"收款人", CRect(300, 200, 1300, 300), ""}}, 2);
    ConfigurePrinter(kPostScriptModel, 0, 0, 0, 0, 9);
    struct Row {
        const char* adjust;
        bool accepted;
    };
    // Both bounds belong to the range: 360 passes and 361 does not. Text that is no number is
    // refused in the same way.
    const Row rows[] = {{"-361", false}, {"361", false}, {"abc", false}, {"-360", true}, {"360", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.adjust);
        // The stored value is put back to 7 for each row, so a refused entry shows as 7 still
        // standing and an accepted one as the typed number.
        Profile::WriteString(PrinterIniPath(), kPostScriptModel, kKeyAdjustLen, QStringLiteral("7"));
        MessageLog messages;
        // First above last: nothing prints, the choice is still kept.
        const int result = Run(5, 4, [&](CContinuousPrintDlg& dlg) {
            dlg.m_comboPrinter->setCurrentText(kPostScript);
            // Called by hand so that the fields depending on the printer follow a choice made from
            // code. It comes before the fine-tune is typed, since a refill afterwards would
            // replace the typed text.
            dlg.OnPrinterSelChange();
            dlg.m_editAdjust->setText(QString::fromUtf8(row.adjust));
            QTest::mouseClick(dlg.m_btnPrint, Qt::LeftButton);
            // A refused value leaves the dialog open for correction, which is why the test must
            // then cancel it.
            EXPECT_EQ(dlg.isVisible(), !row.accepted);
            if (!row.accepted)
                dlg.m_btnCancel->click();
        });
        EXPECT_EQ(result, row.accepted ? QDialog::Accepted : QDialog::Rejected);
        if (row.accepted) {
            EXPECT_TRUE(messages.Texts().isEmpty());
            EXPECT_EQ(GetPrinterAdjustLen(kPostScriptModel), QString::fromUtf8(row.adjust).toInt());
        } else {
            EXPECT_EQ(messages.Texts().size(), 1);
            EXPECT_EQ(GetPrinterAdjustLen(kPostScriptModel), 7);
        }
    }
}

TEST_F(ContinuousPrintDlg, ConfirmingPrintsEachBillAsAJobAndKeepsTheChoice)
{
    REQUIRE_CUPS(server);
    MakeBill(kPostScript, 1, {{"收款人", CRect(300, 200, 1300, 300), ""}}, 2);
    ConfigurePrinter(kPostScriptModel, 0, 0, 0, 0, 9);
    m_grid.SetCols(2, 0);
    // Row 0 holds the headings, so eight rows make seven bills. The tag in column 0 carries the
    // record id, 101 to 107, that the mark step receives after printing.
    m_grid.SetRows(8, 0);
    m_grid.SetCellText(1, 0, 0, QStringLiteral("收款人"));
    for (int r = 1; r < 8; ++r) {
        m_grid.SetCellText(1, r, 0, QStringLiteral("PAYEE%1").arg(r));
        m_grid.SetCellTag(0, r, 0, QString::number(100 + r));
    }
    PrintSequence::SetMarkPrintedStep([this](CChequeView&, int id) { calls << QStringLiteral("mark %1").arg(id); });
    const QList<PaperInfo> papers = ListPrinterPapers(kPostScript);
    ASSERT_GE(papers.size(), 2);
    // Jobs still running from earlier would finish during the test and spoil the count, so the
    // queue is drained before the baseline is taken.
    server->WaitForOutput(kPostScript);
    const int jobsBefore = server->CompletedJobs(kPostScript);
    MessageLog messages;
    // The whole range a user may type: rows past the sheet print nothing.
    const int result = Run(1, 2147483647, [&](CContinuousPrintDlg& dlg) {
        dlg.m_comboPrinter->setCurrentText(kPostScript);
        dlg.OnPrinterSelChange();
        dlg.m_comboPaper->setCurrentIndex(1);
        dlg.OnPaperSelChange();
        dlg.m_editAdjust->setText(QStringLiteral("0"));
        QTest::mouseClick(dlg.m_btnPrint, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    // Seven rows in two calls, each bill its own job.
    QStringList marks;
    for (int r = 1; r < 8; ++r)
        marks << QStringLiteral("mark %1").arg(100 + r);
    // The ids must come in grid order across both calls, rows 1-6 and then row 7, with nothing
    // marked for the rows past the sheet.
    EXPECT_EQ(calls.filter(QStringLiteral("mark")), marks);
    server->WaitForOutput(kPostScript);
    EXPECT_EQ(server->CompletedJobs(kPostScript), jobsBefore + 7);
    EXPECT_EQ(Profile::GetString(SettingsFile(), "ContinuePrint", "ContinuePrinter", QString(), 127), kPostScript);
    EXPECT_EQ(Profile::GetString(SettingsFile(), "ContinuePrint", "ContinuePaper", QString(), 127),
              QString::number(papers[1].number));
    // The paper chosen in the dialog is remembered for the dialog, while the printer's own setting
    // is still the 9 configured at the start.
    EXPECT_EQ(GetPrinterPaper(kPostScriptModel), 9);
}

} // namespace
