#include "printing/CPictureViewDlg.h"

#include "printing/CPictureStatic.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

// The view is at most this share of the screen, so its frame stays reachable.
constexpr double kMaxScreenShare = 0.9;
// A picture smaller than this is shown at this size, so it is worth a look.
constexpr int kMinViewSide = 200;

} // namespace

CPictureViewDlg::CPictureViewDlg(const QImage& picture, QWidget* parent) : QDialog(parent), m_picture(picture)
{
    setWindowTitle(QString());
    QSize size = m_picture.size().expandedTo(QSize(kMinViewSide, kMinViewSide));
    QRect desktop(0, 0, 1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        desktop = screen->availableGeometry();
    const QSize limit(int(desktop.width() * kMaxScreenShare), int(desktop.height() * kMaxScreenShare));
    size = size.boundedTo(limit);
    resize(size);
    move(desktop.center() - QPoint(size.width() / 2, size.height() / 2));
}

CPictureViewDlg::~CPictureViewDlg() = default;

void CPictureViewDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CPictureStatic::DrawPicture(painter, rect(), m_picture, true);
}
