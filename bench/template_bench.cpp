// Bill templates of 10, 100 and 1,000 parts: opening one (reading the file's
// bytes, the in-place windows made under a bill view) and printing one bill
// (every part onto a recording context at a dot-matrix resolution, and one
// page to a PDF printer).
//
// The parts are laid out as on a cheque: input fields with fitted fonts,
// drop-downs, labels, dates, amount boxes, check boxes, frames and lines, in
// rows across the page, with a spread of font sizes and faces.

#include "BenchSupport.h"
#include "core/PrinterSettings.h"
#include "model/CDesignCheckBox.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignEdit.h"
#include "model/CDesignLabel.h"
#include "model/CDesignLine.h"
#include "model/CDesignRect.h"
#include "model/CFormDoc.h"
#include "model/IBillView.h"
#include "platform/Dc.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A bill view for the parts' in-place windows.
class BenchView : public IBillView {
public:
    BenchView() : m_window(std::make_unique<QWidget>()) { SetBillView(this); }
    ~BenchView() override
    {
        m_doc.DeleteContents();
        SetBillView(nullptr);
    }
    QWidget* Window() const override { return m_window.get(); }
    CFormDoc* Template() const override { return &m_doc; }
    double Zoom() const override { return 1.0; }
    int PageOffset() const override { return 0; }
    CPoint ScrollPosition() const override { return CPoint(); }
    void Invalidate() override {}
    void InvalidateRect(const CRect&) override {}
    void MarkRulers(const CRect&) override {}
    CFormDoc& Doc() { return m_doc; }

private:
    std::unique_ptr<QWidget> m_window;
    mutable CFormDoc m_doc;
};

const QString kFaces[] = {QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体")};
const QString kValues[] = {QStringLiteral("北京远景贸易有限公司"), QStringLiteral("12345.67"),
                           QStringLiteral("货款"), QStringLiteral("Account 6222 0210 0100 1234 567")};

// The part of row i: its kind by place, a screen box in a row of the page.
std::unique_ptr<CDesignObject> MakePart(int i)
{
    const int column = i % 5;
    const int row = i / 5;
    const CRect box(20 + column * 140, 20 + (row % 40) * 22, 20 + column * 140 + 120 + (i % 3) * 6,
                    20 + (row % 40) * 22 + 16 + (i % 4) * 2);
    LOGFONT font;
    font.lfHeight = 30 + (i * 7) % 31;   // 3 to 6 mm
    font.lfWeight = i % 4 == 0 ? 700 : 400;
    font.lfFaceName = kFaces[i % 3];
    std::unique_ptr<CDesignObject> part;
    switch (i % 10) {
    case 0:
    case 1:
    case 2: part = std::make_unique<CDesignEdit>(box); break;
    case 3:
    case 4: part = std::make_unique<CDesignDropdown>(box); break;
    case 5: part = std::make_unique<CDesignLabel>(box); break;
    case 6: part = std::make_unique<CDesignDate>(box); break;
    case 7: part = std::make_unique<CDesignCurrency>(CRect(box.left, box.top, box.left + 240, box.top + 30)); break;
    case 8: part = i % 20 == 8 ? std::unique_ptr<CDesignObject>(std::make_unique<CDesignRect>(box))
                               : std::make_unique<CDesignCheckBox>(box);
        break;
    default: part = std::make_unique<CDesignLine>(box.left, box.bottom, box.right, box.bottom); break;
    }
    part->SetFont(font);
    part->m_strName = QStringLiteral("Part%1").arg(i);
    if (auto* label = dynamic_cast<CDesignLabel*>(part.get()))
        label->SetText(kValues[i % 4]);
    return part;
}

QByteArray TemplateBytes(int parts)
{
    BenchView view;
    CFormDoc& doc = view.Doc();
    doc.m_nPageWidth = 2000;
    doc.m_nPageHeight = 1000;
    doc.m_nFeedDirection = kFeedUpright;
    for (int i = 0; i < parts; ++i)
        doc.InsertObject(MakePart(i));
    return doc.SaveToBytes();
}

// The printer for the open bill, with offsets of its own in printer.ini.
class BenchPrinter {
public:
    BenchPrinter()
    {
        qputenv("VELLIX_SYSTEM_DIR", m_dir.path().toUtf8());
        const QString model = QStringLiteral("Epson 24-Pin Series");
        SetPrinterModelLookup([model](const QString& name) -> std::optional<QString> {
            if (name == "LQ24")
                return model;
            return std::nullopt;
        });
        for (const auto& [key, value] : {std::pair{"PAPER", "256"}, {"Box", "0"}, {"VERTLeftEdge", "1.5"},
                                         {"VERTTopEdge", "-2.0"}})
            Profile::WriteString(PrinterIniPath(), model, key, value);
        OpenBillPrintInfo bill;
        bill.pageWidth = 2000;
        bill.pageHeight = 1000;
        bill.feedDirection = OpenBillPrintInfo::kUpright;
        bill.printerName = "LQ24";
        SetOpenBillPrintInfoProvider([bill] { return bill; });
    }
    ~BenchPrinter()
    {
        SetPrinterModelLookup({});
        SetOpenBillPrintInfoProvider({});
    }

private:
    QTemporaryDir m_dir;
};

void FillValues(CFormDoc& doc)
{
    for (int i = 0; i < doc.GetCount(); ++i) {
        CDesignObject* part = doc.GetObjectAt(i);
        if (dynamic_cast<CDesignEdit*>(part) || dynamic_cast<CDesignDropdown*>(part))
            part->SetText(kValues[i % 4]);
        else if (dynamic_cast<CDesignCurrency*>(part))
            part->SetText(QStringLiteral("12345.67"));
    }
}

void Open(benchmark::State& state)
{
    const QByteArray bytes = TemplateBytes(int(state.range(0)));
    BenchView view;
    for (auto _ : state) {
        if (!view.Doc().LoadFromBytes(bytes))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(view.Doc().GetCount());
    }
    state.counters["parts"] = double(view.Doc().GetCount());
}

// Every part of one bill onto a recording context of a 24-pin printer.
void PrintRecorded(benchmark::State& state)
{
    BenchPrinter printer;
    const QByteArray bytes = TemplateBytes(int(state.range(0)));
    BenchView view;
    view.Doc().LoadFromBytes(bytes);
    FillValues(view.Doc());
    for (auto _ : state) {
        PrintJobOffsets job;
        Dc dc(360, 180, CSize(2835, 1417));
        for (int i = 0; i < view.Doc().GetCount(); ++i)
            view.Doc().GetObjectAt(i)->Print(dc);
        benchmark::DoNotOptimize(dc.Records().size());
    }
}

// One bill as a one-page PDF job.
void PrintPdf(benchmark::State& state)
{
    BenchPrinter printer;
    QTemporaryDir dir;
    const QByteArray bytes = TemplateBytes(int(state.range(0)));
    BenchView view;
    view.Doc().LoadFromBytes(bytes);
    FillValues(view.Doc());
    for (auto _ : state) {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.filePath(QStringLiteral("bill.pdf")));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        PrintJobOffsets job;
        QPainter painter(&pdf);
        Dc dc(painter, 360, 180);
        for (int i = 0; i < view.Doc().GetCount(); ++i)
            view.Doc().GetObjectAt(i)->Print(dc);
        painter.end();
    }
}

} // namespace

BENCHMARK(Open)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(PrintRecorded)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(PrintPdf)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100)->Arg(1000);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
