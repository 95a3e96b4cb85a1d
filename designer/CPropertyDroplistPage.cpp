/*
 * Edits the properties of a drop-down on four tabs: general settings, the item list, the font and
 * the data source. The first two pages share one model by reference, each writing its own fields,
 * so neither overwrites what the other has stored. Font and data link are held by their own pages
 * and fetched from them afterwards. RunDropdownSheet ties these together and writes to the
 * caller's values only after the sheet was accepted.
 */
#include "designer/CPropertyDroplistPage.h"

#include "designer/CDataSourcePage.h"
#include "designer/CPropertyFontPage.h"
#include "designer/CPropertySheet.h"
#include "designer/SheetWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Puts a label in column 0 and its list in column 1 of the given row. The selection is an index
// into entries; one outside the list leaves nothing selected. The parent is passed to both widgets
// because the grid has no widget of its own when this is called.
QComboBox* AddList(QGridLayout* grid, int row, const QString& label, const QStringList& entries, int selection,
                   QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->addItems(entries);
    combo->setCurrentIndex(selection);
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(combo, row, 1);
    return combo;
}

} // namespace

CPropertyDroplistPage::CPropertyDroplistPage(DropdownPageModel& model, QWidget* parent)
    : CPropertyPage(QStringLiteral("普通"), parent), m_model(model)
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_editName = new QLineEdit(m_model.m_strName, this);
    // A locked name is shown but cannot be typed into. OnApply still reads the field, which then
    // returns the text it was loaded with.
    m_editName->setEnabled(!m_model.m_bNameLocked);
    grid->addWidget(new QLabel(QStringLiteral("名称"), this), 0, 0);
    grid->addWidget(m_editName, 0, 1);
    // The three lists use the model's numbers as indexes, and OnApply stores the chosen indexes in
    // the same fields, so the order of the entries fixes what each number means.
    m_comboSort = AddList(grid, 1, QStringLiteral("排序方式"), DropdownPageModel::SortEntries(), m_model.m_nSort, this);
    m_comboHorizontal = AddList(grid, 2, QStringLiteral("水平对齐方式"), DropdownPageModel::HorizontalEntries(),
                                m_model.m_nHAlign, this);
    m_comboVertical = AddList(grid, 3, QStringLiteral("垂直对齐方式"), DropdownPageModel::VerticalEntries(),
                              m_model.m_nVAlign, this);
    m_checkRecorded = SheetWidgets::AddCheck(grid, 4, 0, QStringLiteral("在记录查询中记录数据"), m_model.m_bRecorded, this);
    m_checkNotPrinted = SheetWidgets::AddCheck(grid, 4, 1, QStringLiteral("不打印数据"), m_model.m_bNotPrinted, this);
    m_checkAutoWrap = SheetWidgets::AddCheck(grid, 5, 0, QStringLiteral("自动换行"), m_model.m_bAutoWrap, this);
    m_checkAutoShrink = SheetWidgets::AddCheck(grid, 5, 1, QStringLiteral("字体自动缩小"), m_model.m_bAutoShrink, this);
    m_checkBorder = SheetWidgets::AddCheck(grid, 6, 0, QStringLiteral("显示边框"), m_model.m_bBorder, this);
    m_checkReadOnly = SheetWidgets::AddCheck(grid, 6, 1, QStringLiteral("只读"), m_model.m_bReadOnly, this);
    m_editTabOrder = new QLineEdit(m_model.m_strTabOrder, this);
    m_editTabOrder->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_editTabOrder));
    grid->addWidget(new QLabel(QStringLiteral("TAB键顺序："), this), 7, 0);
    grid->addWidget(m_editTabOrder, 7, 1);
    outer->addLayout(grid);
    outer->addWidget(SheetWidgets::MakePositionGroup(m_model.m_position, m_editPosition, this));
    // Run once by hand so that the enabled states fit the loaded ticks before the user clicks
    // anything.
    UpdateExclusion();
    connect(m_checkAutoWrap, &QCheckBox::clicked, this, &CPropertyDroplistPage::UpdateExclusion);
    connect(m_checkAutoShrink, &QCheckBox::clicked, this, &CPropertyDroplistPage::UpdateExclusion);
}

CPropertyDroplistPage::~CPropertyDroplistPage() = default;

// Lets the wrap and shrink boxes govern each other's availability. Both ticks go into the model
// first, because its two answers are worked out from them. Only the enabled state is set here: no
// tick is removed, so a box that becomes disabled keeps its tick, and OnApply reads it all the
// same.
void CPropertyDroplistPage::UpdateExclusion()
{
    m_model.m_bAutoWrap = m_checkAutoWrap->isChecked();
    m_model.m_bAutoShrink = m_checkAutoShrink->isChecked();
    m_checkAutoShrink->setEnabled(m_model.AutoShrinkEnabled());
    m_checkAutoWrap->setEnabled(m_model.AutoWrapEnabled());
}

bool CPropertyDroplistPage::OnApply()
{
    m_model.m_strName = m_editName->text();
    m_model.m_nSort = m_comboSort->currentIndex();
    m_model.m_nHAlign = m_comboHorizontal->currentIndex();
    m_model.m_nVAlign = m_comboVertical->currentIndex();
    m_model.m_bRecorded = m_checkRecorded->isChecked();
    m_model.m_bNotPrinted = m_checkNotPrinted->isChecked();
    m_model.m_bAutoWrap = m_checkAutoWrap->isChecked();
    m_model.m_bAutoShrink = m_checkAutoShrink->isChecked();
    m_model.m_bBorder = m_checkBorder->isChecked();
    m_model.m_bReadOnly = m_checkReadOnly->isChecked();
    m_model.m_strTabOrder = m_editTabOrder->text();
    // The count must equal the length of m_editPosition, which MakePositionGroup filled in the
    // constructor.
    SheetWidgets::ReadPositionGroup(m_model.m_position, m_editPosition, 4);
    return SheetWidgets::Accepted(m_model.Apply(), this);
}

// Works on the same model object as the general page; the caller has to keep that object alive as
// long as the page is in use.
CPropertyDatalist::CPropertyDatalist(DropdownPageModel& model, QWidget* parent)
    : CPropertyPage(QStringLiteral("数据"), parent), m_model(model)
{
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("输入下拉框数据："), this));
    m_editItems = new QPlainTextEdit(this);
    m_editItems->setPlainText(m_model.m_strItems);
    outer->addWidget(m_editItems);
}

// Takes the text as typed and refuses nothing, so this page cannot keep the sheet open. An empty
// field gives an empty string.
bool CPropertyDatalist::OnApply()
{
    m_model.m_strItems = m_editItems->toPlainText();
    return true;
}

bool RunDropdownSheet(DropdownProperties& values)
{
    // One model serves both pages below and is declared ahead of the sheet, so it is destroyed
    // after it.
    DropdownPageModel model;
    model.Load(values, values.otherNames);
    CPropertySheet sheet(QStringLiteral("下拉框属性"));
    sheet.AddPage(new CPropertyDroplistPage(model));
    sheet.AddPage(new CPropertyDatalist(model));
    auto* font = new CPropertyFontPage(values.font);
    sheet.AddPage(font);
    // Drop-downs may bind preset data.
    auto* source = new CDataSourcePage(values.dataLink, true);
    sheet.AddPage(source);
    // Leaving here after Cancel skips every assignment to values in this function.
    if (!RunPropertySheet(sheet))
        return false;
    model.Save(values);
    // Font and link are read through the page pointers, which must happen before the sheet goes
    // out of scope at the end of the function.
    values.font = font->Font();
    values.dataLink = source->Link();
    return true;
}
