// One full repaint of the bill view in the real main window: the program
// started as a user starts it (the login answered as the administrator) on a
// fresh account set, which opens the set's sample cheque 样张.che in fill mode,
// on an offscreen screen of 1920 x 1080. Each iteration repaints the whole
// viewport now (page, parts and the parts' input windows, into the window's
// backing store and out), at 100 % and at whole page, the zoom set by the
// view's own zoom commands. RenderToImage draws the same through the same
// paint code into an image instead of the window.

#include "BenchStart.h"

#include "app/CChequeApp.h"
#include "controls/FontSetup.h"
#include "platform/ChineseUi.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CMainFrame.h"
#include "view/ViewCommandIds.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Counts the paints the viewport receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

CChequeView* ZoomedView(benchmark::State& state, int zoomCommand)
{
    CChequeView* view = GetChequeView();
    if (!view) {
        state.SkipWithError("no bill view");
        return nullptr;
    }
    view->OnCommand(zoomCommand);
    QCoreApplication::processEvents();
    return view;
}

void SetCounters(benchmark::State& state, CChequeView* view)
{
    state.counters["zoom_pct"] = g_dZoom * 100;
    state.counters["width"] = view->viewport()->width();
    state.counters["height"] = view->viewport()->height();
    state.counters["parts"] = view->GetDocument().GetFormDoc().GetCount();
}

void Repaint(benchmark::State& state, int zoomCommand)
{
    CChequeView* view = ZoomedView(state, zoomCommand);
    if (!view)
        return;
    QWidget* viewport = view->viewport();
    PaintCounter paints(viewport);
    for (auto _ : state)
        viewport->repaint();
    SetCounters(state, view);
    // 1 when every iteration painted the view.
    state.counters["paints_per_repaint"] = double(paints.Count()) / double(state.iterations());
}

void RenderToImage(benchmark::State& state, int zoomCommand)
{
    CChequeView* view = ZoomedView(state, zoomCommand);
    if (!view)
        return;
    QWidget* viewport = view->viewport();
    QImage image(viewport->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        viewport->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    SetCounters(state, view);
}

} // namespace

int main(int argc, char** argv)
{
    // A program folder, system folder and settings store of its own.
    QTemporaryDir folders;
    for (const char* name : {"home", "system", "config", "data"})
        QDir().mkpath(folders.filePath(QLatin1String(name)));
    qputenv("VELLIX_HOME", folders.filePath(QStringLiteral("home")).toUtf8());
    qputenv("VELLIX_SYSTEM_DIR", folders.filePath(QStringLiteral("system")).toUtf8());
    qputenv("XDG_CONFIG_HOME", folders.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", folders.filePath(QStringLiteral("data")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", OffscreenPlatformWithScreen(folders.path()));

    ApplyProgramFontConfig();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellix"));
    InstallChineseUi();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    if (!PrepareBenchAccountSet())
        return 1;
    AnswerLoginAsAdministrator();
    if (!theApp.InitInstance({}) || !GetChequeView()) {
        std::fprintf(stderr, "view_bench: start-up did not complete\n");
        return 1;
    }
    const QString bill = theApp.Document()->GetPathName();
    if (!bill.endsWith(QStringLiteral("/样张.che")) || GetChequeView()->GetViewMode() != kModeFill) {
        std::fprintf(stderr, "view_bench: not the sample cheque in fill mode: %s\n", qPrintable(bill));
        return 1;
    }
    QCoreApplication::processEvents();

    benchmark::RegisterBenchmark("Repaint/Zoom100", Repaint, int(ViewCmd::kZoom100))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Repaint/WholePage", Repaint, int(ViewCmd::kZoomWholePage))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RenderToImage/Zoom100", RenderToImage, int(ViewCmd::kZoom100))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RenderToImage/WholePage", RenderToImage, int(ViewCmd::kZoomWholePage))
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theApp.ExitInstance();
    return 0;
}
