/*
 * Sets up a bill and a print sequence whose steps only note that they were called, so that a test
 * can print and compare the order and arguments of the calls. SetUp installs the steps, MakeBill
 * then builds, saves and opens the bill, and ConfigurePrinter writes the settings of a printer.
 * Application state, account set, sequence steps and log sink are shared by the whole process, so
 * what is replaced here is put back or cleared at the end.
 */
#pragma once
// What the print pipeline's tests share: a private program with one account
// set, a small bill in a real view, printer settings for the private print
// scheduler's queues, and the steps around a print kept as a list of calls.

#include "CupsServer.h"
#include "TempProgram.h"
#include "app/CChequeApp.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "core/PrinterSettings.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "model/PrintLogSink.h"
#include "platform/Profile.h"
#include "printing/AppPrinter.h"
#include "printing/PrintSequence.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// The lines the print routines and the parts log, in order.
class LogLines : public IPrintLogSink {
public:
    // The previous sink is remembered before this one takes its place, and the destructor
    // reinstates it. Nested objects must therefore end in reverse order of creation.
    LogLines() : m_old(GetPrintLogSink()) { SetPrintLogSink(this); }
    ~LogLines() override { SetPrintLogSink(m_old); }
    // The sink is registered by address; the destructor of a copy would unhook the original while
    // it is still in use.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    void WriteLine(const QString& line) override { lines << line; }
    QStringList lines;

private:
    IPrintLogSink* m_old;
};

// One part of the test bill: an edit box at a template rectangle (0.1 mm),
// its text left and top aligned at the font's own size.
struct TestPart {
    // Name and text are read as UTF-8 and must stay valid until MakeBill has copied them into the
    // part.
    const char* name;
    CRect rect;
    const char* text;
};

class BillPrinterTest : public testing::Test {
protected:
    static constexpr int kPageWidth = 2100;   // 0.1 mm
    static constexpr int kPageHeight = 930;
    // Returned by the record step, so a test can see in the A2 and A3 lines whether the id was
    // handed on.
    static constexpr int kRecordId = 41;

    void SetUp() override
    {
        m_rights = AppState().m_nRights;
        m_mode = AppState().m_nViewMode;
        m_accountSet = theApp.m_strAccountSet;
        AppState().m_nRights = kAllRights;
        AppState().m_nViewMode = 1;
        theApp.m_strAccountSet = QStringLiteral("甲公司");
        m_program.MakeAccountSet(theApp.m_strAccountSet);
        PrintSequence::Clear();
        ResetPrinterDeviceDefaults();
        // The steps capture this fixture, so they must be cleared before it is destroyed. The
        // answer is read when the step runs, and a test may set it after SetUp.
        PrintSequence::SetPaymentPasswordStep([this](CChequeView&) {
            calls << QStringLiteral("password");
            return m_passwordAnswer;
        });
        PrintSequence::SetRecordRowStep([this](CChequeView& view) {
            const CDesignObject* payee = view.GetDocument().GetFormDoc().FindObject(QStringLiteral("收款人"));
            calls << QStringLiteral("A1 ") + (payee ? payee->GetText() : QString());
            return kRecordId;
        });
        PrintSequence::SetChequeBookStep([this](CChequeView&, const QString& no, int printed, int id) {
            // Number "001", printed 1 and record 41 are noted as "A2 001 1 41".
            calls << QStringLiteral("A2 %1 %2 %3").arg(no).arg(printed).arg(id);
        });
        PrintSequence::SetJournalStep([this](CChequeView&, const QString& text, int id) {
            // The brackets keep an empty text visible, as in "A3 [] 41".
            calls << QStringLiteral("A3 [%1] %2").arg(text).arg(id);
        });
        PrintSequence::SetNextChequeStep([this](CChequeView&) { calls << QStringLiteral("A4"); });
        PrintSequence::SetCustomerDataStep([this](CChequeView&) { calls << QStringLiteral("A5"); });
    }
    void TearDown() override
    {
        // The view is closed first, while the document, the account set and the view mode it was
        // opened with are still in place.
        m_view.reset();
        PrintSequence::Clear();
        ResetPrinterDeviceDefaults();
        AppState().m_nRights = m_rights;
        AppState().m_nViewMode = m_mode;
        theApp.m_strAccountSet = m_accountSet;
    }

