#pragma once
// The in-place window of an image part while a bill is filled in: paints the
// part's picture aligned, stretched or tiled over its client area.

#include "platform/Dc.h"

#include <QImage>
#include <QWidget>

class CImageWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 6110;

    explicit CImageWnd(QWidget* parent = nullptr);

    // A null image: nothing is painted.
    void SetBitmap(const QImage& bitmap);
    void SetAlign(int code) { m_nAlign = code; }
    void SetStretch(bool stretch) { m_bStretch = stretch; }
    void SetTile(bool tile) { m_bTile = tile; }
    const QImage& Bitmap() const { return m_bitmap; }

    // Where a w x h picture goes in a W x H client area by alignment code;
    // the picture is then copied one pixel higher.
    static CPoint PicturePosition(int code, int clientWidth, int clientHeight, int width, int height);

    // Paints the picture on dc (client coordinates).
    void Paint(Dc& dc);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_bitmap;
    std::int32_t m_nAlign = 0;
    bool m_bStretch = false;
    bool m_bTile = false;
};
