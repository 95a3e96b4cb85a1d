/*
 * Edits the properties of an edit box, the page with the most controls and two dependencies
 * between them. The number-only tick governs a group of number settings, and the multi-line tick
 * governs automatic shrinking; both rules live in the model, and click handlers carry the tick
 * there and the answer back to the controls. On OK, texts and list indexes are checked first and
 * the remaining controls are copied after that. The shared m_fields helper covers name, tab order
 * and position, and a shared template runs the sheet.
 */
#include "designer/CPropertyEditPage.h"

#include "designer/GeneralFontSourceSheet.h"

#include "designer/CDataSourcePage.h"
#include "designer/CPropertyFontPage.h"
#include "designer/CPropertySheet.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Builds a list with the page as parent and leaves its placing to the caller's layout. An index
// outside entries leaves nothing selected.
QComboBox* List(QWidget* page, const QStringList& entries, int index)
{
    auto* list = new QComboBox(page);
    list->addItems(entries);
    list->setCurrentIndex(index);
    return list;
}

QCheckBox* Box(QWidget* page, const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption, page);
    box->setChecked(checked);
    return box;
}

} // namespace

// The helper m_fields is built from m_model, so m_model has to be declared ahead of it in the
// class.
CPropertyEditPage::CPropertyEditPage(const EditBoxProperties& loaded, QWidget* parent)
    : CPropertyPage(QStringLiteral("普通"), parent), m_model(loaded),
      m_fields(this, m_model,
               {QStringLiteral("左边距："), QStringLiteral("上边距："), QStringLiteral("宽度："),
                QStringLiteral("高度：")})
{
    m_edtDefault = new QLineEdit(loaded.defaultText, this);
    // The lists take their start from indexes kept in the model, not from loaded; OnApply writes
    // the same indexes back, and turning them into stored values is left to the model.
    m_cmbHorizontal = List(this, EditPageModel::HorizontalNames(), m_model.horizontalIndex);
    m_cmbVertical = List(this, EditPageModel::VerticalNames(), m_model.verticalIndex);
    m_chkNumbersOnly = Box(this, QStringLiteral("只能输入数值"), loaded.numbersOnly);
    // This label and the currency label are kept as members, unlike those made by the form from
    // plain strings, because UpdateNumberControls has to disable them with their lists.
    m_lblDecimals = new QLabel(QStringLiteral("小数点位数："), this);
    m_cmbDecimals = List(this, EditPageModel::DecimalNames(), m_model.decimalsIndex);
    m_chkZeroPad = Box(this, QStringLiteral("自动补零"), loaded.zeroPad);
    m_lblCurrency = new QLabel(QStringLiteral("显示货币符号："), this);
    m_cmbCurrency = List(this, EditPageModel::CurrencyNames(), m_model.currencyIndex);
    m_cmbWords = List(this, EditPageModel::AmountWordsNames(), m_model.amountWordsIndex);
    m_cmbSuffix = List(this, EditPageModel::SuffixNames(), m_model.suffixIndex);
    m_cmbPrefix = List(this, EditPageModel::PrefixNames(), m_model.prefixIndex);
    m_chkRecord = Box(this, QStringLiteral("在记录查询中记录数据"), loaded.recorded);
    m_chkReadOnly = Box(this, QStringLiteral("只读"), loaded.readOnly);
    m_chkNotPrinted = Box(this, QStringLiteral("不打印数据"), loaded.notPrinted);
    m_chkSpread = Box(this, QStringLiteral("文字分散"), loaded.spread);
    m_chkBorder = Box(this, QStringLiteral("显示边框"), loaded.border);
    m_chkAutoShrink = Box(this, QStringLiteral("字体自动缩小"), loaded.autoShrink);
    m_chkAutoPercent = Box(this, QStringLiteral("自动转换百分数"), loaded.autoPercent);
    m_chkThousands = Box(this, QStringLiteral("千分位分隔符显示数字"), loaded.thousands);
    m_chkAutoSerial = Box(this, QStringLiteral("打印时自动连号"), loaded.autoSerial);
    m_chkMultiLine = Box(this, QStringLiteral("多行显示"), loaded.multiLine);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("默认内容："), m_edtDefault);
    form->addRow(QStringLiteral("水平对齐方式"), m_cmbHorizontal);
    form->addRow(QStringLiteral("垂直对齐方式"), m_cmbVertical);
    form->addRow(m_chkNumbersOnly);
    form->addRow(m_lblDecimals, m_cmbDecimals);
    form->addRow(m_chkZeroPad);
    form->addRow(m_lblCurrency, m_cmbCurrency);
    form->addRow(QStringLiteral("金额转换："), m_cmbWords);
    form->addRow(QStringLiteral("显示后缀："), m_cmbSuffix);
    form->addRow(QStringLiteral("显示前缀："), m_cmbPrefix);
    auto* boxes = new QGridLayout;
    // Holds the ten boxes of the lower grid. The number-only and zero-pad boxes are absent because
    // they have rows of their own in the form.
    const QList<QCheckBox*> flags{m_chkRecord,      m_chkReadOnly,  m_chkNotPrinted, m_chkSpread,
                                  m_chkBorder,      m_chkAutoShrink, m_chkAutoPercent, m_chkThousands,
                                  m_chkAutoSerial, m_chkMultiLine};
    // Two boxes to a row: the last, i = 9, goes to row 4, column 1. The order of the list above is
    // therefore the order on screen.
    for (int i = 0; i < flags.size(); ++i)
        boxes->addWidget(flags[i], i / 2, i % 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fields.NameRow());
    layout->addLayout(form);
    layout->addLayout(boxes);
    layout->addWidget(m_fields.TabRow());
    layout->addWidget(m_fields.PositionGroup());

    // The handlers below run on clicks only, so the states that follow from the loaded values are
    // set here once.
    m_chkAutoShrink->setEnabled(m_model.AutoShrinkEnabled());
    UpdateNumberControls();
    // The model must learn the new tick before UpdateNumberControls asks it; in the reverse order
    // the controls would follow the previous tick.
    connect(m_chkNumbersOnly, &QCheckBox::clicked, this, [this](bool checked) {
        m_model.SetNumbersOnly(checked);
        UpdateNumberControls();
    });
    connect(m_chkMultiLine, &QCheckBox::clicked, this, [this](bool checked) {
        m_model.SetMultiLine(checked);
        m_chkAutoShrink->setChecked(m_model.values.autoShrink);
        m_chkAutoShrink->setEnabled(m_model.AutoShrinkEnabled());
    });
}

