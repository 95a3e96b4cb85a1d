/*
 * Edits the properties of a check box on a general page, next to a data-source page in the same
 * sheet. RunCheckBoxSheet loads a local model, the page fills its controls from it, and OnApply
 * copies them back and lets the model check them. The data link takes a separate path: it goes
 * straight from the caller's values to the source page and back. Both results are stored only
 * after the sheet was accepted.
 */
#include "designer/CPropertyCheckPage.h"

#include "designer/CDataSourcePage.h"
#include "designer/CPropertySheet.h"
#include "designer/CSymbolCombo.h"
#include "designer/SheetWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CPropertyCheckPage::CPropertyCheckPage(CheckPageModel& model, QWidget* parent)
    : CPropertyPage(QStringLiteral("常规"), parent), m_model(model)
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_editName = new QLineEdit(m_model.m_strName, this);
    grid->addWidget(new QLabel(QStringLiteral("名称:"), this), 0, 0);
    grid->addWidget(m_editName, 0, 1);
    m_comboSymbol = new CSymbolCombo(this);
    m_comboSymbol->addItems(CheckPageModel::SymbolEntries());
    m_comboSymbol->setCurrentIndex(m_model.SymbolSelection());
    grid->addWidget(new QLabel(QStringLiteral("符号类型:"), this), 1, 0);
    grid->addWidget(m_comboSymbol, 1, 1);
    m_comboGroup = new QComboBox(this);
    m_comboGroup->setEditable(true);
    // A group name typed by the user is taken from the edit field in OnApply; it does not become a
    // list entry.
    m_comboGroup->setInsertPolicy(QComboBox::NoInsert);
    m_comboGroup->addItems(m_model.m_groupEntries);
    m_comboGroup->setCurrentIndex(m_model.GroupSelection());
    // Set after the index, because selecting an entry, or none, overwrites the edit field. This
    // way the field shows the stored group even when the list has no such entry.
    m_comboGroup->setEditText(m_model.m_strGroup);
    grid->addWidget(new QLabel(QStringLiteral("编组:"), this), 2, 0);
    grid->addWidget(m_comboGroup, 2, 1);
    m_checkRecorded = SheetWidgets::AddCheck(grid, 3, 0, QStringLiteral("记录数据"), m_model.m_bRecorded, this);
    m_checkReadOnly = SheetWidgets::AddCheck(grid, 3, 1, QStringLiteral("只读"), m_model.m_bReadOnly, this);
    m_checkNotPrinted = SheetWidgets::AddCheck(grid, 4, 0, QStringLiteral("不打印数据"), m_model.m_bNotPrinted, this);
    m_checkPrintBorder = SheetWidgets::AddCheck(grid, 4, 1, QStringLiteral("打印边框"), m_model.m_bPrintBorder, this);
    m_checkChecked = SheetWidgets::AddCheck(grid, 5, 0, QStringLiteral("选中状态"), m_model.m_bChecked, this);
    m_editTabOrder = new QLineEdit(m_model.m_strTabOrder, this);
    // An empty field passes as well as digits, since the pattern allows zero or more of them. The
    // line edit is the validator's parent and deletes it.
    m_editTabOrder->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_editTabOrder));
    grid->addWidget(new QLabel(QStringLiteral("TAB键顺序："), this), 6, 0);
    grid->addWidget(m_editTabOrder, 6, 1);
    outer->addLayout(grid);
    // Also fills m_editPosition with the edit fields it creates, which OnApply reads later.
    outer->addWidget(SheetWidgets::MakePositionGroup(m_model.m_position, m_editPosition, this));
}

CPropertyCheckPage::~CPropertyCheckPage() = default;

bool CPropertyCheckPage::OnApply()
{
    m_model.m_strName = m_editName->text();
    // Symbol and group are both handed over as text, not as list indexes; for the group this is
    // what lets a new name through.
    m_model.m_strSymbol = m_comboSymbol->currentText();
    m_model.m_strGroup = m_comboGroup->currentText();
    m_model.m_bRecorded = m_checkRecorded->isChecked();
    m_model.m_bReadOnly = m_checkReadOnly->isChecked();
    m_model.m_bNotPrinted = m_checkNotPrinted->isChecked();
    m_model.m_bPrintBorder = m_checkPrintBorder->isChecked();
    m_model.m_bChecked = m_checkChecked->isChecked();
    m_model.m_strTabOrder = m_editTabOrder->text();
    // The 4 is the length of m_editPosition and has to change with it.
    SheetWidgets::ReadPositionGroup(m_model.m_position, m_editPosition, 4);
    return SheetWidgets::Accepted(m_model.Apply(), this);
}

bool RunCheckBoxSheet(CheckBoxProperties& values)
{
    CheckPageModel model;
    // The group list is built once, when the sheet opens, from the groups the template has at that
    // moment.
    model.Load(values, values.otherNames, CheckPageModel::GroupEntries(CheckPageModel::TemplateGroups()));
    CPropertySheet sheet(QStringLiteral("检查框属性"));
    sheet.AddPage(new CPropertyCheckPage(model));
    // False here, where the drop-down sheet passes true to allow preset data.
    auto* source = new CDataSourcePage(values.dataLink, false);
    sheet.AddPage(source);
    if (!RunPropertySheet(sheet))
        return false;
    model.Save(values);
    // The link is fetched from the page itself, while the sheet is still in scope, because
    // CheckPageModel is not given what the source page edits.
    values.dataLink = source->Link();
    return true;
}
