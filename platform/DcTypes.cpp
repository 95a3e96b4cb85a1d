/*
 * Builds stock pens and brushes as plain values; BLACK_PEN and WHITE_BRUSH have no case of their
 * own and come from the defaults.
 */
#include "platform/DcTypes.h"

DcPen StockPen(int id)
{
    switch (id) {
    case WHITE_PEN: return DcPen{PS_SOLID, 0, RGB(255, 255, 255)};
    case NULL_PEN: return DcPen{PS_NULL, 0, RGB(0, 0, 0)};
    default: return DcPen{PS_SOLID, 0, RGB(0, 0, 0)};
    }
}

DcBrush StockBrush(int id)
{
    switch (id) {
    case BLACK_BRUSH: return DcBrush::Solid(RGB(0, 0, 0));
    case NULL_BRUSH: return DcBrush::Hollow();
    default: return DcBrush::Solid(RGB(255, 255, 255));
    }
}
