#pragma once
// The "模板" page of the new-bill sheet: the templates of the template tree
// to copy, "(无模板)" first for a blank bill.

#include "designer/CPropertyPage.h"

class CTemplateTree;
class QListWidget;

class CNewCheque_Modal : public CPropertyPage {
    Q_OBJECT

public:
    // The list is filled from tree (the main frame's); none gives only "(无模板)".
    explicit CNewCheque_Modal(const CTemplateTree* tree, QWidget* parent = nullptr);

    // The selected entry into m_strModel.
    bool OnApply() override;

    QListWidget* List() const { return m_list; }

    // Empty until the page was opened and accepted.
    QString m_strModel;

private:
    QListWidget* m_list;
};
