/*
 * Binds the widgets of the overprint window to m_model, which reads, checks and writes the
 * settings. UpdateData(true) carries printer, feed and offsets into the model, UpdateData(false)
 * carries them back, and Refresh sets what follows from the loaded state: texts, enabled buttons
 * and feed pictures. The printer, save, overprint and range handlers begin with UpdateData(true),
 * so the model works on what is on screen. After a reload both UpdateData(false) and Refresh have
 * to run, or the window shows the former printer's state.
 */
#include "printing/CModelOverprintDlg.h"

#include "core/PrinterSettings.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "printing/CAdvancedPrintDlg.h"
#include "printing/CFeedDemoDlg.h"
#include "printing/CPictureStatic.h"
#include "printing/CPrinterConfigDlg.h"
#include "printing/CPrinterConfigModel.h"
#include "printing/CPrinterParamsDlg.h"
#include "printing/CPrinterWizardDlg.h"
#include "printing/PrinterSettingsFile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kPictureWidth = 120;
constexpr int kPictureHeight = 90;

} // namespace

CModelOverprintDlg::CModelOverprintDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("套打"));
    auto* outer = new QVBoxLayout(this);
    auto* printerRow = new QHBoxLayout;
    m_comboPrinter = new QComboBox(this);
    printerRow->addWidget(m_comboPrinter, 1);
    printerRow->addWidget(new QLabel(QStringLiteral("当前打印方式："), this));
    m_mode = new QLabel(this);
    printerRow->addWidget(m_mode);
    outer->addLayout(printerRow);

    auto* feeds = new QGridLayout;
    m_radioUpright = new QRadioButton(QStringLiteral("正向进纸"), this);
    m_radioSideways = new QRadioButton(QStringLiteral("侧向进纸"), this);
    m_picUpright = new CPictureStatic(this);
    m_picSideways = new CPictureStatic(this);
    m_picUpright->setFixedSize(kPictureWidth, kPictureHeight);
    m_picSideways->setFixedSize(kPictureWidth, kPictureHeight);
    feeds->addWidget(m_picUpright, 0, 0);
    feeds->addWidget(m_picSideways, 0, 1);
    feeds->addWidget(m_radioUpright, 1, 0);
    feeds->addWidget(m_radioSideways, 1, 1);
    outer->addLayout(feeds);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    outer->addWidget(m_status);

    const QString groups[] = {QStringLiteral("纵向打印头误差调整(后者指系统内置值，单位为毫米):"),
                              QStringLiteral("横向打印头误差调整(后者指系统内置值，单位为毫米):")};
    // Rows run upright, then sideways, with X before Y in each, so the index is 0 upright X, 1
    // upright Y, 2 sideways X (1 * 2 + 0) and 3 sideways Y. UpdateData lists the model's texts in
    // this same order, and both must change together.
    for (int g = 0; g < 2; ++g) {
        outer->addWidget(new QLabel(groups[g], this));
        auto* row = new QHBoxLayout;
        for (int i = 0; i < 2; ++i) {
            const int index = g * 2 + i;
            row->addWidget(new QLabel(i == 0 ? QStringLiteral("X:") : QStringLiteral("Y:"), this));
            m_edits[index] = new QLineEdit(this);
            m_libEdits[index] = new QLineEdit(this);
            // The library's value is for comparison only: the field is disabled and never read
            // back into the model.
            m_libEdits[index]->setEnabled(false);
            row->addWidget(m_edits[index]);
            row->addWidget(m_libEdits[index]);
        }
        outer->addLayout(row);
    }
    auto* questions = new QLabel(
        QStringLiteral("常见问题：\n1.如果套打文字方向不对，说明您票据放错方向了；\n2.如果套打文字稍有差距，请在打印机配置中微调一下打印头误差；\n"
                       "3.如果只有部分部件套打位置不正确，说明票据模版不对，请到票据设计中调整。"),
        this);
    questions->setWordWrap(true);
    outer->addWidget(questions);

    m_btnDemo = new QPushButton(QStringLiteral("参考示范"), this);
    m_btnConfig = new QPushButton(QStringLiteral("打印机配置"), this);
    m_btnParams = new QPushButton(QStringLiteral("内置打印机参考"), this);
    m_btnSave = new QPushButton(QStringLiteral("保存"), this);
    m_btnRange = new QPushButton(QStringLiteral("打印范围"), this);
    m_btnOverprint = new QPushButton(QStringLiteral("套打"), this);
    m_btnCancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_btnDemo, m_btnConfig, m_btnParams, m_btnSave, m_btnRange})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_btnOverprint);
    buttons->addWidget(m_btnCancel);
    outer->addLayout(buttons);
    // Hidden in the layout, as they always were.
    m_btnDemo->hide();
    m_btnConfig->hide();
    m_btnParams->hide();

    // activated comes only from the user's choice, not from addItems or setCurrentText, so filling
    // the list in DoModal does not open the model picker.
    connect(m_comboPrinter, &QComboBox::activated, this, &CModelOverprintDlg::OnPrinterChosen);
    connect(m_btnSave, &QPushButton::clicked, this, &CModelOverprintDlg::OnSave);
    connect(m_btnOverprint, &QPushButton::clicked, this, &CModelOverprintDlg::OnOverprint);
    connect(m_btnRange, &QPushButton::clicked, this, &CModelOverprintDlg::OnPrintRange);
    connect(m_btnDemo, &QPushButton::clicked, this, &CModelOverprintDlg::OnFeedDemo);
    connect(m_btnConfig, &QPushButton::clicked, this, &CModelOverprintDlg::OnPrinterConfig);
    connect(m_btnParams, &QPushButton::clicked, this, &CModelOverprintDlg::OnPrinterParams);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CModelOverprintDlg::~CModelOverprintDlg() = default;

