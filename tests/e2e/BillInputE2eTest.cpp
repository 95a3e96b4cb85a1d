// What a user types into the sample cheque reaches the paper and the record
// as typed, or is refused before anything prints: batch rows added with
// "插入行" print the dates typed into them, a date box holding no date is
// refused naming its part, an amount its digit boxes cannot hold is refused,
// and a negative amount is asked about. Prints go to the private print
// scheduler's PostScript queue and are read back by outside tools.

#include "BillInput.h"
#include "CupsServer.h"
#include "MainWindowFixture.h"
#include "PrintedPages.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "core/CAdoDatabase.h"
#include "core/PrinterSettings.h"
#include "controls/CNumberEdit.h"
#include "model/CAmountInputWnd.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "platform/Profile.h"
#include "records/CInsertRowsDlg.h"
#include "printing/COverprintDlg.h"
#include "printing/CPrintRangeDlg.h"
#include "records/RecordTables.h"
#include "Typing.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CModeTabCtrl.h"
#include "view/CommandIds.h"
#include "view/ViewModeRules.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTimer>

#include <functional>
#include <tuple>

namespace {

const QString kNegativeQuestion = QStringLiteral("金额为负数，是否继续套打？");
// Where the sample cheque prints its dates, in millimetres: the cheque's
// 日期 and the stub's 存根日期 (the parts' rows on the form).
constexpr double kBodyDateTop = 12.5, kBodyDateBottom = 18.5, kBodyDateLeft = 104.0, kBodyDateRight = 158.0;
constexpr double kStubDateTop = 38.0, kStubDateBottom = 44.0, kStubDateLeft = 19.0, kStubDateRight = 66.0;

// Answers every message box, the negative-amount question as told and any
// other with OK, and keeps what was shown.
class Answers {
public:
    explicit Answers(int negativeAnswer = IDNO)
    {
        SetMessageInterceptor([this, negativeAnswer](const MessageRecord& m) {
            shown << m;
            return m.text == kNegativeQuestion ? negativeAnswer : int(IDOK);
        });
    }
    ~Answers() { SetMessageInterceptor({}); }
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;

