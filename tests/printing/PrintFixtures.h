/*
 * Provides a sink that collects print-log lines and a fixture that holds a document and, on
 * request, a view of it. SetUp installs lookups for one printer queue before it creates the
 * document, and a test then adds parts through Form() and calls MakeView. The lookups and the
 * user's rights are global, so TearDown puts them back after the view is gone.
 */
#pragma once
// What the template-print and preview tests share: a bill view on a small
// template, a printer system given by the test, and a print-log sink that
// keeps the lines written.

#include "Interceptors.h"
#include "TempProgram.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "core/PrinterSettings.h"
#include "model/CFormDoc.h"
#include "model/PrintLogSink.h"
#include "printing/ProgramPrinter.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <gtest/gtest.h>

#include <memory>

class PrintLogKeeper : public IPrintLogSink {
public:
    // The sink is registered by address, so the keeper must live as long as lines may be written;
    // a copy's destructor would unregister it too early, hence no copying.
    PrintLogKeeper() { SetPrintLogSink(this); }
    ~PrintLogKeeper() override { SetPrintLogSink(nullptr); }
    PrintLogKeeper(const PrintLogKeeper&) = delete;
    PrintLogKeeper& operator=(const PrintLogKeeper&) = delete;
    void WriteLine(const QString& line) override { lines << line; }
    QStringList lines;
};

// The dot-matrix queue the tests know, and its model.
inline const QString kTestQueue = QStringLiteral("LQ24");
inline const QString kTestModel = QStringLiteral("Epson 24-Pin Series");

class PrintViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_rights = AppState().m_nRights;
        AppState().m_nRights = kAllRights;
        SetPrinterListLookup([] { return QStringList{kTestQueue}; });
        // The default queue is read through this at each call, so a test can set m_defaultQueue
        // after SetUp. TearDown must remove the lookup before the fixture dies.
        SetPrinterModelLookup(
            [](const QString& name) { return name == kTestQueue ? std::optional<QString>(kTestModel) : std::nullopt; },
            [this] { return m_defaultQueue; });
        ProgramPrinter::SetCapabilitiesLookup([](const QString& name) -> std::optional<PrinterCapabilities> {
            if (name != kTestQueue)
                return std::nullopt;
            PrinterCapabilities caps;
            caps.driverName = kTestModel;
            caps.papers = {{QStringLiteral("A4"), 4, 2100, 2970}, {QStringLiteral("自定义"), kPaperCustom, 0, 0}};
            caps.defaultPaper = 4;
            return caps;
        });
        ProgramPrinter::Select(std::nullopt);
        m_doc.OnNewDocument();
        CFormDoc& form = m_doc.GetFormDoc();
        form.m_nPageWidth = 2000;
        form.m_nPageHeight = 1000;
    }
    void TearDown() override
    {
        // The view refers to m_doc and goes first, while the lookups still stand.
        m_view.reset();
        ProgramPrinter::Select(std::nullopt);
        ProgramPrinter::SetCapabilitiesLookup({});
        SetPrinterModelLookup({});
        SetPrinterListLookup({});
        AppState().m_nRights = m_rights;
    }

    // The view, made once the template holds its parts.
    CChequeView& MakeView(int mode, QWidget* parent = nullptr)
    {
        m_view = std::make_unique<CChequeView>(m_doc, parent);
        m_view->OnInitialUpdate();
        // Set after OnInitialUpdate, so the initial update still runs in the view's own starting
        // mode.
        m_view->m_nViewMode = mode;
        return *m_view;
    }
    CFormDoc& Form() { return m_doc.GetFormDoc(); }

    TempProgram m_program;
    QString m_defaultQueue;
    std::int16_t m_rights = 0;
    CChequeDoc m_doc;
    std::unique_ptr<CChequeView> m_view;
};
