#include "printing/CPictureStatic.h"

#include "core/Paths.h"
#include "platform/Messages.h"
#include "printing/CPictureViewDlg.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

const QString CPictureStatic::kMissingText = QStringLiteral("缺少相应的图文件");
const QString CPictureStatic::kTooltipText = QStringLiteral("单击图片可放大");

CPictureStatic::CPictureStatic(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setToolTip(kTooltipText);
}

CPictureStatic::~CPictureStatic() = default;

QImage CPictureStatic::LoadPicture(const QString& path, qint64* fileLength)
{
    if (fileLength)
        *fileLength = 0;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.readAll();
    if (fileLength)
        *fileLength = bytes.size();
    return QImage::fromData(bytes);
}

void CPictureStatic::DrawPicture(QPainter& painter, const QRect& rect, const QImage& picture, bool fileExists)
{
    painter.fillRect(rect, Qt::white);
    if (!fileExists) {
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, kMissingText);
        return;
    }
    if (!picture.isNull())
        painter.drawImage(rect, picture);
}

void CPictureStatic::SetPicture(const QString& path)
{
    m_strPath = path;
    m_picture = LoadPicture(path, &m_nFileLength);
    update();
}

void CPictureStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawPicture(painter, rect(), m_picture, FileExists(m_strPath));
}

void CPictureStatic::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT PictureHover(1);
    QWidget::mouseMoveEvent(event);
}

void CPictureStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_picture.isNull()) {
        QWidget::mousePressEvent(event);
        return;
    }
    Q_EMIT PictureHover(0);
    CPictureViewDlg view(m_picture, this);
    RunModal(view);
}
