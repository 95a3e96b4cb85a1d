/*
 * Offers the list of models and, in OnApply, copies the current entry's text into m_strModel.
 */
#include "designer/CNewCheque_Modal.h"

#include "designer/NewTemplateModels.h"

#include <QListWidget>
#include <QVBoxLayout>

CNewCheque_Modal::CNewCheque_Modal(const CTemplateTree* tree, QWidget* parent)
    : CPropertyPage(QStringLiteral("模板"), parent)
{
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    // In tree order: the list is not sorted.
    m_list->addItems(NewTemplate::ModelList(tree));
    // Preselected, so accepting the page untouched picks the first entry.
    m_list->setCurrentRow(0);
    layout->addWidget(m_list);
}

bool CNewCheque_Modal::OnApply()
{
    // No current item gives an empty name, and the page still accepts.
    const QListWidgetItem* item = m_list->currentItem();
    m_strModel = item ? item->text() : QString();
    return true;
}
