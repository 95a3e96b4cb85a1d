/*
 * Shows at most one start-up picture and takes it away again after a timeout or a key or
 * mouse-button press. ShowSplash builds the window; Create loads the picture, places it, starts
 * the timer and hooks the application's event filter. Timer and filter both end in
 * HideSplashScreen, which stops them and closes the window. The state they share is the enable
 * flag and a guarded pointer to the window shown.
 */
#include "controls/CSplashWnd.h"

#include "controls/Palette.h"
#include "platform/Folders.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

#include <memory>

namespace {

constexpr int kBuiltInWidth = 400;
constexpr int kBuiltInHeight = 240;
constexpr int kBuiltInBand = 56;
constexpr int kTitlePixels = 36;

} // namespace

bool CSplashWnd::s_bShowSplash = false;
QPointer<CSplashWnd> CSplashWnd::s_pSplashWnd;

CSplashWnd::CSplashWnd(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CSplashWnd::~CSplashWnd()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (s_pSplashWnd == this)
        s_pSplashWnd = nullptr;
}

void CSplashWnd::EnableSplash(bool enable) { s_bShowSplash = enable; }

bool CSplashWnd::SwitchedOffByFile()
{
    // Only the file's existence counts, so an empty one is enough. ShowSplash does not ask here; a
    // caller has to pass the answer on through EnableSplash.
    return QFileInfo::exists(ProgramFolder() + '/' + QString::fromLatin1(kSwitchOffFile));
}

QImage CSplashWnd::BuiltInPicture()
{
    QImage image(kBuiltInWidth, kBuiltInHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(0, kBuiltInHeight - kBuiltInBand, kBuiltInWidth, kBuiltInBand), ToQColor(Palette::kLightBlue));
    p.setPen(ToQColor(Palette::kFrame));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so it is
    // shrunk by one to keep them inside the image.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    QFont title = p.font();
    title.setPixelSize(kTitlePixels);
    title.setBold(true);
    p.setFont(title);
    p.setPen(ToQColor(Palette::kDarkBlue));
    p.drawText(QRect(0, 0, kBuiltInWidth, kBuiltInHeight - kBuiltInBand), Qt::AlignCenter, QStringLiteral("Vellix"));
    p.fillRect(QRect(0, kBuiltInHeight - kBuiltInBand - 3, kBuiltInWidth, 3), ToQColor(Palette::kOrange));
    return image;
}

QImage CSplashWnd::LoadPicture()
{
    const QString path = ProgramFolder() + '/' + QString::fromLatin1(kPictureFile);
    if (!QFileInfo(path).isFile())
        return BuiltInPicture();
    // The file is a bitmap whatever its name says.
    QImageReader reader(path, "bmp");
    // With content detection left on, the reader would fall back to other formats, and a file that
    // is no bitmap could still load.
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

bool CSplashWnd::Create(QWidget* parent)
{
    m_bitmap = LoadPicture();
    if (m_bitmap.isNull())
        return false;
    resize(m_bitmap.size());
    // Centred on the screen of the window it belongs to.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect r(QPoint(0, 0), m_bitmap.size());
        r.moveCenter(screen->geometry().center());
        move(r.topLeft());
    }
    m_nTimer = startTimer(kShowMilliseconds);
    // Every event of the program passes the splash first while it is shown.
    qApp->installEventFilter(this);
    show();
    // Paints at once instead of waiting for the event loop to deliver a paint event.
    repaint();
    return true;
}

void CSplashWnd::ShowSplash(QWidget* parent)
{
    if (!s_bShowSplash || s_pSplashWnd)
        return;
    // Until release this pointer owns the window, so a failed Create deletes it. make_unique could
    // not reach the private constructor.
    auto splash = std::unique_ptr<CSplashWnd>(new CSplashWnd(parent));
    if (!splash->Create(parent))
        return;
    // From here the window deletes itself when it closes.
    s_pSplashWnd = splash.release();
}

void CSplashWnd::HideSplashScreen()
{
    CSplashWnd* splash = s_pSplashWnd.data();
    if (!splash)
        return;
    // Cleared before close, so that an event arriving while the window closes finds no splash and
    // cannot start the hiding a second time.
    s_pSplashWnd = nullptr;
    if (splash->m_nTimer)
        splash->killTimer(splash->m_nTimer);
    splash->m_nTimer = 0;
    qApp->removeEventFilter(splash);
    QWidget* parent = splash->parentWidget();
    splash->close();
    if (parent)
        parent->window()->update();
}

bool CSplashWnd::FilterMessage(QEvent* event)
{
    if (!s_pSplashWnd)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        HideSplashScreen();
        return true;
    default:
        return false;
    }
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event)
{
    // Each event is seen once: at its widget, not again at the window it passes.
    if (!watched->isWidgetType())
        return false;
    return FilterMessage(event);
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_bitmap);
}

void CSplashWnd::timerEvent(QTimerEvent*)
{
    // Any timer ends the splash.
    HideSplashScreen();
}
