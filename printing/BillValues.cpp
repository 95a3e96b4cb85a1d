/*
 * Copies each part's text, and a date part's date, into a list of unowned part pointers, and later
 * writes back those whose text differs.
 */
#include "printing/BillValues.h"

#include "model/CDesignDate.h"
#include "model/CFormDoc.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

BillValues::BillValues(const CChequeView& view)
{
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i) {
        CDesignObject* part = form.GetObjectAt(i);
        Value value{part, part->GetText(), {}};
        if (const auto* date = dynamic_cast<const CDesignDate*>(part))
            value.date = date->GetDate();
        m_values.append(value);
    }
}

void BillValues::Restore(CChequeView& view) const
{
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    for (const Value& value : m_values) {
        // Only parts still in the template.
        bool present = false;
        for (int i = 0; i < form.GetCount() && !present; ++i)
            present = form.GetObjectAt(i) == value.part;
        // Presence must be tested first: the saved pointer has only been compared so far, and
        // reading the text of a deleted part would touch freed memory.
        if (!present || value.part->GetText() == value.text)
            continue;
        if (auto* date = dynamic_cast<CDesignDate*>(value.part))
            date->SetDate(value.date);
        else
            value.part->SetText(value.text);
        view.PartChanged(value.part, value.text);
    }
}
