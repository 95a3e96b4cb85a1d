/*
 * Shows the overprint setup window and moves values between its widgets and COverprintSetupModel.
 * The handlers follow one cycle: UpdateData(true) stores the controls in m_model, the model
 * reacts, and UpdateData(false) shows the outcome, while Layout swaps panels when the printer
 * changes. Button ids in the three radio groups are the model's own numbers, so no translation
 * table is needed. Two wizards can fill in the feed, alignment and offsets, and the caller reads
 * the result from m_model after DoModal.
 */
#include "printing/COverprintSetupDlg.h"

#include "core/PrinterSettings.h"
#include "platform/Messages.h"
#include "printing/CMarginWizardDlg.h"
#include "printing/CPictureStatic.h"
#include "printing/CPrinterWizardDlg.h"

#include <QButtonGroup>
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

// The id given here is what checkedId returns later, so it must equal the value that the model
// stores for that choice.
QRadioButton* AddRadio(QButtonGroup* group, int id, const QString& text, QWidget* parent)
{
    auto* radio = new QRadioButton(text, parent);
    group->addButton(radio, id);
    return radio;
}

} // namespace

COverprintSetupDlg::COverprintSetupDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("套打设置"));
    auto* outer = new QVBoxLayout(this);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QStringLiteral("名称："), this));
    m_comboPrinter = new QComboBox(this);
    printerRow->addWidget(m_comboPrinter, 1);
    outer->addLayout(printerRow);

    m_optionPanel = new QWidget(this);
    auto* options = new QGridLayout(m_optionPanel);
    m_options = new QButtonGroup(this);
    // The order is fixed by the model's formula, text direction plus 2 x feed. Index 2 is sideways
    // feed (2 / 2 = 1) with upright text (2 % 2 = 0); reordering the texts would make the radios
    // lie.
    const QString optionTexts[] = {QStringLiteral("纵向进纸文字正向"), QStringLiteral("纵向进纸文字反向"),
                                   QStringLiteral("横向进纸文字正向"), QStringLiteral("横向进纸文字反向")};
    for (int i = 0; i < 4; ++i)
        options->addWidget(AddRadio(m_options, i, optionTexts[i], m_optionPanel), 0, i);
    auto* hint = new QLabel(QStringLiteral("（提示：随便用WORD打印一张A4纸就能试出你的打印机是哪种方式）"), m_optionPanel);
    hint->setWordWrap(true);
    options->addWidget(hint, 1, 0, 1, 4);
    outer->addWidget(m_optionPanel);

    // Both panels are placed in the layout, and Layout shows one of them depending on whether the
    // library knows the printer.
    m_libraryPanel = new QWidget(this);
    auto* library = new QGridLayout(m_libraryPanel);
    m_feeds = new QButtonGroup(this);
    m_picUpright = new CPictureStatic(m_libraryPanel);
    m_picSideways = new CPictureStatic(m_libraryPanel);
    m_picUpright->setFixedSize(kPictureWidth, kPictureHeight);
    m_picSideways->setFixedSize(kPictureWidth, kPictureHeight);
    library->addWidget(m_picUpright, 0, 0);
    library->addWidget(m_picSideways, 0, 1);
    library->addWidget(AddRadio(m_feeds, 0, QStringLiteral("纵向进纸"), m_libraryPanel), 1, 0);
    library->addWidget(AddRadio(m_feeds, 1, QStringLiteral("横向进纸"), m_libraryPanel), 1, 1);
    outer->addWidget(m_libraryPanel);

    auto* boxRow = new QHBoxLayout;
    m_boxes = new QButtonGroup(this);
    // The alignment constants serve as ids directly, so UpdateData can store the checked id as
    // m_nBox.
    boxRow->addWidget(AddRadio(m_boxes, kBoxCentred, QStringLiteral("居中"), this));
    boxRow->addWidget(AddRadio(m_boxes, kBoxLeft, QStringLiteral("居左"), this));
    boxRow->addWidget(AddRadio(m_boxes, kBoxRight, QStringLiteral("居右"), this));
    boxRow->addStretch();
    outer->addLayout(boxRow);

    auto* offsets = new QHBoxLayout;
    m_editX = new QLineEdit(this);
    m_editY = new QLineEdit(this);
    offsets->addWidget(new QLabel(QStringLiteral("X:"), this));
    offsets->addWidget(m_editX);
    offsets->addWidget(new QLabel(QStringLiteral("Y:"), this));
    offsets->addWidget(m_editY);
    outer->addLayout(offsets);

    m_btnCalibration = new QPushButton(QStringLiteral("打印头误差校正"), this);
    m_btnWizard = new QPushButton(QStringLiteral("参数向导"), this);
    m_btnOverprint = new QPushButton(QStringLiteral("套打"), this);
    m_btnOK = new QPushButton(QStringLiteral("确定"), this);
    m_btnCancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_btnCalibration, m_btnWizard})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {m_btnOverprint, m_btnOK, m_btnCancel})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    connect(m_comboPrinter, &QComboBox::activated, this, &COverprintSetupDlg::OnPrinterChosen);
    // idClicked comes from user clicks and not from setChecked, so UpdateData(false) can check
    // radios without calling OnFeedClicked again.
    connect(m_options, &QButtonGroup::idClicked, this, &COverprintSetupDlg::OnFeedClicked);
    connect(m_feeds, &QButtonGroup::idClicked, this, &COverprintSetupDlg::OnFeedClicked);
    connect(m_btnOverprint, &QPushButton::clicked, this, &COverprintSetupDlg::OnOverprint);
    connect(m_btnWizard, &QPushButton::clicked, this, &COverprintSetupDlg::OnParameterWizard);
    connect(m_btnCalibration, &QPushButton::clicked, this, &COverprintSetupDlg::OnCalibrationWizard);
    // OK stores the controls and accepts, but leaves m_bPrint as it was; the overprint button is
    // the one that sets it.
    connect(m_btnOK, &QPushButton::clicked, this, [this] {
        UpdateData(true);
        accept();
    });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

