// Template files: the whole template with its parts read from the bytes,
// then drawn on the screen, previewed and printed on a recording context
// (which measures text by a fixed rule, so no fonts are needed), and
// written back.

#include "FuzzSupport.h"
#include "core/PrinterSettings.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/IBillView.h"
#include "platform/Dc.h"

#include <QWidget>

namespace {

// The bill view the parts ask for their window, zoom and scroll position.
class FuzzBillView : public IBillView {
public:
    QWidget* Window() const override { return m_window.get(); }
    CFormDoc* Template() const override { return &m_doc; }
    double Zoom() const override { return 1.0; }
    int PageOffset() const override { return 0; }
    CPoint ScrollPosition() const override { return CPoint(); }
    void Invalidate() override {}
    void InvalidateRect(const CRect&) override {}
    void MarkRulers(const CRect&) override {}

    std::unique_ptr<QWidget> m_window = std::make_unique<QWidget>();
    mutable CFormDoc m_doc;
};

FuzzBillView* view = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    // A fixed printer, so that printing never asks the print system.
    SetPrinterModelLookup([](const QString&) -> std::optional<QString> { return QStringLiteral("Fuzz Printer"); });
    SetOpenBillPrintInfoProvider([] {
        OpenBillPrintInfo info;
        info.printerName = QStringLiteral("Fuzz");
        return info;
    });
    view = new FuzzBillView;  // lives as long as the process
    SetBillView(view);
    Dc::SetFixedScreenMetrics(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFormDoc& doc = view->m_doc;
    if (!doc.LoadFromBytes(fuzz::Bytes(data, size)))
        return 0;
    Dc screen(96, 96, CSize(), CRect(), false);
    screen.SetFixedTextMetrics(true);
    doc.DrawObjects(screen);
    Dc printer(180, 180, CSize(1440, 990));
    printer.SetFixedTextMetrics(true);
    for (int i = 0; i < doc.GetCount(); ++i) {
        CDesignObject* part = doc.GetObjectAt(i);
        part->DrawPreview(screen);
        part->Print(printer);
        part->Print(screen);
    }
    doc.SaveToBytes();
    doc.DeleteContents();
    return 0;
}