// Enables or disables the number settings as a group, as the model decides. It changes no tick and
// no selection, so the choices are still there when the group is enabled again.
void CPropertyEditPage::UpdateNumberControls()
{
    const bool on = m_model.NumberControlsEnabled();
    // The casts give the braced list a single element type. With labels, lists and a check box
    // mixed, the compiler could not deduce one for the loop.
    for (QWidget* control : {static_cast<QWidget*>(m_lblDecimals), static_cast<QWidget*>(m_cmbDecimals),
                             static_cast<QWidget*>(m_lblCurrency), static_cast<QWidget*>(m_cmbCurrency),
                             static_cast<QWidget*>(m_chkZeroPad), static_cast<QWidget*>(m_cmbWords)})
        control->setEnabled(on);
}

bool CPropertyEditPage::OnApply()
{
    // The shared texts and the seven indexes go into the model ahead of Apply, which takes no
    // arguments and can check only what is stored there.
    m_fields.ReadTexts();
    EditPageModel& m = m_model;
    m.horizontalIndex = m_cmbHorizontal->currentIndex();
    m.verticalIndex = m_cmbVertical->currentIndex();
    m.decimalsIndex = m_cmbDecimals->currentIndex();
    m.currencyIndex = m_cmbCurrency->currentIndex();
    m.amountWordsIndex = m_cmbWords->currentIndex();
    m.suffixIndex = m_cmbSuffix->currentIndex();
    m.prefixIndex = m_cmbPrefix->currentIndex();
    // A returned text is the reason for refusing: it is shown, and false reports that the page was
    // not accepted. The fields below are then not copied.
    if (const std::optional<QString> problem = m.Apply()) {
        ShowMessage(*problem);
        return false;
    }
    // A reference into the model, so these lines change the page's own copy and not the caller's
    // values.
    EditBoxProperties& v = m.values;
    v.defaultText = m_edtDefault->text();
    v.numbersOnly = m_chkNumbersOnly->isChecked();
    // Read even while the number group is disabled: a disabled box still reports its tick, so
    // switching number-only off does not clear zero padding here.
    v.zeroPad = m_chkZeroPad->isChecked();
    v.recorded = m_chkRecord->isChecked();
    v.readOnly = m_chkReadOnly->isChecked();
    v.notPrinted = m_chkNotPrinted->isChecked();
    v.spread = m_chkSpread->isChecked();
    v.border = m_chkBorder->isChecked();
    v.autoShrink = m_chkAutoShrink->isChecked();
    v.autoPercent = m_chkAutoPercent->isChecked();
    v.thousands = m_chkThousands->isChecked();
    v.autoSerial = m_chkAutoSerial->isChecked();
    v.multiLine = m_chkMultiLine->isChecked();
    return true;
}

bool RunEditSheet(EditBoxProperties& values)
{
    return RunGeneralFontSourceSheet<CPropertyEditPage>(QStringLiteral("编辑栏属性"), values);
}
