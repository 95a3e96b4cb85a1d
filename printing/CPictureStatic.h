#pragma once
// A picture of the printer dialogs that enlarges on a click: it shows a JPEG
// or bitmap file stretched over the whole control (the aspect ratio is not
// kept), "缺少相应的图文件" when the file is missing, and white when the file
// is not a picture. While the mouse moves over it, it tells its dialog so
// (PictureHover(1)) and shows the tooltip "单击图片可放大"; a left click on a
// loaded picture tells the dialog (PictureHover(0)) and opens the enlarged
// view, CPictureViewDlg.

#include <QImage>
#include <QString>
#include <QWidget>

class CPictureStatic : public QWidget {
    Q_OBJECT

public:
    static const QString kMissingText;
    static const QString kTooltipText;

    explicit CPictureStatic(QWidget* parent = nullptr);
    ~CPictureStatic() override;

    // Stores the path, loads the picture (a failed load leaves none) and repaints.
    void SetPicture(const QString& path);
    const QString& GetPicturePath() const { return m_strPath; }
    bool HasPicture() const { return !m_picture.isNull(); }
    const QImage& Picture() const { return m_picture; }
    // The picture's size in pixels and the file's length; 0 without a picture.
    int PictureWidth() const { return m_picture.width(); }
    int PictureHeight() const { return m_picture.height(); }
    qint64 FileLength() const { return m_nFileLength; }

    // The picture file of a path, read whole; a null image when the file
    // cannot be read or is not a picture.
    static QImage LoadPicture(const QString& path, qint64* fileLength = nullptr);
    // Fills rect white and draws the picture stretched over it, or the
    // missing-file text when the file is not there.
    static void DrawPicture(QPainter& painter, const QRect& rect, const QImage& picture, bool fileExists);

Q_SIGNALS:
    // 1 while the mouse moves over the picture, 0 just before the enlarged
    // view opens.
    void PictureHover(int hover);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_strPath;
    QImage m_picture;
    qint64 m_nFileLength = 0;
};