COverprintSetupDlg::~COverprintSetupDlg() = default;

QRadioButton* COverprintSetupDlg::OptionRadio(int option) const
{
    // An id that is not in the group gives a null button, and qobject_cast passes null on, so
    // callers get nullptr.
    return qobject_cast<QRadioButton*>(m_options->button(option));
}

QRadioButton* COverprintSetupDlg::FeedRadio(int feed) const
{
    return qobject_cast<QRadioButton*>(m_feeds->button(feed));
}

int COverprintSetupDlg::DoModal()
{
    // The list is rebuilt on each run, so printers installed since the last one appear.
    m_comboPrinter->clear();
    m_comboPrinter->addItems(EnumPrinterNames());
    // On a combo that is not editable, setCurrentText selects a matching entry and otherwise
    // changes nothing. A name that is not listed therefore leaves the first printer selected, and
    // the next line reads back what is really selected.
    m_comboPrinter->setCurrentText(m_model.m_strPrinterName);
    m_model.m_strPrinterName = m_comboPrinter->currentText();
    // The model must load the printer's settings before UpdateData(false) and Layout, which show
    // what it read.
    m_model.PrinterChosen();
    UpdateData(false);
    Layout();
    return RunModal(*this);
}

void COverprintSetupDlg::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_model.m_strPrinterName = m_comboPrinter->currentText();
        // checkedId is -1 when no radio of the group is checked; max turns that into 0, the first
        // choice, so the model does not see a negative number.
        m_model.m_nOption = std::max(0, m_options->checkedId());
        m_model.m_nFeedIndex = std::max(0, m_feeds->checkedId());
        m_model.m_nBox = std::max(0, m_boxes->checkedId());
        m_model.m_strX = m_editX->text();
        m_model.m_strY = m_editY->text();
        return;
    }
    m_comboPrinter->setCurrentText(m_model.m_strPrinterName);
    // The null test covers a model value without a radio; the group then keeps its current check.
    if (QAbstractButton* b = m_options->button(m_model.m_nOption))
        b->setChecked(true);
    if (QAbstractButton* b = m_feeds->button(m_model.m_nFeedIndex))
        b->setChecked(true);
    if (QAbstractButton* b = m_boxes->button(m_model.m_nBox))
        b->setChecked(true);
    m_editX->setText(m_model.m_strX);
    m_editY->setText(m_model.m_strY);
}

