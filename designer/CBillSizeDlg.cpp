#include "designer/CBillSizeDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "designer/PageDialogWidgets.h"
#include "designer/SheetChecks.h"
#include "designer/SheetWidgets.h"

#include <QGridLayout>
#include <QVBoxLayout>

CBillSizeDlg::CBillSizeDlg(double width, double height, QWidget* parent)
    : CExtDialog(parent), m_dWidth(width), m_dHeight(height)
{
    setWindowTitle(QStringLiteral("票据大小"));
    auto* outer = new QVBoxLayout(this);
    auto* group = new CExtGroupBox(QStringLiteral("设置票据尺寸"), this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(12, 24, 12, 12);
    m_editWidth = new CExtEdit(group);
    m_editHeight = new CExtEdit(group);
    const PageDialogWidgets::MeasureRange range;
    m_spinWidth = PageDialogWidgets::AddCentimetreEdit(grid, 0, 0, QStringLiteral("票据宽度:"), m_editWidth, range,
                                                       m_dWidth, group);
    m_spinHeight = PageDialogWidgets::AddCentimetreEdit(grid, 1, 0, QStringLiteral("票据高度:"), m_editHeight, range,
                                                        m_dHeight, group);
    outer->addWidget(group);
    const OkCancelButtons buttons = AddOkCancelRow(outer, this);
    m_btnOK = buttons.ok;
    m_btnCancel = buttons.cancel;
    connect(m_btnOK, &QPushButton::clicked, this, &CBillSizeDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CBillSizeDlg::~CBillSizeDlg() = default;

int CBillSizeDlg::TruncatedUnits(double centimetres)
{
    constexpr double kUnitsPerCentimetre = 100.0;
    return int(centimetres * kUnitsPerCentimetre);
}

void CBillSizeDlg::OnOK()
{
    if (const std::optional<QString> message =
            ReadMeasures({m_editWidth->text(), m_editHeight->text()}, {&m_dWidth, &m_dHeight})) {
        SheetWidgets::ShowCheckMessage(*message, this);
        return;
    }
    accept();
}
