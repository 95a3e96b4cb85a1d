#pragma once
// The page background of the bill view at screen size: the template's
// background colour with its background picture stretched over it, once
// plain and once with the grid dots of the design page. Rendered when the
// zoom, the page or the background changes and only stretched on a paint;
// the grid image only once a paint needs it (fill mode never does).

#include "platform/Geometry.h"

#include <QImage>

class CFormDoc;

class PageBitmaps {
public:
    // Grid dots every 2 mm of the template, in black.
    static constexpr int kGridStep = 20;
    static constexpr COLORREF kGridColor = RGB(0, 0, 0);

    // The page in client pixels at the zoom, its corner at (0, 0).
    static CRect PageRect(int pageWidth, int pageHeight, double zoom);

    // Renders the plain image from the template; the grid image follows on first use.
    void Build(const CFormDoc& doc, double zoom);

    // Sets a pixel of the colour at every template point whose coordinates
    // are multiples of the steps, scaled by the zoom and shifted to the
    // rectangle's corner, while inside the rectangle.
    static void DrawGridDots(QImage& image, const CRect& rect, COLORREF color, int xStep, int yStep, double zoom);

    const QImage& Page() const { return m_page; }
    const QImage& PageGrid() const;
    // The image a paint stretches: the grid image only in design mode with the grid on.
    const QImage& ForMode(int mode, bool showGrid) const { return mode == 0 && showGrid ? PageGrid() : m_page; }
    // Whether the grid image of the last build has been made.
    bool GridMade() const { return m_gridMade; }
    // How many times Build has rendered the page.
    int Builds() const { return m_builds; }

private:
    QImage m_page;
    double m_zoom = 1.0;
    int m_builds = 0;
    mutable QImage m_pageGrid;
    mutable bool m_gridMade = false;
};
