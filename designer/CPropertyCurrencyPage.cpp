/*
 * Edits the properties of an amount box on a page that owns its model, unlike the pages that refer
 * to one kept by their Run function. The constructor copies the loaded values into the model and
 * fills the controls. OnApply first hands over the texts and digit limits for checking and copies
 * the remaining controls only when they pass. Name, tab order and position are left to the shared
 * m_fields helper, and the sheet itself is run by a template that the date and edit sheets use
 * too.
 */
#include "designer/CPropertyCurrencyPage.h"

#include "designer/GeneralFontSourceSheet.h"

#include "controls/CColorButton.h"
#include "designer/CDataSourcePage.h"
#include "designer/CPropertyFontPage.h"
#include "designer/CPropertySheet.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QVBoxLayout>

// The helper m_fields receives m_model, so the header must keep m_model declared before it:
// members are built in order of declaration, whatever the order written here.
CPropertyCurrencyPage::CPropertyCurrencyPage(const AmountProperties& loaded, QWidget* parent)
    : CPropertyPage(QStringLiteral("普通"), parent), m_model(loaded),
      m_fields(this, m_model,
               {QStringLiteral("左边距："), QStringLiteral("上边距："), QStringLiteral("宽度："),
                QStringLiteral("高度：")})
{
    const auto box = [this](const QString& caption, bool checked) {
        auto* b = new QCheckBox(caption, this);
        b->setChecked(checked);
        return b;
    };
    m_chkRecord = box(QStringLiteral("在记录查询中记录数据"), loaded.recorded);
    m_chkNotPrinted = box(QStringLiteral("不打印数据"), loaded.notPrinted);
    m_chkShowSymbol = box(QStringLiteral("显示货币符号"), loaded.showSymbol);
    m_chkReadOnly = box(QStringLiteral("只读"), loaded.readOnly);
    m_chkTransparent = box(QStringLiteral("透明显示"), loaded.transparent);
    m_chkShowColumns = box(QStringLiteral("显示金额栏"), loaded.showColumns);
    const auto list = [this](const QStringList& entries, int index) {
        auto* l = new QComboBox(this);
        l->addItems(entries);
        l->setCurrentIndex(index);
        return l;
    };
    m_cmbSymbol = list(AmountPageModel::SymbolNames(), loaded.symbol);
    // The two limits come from the model's own indexes, while the symbol above is stored as a list
    // index and used directly.
    m_cmbHighest = list(AmountPageModel::HighestNames(), m_model.highestIndex);
    m_cmbLowest = list(AmountPageModel::LowestNames(), m_model.lowestIndex);
    // Entry 1 stands for capital and entry 0 for not capital; OnApply reverses this with the same
    // numbers, so the order of CaseNames must not change alone.
    m_cmbCase = list(AmountPageModel::CaseNames(), loaded.capital ? 1 : 0);
    m_btnColour = new CColorButton(this);
    m_btnColour->SetColor(loaded.lineColour);
    m_btnColour->SetTrackSelection(1);

    auto* boxes = new QGridLayout;
    const QList<QCheckBox*> flags{m_chkRecord,   m_chkNotPrinted,  m_chkShowSymbol,
                                  m_chkReadOnly, m_chkTransparent, m_chkShowColumns};
    // Fills two columns row by row: i = 3, the read-only box, lands in row 1, column 1, and six
    // boxes take three rows.
    for (int i = 0; i < flags.size(); ++i)
        boxes->addWidget(flags[i], i / 2, i % 2);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("货币符号："), m_cmbSymbol);
    form->addRow(QStringLiteral("最高位："), m_cmbHighest);
    form->addRow(QStringLiteral("最低位："), m_cmbLowest);
    form->addRow(QStringLiteral("线条颜色："), m_btnColour);
    form->addRow(QStringLiteral("显示金额"), m_cmbCase);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fields.NameRow());
    layout->addLayout(boxes);
    layout->addLayout(form);
    layout->addWidget(m_fields.TabRow());
    layout->addWidget(m_fields.PositionGroup());
}

bool CPropertyCurrencyPage::OnApply()
{
    // Texts and both limits go into the model before Apply, which can check only what is already
    // there.
    m_fields.ReadTexts();
    m_model.highestIndex = m_cmbHighest->currentIndex();
    m_model.lowestIndex = m_cmbLowest->currentIndex();
    // An empty optional means accepted; otherwise it carries the message to show, and the ticks
    // below are not copied.
    if (const std::optional<QString> problem = m_model.Apply()) {
        ShowMessage(*problem);
        return false;
    }
    AmountProperties& v = m_model.values;
    v.recorded = m_chkRecord->isChecked();
    v.notPrinted = m_chkNotPrinted->isChecked();
    v.showSymbol = m_chkShowSymbol->isChecked();
    v.readOnly = m_chkReadOnly->isChecked();
    v.transparent = m_chkTransparent->isChecked();
    v.showColumns = m_chkShowColumns->isChecked();
    // With nothing selected the index is -1, as when the stored symbol has no entry in the list.
    // The stored number is then kept instead of being replaced by -1.
    if (m_cmbSymbol->currentIndex() >= 0)
        v.symbol = m_cmbSymbol->currentIndex();
    v.capital = m_cmbCase->currentIndex() == 1;
    v.lineColour = m_btnColour->GetColor();
    return true;
}

bool RunAmountSheet(AmountProperties& values)
{
    return RunGeneralFontSourceSheet<CPropertyCurrencyPage>(QStringLiteral("金额明细栏属性"), values);
}
