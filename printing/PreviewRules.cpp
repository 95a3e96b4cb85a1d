/*
 * Computes page sizes, zoom factors, scroll-bar ranges and page positions from its arguments
 * alone, keeping no state. ZoomOf() gives the factor Zoomed() takes, and ScrollPage() works with
 * the maximum and page step that ScrollBarFor() sets. Conversions to int cut towards zero.
 */
#include "printing/PreviewRules.h"

#include "core/Scaling.h"

#include <algorithm>

namespace PreviewRules {

QStringList ZoomItems()
{
    return {QStringLiteral("整页"), QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"),
            QStringLiteral("75%"),  QStringLiteral("50%"),  QStringLiteral("40%"),  QStringLiteral("30%"),
            QStringLiteral("25%"),  QStringLiteral("20%"),  QStringLiteral("15%"),  QStringLiteral("10%"),
            QStringLiteral("5%"),   QStringLiteral("2%"),   QStringLiteral("1%")};
}

CSize PageAt100(CSize tenths)
{
    return CSize(int(tenths.cx * kScreenUnitsPerTemplateUnit), int(tenths.cy * kScreenUnitsPerTemplateUnit));
}

CSize PrinterPageTenths(int physicalWidth, int physicalHeight, int dpiX, int dpiY)
{
    const double sx = dpiX * kInchesPerTemplateUnit;
    const double sy = dpiY * kInchesPerTemplateUnit;
    // A resolution of 0 gives an empty page instead of a division by zero.
    if (sx <= 0.0 || sy <= 0.0)
        return CSize(0, 0);
    return CSize(int(physicalWidth / sx), int(physicalHeight / sy));
}

double ZoomOf(int item, const QStringList& items, CSize client, CSize page)
{
    if (item == kFitPageItem) {
        // The smaller ratio wins so that both directions fit. A client of 400 x 900 and a page of
        // 790 x 1190 give 400 / 800 = 0.5 and 900 / 1200 = 0.75, so the zoom is 0.5.
        const double across = double(client.cx) / (page.cx + kContentAllowance);
        const double down = double(client.cy) / (page.cy + kContentAllowance);
        return std::min(across, down);
    }
    if (item < 0 || item >= items.size())
        return 1.0;
    // The number at the start of the text.
    const QString& text = items[item];
    int digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    return text.left(digits).toInt() * 0.01;
}

CSize Zoomed(CSize page, double zoom) { return CSize(int(page.cx * zoom), int(page.cy * zoom)); }

ScrollBar ScrollBarFor(int client, int content)
{
    ScrollBar bar;
    bar.visible = client < content;
    // Whole client areas in the content. Client 300 and content 700 give step 2, maximum 200 and
    // page step 300 * 2 * 100 / 700 = 85. Content smaller than the client gives 0 for all three.
    const int step = content / std::max(client, 1);
    bar.maximum = step * kScrollUnits;
    bar.pageStep = content > 0 ? int(qint64(client) * step * kScrollUnits / content) : 0;
    return bar;
}

int ScrollPage(ScrollAction action, int& position, int newPosition, const ScrollBar& bar, int pageEdge,
               int pageExtent, int container)
{
    const int farEdge = container - kPageMargin - pageExtent;   // the page's far edge 5 pixels inside
    // Pixels the page moves per bar unit, cut: an extent of 900 over a maximum of 200 moves 4.
    const int stride = bar.maximum > 0 ? pageExtent / bar.maximum : 0;
    const int old = position;
    switch (action) {
    case ScrollAction::LineBack:
    case ScrollAction::PageBack:
        position = std::max(0, old - 1);
        // The position before the step decides, since position has already been changed.
        if (old <= 0)
            return kPageMargin;
        return pageEdge + stride;
    case ScrollAction::LineForward:
    case ScrollAction::PageForward:
        position = std::min(bar.maximum, old + 1);
        // With maximum 200 and page step 85, a step from 115 or beyond puts the page at its far
        // edge.
        if (old >= bar.maximum - bar.pageStep)
            return farEdge;
        return pageEdge - stride;
    case ScrollAction::Thumb:
        position = newPosition;
        if (newPosition <= 0)
            return kPageMargin;
        // Dragging from 20 to 60 with maximum 200 and extent 900 moves the page back by 40 * 900 /
        // 200 = 180 pixels.
        if (newPosition < bar.maximum - bar.pageStep)
            return bar.maximum > 0 ? pageEdge - int(qint64(newPosition - old) * pageExtent / bar.maximum) : pageEdge;
        return farEdge;
    case ScrollAction::Top:
    case ScrollAction::Bottom:
    case ScrollAction::End:
        return pageEdge;
    }
    return pageEdge;
}

} // namespace PreviewRules

namespace PreviewRules {
double IsotropicScale(CSize window, CSize viewport)
{
    if (window.cx <= 0 || window.cy <= 0)
        return 1.0;
    return std::min(double(viewport.cx) / window.cx, double(viewport.cy) / window.cy);
}
} // namespace PreviewRules
