/*
 * Assembles the sheet from two pages created as its children. Without a main frame the model page
 * gets a null tree; callers read the results through NewPage() and ModalPage().
 */
#include "designer/CNewCheque.h"

#include "designer/CNewCheque_Modal.h"
#include "designer/CNewCheque_New.h"
#include "view/CTemplateTree.h"
#include "view/IMainFrameBars.h"

CNewCheque::CNewCheque(const QString& caption, QWidget* parent, int firstPage)
    : CPropertySheet(caption, parent, firstPage)
{
    setObjectName(QStringLiteral("CNewCheque"));
    IMainFrameBars* bars = MainFrameBars();
    m_pNew = new CNewCheque_New(this);
    m_pModal = new CNewCheque_Modal(bars ? bars->TemplateTree() : nullptr, this);
    AddPage(m_pNew);
    AddPage(m_pModal);
    ShowApplyButton(false);
}
