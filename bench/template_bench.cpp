// Bill templates of 10, 100 and 1,000 parts: opening one (reading the file's
// bytes, the in-place windows made under a bill view) and printing one bill
// (every part onto a recording context at a dot-matrix resolution, and one
// page to a PDF printer).
//
// The parts are laid out as on a cheque: input fields with fitted fonts,
// drop-downs, labels, dates, amount boxes, check boxes, frames and lines, in
// rows across the page, with a spread of font sizes and faces. The odd
// templates hold the same kinds with random sizes (1 to 2,000 template units a
// side) and font heights (1 to the stored bound), from a fixed seed.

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
#include <random>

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

// Part i of an odd template: the kind as in MakePart, a random place, size and
// font height, fitting on for the drop-downs too, a text in the edits.
std::unique_ptr<CDesignObject> MakeOddPart(int i, std::mt19937& random)
{
    std::unique_ptr<CDesignObject> part = MakePart(i);
    std::uniform_int_distribution<int> side(1, 2000);
    std::uniform_int_distribution<int> place(0, 1000);
    std::uniform_int_distribution<int> height(1, CDesignObject::kMaxFontHeight);
    // Template units to the screen's (2.5 to 1), at least one.
    const auto screen = [](int units) { return std::max(1, units * 2 / 5); };
    const int left = screen(place(random));
    const int top = screen(place(random));
    part->SetScreenRect(CRect(left, top, left + screen(side(random)), top + screen(side(random))));
    LOGFONT font;
    part->GetFont(&font);
    font.lfHeight = height(random);
    part->SetFont(font);
    if (auto* dropdown = dynamic_cast<CDesignDropdown*>(part.get()))
        dropdown->m_bFitFont = 1;
    if (auto* edit = dynamic_cast<CDesignEdit*>(part.get()))
        edit->m_strDefault = kValues[i % 4];
    return part;
}

enum class Geometry { LaidOut, Odd };

QByteArray TemplateBytes(int parts, Geometry geometry = Geometry::LaidOut)
{
    BenchView view;
    CFormDoc& doc = view.Doc();
    doc.m_nPageWidth = 2000;
    doc.m_nPageHeight = 1000;
    doc.m_nFeedDirection = kFeedUpright;
    std::mt19937 random(20261218);
    for (int i = 0; i < parts; ++i)
        doc.InsertObject(geometry == Geometry::Odd ? MakeOddPart(i, random) : MakePart(i));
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

// Opens the template in the bill view as the view does in fill mode: the file
// read, every part's in-place window made, shown and placed with its font.
void Open(benchmark::State& state, Geometry geometry)
{
    const int parts = int(state.range(0));
    const QByteArray bytes = TemplateBytes(parts, geometry);
    BenchView view;
    view.Window()->resize(1600, 900);
    view.Window()->show();
    CFormDoc& doc = view.Doc();
    for (auto _ : state) {
        if (!doc.LoadFromBytes(bytes)) {
            state.SkipWithError("open failed");
            break;
        }
        doc.SetDisplayMode(kDisplayFill);
        for (int i = 0; i < doc.GetCount(); ++i)
            doc.GetObjectAt(i)->ShowChild(true);
        doc.RepositionChildren();
        benchmark::DoNotOptimize(doc.GetCount());
    }
    // Less than a user gets fails: every part read, every input part's window
    // shown in the view.
    int windows = 0;
    int inputs = 0;
    for (int i = 0; i < doc.GetCount(); ++i) {
        const CDesignObject* part = doc.GetObjectAt(i);
        if (dynamic_cast<const CDesignEdit*>(part) || dynamic_cast<const CDesignDropdown*>(part)) {
            ++inputs;
            windows += part->ChildWindow() && part->ChildWindow()->isVisible() ? 1 : 0;
        }
    }
    if (doc.GetCount() != parts || windows != inputs || inputs == 0)
        state.SkipWithError("the template did not open whole");
    state.counters["parts"] = double(doc.GetCount());
    state.counters["windows"] = double(windows);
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

BENCHMARK_CAPTURE(Open, laid_out, Geometry::LaidOut)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_CAPTURE(Open, odd, Geometry::Odd)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(PrintRecorded)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(PrintPdf)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100)->Arg(1000);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
