/*
 * Edits one printer's feed box and head offsets, with the built-in library's values shown
 * read-only beside them. The caller sets the section and queue name, then opens the dialog through
 * DoModal or RunCalibration. Both load m_model first, and UpdateData then moves the editable
 * values between model and controls in either direction. The advanced dialog and the calibration
 * wizard change only the model, so nothing is written until OnOK saves it.
 */
#include "printing/CPrinterConfigDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "platform/Messages.h"
#include "printing/CAdvancedPrintDlg.h"
#include "printing/CFeedDemoDlg.h"
#include "printing/CMarginWizardDlg.h"
#include "printing/PrinterSettingsFile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kGroupTopMargin = 20;
constexpr int kGroupSideMargin = 12;

CExtEdit* ReadOnlyEdit(QWidget* parent)
{
    auto* edit = new CExtEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

// One feed's X and Y with the library's values beside them.
CExtGroupBox* OffsetGroup(const QString& title, QWidget* parent, CExtEdit*& x, CExtEdit*& y, CExtEdit*& libX,
                          CExtEdit*& libY)
{
    // Creates the four edits and returns them through the reference parameters, owned by the
    // group. Rows 0 to 2 are used here; the constructor puts the wizard button in row 3.
    auto* group = new CExtGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(kGroupSideMargin, kGroupTopMargin, kGroupSideMargin, kGroupSideMargin);
    grid->addWidget(new QLabel(QStringLiteral("打印头误差修正(后者指系统内置值，单位为毫米):"), group), 0, 0, 1, 3);
    x = new CExtEdit(group);
    y = new CExtEdit(group);
    libX = ReadOnlyEdit(group);
    libY = ReadOnlyEdit(group);
    grid->addWidget(new QLabel(QStringLiteral("水平方向(X):"), group), 1, 0);
    grid->addWidget(x, 1, 1);
    grid->addWidget(libX, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("垂直方向(Y):"), group), 2, 0);
    grid->addWidget(y, 2, 1);
    grid->addWidget(libY, 2, 2);
    return group;
}

QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

CPrinterConfigDlg::CPrinterConfigDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("打印机配置"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);

    auto* boxRow = new QHBoxLayout;
    boxRow->addWidget(new QLabel(QStringLiteral("本打印机进纸方式为:"), this));
    m_comboBox = new CExtComboBox(this);
    m_comboBox->setEditable(false);
    // The order of the items is the stored feed box number: 0 centred, 1 left, 2 right. UpdateData
    // copies the index as it is, so the order must match BoxText in the model.
    m_comboBox->addItems({QStringLiteral("居中"), QStringLiteral("居左"), QStringLiteral("居右")});
    boxRow->addWidget(m_comboBox);
    boxRow->addWidget(new QLabel(QStringLiteral("系统内置值:"), this));
    m_editLibBox = ReadOnlyEdit(this);
    boxRow->addWidget(m_editLibBox);
    outer->addLayout(boxRow);
    outer->addWidget(WrappedLabel(
        QStringLiteral("说明：居左进纸时，纸张靠着左挡板，每次打印时，左挡板位置必须固定。同样居右进纸时，右挡板也必须固定。"
                       "居中进纸时，左右挡板同时向里合拢，卡住纸张。具体请参考进纸示范。"),
        this));

    m_groupVert = OffsetGroup(QStringLiteral("正向进纸参数设置"), this, m_editVertLeft, m_editVertTop, m_editLibVertLeft,
                              m_editLibVertTop);
    m_groupHorz = OffsetGroup(QStringLiteral("侧向进纸参数设置"), this, m_editHorzLeft, m_editHorzTop, m_editLibHorzLeft,
                              m_editLibHorzTop);
    outer->addWidget(m_groupVert);
    m_btnVertWizard = new CExtButton(QStringLiteral("纵向打印头误差校正向导"), m_groupVert);
    // The cast relies on OffsetGroup having given the group a QGridLayout.
    static_cast<QGridLayout*>(m_groupVert->layout())->addWidget(m_btnVertWizard, 3, 1, 1, 2);
    outer->addWidget(m_groupHorz);
    m_btnHorzWizard = new CExtButton(QStringLiteral("横向打印头误差校正向导"), m_groupHorz);
    static_cast<QGridLayout*>(m_groupHorz->layout())->addWidget(m_btnHorzWizard, 3, 1, 1, 2);
    outer->addWidget(WrappedLabel(
        QStringLiteral("说明：X增加时，打印出来的文字将向右移动。Y增加时，打印出来的文字将向下移       动。X和Y都可以是负数。"), this));

    m_btnDemo = new CExtButton(QStringLiteral("参考进纸示范"), this);
    m_btnAdvanced = new CExtButton(QStringLiteral("打印范围"), this);
    m_btnOK = new CExtButton(QStringLiteral("确定"), this);
    m_btnCancel = new CExtButton(QStringLiteral("取消"), this);
    m_btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnDemo);
    buttons->addWidget(m_btnAdvanced);
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    outer->addLayout(buttons);

    connect(m_btnOK, &QPushButton::clicked, this, &CPrinterConfigDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnAdvanced, &QPushButton::clicked, this, &CPrinterConfigDlg::OnAdvanced);
    connect(m_btnDemo, &QPushButton::clicked, this, &CPrinterConfigDlg::OnFeedDemo);
    connect(m_btnVertWizard, &QPushButton::clicked, this, [this] { OnCalibrationWizard(CalibrationSheet::kUpright); });
    connect(m_btnHorzWizard, &QPushButton::clicked, this, [this] { OnCalibrationWizard(CalibrationSheet::kSideways); });
}

