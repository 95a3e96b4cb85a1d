#include "view/BillReload.h"

#include "model/CDateInputWnd.h"
#include "model/CDesignDate.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/DesignKinds.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QDate>

#include <algorithm>

namespace {

bool KeepsText(int kind)
{
    switch (kind) {
    case kKindEdit:
    case kKindDropdown:
    case kKindCurrency:
    case kKindPassword:
    case kKindSerialEdit:
    case kKindCheckBox:
        return true;
    default:
        return false;
    }
}

} // namespace

BillValues CollectBillValues(const CFormDoc& form)
{
    BillValues kept;
    kept.printerName = form.m_strPrinterName;
    kept.feedDirection = form.m_nFeedDirection;
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject* part = form.GetObjectAt(i);
        BillValue value;
        value.name = part->m_strName;
        if (part->m_nType == kKindDate) {
            const CDateInputWnd* window = static_cast<const CDesignDate*>(part)->DateWindow();
            if (!window)
                continue;
            value.isDate = true;
            if (!window->IsBlank())
                value.date = window->GetDate().date();
            for (int box = 0; box < 3; ++box)
                value.dateBoxes << window->EditText(box);
        } else if (!KeepsText(part->m_nType)) {
            continue;
        }
        value.text = part->GetText();
        auto same = std::find_if(kept.values.begin(), kept.values.end(),
                                 [&value](const BillValue& v) { return v.name == value.name; });
        if (same != kept.values.end())
            *same = value;
        else
            kept.values.push_back(value);
    }
    return kept;
}

void RestoreBillValues(CFormDoc& form, const BillValues& kept,
                       const std::function<void(CDesignObject*, const QString&)>& changed)
{
    form.m_strPrinterName = kept.printerName;
    form.m_nFeedDirection = kept.feedDirection;
    for (const BillValue& value : kept.values) {
        CDesignObject* part = form.FindObject(value.name);
        if (!part)
            continue;
        if (part->m_nType == kKindDate) {
            CDateInputWnd* window = static_cast<CDesignDate*>(part)->DateWindow();
            if (!window || !value.isDate)
                continue;
            if (value.date.isValid())
                window->SetDate(QDateTime(value.date, window->GetDate().time()));
            else
                window->SetBlank();
            window->RefreshEdits();
            // What the user typed into the boxes, not yet taken into the date.
            for (int box = 0; box < 3 && box < value.dateBoxes.size(); ++box)
                window->Edit(box)->setText(value.dateBoxes.at(box));
        } else if (KeepsText(part->m_nType)) {
            part->SetText(value.text);
        } else {
            continue;
        }
        if (changed)
            changed(part, part->GetText());
    }
}

bool ReloadBill(CChequeDoc& doc)
{
    const QString path = doc.GetPathName();
    const BillValues kept = CollectBillValues(doc.GetFormDoc());
    // No LeaveBill here: it would write this copy's older layout over the
    // template the other copy has just saved.
    doc.DeleteContents();
    const bool opened = doc.OnOpenDocument(path);
    if (!opened)
        doc.OnNewDocument();
    CChequeView* view = GetChequeView();
    if (view)
        view->OnInitialUpdate();
    RestoreBillValues(doc.GetFormDoc(), kept, [view](CDesignObject* part, const QString& text) {
        if (view)
            view->PartChanged(part, text);
    });
    if (view)
        view->Invalidate();
    return opened;
}
