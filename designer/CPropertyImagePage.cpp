/*
 * Shows the picture's name, path, placing and position, and runs the sheet around them.
 * RunImageSheet loads a model from the caller's values, the page edits that model, and Save copies
 * it back only after OK. While the page is open, the stretch box and the two alignment lists
 * update the model at once; the other controls are read when OnApply runs. The page and
 * RunImageSheet share the one model by reference.
 */
#include "designer/CPropertyImagePage.h"

#include "designer/CPropertySheet.h"
#include "designer/SheetWidgets.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Selects the entry equal to text. When there is none, indexOf gives -1, the box opens with
// nothing selected, and currentText later reads as an empty string.
QComboBox* MakeList(const QStringList& entries, const QString& text, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->addItems(entries);
    combo->setCurrentIndex(entries.indexOf(text));
    return combo;
}

} // namespace

// The page keeps a reference to the model, not a copy, so the model must outlive the page.
CPropertyImagePage::CPropertyImagePage(ImagePageModel& model, QWidget* parent) : CPropertyPage(QStringLiteral("普通"), parent), m_model(model)
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_editName = new QLineEdit(m_model.m_strName, this);
    grid->addWidget(new QLabel(QStringLiteral("名称："), this), 0, 0);
    grid->addWidget(m_editName, 0, 1, 1, 2);
    m_editPath = new QLineEdit(m_model.m_strPath, this);
    m_btnBrowse = new QPushButton(QStringLiteral("浏览(&B)..."), this);
    grid->addWidget(new QLabel(QStringLiteral("图片路径："), this), 1, 0);
    grid->addWidget(m_editPath, 1, 1);
    grid->addWidget(m_btnBrowse, 1, 2);
    m_checkNotPrinted = new QCheckBox(QStringLiteral("不打印图像"), this);
    m_checkNotPrinted->setChecked(m_model.m_bNotPrinted);
    grid->addWidget(m_checkNotPrinted, 2, 0, 1, 2);
    m_editTabOrder = new QLineEdit(m_model.m_strTabOrder, this);
    // The pattern admits digits or an empty field, so the text may be blank when it reaches the
    // model; it sets no upper limit on the number.
    m_editTabOrder->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_editTabOrder));
    grid->addWidget(new QLabel(QStringLiteral("TAB键顺序："), this), 3, 0);
    grid->addWidget(m_editTabOrder, 3, 1);
    m_checkStretch = new QCheckBox(QStringLiteral("拉申"), this);
    m_checkStretch->setChecked(m_model.m_bStretch);
    grid->addWidget(m_checkStretch, 4, 0);
    // Radio buttons with the same parent exclude each other by default, so checking one clears the
    // other without a button group.
    m_radioPlace = new QRadioButton(QStringLiteral("指定位置"), this);
    m_radioTile = new QRadioButton(QStringLiteral("图片平铺"), this);
    (m_model.m_bTile ? m_radioTile : m_radioPlace)->setChecked(true);
    grid->addWidget(m_radioPlace, 5, 0);
    grid->addWidget(m_radioTile, 5, 1);
    m_comboHorizontal = MakeList(ImagePageModel::HorizontalEntries(), m_model.m_strHorizontal, this);
    m_comboVertical = MakeList(ImagePageModel::VerticalEntries(), m_model.m_strVertical, this);
    grid->addWidget(new QLabel(QStringLiteral("水平方向："), this), 6, 0);
    grid->addWidget(m_comboHorizontal, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("垂直方向："), this), 7, 0);
    grid->addWidget(m_comboVertical, 7, 1);
    outer->addLayout(grid);
    outer->addWidget(SheetWidgets::MakePositionGroup(m_model.m_position, m_editPosition, this));
    // Called once by hand so that the placing controls start enabled or disabled according to the
    // loaded stretch setting.
    OnStretchClicked();

    connect(m_btnBrowse, &QPushButton::clicked, this, &CPropertyImagePage::OnBrowse);
    connect(m_checkStretch, &QCheckBox::clicked, this, &CPropertyImagePage::OnStretchClicked);
    // currentIndexChanged also fires for changes made in code, so the lists are filled and
    // selected before this connection; otherwise loading would run OnListChanged.
    connect(m_comboHorizontal, &QComboBox::currentIndexChanged, this, &CPropertyImagePage::OnListChanged);
    connect(m_comboVertical, &QComboBox::currentIndexChanged, this, &CPropertyImagePage::OnListChanged);
}

CPropertyImagePage::~CPropertyImagePage() = default;

// Copies the controls into the model whether they are enabled or not, so a greyed list still
// delivers its current text.
void CPropertyImagePage::ReadControls()
{
    m_model.m_strName = m_editName->text();
    m_model.m_strPath = m_editPath->text();
    m_model.m_bNotPrinted = m_checkNotPrinted->isChecked();
    m_model.m_strTabOrder = m_editTabOrder->text();
    m_model.m_bStretch = m_checkStretch->isChecked();
    m_model.m_bTile = m_radioTile->isChecked();
    m_model.m_strHorizontal = m_comboHorizontal->currentText();
    m_model.m_strVertical = m_comboVertical->currentText();
    SheetWidgets::ReadPositionGroup(m_model.m_position, m_editPosition, 4);
}

void CPropertyImagePage::OnStretchClicked()
{
    // The new state goes into the model first, because PlacingEnabled is answered by the model and
    // not by the check box.
    m_model.m_bStretch = m_checkStretch->isChecked();
    const bool enabled = m_model.PlacingEnabled();
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* w : {static_cast<QWidget*>(m_radioPlace), static_cast<QWidget*>(m_radioTile),
                       static_cast<QWidget*>(m_comboHorizontal), static_cast<QWidget*>(m_comboVertical)})
        w->setEnabled(enabled);
}

// Serves both lists and does not learn which one changed, so it brings the tile choice and both
// texts up to date before the model reacts.
void CPropertyImagePage::OnListChanged()
{
    m_model.m_bTile = m_radioTile->isChecked();
    m_model.m_strHorizontal = m_comboHorizontal->currentText();
    m_model.m_strVertical = m_comboVertical->currentText();
    m_model.OnAlignmentChanged();
}

void CPropertyImagePage::OnBrowse()
{
    // Only the edit box is handed over; the model's path follows at the next ReadControls.
    SheetWidgets::BrowsePictureFile(this, m_editPath, QStringLiteral("图形文件(*.bmp *.jpg);;所有文件(*.*)"));
}

bool CPropertyImagePage::OnApply()
{
    // The model checks its own fields, so the controls must be read first. After a refusal the
    // model holds the rejected input, but the caller's values are untouched because Save has not
    // run.
    ReadControls();
    return SheetWidgets::Accepted(m_model.Apply(), this);
}

bool RunImageSheet(ImageProperties& values)
{
    // Declared before the sheet so that it is destroyed after it; the page inside refers to this
    // model.
    ImagePageModel model;
    model.Load(values, values.otherNames);
    CPropertySheet sheet(QStringLiteral("图像属性"));
    sheet.AddPage(new CPropertyImagePage(model));
    if (!RunPropertySheet(sheet))
        return false;
    model.Save(values);
    return true;
}
