#include "printing/BatchRowFill.h"

#include "controls/CGridlet2000.h"
#include "controls/grid/GridFormat.h"
#include "model/CDesignDate.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "model/PartDecimals.h"
#include "platform/OleDate.h"
#include "printing/BillChecks.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <algorithm>
#include <cmath>

namespace {

// The grid's value kinds (GetCellValueKind).
constexpr int kCellNumber = 2;
// Row 0 and column 0 of the batch sheet hold headings and row marks.
constexpr int kFirstDataColumn = 1;

// printf's fixed notation with the trailing zeros and a bare point cut off.
QString WithoutTrailingZeros(const QString& fixed)
{
    QString text = fixed;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The kinds that take a number from the grid as text.
bool TakesNumberText(int kind)
{
    return kind == kKindEdit || kind == kKindDropdown || kind == kKindCurrency || kind == kKindBarCode ||
           kind == kKindPassword;
}

// A text cell under a date part: a typed date sets the date and gives its day
// number as the text announced, so that dates computed from the part follow;
// the part's own text rule would make any text today's date. An empty text
// keeps that rule. A text that is no date leaves the part alone.
QString TakeDateText(CDesignObject& part, const QString& cell, QString* refusal)
{
    if (cell.trimmed().isEmpty()) {
        part.SetText(cell);
        return cell;
    }
    double day = 0;
    auto* date = dynamic_cast<CDesignDate*>(&part);
    if (date && Grid::ParseDateInput(cell, day)) {
        date->SetDate(FromOleDate(day));
        return QString::asprintf("%f", day);
    }
    if (refusal && refusal->isEmpty())
        *refusal = InvalidDateRefusal(part.m_strName);
    return cell;
}

} // namespace

QString BatchNumberText(const CDesignObject& part, double number)
{
    switch (part.m_nType) {
    case kKindEdit: {
        const auto* edit = dynamic_cast<const CDesignEdit*>(&part);
        const bool numeric = edit && edit->m_bNumeric;
        return WithoutTrailingZeros(QString::asprintf(numeric ? "%.2f" : "%.7f", number));
    }
    case kKindDropdown:
        return WithoutTrailingZeros(QString::asprintf("%.7f", number));
    case kKindDate:
        return QString::asprintf("%f", number);
    case kKindCurrency:
        return QString::asprintf("%.2f", number);
    case kKindBarCode:
        return QString::asprintf("%.0f", number);
    case kKindPassword: {
        // Truncated as a C cast to int would; out-of-range numbers are held to int.
        const double whole = std::trunc(number);
        const int value = std::isnan(whole) ? 0
                          : whole >= 2147483647.0 ? 2147483647
                          : whole <= -2147483648.0 ? int(-2147483647 - 1)
                                                   : int(whole);
        return QString::number(value);
    }
    default:
        return QString();
    }
}

bool FillBillFromBatchRow(CChequeView& view, int row, bool notifyAlways, QString* refusal)
{
    CGridlet2000* grid = view.BatchGrid();
    if (!grid)
        return false;
    const int sheet = grid->GetCurrentSheet();
    const int cols = grid->GetCols(sheet);
    if (cols <= kFirstDataColumn)
        return false;
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    bool empty = true;
    for (int c = kFirstDataColumn; c < cols; ++c) {
        CDesignObject* part = form.FindObject(grid->GetCellText(c, 0, sheet));
        if (!part)
            continue;
        const QString old = part->GetText();
        QString text;
        if (grid->GetCellValueKind(c, row, sheet) == kCellNumber) {
            const double number = grid->GetCellNumber(c, row, sheet);
            text = BatchNumberText(*part, number);
            if (part->m_nType == kKindDate) {
                if (auto* date = dynamic_cast<CDesignDate*>(part))
                    date->SetDate(FromOleDate(number));
            } else if (TakesNumberText(part->m_nType)) {
                part->SetText(text);
            }
        } else if (part->m_nType == kKindDate) {
            text = TakeDateText(*part, grid->GetCellText(c, row, sheet), refusal);
        } else {
            text = grid->GetCellText(c, row, sheet);
            part->SetText(text);
        }
        if (notifyAlways || text != old)
            view.PartChanged(part, text);
        if (!text.isEmpty())
            empty = false;
    }
    return !empty;
}

bool FillBillFromGridRow(CChequeView& view, const CGridlet2000& grid, int row, QString* refusal)
{
    const int sheet = grid.GetCurrentSheet();
    const int cols = grid.GetCols(sheet);
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    bool empty = true;
    for (int c = kFirstDataColumn; c < cols; ++c) {
        CDesignObject* part = form.FindObject(grid.GetCellText(c, 0, sheet));
        if (!part)
            continue;
        const QString old = part->GetText();
        QString text;
        if (grid.GetCellValueKind(c, row, sheet) == kCellNumber) {
            const double number = grid.GetCellNumber(c, row, sheet);
            switch (part->m_nType) {
            case kKindEdit:
            case kKindCurrency:
            case kKindSerialEdit: {
                // Decimals are held to what printf can show sensibly.
                const int digits = std::clamp(PartDecimals(*part), 0, 15);
                text = QString::asprintf("%.*f", digits, number);
                part->SetText(text);
                break;
            }
            case kKindDate:
                if (auto* date = dynamic_cast<CDesignDate*>(part))
                    date->SetDate(FromOleDate(number));
                text = QString::asprintf("%f", number);
                break;
            default:
                break;
            }
        } else if (part->m_nType == kKindDate) {
            text = TakeDateText(*part, grid.GetCellText(c, row, sheet), refusal);
        } else {
            text = grid.GetCellText(c, row, sheet);
            part->SetText(text);
        }
        if (text != old)
            view.PartChanged(part, text);
        if (!text.isEmpty())
            empty = false;
    }
    return !empty;
}