void COverprintSetupDlg::Layout()
{
    const bool library = m_model.m_bLibrary;
    // Pictures are set for a library model alone, since their panel is hidden otherwise, and
    // reloaded only when the path differs.
    if (library) {
        if (m_picUpright->GetPicturePath() != m_model.m_strUprightPicture)
            m_picUpright->SetPicture(m_model.m_strUprightPicture);
        if (m_picSideways->GetPicturePath() != m_model.m_strSidewaysPicture)
            m_picSideways->SetPicture(m_model.m_strSidewaysPicture);
    }
    m_optionPanel->setVisible(!library);
    m_libraryPanel->setVisible(library);
    // For a library model the alignment comes from the library, so the user can neither change it
    // here nor start the parameter wizard.
    for (QAbstractButton* b : m_boxes->buttons())
        b->setEnabled(!library);
    m_btnWizard->setEnabled(!library);
}

void COverprintSetupDlg::OnPrinterChosen()
{
    // This brings the new printer name into the model. PrinterChosen then replaces the offsets and
    // alignment just stored, so typed values that belonged to the previous printer are dropped.
    UpdateData(true);
    m_model.PrinterChosen();
    UpdateData(false);
    Layout();
}

void COverprintSetupDlg::OnFeedClicked()
{
    // The clicked radio must reach the model first, because FeedClicked works from the stored
    // numbers. Typed offsets give way to the stored ones of the new feed.
    UpdateData(true);
    m_model.FeedClicked();
    UpdateData(false);
}

void COverprintSetupDlg::OnOverprint()
{
    // The model derives the feed from the stored radio number, so the controls are saved before
    // Overprint. Nothing is written back, as the dialog closes.
    UpdateData(true);
    m_model.Overprint();
    accept();
}

void COverprintSetupDlg::OnParameterWizard()
{
    UpdateData(true);
    CPrinterWizardDlg wizard(this);
    // Integer division drops the text direction: options 0 and 1 give feed 0, options 2 and 3 give
    // feed 1.
    wizard.m_model.m_nFeed = m_model.m_nOption / 2;
    // A cancelled wizard leaves the offsets and alignment as the user had them.
    if (wizard.DoModal() != IDOK)
        return;
    m_model.ApplyWizard(wizard.m_model.m_strModel, wizard.m_model.m_nFeed, wizard.m_model.m_nFormfeed,
                        wizard.m_model.m_nBox);
    UpdateData(false);
}

void COverprintSetupDlg::OnCalibrationWizard()
{
    UpdateData(true);
    CMarginWizardDlg wizard(this);
    wizard.m_strPrinterName = m_model.m_strPrinterName;
    wizard.m_nWizardKind = m_model.m_nFeed == 1 ? CalibrationSheet::kSideways : CalibrationSheet::kUpright;
    // The start values are written straight into the wizard's fields, so this must come before its
    // DoModal.
    m_model.CalibrationStart(wizard.m_startX, wizard.m_startY);
    if (wizard.DoModal() != IDOK)
        return;
    m_model.ApplyCalibration(wizard.X(), wizard.Y());
    // Shows the measured offsets in the X and Y fields; the user can still edit them before
    // accepting.
    UpdateData(false);
}