int CModelOverprintDlg::DoModal()
{
    m_comboPrinter->clear();
    m_comboPrinter->addItems(EnumPrinterNames());
    // A name that is not in the list leaves the selection alone, which after the fill is the first
    // printer. Reading the text back makes the model follow the list, and gives an empty name when
    // there are no printers.
    m_comboPrinter->setCurrentText(m_model.m_strPrinterName);
    m_model.m_strPrinterName = m_comboPrinter->currentText();
    m_model.Load();
    UpdateData(false);
    Refresh();
    return RunModal(*this);
}

void CModelOverprintDlg::UpdateData(bool saveAndValidate)
{
    QString* texts[] = {&m_model.m_strVertLeft, &m_model.m_strVertTop, &m_model.m_strHorzLeft, &m_model.m_strHorzTop};
    const QString* libTexts[] = {&m_model.m_strLibVertLeft, &m_model.m_strLibVertTop, &m_model.m_strLibHorzLeft,
                                 &m_model.m_strLibHorzTop};
    if (saveAndValidate) {
        m_model.m_strPrinterName = m_comboPrinter->currentText();
        m_model.m_nFeed = m_radioSideways->isChecked() ? 1 : 0;
        for (int i = 0; i < 4; ++i)
            *texts[i] = m_edits[i]->text();
        return;
    }
    m_comboPrinter->setCurrentText(m_model.m_strPrinterName);
    m_radioUpright->setChecked(m_model.m_nFeed == 0);
    m_radioSideways->setChecked(m_model.m_nFeed == 1);
    for (int i = 0; i < 4; ++i) {
        m_edits[i]->setText(*texts[i]);
        m_libEdits[i]->setText(*libTexts[i]);
    }
}

