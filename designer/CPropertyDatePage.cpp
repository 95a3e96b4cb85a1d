/*
 * Edits the properties of a date part, with a page that owns its model and leaves name, tab order
 * and position to the shared m_fields helper. Most controls are independent and are read only on
 * OK. The exception is the pair "不打印数据" and "打印开关": a click on the first goes through the model at
 * once, which decides the tick and availability of the second.
 */
#include "designer/CPropertyDatePage.h"

#include "designer/GeneralFontSourceSheet.h"

#include "designer/CDataSourcePage.h"
#include "designer/CPropertyFontPage.h"
#include "designer/CPropertySheet.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

// m_model must stay declared before m_fields in the header, because the helper is built from it.
CPropertyDatePage::CPropertyDatePage(const DateProperties& loaded, QWidget* parent)
    : CPropertyPage(QStringLiteral("普通"), parent), m_model(loaded),
      m_fields(this, m_model,
               {QStringLiteral("左边距："), QStringLiteral("上边距："), QStringLiteral("宽度："),
                QStringLiteral("高度：")})
{
    m_cmbType = new QComboBox(this);
    m_cmbType->addItems(DatePageModel::TypeNames());
    // Type and format are stored as plain list indexes, so reordering TypeNames or FormatNames
    // would change the meaning of values already saved.
    m_cmbType->setCurrentIndex(loaded.style);
    m_cmbFormat = new QComboBox(this);
    m_cmbFormat->addItems(DatePageModel::FormatNames());
    m_cmbFormat->setCurrentIndex(loaded.numeralFormat);
    m_chkRecord = new QCheckBox(QStringLiteral("在记录查询中记录数据"), this);
    m_chkRecord->setChecked(loaded.recorded);
    m_chkNotPrinted = new QCheckBox(QStringLiteral("不打印数据"), this);
    m_chkNotPrinted->setChecked(loaded.notPrinted);
    m_chkTransparent = new QCheckBox(QStringLiteral("透明显示"), this);
    m_chkTransparent->setChecked(loaded.transparent);
    m_chkPicker = new QCheckBox(QStringLiteral("时间选择器"), this);
    m_chkPicker->setChecked(loaded.pickerShown);
    m_chkSwitch = new QCheckBox(QStringLiteral("打印开关"), this);
    m_chkSwitch->setChecked(loaded.switchShown);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("类型："), m_cmbType);
    form->addRow(QStringLiteral("格式:"), m_cmbFormat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fields.NameRow());
    layout->addLayout(form);
    for (QCheckBox* box : {m_chkRecord, m_chkNotPrinted, m_chkTransparent, m_chkPicker, m_chkSwitch})
        layout->addWidget(box);
    layout->addWidget(m_fields.TabRow());
    layout->addWidget(m_fields.PositionGroup());
    layout->addStretch(1);

    // Listens to clicked, which setChecked does not emit, so only the user's own action runs this.
    connect(m_chkNotPrinted, &QCheckBox::clicked, this, [this](bool checked) {
        // Brings the switch's present tick into the model first. Say it was loaded as false and
        // the user has since ticked it: without this line SetNotPrinted would start from false,
        // and the setChecked below could undo the user's tick.
        m_model.values.switchShown = m_chkSwitch->isChecked();
        m_model.SetNotPrinted(checked);
        m_chkSwitch->setChecked(m_model.values.switchShown);
        m_chkSwitch->setEnabled(m_model.SwitchEnabled());
    });
}

bool CPropertyDatePage::OnApply()
{
    m_fields.ReadTexts();
    // Checks the texts that ReadTexts has just stored; on refusal the lists and ticks below are
    // not copied.
    if (const std::optional<QString> problem = m_model.Apply()) {
        ShowMessage(*problem);
        return false;
    }
    DateProperties& v = m_model.values;
    v.style = m_cmbType->currentIndex();
    v.numeralFormat = m_cmbFormat->currentIndex();
    v.recorded = m_chkRecord->isChecked();
    v.notPrinted = m_chkNotPrinted->isChecked();
    v.transparent = m_chkTransparent->isChecked();
    v.pickerShown = m_chkPicker->isChecked();
    // A disabled box still reports its tick, so this holds whether or not the switch is available.
    v.switchShown = m_chkSwitch->isChecked();
    return true;
}

bool RunDateSheet(DateProperties& values)
{
    return RunGeneralFontSourceSheet<CPropertyDatePage>(QStringLiteral("日期属性"), values);
}
