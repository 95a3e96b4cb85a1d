/*
 * Works out a part's decimal count by testing its dynamic type in turn; the amount box and the
 * spaced edit box share one rule that reads the count off their lowest column.
 */
#include "model/PartDecimals.h"

#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"
#include "model/CDesignSerialEdit.h"

namespace {

// The lowest column of an amount or spaced edit box.
constexpr int kLowestFen = 0;   // 分
constexpr int kLowestJiao = 1;  // 角
constexpr int kFenDigits = 2;
constexpr int kJiaoDigits = 1;

int DigitsByLowestColumn(int lowest)
{
    if (lowest == kLowestFen)
        return kFenDigits;
    if (lowest == kLowestJiao)
        return kJiaoDigits;
    // A lowest column of 元 (2) or higher shows no place below the point, so it gives 0.
    return 0;
}

} // namespace

int PartDecimals(const CDesignObject& part)
{
    if (const auto* edit = dynamic_cast<const CDesignEdit*>(&part))
        return edit->m_bNumeric ? edit->m_nDecimals : 0;
    if (const auto* amount = dynamic_cast<const CDesignCurrency*>(&part))
        return DigitsByLowestColumn(amount->m_nLowest);
    if (const auto* spaced = dynamic_cast<const CDesignSerialEdit*>(&part))
        return DigitsByLowestColumn(spaced->m_nLowest);
    return 0;
}
