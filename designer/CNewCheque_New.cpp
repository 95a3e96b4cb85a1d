/*
 * Lets the user type a name and a size, and passes the raw texts to m_model, which does the
 * checking and keeps the results. The page itself builds the controls and shows a refusal; after
 * OnApply has returned true, the new-bill command reads name, width and height from m_model.
 */
#include "designer/CNewCheque_New.h"

#include "controls/CMeasureSpinEdit.h"
#include "platform/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace NewTemplate;

namespace {
// Ties a spin control to its edit with the limits and step of NewBillPage. The start value is set
// last, when buddy, number format and range are already in place.
CMeasureSpinEdit* MeasureSpin(QLineEdit* buddy, double start, QWidget* parent)
{
    auto* spin = new CMeasureSpinEdit(parent);
    spin->SetBuddy(buddy);
    spin->SetDecimals(NewBillPage::kMeasureDecimals);
    spin->SetTrimZeros(false);
    spin->SetRange(0.0, NewBillPage::kMaxMeasure, NewBillPage::kMeasureStep);
    spin->SetValue(start);
    return spin;
}
} // namespace

CNewCheque_New::CNewCheque_New(QWidget* parent) : CPropertyPage(QStringLiteral("新建"), parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("新票据名称："), this));
    m_editName = new QLineEdit(DefaultName(), this);
    nameRow->addWidget(m_editName, 1);
    layout->addLayout(nameRow);

    auto* sizeRow = new QHBoxLayout;
    auto* group = new QGroupBox(QStringLiteral("票据尺寸"), this);
    auto* grid = new QGridLayout(group);
    m_editWidth = new QLineEdit(group);
    m_editHeight = new QLineEdit(group);
    m_spinWidth = MeasureSpin(m_editWidth, NewBillPage::kStartWidth, group);
    m_spinHeight = MeasureSpin(m_editHeight, NewBillPage::kStartHeight, group);
    grid->addWidget(new QLabel(QStringLiteral("宽度："), group), 0, 0);
    grid->addWidget(m_editWidth, 0, 1);
    grid->addWidget(m_spinWidth, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("高度："), group), 1, 0);
    grid->addWidget(m_editHeight, 1, 1);
    grid->addWidget(m_spinHeight, 1, 2);
    sizeRow->addWidget(group);
    auto* hint = new QLabel(QStringLiteral("    请您正确测量您所要定制的票据的尺寸，并在左边填写宽和高。"), this);
    hint->setWordWrap(true);
    sizeRow->addWidget(hint, 1);
    layout->addLayout(sizeRow);
}

bool CNewCheque_New::OnApply()
{
    // Empty when all three texts were accepted; otherwise it holds the message and tells whether
    // the name check refused.
    const auto refusal = m_model.Apply(m_editName->text(), m_editWidth->text(), m_editHeight->text());
    if (!refusal)
        return true;
    // A refused name gets the caption and the error icon, another refusal a plain box.
    if (refusal->nameCheck)
        ShowMessage(refusal->text, kCaption, MB_ICONERROR);
    else
        ShowMessage(refusal->text, QString(), MB_OK);
    return false;
}