CPrinterConfigDlg::~CPrinterConfigDlg() = default;

int CPrinterConfigDlg::DoModal()
{
    // Each run loads the settings again, so edits left over from a cancelled run are dropped.
    OnInitDialog();
    return RunModal(*this);
}

void CPrinterConfigDlg::OnInitDialog()
{
    // m_strSection is the key for every setting read and written, so it must be set before this
    // call; m_strPrinterName is passed on to the advanced dialog and the wizard.
    m_model.Load(m_strSection, m_strPrinterName);
    // The library values are filled in only here, as UpdateData leaves them out and the user
    // cannot change them.
    m_editLibBox->setText(m_model.m_strLibBox);
    m_editLibVertLeft->setText(m_model.m_strLibVertLeft);
    m_editLibVertTop->setText(m_model.m_strLibVertTop);
    m_editLibHorzLeft->setText(m_model.m_strLibHorzLeft);
    m_editLibHorzTop->setText(m_model.m_strLibHorzTop);
    m_btnDemo->hide();
    UpdateData(false);
}

void CPrinterConfigDlg::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        // The offsets are taken over as plain text without a check; Save decides whether they are
        // numbers.
        m_model.m_nBox = m_comboBox->currentIndex();
        m_model.m_strVertLeft = m_editVertLeft->text();
        m_model.m_strVertTop = m_editVertTop->text();
        m_model.m_strHorzLeft = m_editHorzLeft->text();
        m_model.m_strHorzTop = m_editHorzTop->text();
        return;
    }
    m_comboBox->setCurrentIndex(m_model.m_nBox);
    m_editVertLeft->setText(m_model.m_strVertLeft);
    m_editVertTop->setText(m_model.m_strVertTop);
    m_editHorzLeft->setText(m_model.m_strHorzLeft);
    m_editHorzTop->setText(m_model.m_strHorzTop);
}

void CPrinterConfigDlg::OnOK()
{
    UpdateData(true);
    // On a problem the dialog stays open with the user's text still in the edits, so it can be
    // corrected and confirmed again.
    if (const std::optional<QString> problem = m_model.Save()) {
        ShowMessage(*problem, QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    accept();
}

void CPrinterConfigDlg::OnAdvanced()
{
    CAdvancedPrintDlg dlg(this);
    // The dialog starts from the model's current values, including those from an earlier visit
    // that are not yet saved.
    dlg.m_strPrinterName = m_model.m_strPrinterName;
    dlg.m_nRadio = m_model.m_nPaperKind;
    dlg.m_nAdjustLen = m_model.m_nAdjustLen;
    // Cancel leaves the model alone. No UpdateData is needed afterwards, since this dialog has no
    // controls for the paper or the fine-tune.
    if (dlg.DoModal() == IDOK)
        m_model.ApplyAdvanced(dlg.m_nRadio, dlg.m_nA3Code, dlg.m_nAdjustLen);
}

void CPrinterConfigDlg::OnFeedDemo()
{
    CFeedDemoDlg dlg(this);
    dlg.DoModal();
}

int CPrinterConfigDlg::OnCalibrationWizard(int feed)
{
    // Takes in what the user has typed before the wizard runs, because UpdateData(false) below
    // refills every edit. If 12 was typed as the upright X and the sideways wizard then runs, the
    // 12 survives only through this call.
    UpdateData(true);
    CMarginWizardDlg wizard(this);
    wizard.m_strPrinterName = m_model.m_strPrinterName;
    wizard.m_nWizardKind = feed;
    if (wizard.DoModal() != IDOK)
        return IDCANCEL;
    // Only the measured feed's pair is replaced; the other feed keeps its texts.
    const bool sideways = feed == CalibrationSheet::kSideways;
    (sideways ? m_model.m_strHorzLeft : m_model.m_strVertLeft) = OffsetText(wizard.X());
    (sideways ? m_model.m_strHorzTop : m_model.m_strVertTop) = OffsetText(wizard.Y());
    UpdateData(false);
    return IDOK;
}

int CPrinterConfigDlg::RunCalibration(int feed)
{
    // Loads the settings before the wizard, which needs the printer name, and so that the feed not
    // measured shows its stored values.
    OnInitDialog();
    if (OnCalibrationWizard(feed) != IDOK)
        return IDCANCEL;
    // Calls RunModal directly and not DoModal, which would load the settings again and lose the
    // measured offsets.
    return RunModal(*this);
}