    QStringList Texts() const
    {
        QStringList texts;
        for (const MessageRecord& m : shown)
            texts << m.text;
        return texts;
    }
    QList<MessageRecord> shown;
};

// The words printed inside a band of the page (their middle in it), as
// "text@x" in reading order.
QStringList WordsIn(const QList<PrintedWord>& words, double left, double right, double top, double bottom)
{
    QStringList found;
    for (const PrintedWord& w : words)
        if (w.xMin >= left - 1.0 && w.xMax <= right + 1.0 && (w.yMin + w.yMax) / 2 > top &&
            (w.yMin + w.yMax) / 2 < bottom)
            found << QStringLiteral("%1@%2").arg(w.text).arg(w.xMin, 0, 'f', 1);
    return found;
}

class BillInputE2e : public MainWindowFixture {
protected:
    // The PostScript queue as the bill's printer, then the program.
    void Start(CupsServer& server)
    {
        m_server = &server;
        m_queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
        const QString model = QString::fromLatin1(CupsServer::kPostScriptModel);
        ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyBox, QStringLiteral("0")));
        ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyPaper, QStringLiteral("256")));
        ASSERT_TRUE(server.ClearOutput(m_queue));
        StartAndLogIn();
        CMainFrame* frame = theApp.MainFrame();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        ASSERT_EQ(GetTemplateName(theApp.Document()->GetPathName()), QStringLiteral("样张"));
    }

    static CFormDoc& Form() { return GetChequeView()->GetDocument().GetFormDoc(); }
    template <typename Part>
    static Part* Find(const QString& name)
    {
        return dynamic_cast<Part*>(Form().FindObject(name));
    }

    // "打印..." from the menu: the range dialog (batch mode) takes first..last,
    // the overprint dialog the PostScript queue. The dialogs shown.
    QStringList Print(int first = 0, int last = 0)
    {
        QStringList shown;
        ModalLog dialogs([&](QDialog& d) {
            if (auto* range = dynamic_cast<CPrintRangeDlg*>(&d)) {
                range->m_nFirst = first;
                range->m_nLast = last;
                return int(QDialog::Accepted);
            }
            if (auto* overprint = dynamic_cast<COverprintDlg*>(&d)) {
                overprint->m_strPrinterName = m_queue;
                overprint->m_nFeed = 0;
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        QAction* print = theApp.MainFrame()->MenuAction(Cmd::ID_PRINT_DIALOG);
        EXPECT_NE(print, nullptr);
        if (print) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return print->isEnabled(); }));
            print->trigger();
        }
        return dialogs.Dialogs();
    }
    // The pages of what the queue printed since it was last emptied (and empties it).
    QList<PrintedPage> PrintedPages()
    {
        const QByteArray out = m_server->WaitForOutput(m_queue);
        EXPECT_TRUE(m_server->ClearOutput(m_queue));
        if (out.isEmpty())
            return {};
        QString error;
        const auto pages = ReadPrintedPages(out, &error);
        EXPECT_TRUE(pages) << error.toStdString();
        return pages.value_or(QList<PrintedPage>());
    }

    // The record rows' dates (yyyy-MM-dd) and amounts, oldest first.
    static QStringList Records()
    {
        const QString table = GetRecordTableName(theApp.Document()->GetPathName());
        if (table.isEmpty() || !theDatabase.HasTable(table))
            return {};
        const QString map = GetFieldMapTableName(table);
        const QString date = GetFieldInnerName(map, QStringLiteral("日期"));
        const QString amount = GetFieldInnerName(map, QStringLiteral("金额"));
        EXPECT_FALSE(date.isEmpty());
        EXPECT_FALSE(amount.isEmpty());
        QStringList rows;
        QSqlQuery query(theDatabase.GetConnection());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY ID")
                                   .arg(CAdoDatabase::QuoteName(date), CAdoDatabase::QuoteName(amount),
                                        CAdoDatabase::QuoteName(table))));
        while (query.next())
            rows << query.value(0).toString().left(10) + ' ' + query.value(1).toString();
        return rows;
    }

    // The amount typed into the cheque's amount box, then Tab.
    static void TypeAmount(const QString& text)
    {
        auto* amount = Find<CDesignCurrency>(QStringLiteral("金额"));
        ASSERT_NE(amount, nullptr);
        CAmountInputWnd* window = amount->InputWindow();
        // The digits, left of the magnitude box at the right end.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 3, window->height() / 2));
        ASSERT_TRUE(window->NumberEdit() && window->NumberEdit()->isVisible());
        window->NumberEdit()->selectAll();
        QTest::keyClicks(window->NumberEdit(), text);
        QTest::keyClick(window->NumberEdit(), Qt::Key_Tab);
        ASSERT_EQ(amount->GetText().toDouble(), text.toDouble());
    }

    static QPoint CellCenter(CGridlet2000& grid, int col, int row)
    {
        GridView* view = grid.View();
        view->Refresh();
        return view->visualRect(view->TableModel()->IndexOf(col, row)).center();
    }
    // A batch cell typed in as a user does: a click, the first key opens the
    // editor, the rest of the text, Enter.
    static void TypeCell(CGridlet2000& grid, int col, int row, const QString& text)
    {
        QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, CellCenter(grid, col, row));
        ASSERT_EQ(grid.GetCurrentCol(), col);
        ASSERT_EQ(grid.GetCurrentRow(), row);
        QTest::keyClicks(grid.View(), text.left(1));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Batch mode by its tab; the batch grid.
    static CGridlet2000* EnterBatchMode()
    {
        CModeTabCtrl* tabs = theApp.MainFrame()->ModeTab();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(kModeBatch).center());
        if (!QTest::qWaitFor([&] { return GetChequeView()->GetViewMode() == kModeBatch; }))
            return nullptr;
        CGridlet2000* grid = GetChequeView()->BatchGrid();
        if (grid)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(grid));
        return grid;
    }
    static int Column(const CGridlet2000& grid, const QString& heading)
    {
        for (int c = 1; c < grid.GetCols(0); ++c)
            if (grid.GetCellText(c, 0, 0) == heading)
                return c;
        return 0;
    }
    // "插入行" of the grid's right-click menu below row `row`, count rows.
    static void InsertRowsBelow(CGridlet2000& grid, int row, int count)
    {
        const QPoint at = CellCenter(grid, 1, row);
        QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, at);
        bool chosen = false;
        std::function<void()> choose = [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                QTimer::singleShot(10, choose);
                return;
            }
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("插入行(&I)")) {
                    chosen = true;
                    menu->close();
                    action->trigger();
                    return;
                }
            menu->close();
        };
        QTimer::singleShot(10, choose);
        int asked = -1;
        ModalLog dialogs([&](QDialog& d) {
            auto* rows = dynamic_cast<CInsertRowsDlg*>(&d);
            if (!rows)
                return int(QDialog::Rejected);
            asked = rows->Count();
            rows->SetCount(count);
            return int(QDialog::Accepted);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.View()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid.View()->viewport(), &event);
        ASSERT_TRUE(QTest::qWaitFor([&] { return chosen; }));
        QApplication::processEvents();
        ASSERT_EQ(dialogs.Dialogs(), QStringList{QStringLiteral("CInsertRowsDlg")});
        EXPECT_EQ(asked, 1) << "the dialog offers at least one row";
    }

    CupsServer* m_server = nullptr;
    QString m_queue;
};

