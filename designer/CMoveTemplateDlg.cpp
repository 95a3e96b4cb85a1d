/*
 * Asks for two distances and hands them back in m_dLeft and m_dUp. The constructor fills both
 * edits from these fields, OnOK reads the texts back into them, and the static ScreenPixels turns
 * a distance into pixels; the dialog itself moves nothing.
 */
#include "designer/CMoveTemplateDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "designer/PageDialogWidgets.h"
#include "designer/SheetChecks.h"
#include "designer/SheetWidgets.h"

#include <QGridLayout>
#include <QVBoxLayout>

CMoveTemplateDlg::CMoveTemplateDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("移动模板"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_editLeft = new CExtEdit(this);
    m_editUp = new CExtEdit(this);
    PageDialogWidgets::MeasureRange range;
    range.minimum = kMinimum;
    range.maximum = kMaximum;
    m_spinLeft = PageDialogWidgets::AddCentimetreEdit(grid, 0, 0, QStringLiteral("向左移动:"), m_editLeft, range,
                                                      m_dLeft, this);
    m_spinUp = PageDialogWidgets::AddCentimetreEdit(grid, 1, 0, QStringLiteral("向上移动:"), m_editUp, range, m_dUp,
                                                    this);
    outer->addLayout(grid);
    const OkCancelButtons buttons = AddOkCancelRow(outer, this);
    m_btnOK = buttons.ok;
    m_btnCancel = buttons.cancel;
    connect(m_btnOK, &QPushButton::clicked, this, &CMoveTemplateDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CMoveTemplateDlg::~CMoveTemplateDlg() = default;

int CMoveTemplateDlg::ScreenPixels(double centimetres)
{
    constexpr double kPixelsPerCentimetre = 40.0;
    // The cast drops the fraction on both sides of zero: 1.27 cm is 50.8 and gives 50, -1.27 cm
    // gives -50.
    return int(centimetres * kPixelsPerCentimetre);
}

void CMoveTemplateDlg::OnOK()
{
    // Texts and targets are paired by position, so both lists must keep the same order. A returned
    // message means a refusal, and the dialog stays open.
    if (const std::optional<QString> message =
            ReadMeasures({m_editLeft->text(), m_editUp->text()}, {&m_dLeft, &m_dUp})) {
        SheetWidgets::ShowCheckMessage(*message, this);
        return;
    }
    accept();
}
