/*
 * Edits the kind, the unit range and the cell count of a spaced edit box, alongside the name, tab
 * order and position fields that GeneralPageFields supplies. Choosing a kind updates the model at
 * once, and the model then decides which lists are enabled. The rest is read in OnApply, where
 * ReadTexts and ReadLists must both run before the model's checks.
 */
#include "designer/CPropertySEditPage.h"

#include "designer/GeneralFontSourceSheet.h"

#include "designer/CDataSourcePage.h"
#include "designer/CPropertyFontPage.h"
#include "designer/CPropertySheet.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

// m_fields receives m_model in the initialiser list. Members are constructed in declaration order
// whatever the order here, so the class has to declare m_model first.
CPropertySEditPage::CPropertySEditPage(const SerialEditProperties& loaded, QWidget* parent)
    : CPropertyPage(QStringLiteral("普通"), parent), m_model(loaded),
      m_fields(this, m_model,
               {QStringLiteral("左边距："), QStringLiteral("上边距："), QStringLiteral("宽度："),
                QStringLiteral("高度："), QStringLiteral("编辑框宽度：")},
               QStringLiteral("TAB键顺序"))
{
    m_cmbKind = new QComboBox(this);
    m_cmbKind->addItems(SerialEditPageModel::KindNames());
    m_cmbKind->setCurrentIndex(loaded.modeIndex);
    m_cmbHighest = new QComboBox(this);
    // The highest and lowest lists share the same UnitNames, so equal indexes in the two mean the
    // same unit.
    m_cmbHighest->addItems(SerialEditPageModel::UnitNames());
    m_cmbHighest->setCurrentIndex(loaded.highestIndex);
    m_cmbLowest = new QComboBox(this);
    m_cmbLowest->addItems(SerialEditPageModel::UnitNames());
    m_cmbLowest->setCurrentIndex(loaded.lowestIndex);
    m_cmbCount = new QComboBox(this);
    m_cmbCount->addItems(SerialEditPageModel::CountNames());
    m_cmbCount->setCurrentIndex(loaded.columnCountIndex);
    m_chkRecord = new QCheckBox(QStringLiteral("在记录查询中记录数据"), this);
    m_chkRecord->setChecked(loaded.recording);
    m_chkAutoShrink = new QCheckBox(QStringLiteral("字体自动缩小"), this);
    m_chkAutoShrink->setChecked(loaded.autoShrink);
    // The box shows the loaded setting but cannot be changed, and ReadLists does not read it back.
    m_chkAutoShrink->setEnabled(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("类型："), m_cmbKind);
    form->addRow(QStringLiteral("最高位："), m_cmbHighest);
    form->addRow(QStringLiteral("最低位："), m_cmbLowest);
    form->addRow(QStringLiteral("单元个数："), m_cmbCount);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fields.NameRow());
    layout->addLayout(form);
    layout->addWidget(m_chkRecord);
    layout->addWidget(m_chkAutoShrink);
    layout->addWidget(m_fields.TabRow());
    layout->addWidget(m_fields.PositionGroup());
    layout->addWidget(m_fields.MeasureRow(4));
    layout->addStretch(1);

    connect(m_cmbKind, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Store the new kind before UpdateEnabled, which asks the model and not the list; in the
        // other order the lists would follow the previous kind.
        m_model.values.modeIndex = index;
        UpdateEnabled();
    });
    // The signal was connected after the loaded kind was selected, so the first enabling has to be
    // done by hand.
    UpdateEnabled();
}

void CPropertySEditPage::UpdateEnabled()
{
    m_cmbHighest->setEnabled(m_model.UnitsEnabled());
    m_cmbLowest->setEnabled(m_model.UnitsEnabled());
    m_cmbCount->setEnabled(m_model.CountEnabled());
}

// Reads the lists by row number, disabled ones included, so a greyed list keeps its selection in
// the model. A list with nothing selected gives -1.
void CPropertySEditPage::ReadLists()
{
    SerialEditProperties& v = m_model.values;
    v.modeIndex = m_cmbKind->currentIndex();
    v.highestIndex = m_cmbHighest->currentIndex();
    v.lowestIndex = m_cmbLowest->currentIndex();
    v.columnCountIndex = m_cmbCount->currentIndex();
    v.recording = m_chkRecord->isChecked();
}

bool CPropertySEditPage::OnApply()
{
    m_fields.ReadTexts();
    ReadLists();
    // Here an empty optional means the input passed, and a contained text is the reason for
    // refusal. The model already holds the refused input at that point, and the next attempt
    // overwrites it from the controls.
    if (const std::optional<QString> problem = m_model.Apply()) {
        ShowMessage(*problem);
        return false;
    }
    return true;
}

bool RunSerialEditSheet(SerialEditProperties& values)
{
    // The page class is a template argument, so the steps of building and running the sheet live
    // in the shared template and not here.
    return RunGeneralFontSourceSheet<CPropertySEditPage>(QStringLiteral("间隔编辑框属性"), values, true);
}
