/*
 * Shows the settings held by m_model and carries the user's changes back into it. A change of
 * printer or paper takes one path: the controls are read into the model, the model makes the
 * change, and all controls are filled again, because the lists and sizes may depend on it. The
 * constructor builds the window and fills it, so the dialog is ready to run once constructed.
 * Ending with a result other than cancel goes through the model's Apply, whose choice is kept for
 * the caller.
 */
#include "printing/CPrintSetupDlg.h"

#include "platform/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

CPrintSetupDlg::CPrintSetupDlg(QWidget* parent)
    : QDialog(parent)
    , m_printers(new QComboBox(this))
    , m_driver(new QLabel(this))
    , m_toFile(new QCheckBox(QStringLiteral("打印到文件"), this))
    , m_papers(new QComboBox(this))
    , m_sources(new QComboBox(this))
    , m_width(new QSpinBox(this))
    , m_height(new QSpinBox(this))
    , m_upright(new QRadioButton(QStringLiteral("纵向进纸"), this))
    , m_sideways(new QRadioButton(QStringLiteral("横向进纸"), this))
    , m_copies(new QSpinBox(this))
    , m_print(new QPushButton(QStringLiteral("打印"), this))
    , m_apply(new QPushButton(QStringLiteral("应用设置"), this))
{
    setWindowTitle(QStringLiteral("打印设置"));

    auto* printerBox = new QGroupBox(QStringLiteral("打印机"), this);
    auto* printerGrid = new QGridLayout(printerBox);
    printerGrid->addWidget(new QLabel(QStringLiteral("名称："), printerBox), 0, 0);
    printerGrid->addWidget(m_printers, 0, 1);
    printerGrid->addWidget(new QLabel(QStringLiteral("类型："), printerBox), 1, 0);
    printerGrid->addWidget(m_driver, 1, 1);
    printerGrid->addWidget(new QLabel(QStringLiteral("状态："), printerBox), 2, 0);
    printerGrid->addWidget(new QLabel(printerBox), 2, 1);
    printerGrid->addWidget(new QLabel(QStringLiteral("位置："), printerBox), 3, 0);
    printerGrid->addWidget(new QLabel(printerBox), 3, 1);
    printerGrid->addWidget(m_toFile, 4, 1);

    auto* paperBox = new QGroupBox(QStringLiteral("纸张"), this);
    auto* paperGrid = new QGridLayout(paperBox);
    paperGrid->addWidget(new QLabel(QStringLiteral("大小："), paperBox), 0, 0);
    paperGrid->addWidget(m_papers, 0, 1);
    paperGrid->addWidget(new QLabel(QStringLiteral("来源："), paperBox), 1, 0);
    paperGrid->addWidget(m_sources, 1, 1);
    paperGrid->addWidget(new QLabel(QStringLiteral("打印纸宽度："), paperBox), 2, 0);
    paperGrid->addWidget(m_width, 2, 1);
    paperGrid->addWidget(new QLabel(QStringLiteral("打印纸高度："), paperBox), 3, 0);
    paperGrid->addWidget(m_height, 3, 1);
    paperGrid->addWidget(new QLabel(QStringLiteral("单位：0.1毫米"), paperBox), 4, 1);
    // The ranges are set before OnInitDialog fills in values, because a spin box clamps a value to
    // the range it has at that moment.
    for (QSpinBox* size : {m_width, m_height})
        size->setRange(PrintSetupModel::kMinPaperSize, PrintSetupModel::kMaxPaperSize);

    auto* feedBox = new QGroupBox(QStringLiteral("进纸方向"), this);
    auto* feedLayout = new QVBoxLayout(feedBox);
    feedLayout->addWidget(m_upright);
    feedLayout->addWidget(m_sideways);
    auto* feedGroup = new QButtonGroup(this);
    feedGroup->addButton(m_upright, PrintSetupModel::kFeedUpright);
    feedGroup->addButton(m_sideways, PrintSetupModel::kFeedSideways);

    auto* copiesBox = new QGroupBox(QStringLiteral("打印份数"), this);
    auto* copiesLayout = new QHBoxLayout(copiesBox);
    copiesLayout->addWidget(new QLabel(QStringLiteral("份数："), copiesBox));
    copiesLayout->addWidget(m_copies);
    m_copies->setRange(PrintSetupModel::kMinCopies, PrintSetupModel::kMaxCopies);

    auto* back = new QPushButton(QStringLiteral("返回"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_apply);
    buttons->addWidget(back);

    auto* lower = new QHBoxLayout;
    lower->addWidget(feedBox);
    lower->addWidget(copiesBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addWidget(paperBox);
    layout->addLayout(lower);
    layout->addLayout(buttons);

    // activated fires only when the user picks an item, not when code sets the index, and it also
    // fires when the same item is picked again.
    connect(m_printers, &QComboBox::activated, this, &CPrintSetupDlg::OnPrinterChanged);
    connect(m_papers, &QComboBox::activated, this, &CPrintSetupDlg::OnPaperChanged);
    connect(m_print, &QPushButton::clicked, this, [this] { OnApply(IDOK); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(kApply); });
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    m_print->setDefault(true);

    // Has to come last, since it fills controls that are created, ranged and connected above.
    OnInitDialog();
}

void CPrintSetupDlg::OnInitDialog()
{
    // A problem is told to the user but does not stop the dialog; the controls still show what the
    // model holds, so another printer can be picked.
    const std::optional<QString> problem = m_model.Open();
    Tell(problem);
    ShowModel();
}

void CPrintSetupDlg::Tell(const std::optional<QString>& problem)
{
    if (!problem)
        return;
    // The problem text itself decides the caption: only kNoPrinterChosen gets the error caption.
    ShowMessage(*problem, *problem == PrintSetupModel::kNoPrinterChosen ? PrintSetupModel::kErrorCaption : QString());
}

void CPrintSetupDlg::ShowModel()
{
    // Keeps OnPrinterChanged and OnPaperChanged from acting while the lists are rebuilt. The
    // blockers also silence both combo boxes until the function returns.
    m_filling = true;
    const QSignalBlocker blockPrinters(m_printers);
    const QSignalBlocker blockPapers(m_papers);
    m_printers->clear();
    m_printers->addItems(m_model.Printers());
    m_printers->setCurrentIndex(m_model.PrinterIndex());
    m_driver->setText(m_model.DriverName());
    m_papers->clear();
    // Rows are added in the model's order, so a row index in the combo box is the same index in
    // the model's list; SelectPaper and SelectSource rely on this.
    for (const PaperItem& paper : m_model.Papers())
        m_papers->addItem(paper.name, paper.number);
    m_papers->setCurrentIndex(m_model.PaperIndex());
    m_sources->clear();
    for (const SourceItem& source : m_model.Sources())
        m_sources->addItem(source.name, source.number);
    m_sources->setCurrentIndex(m_model.SourceIndex());
    m_width->setValue(m_model.m_nPaperWidth);
    m_height->setValue(m_model.m_nPaperHeight);
    // The size can be typed only when the model allows it; otherwise the boxes just show the
    // model's size.
    m_width->setEnabled(m_model.SizeEditable());
    m_height->setEnabled(m_model.SizeEditable());
    (m_model.m_nFeed == PrintSetupModel::kFeedSideways ? m_sideways : m_upright)->setChecked(true);
    m_copies->setValue(m_model.m_nCopies);
    m_toFile->setChecked(m_model.m_bPrintToFile);
    m_filling = false;
}

void CPrintSetupDlg::ReadControls()
{
    // The printer and paper are not read here because their handlers have already put them into
    // the model. The source has no handler, so its row is passed on here.
    m_model.m_nPaperWidth = m_width->value();
    m_model.m_nPaperHeight = m_height->value();
    m_model.m_nFeed = m_sideways->isChecked() ? PrintSetupModel::kFeedSideways : PrintSetupModel::kFeedUpright;
    m_model.m_nCopies = m_copies->value();
    m_model.m_bPrintToFile = m_toFile->isChecked();
    m_model.SelectSource(m_sources->currentIndex());
}

void CPrintSetupDlg::OnPrinterChanged(int index)
{
    if (m_filling)
        return;
    // Saves the other controls first, because ShowModel overwrites them all. If the copies were
    // just changed from 1 to 3, the model would still hold 1 without this, and the box would be
    // filled from that.
    ReadControls();
    const std::optional<QString> problem = m_model.SelectPrinter(index);
    Tell(problem);
    ShowModel();
}

void CPrintSetupDlg::OnPaperChanged(int index)
{
    if (m_filling)
        return;
    // The same order as for a printer: what the user has entered goes into the model before the
    // new paper is selected and everything is shown again.
    ReadControls();
    m_model.SelectPaper(index);
    ShowModel();
}

void CPrintSetupDlg::OnApply(int result)
{
    ReadControls();
    // An empty result means no printer is chosen: the user is told, the dialog stays open and
    // m_choice stays empty. Otherwise m_choice is set before the dialog closes.
    m_choice = m_model.Apply();
    if (!m_choice) {
        Tell(PrintSetupModel::kNoPrinterChosen);
        return;
    }
    // kApply is neither Accepted nor Rejected, so Qt emits finished for it but not accepted or
    // rejected.
    done(result);
}
