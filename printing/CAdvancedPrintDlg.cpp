/*
 * Builds and runs a modal form for a print job's paper and page-length correction. The caller sets
 * the printer name, paper choice and correction in the public members and then calls DoModal,
 * which copies them into the controls before the dialog runs. OnOK copies the controls back only
 * once the number has passed its check, so cancelling leaves the choice and the correction as they
 * were.
 */
#include "printing/CAdvancedPrintDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CExtRadioButton.h"
#include "platform/Messages.h"
#include "printing/DialogFields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPrinterInfo>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kA3Width = 2970;
constexpr int kA3Length = 4200;
constexpr int kA3Tolerance = 2;

} // namespace

CAdvancedPrintDlg::CAdvancedPrintDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("高级"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    auto* papers = new QWidget(this);
    auto* paperLayout = new QGridLayout(papers);
    paperLayout->setContentsMargins(0, 0, 0, 0);
    m_radioA4 = new CExtRadioButton(QStringLiteral("A4纸的范围"), papers);
    m_radioA3 = new CExtRadioButton(QStringLiteral("A3纸的范围"), papers);
    m_radioCustom = new CExtRadioButton(QStringLiteral("自定义纸张"), papers);
    paperLayout->addWidget(m_radioA4, 0, 0);
    paperLayout->addWidget(m_radioA3, 1, 0);
    paperLayout->addWidget(m_radioCustom, 2, 0);
    paperLayout->addWidget(new QLabel(QStringLiteral("（用于STAVREL HT-3850的连续打印）"), papers), 2, 1);
    outer->addWidget(papers);

    auto* adjust = new QHBoxLayout;
    adjust->addWidget(new QLabel(QStringLiteral("微调连续页长:"), this));
    m_editAdjustLen = new CExtEdit(this);
    adjust->addWidget(m_editAdjustLen);
    adjust->addWidget(new QLabel(QStringLiteral("（1/10）毫米"), this));
    outer->addLayout(adjust);
    auto* note = new QLabel(QStringLiteral("当你设置的自定义纸张长度与打印出来的长度有差异时可用本参数微调，该参数可为负数，即回退。"
                                           "（范围 -360 ～ 360，打印机精度有限，请多测几次取平均值）"),
                            this);
    note->setWordWrap(true);
    outer->addWidget(note);

    const OkCancelButtons closing = AddOkCancelRow(outer, this);
    m_btnOK = closing.ok;
    m_btnCancel = closing.cancel;
    // OK goes through OnOK rather than straight to accept, so that a bad number can keep the
    // dialog open.
    connect(m_btnOK, &QPushButton::clicked, this, &CAdvancedPrintDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CAdvancedPrintDlg::~CAdvancedPrintDlg() = default;

QList<PrinterPaper> CAdvancedPrintDlg::PrinterPapers(const QString& printerName)
{
    QList<PrinterPaper> papers;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (printerName.isEmpty() || info.isNull())
        return papers;
    for (const QPageSize& size : info.supportedPageSizes()) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        // Millimetres become tenths by rounding, not cutting, so a product just below 2159 still
        // gives 2159.
        papers.append({size.windowsId(), int(std::lround(mm.width() * 10)), int(std::lround(mm.height() * 10))});
    }
    return papers;
}

// Both sides must match in upright order: 2972 x 4199 is accepted, 2973 x 4200 is not, and neither
// is 4200 x 2970.
std::optional<int> CAdvancedPrintDlg::FindA3PaperCode(const QList<PrinterPaper>& papers)
{
    for (const PrinterPaper& paper : papers) {
        if (std::abs(paper.width - kA3Width) <= kA3Tolerance && std::abs(paper.length - kA3Length) <= kA3Tolerance)
            return paper.code;
    }
    return std::nullopt;
}

void CAdvancedPrintDlg::OnInitDialog()
{
    const std::optional<int> a3 = FindA3PaperCode(PrinterPapers(m_strPrinterName));
    // Without an A3 paper the code keeps its earlier value, and the A3 button is disabled.
    if (a3)
        m_nA3Code = *a3;
    m_radioA3->setEnabled(a3.has_value());
    // A choice of -1 matches none of the three, so no button is checked by these calls.
    m_radioA4->SetCheck(m_nRadio == 0);
    m_radioA3->SetCheck(m_nRadio == 1);
    m_radioCustom->SetCheck(m_nRadio == 2);
    m_editAdjustLen->setText(QString::number(m_nAdjustLen));
}

int CAdvancedPrintDlg::DoModal()
{
    // The controls are filled here and not in the constructor, because the caller sets the members
    // after construction.
    OnInitDialog();
    return RunModal(*this);
}

void CAdvancedPrintDlg::OnOK()
{
    // On failure the members are untouched and the focus returns to the field. The value is read
    // only after ok() holds.
    const FieldCheck check = CheckIntField(m_editAdjustLen->text(), kMinAdjustLen, kMaxAdjustLen);
    if (!check.ok()) {
        ShowMessage(check.message, QString(), MB_OK | MB_ICONWARNING, this);
        m_editAdjustLen->setFocus();
        return;
    }
    m_nAdjustLen = int(*check.value);
    // With no button checked the choice is stored as -1.
    m_nRadio = m_radioA4->GetCheck() ? 0 : m_radioA3->GetCheck() ? 1 : m_radioCustom->GetCheck() ? 2 : -1;
    accept();
}
