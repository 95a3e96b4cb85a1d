/*
 * Paints the form's parts in list order, finishing one part's static look and data before starting
 * the next, so a later part is drawn over earlier ones where they overlap.
 */
#include "printing/CBillPreviewPage.h"

#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "platform/Dc.h"

CBillPreviewPage::CBillPreviewPage(CFormDoc& form, QWidget* parent) : CPreviewPage(form, parent) {}

CSize CBillPreviewPage::GetPageSize() const
{
    return CSize(Template().m_nPageWidth, Template().m_nPageHeight);
}

void CBillPreviewPage::Draw(Dc& dc)
{
    dc.SetBkMode(TRANSPARENT);
    const CFormDoc& form = Template();
    for (int i = 0; i < form.GetCount(); ++i) {
        CDesignObject* part = form.GetObjectAt(i);
        part->DrawPreview(dc);
        part->Print(dc);
    }
}