    // The bill, saved under the account set, in a view of the given mode.
    void MakeBill(const QString& printer, int feed, const QList<TestPart>& parts, int mode = 1)
    {
        m_doc.OnNewDocument();
        CFormDoc& form = m_doc.GetFormDoc();
        form.m_nPageWidth = kPageWidth;
        form.m_nPageHeight = kPageHeight;
        form.m_nFeedDirection = feed;
        form.m_strPrinterName = printer;
        form.m_bCheque = 0;
        form.m_bAllowBookkeeping = 1;
        for (const TestPart& p : parts) {
            auto edit = std::make_unique<CDesignEdit>();
            edit->m_strName = QString::fromUtf8(p.name);
            edit->m_rcTemplate = p.rect;
            // Screen units are two fifths of the template's, in whole numbers: 100 becomes 40, and
            // 103 becomes 41.
            edit->m_rcScreen = CRect(p.rect.left * 2 / 5, p.rect.top * 2 / 5, p.rect.right * 2 / 5,
                                     p.rect.bottom * 2 / 5);
            edit->m_bNumeric = 0;
            edit->m_bFitFont = 0;
            edit->m_nHAlign = 1;
            edit->m_nVAlign = 0;
            // Ownership passes to the form on insertion; the raw pointer is kept to set the text
            // afterwards.
            CDesignEdit* raw = edit.get();
            form.InsertObject(std::move(edit));
            raw->SetText(QString::fromUtf8(p.text));
        }
        // A failed ASSERT leaves only this function, so the calling test runs on without a view
        // unless it checks for fatal failures.
        ASSERT_TRUE(m_doc.OnSaveDocument(GetAccountSetPath() + QStringLiteral("/测试票.che")));
        // Modes above 1 are opened as mode 1 and switched on the finished view below: mode 3
        // starts as 1, then SetViewMode applies the 3.
        AppState().m_nViewMode = mode == 0 ? 0 : 1;
        m_view = std::make_unique<CChequeView>(m_doc);
        m_view->OnInitialUpdate();
        if (mode > 1) {
            m_view->m_nViewMode = mode;
            m_view->SetViewMode();
        }
        ASSERT_EQ(m_view->GetViewMode(), mode);
    }

    // A printer's section in printer.ini: configured, offsets in mm, paper code.
    void ConfigurePrinter(const QString& model, double vertLeft, double vertTop, double horzLeft, double horzTop,
                          int paper)
    {
        // The section is named after the model. Offsets are written with one decimal, so 12.34 is
        // stored as 12.3 and anything finer than 0.1 mm is lost.
        const QString file = PrinterIniPath();
        Profile::WriteString(file, model, kKeyBox, QStringLiteral("0"));
        Profile::WriteString(file, model, kKeyVertLeftEdge, QString::number(vertLeft, 'f', 1));
        Profile::WriteString(file, model, kKeyVertTopEdge, QString::number(vertTop, 'f', 1));
        Profile::WriteString(file, model, kKeyHorzLeftEdge, QString::number(horzLeft, 'f', 1));
        Profile::WriteString(file, model, kKeyHorzTopEdge, QString::number(horzTop, 'f', 1));
        Profile::WriteString(file, model, kKeyPaper, QString::number(paper));
    }

    TempProgram m_program;
    CChequeDoc m_doc;
    std::unique_ptr<CChequeView> m_view;
    QStringList calls;
    int m_passwordAnswer = 0;

private:
    std::int16_t m_rights = 0;
    int m_mode = 1;
    QString m_accountSet;
};
