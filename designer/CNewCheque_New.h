#pragma once
// The "新建" page of the new-bill sheet: the new template's name (a free
// default offered) and its size in centimetres.

#include "designer/CPropertyPage.h"
#include "designer/NewTemplateModels.h"

class CMeasureSpinEdit;
class QLineEdit;

class CNewCheque_New : public CPropertyPage {
    Q_OBJECT

public:
    explicit CNewCheque_New(QWidget* parent = nullptr);

    // The name check, the measure checks, then the results into m_model.
    bool OnApply() override;

    QLineEdit* NameEdit() const { return m_editName; }
    QLineEdit* WidthEdit() const { return m_editWidth; }
    QLineEdit* HeightEdit() const { return m_editHeight; }

    NewTemplate::NewBillPage m_model;

private:
    QLineEdit* m_editName;
    QLineEdit* m_editWidth;
    QLineEdit* m_editHeight;
    CMeasureSpinEdit* m_spinWidth;
    CMeasureSpinEdit* m_spinHeight;
};
