#pragma once
// What the edit and amount part tests share: a fill view that records the
// part-changed notices (and, when asked, recomputes every part as the bill
// view does), a print log that keeps its lines, text measured by the fixed
// rule, and the dot-matrix printer LQ24 set up for the open bill.

#include "TemplateFixtures.h"

#include "TempProgram.h"
#include "core/PrinterSettings.h"
#include "model/FieldText.h"
#include "model/IFillView.h"
#include "model/PrintLogSink.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class TestFillView : public IFillView {
public:
    explicit TestFillView(CFormDoc* recompute = nullptr) : m_recompute(recompute) { SetFillView(this); }
    ~TestFillView() override { SetFillView(nullptr); }
    TestFillView(const TestFillView&) = delete;
    TestFillView& operator=(const TestFillView&) = delete;

    void PartChanged(CDesignObject* part, const QString& text) override
    {
        m_notices.emplace_back(part, text);
        for (int i = 0; m_recompute && i < m_recompute->GetCount(); ++i)
            m_recompute->GetObjectAt(i)->SetValue(part, text, kPartChangedMessage);
    }
    QImage BackgroundPicture() const override { return m_picture; }

    std::vector<std::pair<CDesignObject*, QString>> m_notices;
    QImage m_picture;

private:
    CFormDoc* m_recompute;
};

class RecordingLogSink : public IPrintLogSink {
public:
    RecordingLogSink() { SetPrintLogSink(this); }
    ~RecordingLogSink() override { SetPrintLogSink(nullptr); }
    RecordingLogSink(const RecordingLogSink&) = delete;
    RecordingLogSink& operator=(const RecordingLogSink&) = delete;
    void WriteLine(const QString& line) override { m_lines << line; }
    QStringList m_lines;
};

// Screen text measured by the fixed rule while it lives.
class FixedScreenText {
public:
    FixedScreenText() { Dc::SetFixedScreenMetrics(true); }
    ~FixedScreenText() { Dc::SetFixedScreenMetrics(false); }
    FixedScreenText(const FixedScreenText&) = delete;
    FixedScreenText& operator=(const FixedScreenText&) = delete;
};

inline const QString kTestPrinter = QStringLiteral("LQ24");
inline const QString kTestPrinterModel = QStringLiteral("Epson 24-Pin Series");

// The open bill is printed on LQ24 on user-defined paper, upright, with the
// offsets 1.5 mm and 2.0 mm: parts print 15 and 20 template units further up
// and left.
class PrinterSetup {
public:
    PrinterSetup()
    {
        SetPrinterModelLookup([](const QString& name) -> std::optional<QString> {
            if (name == kTestPrinter)
                return kTestPrinterModel;
            return std::nullopt;
        });
        for (const auto& [key, value] : std::vector<std::pair<QString, QString>>{
                 {"PAPER", "256"}, {"Box", "0"}, {"VERTLeftEdge", "1.5"}, {"VERTTopEdge", "2.0"}})
            Profile::WriteString(PrinterIniPath(), kTestPrinterModel, key, value);
        OpenBillPrintInfo bill;
        bill.pageWidth = 2000;
        bill.pageHeight = 1000;
        bill.feedDirection = OpenBillPrintInfo::kUpright;
        bill.printerName = kTestPrinter;
        SetOpenBillPrintInfoProvider([bill] { return bill; });
    }
    ~PrinterSetup()
    {
        SetPrinterModelLookup({});
        SetOpenBillPrintInfoProvider({});
    }
    PrinterSetup(const PrinterSetup&) = delete;
    PrinterSetup& operator=(const PrinterSetup&) = delete;

private:
    TempProgram m_program;
};

// A dot-matrix page of 360 x 180 dpi that only records, text by the fixed rule.
inline std::unique_ptr<Dc> DotMatrixPage()
{
    auto dc = std::make_unique<Dc>(360, 180, CSize(2880, 1980));
    dc->SetFixedTextMetrics(true);
    return dc;
}

// A recording screen-like context (the preview), text by the fixed rule.
inline std::unique_ptr<Dc> PreviewPage()
{
    auto dc = std::make_unique<Dc>(96, 96, CSize(), CRect(), false);
    dc->SetFixedTextMetrics(true);
    return dc;
}

inline std::vector<DcRecord> TextRecords(const Dc& dc)
{
    std::vector<DcRecord> out;
    for (const DcRecord& r : dc.Records()) {
        if (r.kind == DcOp::DrawText)
            out.push_back(r);
    }
    return out;
}