void CModelOverprintDlg::Refresh()
{
    m_status->setText(m_model.m_strStatus);
    m_mode->setText(m_model.m_strMode);
    // A printer without a known paper alignment cannot overprint, yet its offsets can still be
    // edited and saved, so the buttons follow two different flags.
    m_btnOverprint->setEnabled(m_model.m_bCanPrint);
    m_btnConfig->setEnabled(m_model.m_bCanPrint);
    m_btnSave->setEnabled(m_model.m_bHasPrinter);
    m_btnRange->setEnabled(m_model.m_bHasPrinter);
    m_picUpright->setVisible(m_model.m_bLibrary);
    m_picSideways->setVisible(m_model.m_bLibrary);
    if (m_model.m_bLibrary) {
        // Both pictures are named in the driver's section of the library file, so Load must have
        // set m_strDriver first. For the model driver, PrinterChosen has copied the chosen model's
        // picture names there.
        const QString upright =
            FeedPicturePath(Profile::GetString(DefaultPrinterIniPath(), m_model.m_strDriver, kKeyVertBmp, QString()));
        const QString sideways =
            FeedPicturePath(Profile::GetString(DefaultPrinterIniPath(), m_model.m_strDriver, kKeyHorzBmp, QString()));
        // Only a changed path is set, so a refresh for the same printer does not set the picture
        // again.
        if (m_picUpright->GetPicturePath() != upright)
            m_picUpright->SetPicture(upright);
        if (m_picSideways->GetPicturePath() != sideways)
            m_picSideways->SetPicture(sideways);
    }
}

void CModelOverprintDlg::OnPrinterChosen()
{
    // Brings the new printer name into the model before it looks up the driver. Offsets typed for
    // the former printer come along but are replaced by the Load at the end of PrinterChosen.
    UpdateData(true);
    // The callback lets the model ask for a printer model without knowing of windows. A cancelled
    // list returns nullopt; the copying is then skipped, but the values are still loaded.
    m_model.PrinterChosen([this](const QString& current) -> std::optional<QString> {
        CPrinterModelDlg dlg(this);
        dlg.m_strModel = current;
        if (dlg.DoModal() != IDOK)
            return std::nullopt;
        return dlg.m_strModel;
    });
    UpdateData(false);
    Refresh();
}

void CModelOverprintDlg::OnSave()
{
    UpdateData(true);
    if (const std::optional<QString> error = m_model.Save())
        ShowMessage(*error, QString(), MB_OK | MB_ICONWARNING);
}

void CModelOverprintDlg::OnOverprint()
{
    UpdateData(true);
    // A refusal keeps the window open with the typed values, so the entry can be corrected. accept
    // runs only once the settings are stored.
    if (const std::optional<QString> error = m_model.Overprint()) {
        ShowMessage(*error, QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    accept();
}

void CModelOverprintDlg::OnPrintRange()
{
    UpdateData(true);
    CAdvancedPrintDlg dlg(this);
    dlg.m_strPrinterName = m_model.m_strPrinterName;
    dlg.m_nRadio = m_model.m_nPaperKind;
    dlg.m_nAdjustLen = m_model.m_nAdjustLen;
    if (dlg.DoModal() != IDOK)
        return;
    // These go into the model only: the next Save or Overprint writes them, and choosing a printer
    // before that loads over them.
    m_model.m_nPaperKind = dlg.m_nRadio;
    m_model.m_nPaperCode = CPrinterConfigModel::PaperCodeOf(dlg.m_nRadio, dlg.m_nA3Code);
    m_model.m_nAdjustLen = dlg.m_nAdjustLen;
}

void CModelOverprintDlg::OnFeedDemo()
{
    CFeedDemoDlg dlg(this);
    dlg.DoModal();
}

void CModelOverprintDlg::OnPrinterConfig()
{
    CPrinterConfigDlg dlg(this);
    dlg.m_strSection = m_model.m_strDriver;
    dlg.m_strPrinterName = m_model.m_strPrinterName;
    if (dlg.DoModal() == IDOK) {
        // Reads the stored settings again, which replaces offsets on the face that were not saved.
        m_model.Load();
        UpdateData(false);
        Refresh();
    }
}

void CModelOverprintDlg::OnPrinterParams()
{
    CPrinterParamsDlg dlg(this);
    dlg.DoModal();
}
