/*
 * Edits two margins and a border switch that the caller passes in and reads back from the public
 * fields. The constructor loads the controls from these values, and OnOK is what writes the fields
 * again, so a cancelled dialog still holds the values passed in.
 */
#include "designer/CPageMarginsDlg.h"

#include "controls/CMeasureSpinEdit.h"
#include "designer/PageDialogWidgets.h"
#include "designer/SheetWidgets.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CPageMarginsDlg::CPageMarginsDlg(double left, double top, bool printBorder, QWidget* parent)
    : QDialog(parent), m_dLeft(left), m_dTop(top), m_bPrintBorder(printBorder)
{
    setWindowTitle(QStringLiteral("页面设置"));
    auto* outer = new QVBoxLayout(this);
    auto* margins = new QGroupBox(QStringLiteral("页边距"), this);
    auto* grid = new QGridLayout(margins);
    m_editLeft = new QLineEdit(margins);
    m_editTop = new QLineEdit(margins);
    // One range serves both edits. It goes to the spin controls; OnOK does not test it again.
    PageDialogWidgets::MeasureRange range;
    range.minimum = kMinimum;
    range.maximum = kMaximum;
    range.step = kStep;
    range.decimals = CMeasureSpinEdit::kShortestForm;
    m_spinLeft = PageDialogWidgets::AddCentimetreEdit(grid, 0, 0, QStringLiteral("左边距："), m_editLeft, range,
                                                      m_dLeft, margins);
    m_spinTop = PageDialogWidgets::AddCentimetreEdit(grid, 1, 0, QStringLiteral("上边距："), m_editTop, range, m_dTop,
                                                     margins);
    outer->addWidget(margins);
    auto* frame = new QGroupBox(QStringLiteral("边框"), this);
    auto* frameBox = new QVBoxLayout(frame);
    m_checkBorder = new QCheckBox(QStringLiteral("打印边框"), frame);
    m_checkBorder->setChecked(m_bPrintBorder);
    frameBox->addWidget(m_checkBorder);
    outer->addWidget(frame);
    const SheetWidgets::ButtonRow buttons = SheetWidgets::MakeButtonRow(this);
    m_btnOK = buttons.ok;
    m_btnCancel = buttons.cancel;
    outer->addWidget(buttons.row);
    connect(m_btnOK, &QPushButton::clicked, this, &CPageMarginsDlg::OnOK);
}

CPageMarginsDlg::~CPageMarginsDlg() = default;

void CPageMarginsDlg::OnOK()
{
    // The margins come from the texts, not from the spin controls, so what was typed counts:
    // "2.5cm" gives 2.5 and an empty text gives 0.
    m_bPrintBorder = m_checkBorder->isChecked();
    m_dLeft = TextToDouble(m_editLeft->text());
    m_dTop = TextToDouble(m_editTop->text());
    accept();
}
