/*
 * Builds two modal dialogs in code and moves data between their widgets and a model. In the first,
 * DoModal loads m_model and fills the widgets; row changes then go into m_model, which names the
 * two pictures to show, and OnChoose reads the list and radios back before it calls
 * m_model.Choose(). The second lists fixed names and keeps the picked one in m_strModel. The
 * widgets sit below their dialog in the parent chain, so Qt deletes them with it.
 */
#include "printing/CPrinterWizardDlg.h"

#include "platform/Messages.h"
#include "printing/CPictureStatic.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 120;

// The new CPictureStatic comes back through the reference and the box as the return value. Both
// hang below parent, so the caller deletes neither.
QGroupBox* PictureGroup(const QString& title, QWidget* parent, CPictureStatic*& picture)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    picture = new CPictureStatic(group);
    picture->setFixedSize(kPictureWidth, kPictureHeight);
    layout->addWidget(picture);
    return group;
}

} // namespace

CPrinterWizardDlg::CPrinterWizardDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("参数设置向导"));
    auto* outer = new QVBoxLayout(this);
    auto* note = new QLabel(
        QStringLiteral("如果你的打印机跟列表中打印机相类似，请通过“选择”按钮，选取该打印机的参数。"), this);
    note->setWordWrap(true);
    outer->addWidget(note);
    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("本软件已内置参数的打印机列表："), this));
    m_list = new QListWidget(this);
    left->addWidget(m_list);
    row->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(PictureGroup(QStringLiteral("水平进纸"), this, m_picUpright));
    right->addWidget(PictureGroup(QStringLiteral("垂直进纸"), this, m_picSideways));
    right->addWidget(new QLabel(QStringLiteral("（单击图片可放大）"), this));
    row->addLayout(right);
    outer->addLayout(row);
    m_radioUpright = new QRadioButton(QStringLiteral("文字正向打印"), this);
    m_radioSideways = new QRadioButton(QStringLiteral("文字旋转90度打印"), this);
    auto* feeds = new QButtonGroup(this);
    // The ids equal the m_nFeed values, 0 upright and 1 sideways, and the group keeps the two
    // radios exclusive.
    feeds->addButton(m_radioUpright, 0);
    feeds->addButton(m_radioSideways, 1);
    auto* radios = new QHBoxLayout;
    radios->addWidget(m_radioUpright);
    radios->addWidget(m_radioSideways);
    radios->addStretch();
    outer->addLayout(radios);
    m_btnChoose = new QPushButton(QStringLiteral("选择"), this);
    m_btnBack = new QPushButton(QStringLiteral("返回"), this);
    m_btnChoose->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnChoose);
    buttons->addWidget(m_btnBack);
    outer->addLayout(buttons);

    // Connected once the picture widgets exist, because OnSelectionChanged ends in ShowPictures,
    // which dereferences both.
    connect(m_list, &QListWidget::currentRowChanged, this, &CPrinterWizardDlg::OnSelectionChanged);
    connect(m_btnChoose, &QPushButton::clicked, this, &CPrinterWizardDlg::OnChoose);
    connect(m_btnBack, &QPushButton::clicked, this, &QDialog::reject);
}

CPrinterWizardDlg::~CPrinterWizardDlg() = default;

int CPrinterWizardDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

void CPrinterWizardDlg::OnInitDialog()
{
    m_model.Load();
    m_list->clear();
    m_list->addItems(m_model.m_models);
    // A change of row emits currentRowChanged, so OnSelectionChanged runs inside this call and
    // writes the list's row back to m_nSelected.
    m_list->setCurrentRow(m_model.m_nSelected);
    m_radioUpright->setChecked(m_model.m_nFeed == 0);
    m_radioSideways->setChecked(m_model.m_nFeed == 1);
    // Needed even after setCurrentRow: when the row does not change, as with an empty list, no
    // signal has refreshed the pictures.
    ShowPictures();
}

void CPrinterWizardDlg::OnSelectionChanged()
{
    m_model.m_nSelected = m_list->currentRow();
    ShowPictures();
}

void CPrinterWizardDlg::ShowPictures()
{
    const QString upright = m_model.UprightPicture();
    const QString sideways = m_model.SidewaysPicture();
    // Opening the dialog can come here twice, so a picture whose path is already set is not set
    // again.
    if (m_picUpright->GetPicturePath() != upright)
        m_picUpright->SetPicture(upright);
    if (m_picSideways->GetPicturePath() != sideways)
        m_picSideways->SetPicture(sideways);
}

void CPrinterWizardDlg::OnChoose()
{
    // Both fields are written before the question, so they keep the widgets' state even when the
    // user declines. Sideways checked gives feed 1, no checked radio gives -1.
    m_model.m_nSelected = m_list->currentRow();
    m_model.m_nFeed = m_radioSideways->isChecked() ? 1 : m_radioUpright->isChecked() ? 0 : -1;
    if (m_model.m_nSelected < 0)
        return;
    if (ShowMessage(CPrinterWizardModel::kConfirmText, QString(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // When Choose returns false the dialog stays open.
    if (m_model.Choose())
        accept();
}

CPrinterModelDlg::CPrinterModelDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("选择打印机型号"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("请选择打印机型号"), this));
    m_list = new QListWidget(this);
    outer->addWidget(m_list);
    m_btnOK = new QPushButton(QStringLiteral("确定"), this);
    m_btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    outer->addLayout(buttons);
    connect(m_btnOK, &QPushButton::clicked, this, &CPrinterModelDlg::OnOK);
}

CPrinterModelDlg::~CPrinterModelDlg() = default;

// The list is refilled on each run, so the starting row follows the m_strModel set by the caller
// or left by the previous run.
int CPrinterModelDlg::DoModal()
{
    m_list->clear();
    m_list->addItems(CPrinterModelModel::Models());
    m_list->setCurrentRow(CPrinterModelModel::InitialSelection(m_strModel));
    return RunModal(*this);
}

void CPrinterModelDlg::OnOK()
{
    // Without a current row m_strModel keeps its former value, and the dialog still closes with
    // accept.
    if (QListWidgetItem* item = m_list->currentItem())
        m_strModel = item->text();
    accept();
}