TEST_F(BillInputE2e, ARowAddedWithInsertRowPrintsAndRecordsTheDateTypedIntoIt)
{
    REQUIRE_CUPS(server);
    ASSERT_NO_FATAL_FAILURE(Start(*server));
    CGridlet2000* grid = EnterBatchMode();
    ASSERT_NE(grid, nullptr);
    const int dateCol = Column(*grid, QStringLiteral("日期"));
    const int payeeCol = Column(*grid, QStringLiteral("收款人全称"));
    const int amountCol = Column(*grid, QStringLiteral("金额"));
    ASSERT_GT(dateCol, 0);
    ASSERT_GT(payeeCol, 0);
    ASSERT_GT(amountCol, 0);
    ASSERT_GT(grid->GetRows(0), 1) << "the batch document has a first row";

    // A date that is not today's, typed the same way into both rows.
    const QDate typed = QDate::currentDate().addDays(-40);
    const QString day = typed.toString(QStringLiteral("yyyy-MM-dd"));
    ASSERT_NO_FATAL_FAILURE(TypeCell(*grid, dateCol, 1, day));
    ASSERT_NO_FATAL_FAILURE(TypeCell(*grid, payeeCol, 1, QStringLiteral("A")));
    ASSERT_NO_FATAL_FAILURE(TypeCell(*grid, amountCol, 1, QStringLiteral("100")));
    const int rowsBefore = grid->GetRows(0);
    ASSERT_NO_FATAL_FAILURE(InsertRowsBelow(*grid, 1, 1));
    ASSERT_EQ(grid->GetRows(0), rowsBefore + 1);
    ASSERT_NO_FATAL_FAILURE(TypeCell(*grid, dateCol, 2, day));
    ASSERT_NO_FATAL_FAILURE(TypeCell(*grid, payeeCol, 2, QStringLiteral("B")));
    ASSERT_NO_FATAL_FAILURE(TypeCell(*grid, amountCol, 2, QStringLiteral("200")));
    grid->grab().save(ScreenshotPath(QStringLiteral("bill-input-inserted-row")));

    Answers answers;
    EXPECT_EQ(Print(1, 2), (QStringList{"CPrintRangeDlg", "COverprintDlg"})) << answers.Texts().join('|').toStdString();
    const QList<PrintedPage> pages = PrintedPages();
    ASSERT_EQ(pages.size(), 2) << answers.Texts().join('|').toStdString();
    // Both bills carry the same date, on the cheque and on the stub: the
    // second page's date words are the first page's, glyph for glyph.
    for (const auto& [left, right, top, bottom] :
         {std::tuple{kBodyDateLeft, kBodyDateRight, kBodyDateTop, kBodyDateBottom},
          std::tuple{kStubDateLeft, kStubDateRight, kStubDateTop, kStubDateBottom}}) {
        SCOPED_TRACE(left);
        const QStringList first = WordsIn(pages[0].words, left, right, top, bottom);
        EXPECT_FALSE(first.isEmpty()) << DescribeWords(pages[0].words).toStdString();
        EXPECT_EQ(WordsIn(pages[1].words, left, right, top, bottom), first);
    }
    // Both records keep the typed date.
    EXPECT_EQ(Records(), (QStringList{day + QStringLiteral(" 100"), day + QStringLiteral(" 200")}));
}

