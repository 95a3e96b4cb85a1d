/*
 * Divides the payment-password field into regions and draws the grid and digits from them.
 * LayoutPassword does all the arithmetic; the two drawing functions only read its result, so
 * lines, labels and digits agree on every boundary.
 */
#include "model/PasswordLayout.h"

#include <algorithm>

namespace {

// The grid takes the upper two thirds, the hint the upper half.
constexpr int kGridLowerPart = 3;
constexpr int kHintLowerPart = 2;
// The label column takes a seventh of the width; the boxes share the rest.
constexpr int kLabelPart = 7;

constexpr unsigned kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
const QString kLabelTop = QStringLiteral("密");
const QString kLabelBottom = QStringLiteral("码");

} // namespace

PasswordLayout LayoutPassword(const CRect& r, int type)
{
    PasswordLayout layout;
    // A type other than the grid value is laid out as the hint type, so layout.type holds one of
    // the two enum values.
    layout.type = type == kPasswordGrid ? kPasswordGrid : kPasswordHint;
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    if (type != kPasswordGrid) {
        const int bh = B - (B - T) / kHintLowerPart;
        layout.upper = CRect(L, T, R, bh);
        layout.lower = CRect(L, bh, R, B);
        return layout;
    }
    const int bu = B - (B - T) / kGridLowerPart;
    layout.upper = CRect(L, T, R, bu);
    layout.lower = CRect(L, bu, R, B);
    // For a width of 710 the label share is 101 and u is 609 / 6 = 101; the label column takes
    // what is left over, 710 - 606 = 104.
    const int u = (R - L - (R - L) / kLabelPart) / kPasswordColumns;
    layout.unit = u;
    const int gridLeft = R - kPasswordColumns * u;
    layout.grid = CRect(gridLeft, T, R, bu);
    const int y = T + (bu - T) / 2;
    layout.middleY = y;
    for (int j = 0; j < kPasswordColumns; ++j) {
        // Counting from the right edge makes the last box end exactly at R, whatever the division
        // dropped.
        const int left = R - (kPasswordColumns - j) * u;
        const int right = R - (kPasswordColumns - 1 - j) * u;
        layout.boxes[size_t(j)] = CRect(left, T, right, y);
        layout.boxes[size_t(kPasswordColumns + j)] = CRect(left, y, right, bu);
    }
    layout.labelTop = CRect(L, T, gridLeft, y);
    layout.labelBottom = CRect(L, y, gridLeft, bu);
    return layout;
}

void DrawPasswordGrid(Dc& dc, const PasswordLayout& layout)
{
    if (layout.type != kPasswordGrid)
        return;
    const CRect& g = layout.grid;
    dc.MoveTo(g.left, layout.middleY);
    dc.LineTo(g.right, layout.middleY);
    // Draws the left edge of each column; the right edge of the grid gets no line here.
    for (int k = 1; k <= kPasswordColumns; ++k) {
        const int x = g.right - k * layout.unit;
        dc.MoveTo(x, g.top);
        dc.LineTo(x, g.bottom);
    }
    dc.DrawText(kLabelTop, layout.labelTop, kCentred);
    dc.DrawText(kLabelBottom, layout.labelBottom, kCentred);
}

void DrawPasswordDigits(Dc& dc, const PasswordLayout& layout, const QString& value)
{
    const int count = std::min<int>(kPasswordBoxes, int(value.size()));
    for (int i = 0; i < count; ++i)
        dc.DrawText(value.mid(i, 1), layout.boxes[size_t(i)], kCentred);
}
