#include "view/Rulers.h"

#include "core/Scaling.h"
#include "platform/Dc.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace {
COLORREF RulerColorOf(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// The desktop's colours standing in for the system's button and scroll-bar colours.
struct RulerColors {
    COLORREF highlight;
    COLORREF face;
    COLORREF shadow;
};

RulerColors SystemColors()
{
    const QPalette palette = QGuiApplication::palette();
    return {RulerColorOf(palette.color(QPalette::Light)), RulerColorOf(palette.color(QPalette::Midlight)),
            RulerColorOf(palette.color(QPalette::Dark))};
}
} // namespace

std::vector<RulerTick> Rulers::Ticks(int pageStart, int pageExtent, double zoom)
{
    std::vector<RulerTick> ticks;
    const double factor = zoom * kScreenUnitsPerTemplateUnit;
    if (factor <= 0)
        return ticks;
    for (int i = 0;; ++i) {
        const int offset = ScalePoint(i * kTickUnits, 0, factor).x;
        if (offset > pageExtent)
            break;
        const int pos = pageStart + offset;
        if (pos < kThickness)
            continue;
        const int length = i % 10 == 0 ? kCentimetreTick : i % 5 == 0 ? kHalfTick : kMillimetreTick;
        ticks.push_back({pos, length, i % 10 == 0 ? i / 10 : -1});
    }
    return ticks;
}

void Rulers::Draw(Dc& dc, CPoint pageOrigin, CSize client, CSize page, double zoom, bool labels)
{
    const RulerColors colors = SystemColors();
    const int saved = dc.SaveDC();

    // Bars, framed and filled, with a shadow line along their inner edges.
    const CRect topBar(0, 0, kBarLength, kThickness);
    const CRect leftBar(0, 0, kThickness, kBarLength);
    for (const CRect& bar : {topBar, leftBar}) {
        dc.FrameRect(bar, DcBrush::Solid(colors.highlight));
        CRect inner = bar;
        inner.DeflateRect(1, 1);
        dc.FillSolidRect(inner, colors.face);
    }
    dc.SelectPen(DcPen{PS_SOLID, 1, colors.shadow});
    dc.MoveTo(0, kThickness - 1);
    dc.LineTo(kBarLength, kThickness - 1);
    dc.MoveTo(kThickness - 1, 0);
    dc.LineTo(kThickness - 1, kBarLength);

    // White scale strips over the whole client width and height, a shadow
    // line along their outer edges.
    dc.FillSolidRect(CRect(1, kStripStart + 1, client.cx - 1, kStripEnd - 1), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(kStripStart + 1, 1, kStripEnd - 1, client.cy - 1), RGB(255, 255, 255));
    dc.MoveTo(0, kStripStart);
    dc.LineTo(client.cx, kStripStart);
    dc.MoveTo(kStripStart, 0);
    dc.LineTo(kStripStart, client.cy);

    // Base lines along the page.
    dc.SelectPen(DcPen{PS_SOLID, 1, RGB(0, 0, 0)});
    dc.MoveTo(std::max(pageOrigin.x, kThickness), kBaseLine);
    dc.LineTo(std::max(pageOrigin.x + page.cx, kThickness), kBaseLine);
    dc.MoveTo(kBaseLine, std::max(pageOrigin.y, kThickness));
    dc.LineTo(kBaseLine, std::max(pageOrigin.y + page.cy, kThickness));

    LOGFONT font;
    font.lfHeight = -(kLabelPoints * dc.GetDeviceCaps(LOGPIXELSY) / 72);
    font.lfFaceName = QStringLiteral("宋体");
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));

    for (const RulerTick& tick : Ticks(pageOrigin.x, page.cx, zoom)) {
        dc.MoveTo(tick.pos, kBaseLine);
        dc.LineTo(tick.pos, kBaseLine - tick.length);
        if (labels && tick.label >= 0) {
            dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
            dc.TextOut(tick.pos - kLabelLeftShift, kLabelLine, QString::number(tick.label));
        }
    }
    for (const RulerTick& tick : Ticks(pageOrigin.y, page.cy, zoom)) {
        dc.MoveTo(kBaseLine, tick.pos);
        dc.LineTo(kBaseLine - tick.length, tick.pos);
        if (labels && tick.label >= 0) {
            dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
            dc.TextOut(kLabelLine, tick.pos, QString::number(tick.label));
        }
    }
    dc.RestoreDC(saved);
}