TEST_F(BillInputE2e, ADateBoxHoldingNoDateIsRefusedNamingItsPartAndATypedYearIsTheOnePrinted)
{
    REQUIRE_CUPS(server);
    ASSERT_NO_FATAL_FAILURE(Start(*server));
    auto* body = Find<CDesignDate>(QStringLiteral("日期"));
    auto* stub = Find<CDesignDate>(QStringLiteral("存根日期"));
    ASSERT_NE(body, nullptr);
    ASSERT_NE(stub, nullptr);
    ASSERT_NO_FATAL_FAILURE(TypeAmount(QStringLiteral("100")));
    const int nextYear = body->GetDate().date().year() + 1;
    struct Row {
        const char* name;
        CDesignDate* part;
        QString year;      // typed into the part's year box
        QString refusal;   // empty: prints
    };
    const Row rows[] = {
        {"LetterInTheYear", body, QStringLiteral("20x9"), QStringLiteral("“日期”不是有效的日期，不能套打。")},
        {"WordsInTheStubsYear", stub, QStringLiteral("服务费"), QStringLiteral("“存根日期”不是有效的日期，不能套打。")},
        {"AnotherYearInFigures", body, QString::number(nextYear), QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString before = row.part->DateWindow()->EditText(0);
        const QStringList recordsBefore = Records();
        ASSERT_NO_FATAL_FAILURE(TypeInto(row.part->DateWindow()->Edit(0), row.year));
        Answers answers;
        Print();
        const QList<PrintedPage> pages = PrintedPages();
        if (!row.refusal.isEmpty()) {
            EXPECT_EQ(answers.Texts(), QStringList{row.refusal});
            EXPECT_TRUE(pages.isEmpty());
            EXPECT_EQ(Records(), recordsBefore);
            // Back to what the box held.
            ASSERT_NO_FATAL_FAILURE(TypeInto(row.part->DateWindow()->Edit(0), before));
            continue;
        }
        EXPECT_FALSE(answers.Texts().join('|').contains(QStringLiteral("日期"))) << answers.Texts().join('|').toStdString();
        EXPECT_EQ(pages.size(), 1);
        // The record and the stub take the year printed on the cheque.
        const QStringList records = Records();
        ASSERT_EQ(records.size(), recordsBefore.size() + 1);
        EXPECT_EQ(records.last().left(4), QString::number(nextYear));
        EXPECT_EQ(stub->GetDate().date().year(), nextYear);
        EXPECT_EQ(stub->DateWindow()->EditText(0), QString::number(nextYear));
    }
}

TEST_F(BillInputE2e, AnAmountBeyondTheDigitBoxesIsRefusedAndANegativeOneAskedAbout)
{
    REQUIRE_CUPS(server);
    ASSERT_NO_FATAL_FAILURE(Start(*server));
    struct Row {
        const char* name;
        QString amount;
        int answer;        // to the negative-amount question
        QString message;   // the one message shown
        bool printed;
    };
    const Row rows[] = {
        {"AThousandTrillions", QStringLiteral("1000000000000000"), IDNO,
         QStringLiteral("“金额”的金额1000000000000000.00超出了数字格的位数，不能套打。"), false},
        {"NegativeDeclined", QStringLiteral("-5"), IDNO, kNegativeQuestion, false},
        {"NegativeAccepted", QStringLiteral("-5"), IDYES, kNegativeQuestion, true},
        {"FitsTheBoxes", QStringLiteral("999999999.99"), IDNO, QString(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(TypeAmount(row.amount));
        const int recordsBefore = int(Records().size());
        Answers answers(row.answer);
        Print();
        QStringList checks = answers.Texts().filter(QStringLiteral("金额"));
        EXPECT_EQ(checks, row.message.isEmpty() ? QStringList() : QStringList{row.message});
        EXPECT_EQ(PrintedPages().size(), row.printed ? 1 : 0);
        EXPECT_EQ(Records().size(), recordsBefore + (row.printed ? 1 : 0));
    }
}

TEST_F(BillInputE2e, BatchRowsAreCheckedBeforeAnyPagePrints)
{
    REQUIRE_CUPS(server);
    ASSERT_NO_FATAL_FAILURE(Start(*server));
    CGridlet2000* grid = EnterBatchMode();
    ASSERT_NE(grid, nullptr);
    const int payeeCol = Column(*grid, QStringLiteral("收款人全称"));
    const int amountCol = Column(*grid, QStringLiteral("金额"));
    ASSERT_GT(payeeCol, 0);
    ASSERT_GT(amountCol, 0);
    // A second row, as a user adds one.
    if (grid->GetRows(0) < 3)
        ASSERT_NO_FATAL_FAILURE(InsertRowsBelow(*grid, 1, 1));
    ASSERT_GT(grid->GetRows(0), 2);
    ASSERT_NO_FATAL_FAILURE(TypeCell(*grid, payeeCol, 1, QStringLiteral("A")));
    ASSERT_NO_FATAL_FAILURE(TypeCell(*grid, amountCol, 1, QStringLiteral("100")));
    ASSERT_NO_FATAL_FAILURE(TypeCell(*grid, payeeCol, 2, QStringLiteral("B")));
    struct Row {
        const char* name;
        QString amount;   // of row 2
        int answer;
        QString message;
        int pages;
    };
    const Row rows[] = {
        {"AThousandTrillions", QStringLiteral("1000000000000000"), IDNO,
         QStringLiteral("“金额”的金额1000000000000000.00超出了数字格的位数，不能套打。"), 0},
        {"NegativeDeclined", QStringLiteral("-5"), IDNO, kNegativeQuestion, 0},
        {"NegativeAccepted", QStringLiteral("-5"), IDYES, kNegativeQuestion, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(TypeCell(*grid, amountCol, 2, row.amount));
        const int recordsBefore = int(Records().size());
        Answers answers(row.answer);
        Print(1, 2);
        QList<MessageRecord> checks;
        for (const MessageRecord& m : answers.shown)
            if (m.text.contains(QStringLiteral("金额")))
                checks << m;
        ASSERT_EQ(checks.size(), 1) << answers.Texts().join('|').toStdString();
        EXPECT_EQ(checks[0].text, row.message);
        EXPECT_EQ(checks[0].caption, QStringLiteral("第2行"));
        EXPECT_EQ(PrintedPages().size(), row.pages);
        EXPECT_EQ(Records().size(), recordsBefore + row.pages);
    }
}

} // namespace
