/*
 * Feeds each field of a look, then its four borders, into one running seed. Looks that compare
 * equal must hash equal, so a field left out of operator== must be left out here too.
 */
#include "controls/grid/GridTypes.h"

namespace Grid {

size_t qHash(const CellStyle& s, size_t seed)
{
    seed = qHashMulti(seed, s.numType, s.numberDigits, s.moneyDigits, s.moneyStyle, s.moneyOption,
                      s.dateStyle, s.align, s.textColor, s.backColor, s.font, s.fontStyle);
    seed = qHashMulti(seed, s.fontSize, s.inputMode, s.comboStyle, s.comboItems, s.checkStyle,
                      s.checkText, s.passwordChar, s.maxLength);
    for (const Border& b : s.borders)
        seed = qHashMulti(seed, int(b.style), b.color);
    return seed;
}

} // namespace Grid
