/*
 * Decides whether a filled bill may print, and for a range fills the bill from one batch row after
 * another to test each. PassesBillChecks takes the typed dates before it looks at amounts, because
 * a new date is announced to the view and computed parts may follow it. The first refusal ends the
 * sequence with a message, and the question about a negative amount comes last. The range checks
 * write into the live bill and do not put its former values back.
 */
#include "printing/BillChecks.h"

#include "controls/CGridlet2000.h"
#include "model/AmountBox.h"
#include "model/AmountValue.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "model/DateTypedInput.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"
#include "printing/BatchRowFill.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <algorithm>
#include <cstdint>

namespace {

const QString kInvalidDateText = QStringLiteral("“%1”不是有效的日期，不能套打。");
const QString kNoAmountText = QStringLiteral("“%1”的金额“%2”不是数字，不能套打。");
const QString kAmountTooWideText = QStringLiteral("“%1”的金额%2超出了数字格的位数，不能套打。");
const QString kAmountBelowLowestText = QStringLiteral("“%1”的金额%2有数字格写不下的尾数，不能套打。");
const QString kNegativeAmountText = QStringLiteral("金额为负数，是否继续套打？");
// The caption of a check's message about a batch row.
const QString kRowCaption = QStringLiteral("第%1行");
// 10^18 is the largest power of ten in 64 bits.
constexpr int kMaxExponent = 18;

// The amount of a printed amount box: nothing for a box that does not print
// or is empty; the value, or nothing in *ok, for any other text.
std::optional<AmountValue> PrintedAmount(const CDesignCurrency& box, bool* ok)
{
    *ok = true;
    const QString text = box.GetText().trimmed();
    if (!box.m_bPrint || text.isEmpty())
        return std::nullopt;
    std::optional<AmountValue> value = IsAmountText(text) ? RoundAmountText(text) : std::nullopt;
    *ok = value.has_value();
    return value;
}

// An exponent of zero or less gives 1, since the loop does not run, so the result can always serve
// as a divisor. One above 18 gives 10^18 rather than overflowing.
std::int64_t PowerOfTen(int exponent)
{
    std::int64_t p = 1;
    for (int i = 0; i < std::min(exponent, kMaxExponent); ++i)
        p *= 10;
    return p;
}

} // namespace

QString InvalidDateRefusal(const QString& partName) { return kInvalidDateText.arg(partName); }

std::optional<QString> TakeTypedDates(CChequeView& view)
{
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i) {
        auto* date = dynamic_cast<CDesignDate*>(form.GetObjectAt(i));
        CDateInputWnd* window = date ? date->DateWindow() : nullptr;
        // Printing needs both print flags, while recording alone is enough for the boxes to be
        // read.
        if (!window || !((date->m_bPrint && date->m_bPrintState) || date->m_bRecord))
            continue;
        // Empty boxes are settled before TypedDate is asked, so they end as a blank date and not
        // as a refusal.
        if (DateBoxesEmpty(*date)) {
            if (!window->IsBlank())
                window->SetBlank();
            continue;
        }
        const std::optional<QDate> typed = TypedDate(*date);
        // Dates already taken from earlier parts stay set when a later part is refused.
        if (!typed)
            return InvalidDateRefusal(date->m_strName);
        const QDateTime held = window->GetDate();
        // Only the calendar day is compared, and the held time of day is carried into the new
        // date. A blank window counts as changed even if the day it still holds equals the typed
        // one.
        if (window->IsBlank() || *typed != held.date()) {
            const QDateTime taken(*typed, held.time());
            date->SetDate(taken);
            view.PartChanged(date, QString::asprintf("%f", ToOleDate(taken)));
        } else {
            window->RefreshEdits();
        }
    }
    return std::nullopt;
}

// With a highest place of 4 the bound is 10^5 units: 999.99 is 99999 units and fits, 1000.00 is
// 100000 and is refused.
std::optional<QString> AmountRefusal(const CFormDoc& form)
{
    for (int i = 0; i < form.GetCount(); ++i) {
        const auto* box = dynamic_cast<const CDesignCurrency*>(form.GetObjectAt(i));
        if (!box)
            continue;
        bool ok = true;
        const std::optional<AmountValue> value = PrintedAmount(*box, &ok);
        if (!ok)
            return kNoAmountText.arg(box->m_strName, box->GetText().trimmed());
        if (!value)
            continue;
        // Units are fen: place value p holds the digit of 10^p fen.
        if (value->units >= PowerOfTen(box->m_nHighest + 1))
            return kAmountTooWideText.arg(box->m_strName, value->FixedText());
        // With a lowest place of 2, 12.50 is 1250 units and leaves 50 after division by 100, so it
        // is refused; 12.00 leaves nothing and passes.
        if (value->units % PowerOfTen(std::max(box->m_nLowest, kPlaceFen)) != 0)
            return kAmountBelowLowestText.arg(box->m_strName, value->FixedText());
    }
    return std::nullopt;
}

bool HasNegativeAmount(const CFormDoc& form)
{
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject* part = form.GetObjectAt(i);
        std::optional<AmountValue> value;
        bool ok = true;
        if (const auto* box = dynamic_cast<const CDesignCurrency*>(part)) {
            value = PrintedAmount(*box, &ok);
        } else if (const auto* edit = dynamic_cast<const CDesignEdit*>(part);
                   edit && edit->m_bPrint && edit->m_bNumeric && edit->m_bAmountWords) {
            // A field writing an amount in words.
            const QString text = edit->RawText().trimmed();
            // Text that is no amount leaves the value unset and so counts as not negative.
            if (IsAmountText(text))
                value = RoundAmountText(text);
        }
        if (value && value->negative)
            return true;
    }
    return false;
}

bool PassesBillChecks(CChequeView& view, const QString& rowCaption, const QString& fillRefusal)
{
    std::optional<QString> refusal;
    // A refusal from the row fill skips the later checks, so the typed dates are not taken then.
    if (!fillRefusal.isEmpty())
        refusal = fillRefusal;
    if (!refusal)
        refusal = TakeTypedDates(view);
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    if (!refusal)
        refusal = AmountRefusal(form);
    if (refusal) {
        ShowMessage(*refusal, rowCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Answering no gives the same false as a refusal; callers cannot tell the two apart.
    if (HasNegativeAmount(form))
        return ShowMessage(kNegativeAmountText, rowCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
    return true;
}

bool BatchRowsPassChecks(CChequeView& view, int first, int last, bool notifyAlways)
{
    for (int row = first; row <= last; ++row) {
        QString refusal;
        // A row with only empty cells is skipped unchecked. A text that is no date still counts as
        // content, so its refusal reaches the checks.
        if (!FillBillFromBatchRow(view, row, notifyAlways, &refusal))
            continue;
        if (!PassesBillChecks(view, kRowCaption.arg(row), refusal))
            return false;
    }
    return true;
}

bool GridRowsPassChecks(CChequeView& view, const CGridlet2000& grid, unsigned first, unsigned last)
{
    // The counter is wider than the bounds: if last were the largest unsigned value, a counter of
    // the same type would wrap to 0 and the loop would not end.
    for (std::uint64_t r = first; r <= last; ++r) {
        QString refusal;
        if (!FillBillFromGridRow(view, grid, int(r), &refusal))
            continue;
        if (!PassesBillChecks(view, kRowCaption.arg(r), refusal))
            return false;
    }
    return true;
}
