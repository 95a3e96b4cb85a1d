#include "view/ZoomRules.h"

#include "core/Scaling.h"

#include <algorithm>
#include <cmath>

const ZoomLevel* ZoomRules::LevelOf(int commandId)
{
    for (const ZoomLevel& level : kZoomLevels)
        if (level.commandId == commandId)
            return &level;
    return nullptr;
}

QString ZoomRules::ZoomText(double templateZoom)
{
    if (templateZoom == 0.0)
        return QStringLiteral("整页");
    return QString::number(int(templateZoom * 100)) + QLatin1Char('%');
}

CSize ZoomRules::ScaledPage(int pageWidth, int pageHeight)
{
    POINT p{pageWidth, pageHeight};
    ScalePointToScreen(p);
    return CSize(p.x, p.y);
}

double ZoomRules::WholePageZoom(CSize scaledPage, CSize area)
{
    if (scaledPage.cx == 0 || scaledPage.cy == 0)
        return 1.0;
    const double fx = double(area.cx) / scaledPage.cx;
    const double fy = double(area.cy) / scaledPage.cy;
    return fx > fy ? fy : fx;
}

CSize ZoomRules::FirstLayoutArea(CSize screen, TreePaneDock dock)
{
    CSize area(screen.cx, screen.cy - kFirstLayoutHeightTaken);
    if (dock == TreePaneDock::LeftOrRight)
        area.cx -= kTreePaneExtent;
    else if (dock == TreePaneDock::TopOrBottom)
        area.cy -= kTreePaneExtent;
    return area;
}

CSize ZoomRules::ZoomScrollSize(CSize scaledPage, double zoom, int mode, CPoint rulerOrigin)
{
    const CPoint zoomed = ScalePoint(scaledPage.cx, scaledPage.cy, zoom);
    CSize size(zoomed.x, zoomed.y);
    if (mode == 0) {
        size.cx += kScrollMargin - rulerOrigin.x;
        size.cy += kScrollMargin - rulerOrigin.y;
    }
    return size;
}

CSize ZoomRules::ModeScrollSize(CSize scaledPage, double zoom, int mode, CPoint rulerOrigin)
{
    if (mode == 2 || mode == 3)
        return CSize(0, 0);
    const CPoint zoomed = ScalePoint(scaledPage.cx, scaledPage.cy, zoom);
    CSize size(zoomed.x + kScrollMargin, zoomed.y + kScrollMargin);
    if (mode == 0) {
        size.cx -= rulerOrigin.x;
        size.cy -= rulerOrigin.y;
    }
    return size;
}

CSize ZoomRules::CommandScrollSize(int pageWidth, int pageHeight, double zoom, int mode, CPoint rulerOrigin)
{
    const CPoint zoomed = ScalePoint(pageWidth, pageHeight, zoom);
    const CPoint scaled = ScalePoint(zoomed.x, zoomed.y, kScreenUnitsPerTemplateUnit);
    CSize size(scaled.x + kScrollMargin, scaled.y + kScrollMargin);
    if (mode == 0) {
        size.cx -= rulerOrigin.x;
        size.cy -= rulerOrigin.y;
    }
    return size;
}

ZoomRules::Markers ZoomRules::RulerMarkers(int left, int right, int top, int bottom)
{
    const int l = std::max(left, kMarkerMinimum);
    const int r = std::max(right, l);
    const int t = std::max(top, kMarkerMinimum);
    const int b = std::max(bottom, t);
    return {CRect(l, kMarkerStripStart, r, kMarkerStripEnd), CRect(kMarkerStripStart, t, kMarkerStripEnd, b)};
}
