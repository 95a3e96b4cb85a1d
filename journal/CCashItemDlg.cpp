/*
 * Edits the whole list of cash-flow items in a grid that serves as the working copy. LoadItems
 * turns the stored items into rows, adding and deleting touch rows alone, and Items turns the rows
 * back into records. Nothing is written before OnOK, which checks the rows and then saves them as
 * one list. Row 0 holds the headings, so items start at row 1 and the loops and guards count from
 * there. Loading happens once, from DoModal or from the first show, whichever comes first.
 */
#include "journal/CCashItemDlg.h"

#include "controls/CExtButton.h"
#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString kPrompt = QStringLiteral("提示");
const QString kSaveFailed = QStringLiteral("保存失败：");
constexpr int kTextType = 7;
constexpr int kDirectionStyle = 4;
constexpr int kCategoryStyle = 6;

} // namespace

CCashItemDlg::CCashItemDlg(QWidget* parent) : CExtDialog(parent)
{
    setObjectName(QStringLiteral("CCashItemDlg"));
    setWindowTitle(QStringLiteral("现金流量表项目关联"));
    auto* layout = new QHBoxLayout(this);
    m_grid = new CGridlet2000(this);
    m_grid->Create(QStringLiteral("现金流量表项目关联"), true, CRect(0, 0, 0, 0), this, kGridId);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QVBoxLayout;
    m_add = new CExtButton(QStringLiteral("添加"), this);
    m_delete = new CExtButton(QStringLiteral("删除"), this);
    m_save = new CExtButton(QStringLiteral("保存"), this);
    m_cancel = new CExtButton(QStringLiteral("取消"), this);
    m_save->setDefault(true);
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, [this] { OnAddItem(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteItem(); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_grid, &CGridlet2000::CurrentCellChanged, this,
            [this](int, int, int newCol, int newRow) { OnCurrentCellChanged(newCol, newRow); });
    resize(560, 360);
}

CCashItemDlg::~CCashItemDlg() = default;

int CCashItemDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

void CCashItemDlg::showEvent(QShowEvent* event)
{
    CExtDialog::showEvent(event);
    OnInitDialog();
}

void CCashItemDlg::OnInitDialog()
{
    // A second load would rebuild the rows from the table and drop edits not yet saved.
    if (m_initialised)
        return;
    // Set before loading, so a call that comes back here during the load returns at once.
    m_initialised = true;
    LoadItems();
}

// Gives a row its cell kinds. LoadItems and OnAddItem both call it before putting values in, so
// loaded and new rows behave alike. The category list is left out because it depends on the other
// rows; OnCurrentCellChanged builds it when needed.
void CCashItemDlg::MakeRowCells(int row)
{
    // Names and categories stay as typed, digits included.
    m_grid->SetCellNumType(kName, row, 0, kTextType);
    m_grid->SetCellNumType(kCategory, row, 0, kTextType);
    // Each choice ends in a line break, the last one too, the same form OnCurrentCellChanged uses
    // for categories.
    m_grid->SetCellComboList(kDirection, row, 0, CashItems::kInflow + '\n' + CashItems::kOutflow + '\n', kDirectionStyle);
    m_grid->SetCellCheckBox(kCounted, row, 0, QString(), 0);
}

void CCashItemDlg::LoadItems()
{
    m_grid->SetSheetFlag232(0, 0);
    m_grid->SetSheetFlag236(0, 0);
    m_grid->SetCols(5, 0);
    m_grid->SetRows(1, 0);
    const char* const heads[] = {"项目名称", "分类名称", "流动方向", "是否统计"};
    const int headColour = m_grid->FindColorIndex(RGB(255, 255, 225), 1);
    // The columns start at 1 and heads at 0, hence col - 1: kDirection is 3 and takes heads[2].
    for (int col = kName; col <= kCounted; ++col) {
        m_grid->SetCellText(col, 0, 0, QString::fromUtf8(heads[col - 1]));
        m_grid->SetCellBackColor(col, 0, 0, headColour);
        m_grid->SetColWidth(1, col <= kCategory ? 120 : 70, col, 0);
    }
    m_grid->SetColorProp10(RGB(255, 255, 255));
    m_grid->SetFlagProp2(false);
    m_grid->SetFlagProp31(false);

    std::optional<QString> error;
    const QList<CashItem> items = CashItems::Load(theDatabase, &error);
    // One row more than there are items, for the headings: 3 items make 4 rows, filled as rows 1
    // to 3.
    m_grid->SetRows(int(items.size()) + 1, 0);
    int row = 0;
    for (const CashItem& item : items) {
        ++row;
        MakeRowCells(row);
        m_grid->SetCellText(kName, row, 0, item.name);
        m_grid->SetCellText(kCategory, row, 0, item.category);
        m_grid->SetCellText(kDirection, row, 0, item.direction);
        m_grid->SetCellNumber(kCounted, row, 0, item.counted);
    }
    if (error)
        ShowMessage(*error, QString(), MB_OK, this);
}

void CCashItemDlg::OnAddItem()
{
    // The row count is also the index just past the last row: with 4 rows, 0 to 3, the new one
    // goes in at 4.
    const int row = m_grid->GetRows(0);
    m_grid->InsertRows(row, 1, 0);
    MakeRowCells(row);
    // A new item counts unless the user clears it.
    m_grid->SetCellNumber(kCounted, row, 0, 1);
}

void CCashItemDlg::OnDeleteItem()
{
    // Row 0 is refused below, since deleting the headings would move the first item into their
    // place.
    const int row = m_grid->GetCurrentRow();
    if (row >= 1)
        m_grid->DeleteRows(row, 1, 0);
}

// Rows are read by position and carry no item ID, so their order in the grid is the order Check
// and Save receive. A row left blank is returned like the others.
QList<CashItem> CCashItemDlg::Items() const
{
    QList<CashItem> items;
    for (int row = 1; row < m_grid->GetRows(0); ++row)
        items.append({m_grid->GetCellText(kName, row, 0), m_grid->GetCellText(kCategory, row, 0),
                      m_grid->GetCellText(kDirection, row, 0), int(m_grid->GetCellNumber(kCounted, row, 0))});
    return items;
}

void CCashItemDlg::OnOK()
{
    const QList<CashItem> items = Items();
    if (const std::optional<QString> refused = CashItems::Check(items)) {
        ShowMessage(*refused, kPrompt, MB_OK | MB_ICONWARNING, this);
        return;
    }
    if (const std::optional<QString> failed = CashItems::Save(theDatabase, items)) {
        ShowMessage(kSaveFailed + *failed, kPrompt, MB_OK | MB_ICONERROR, this);
        return;
    }
    accept();
}

void CCashItemDlg::OnCurrentCellChanged(int col, int row)
{
    if (col != kCategory || row < 1)
        return;
    // Built from the grid's present rows, not from the table, so unsaved edits are taken into
    // account.
    QString list;
    for (const QString& category : CashItems::Categories(Items()))
        list += category + '\n';
    m_grid->SetCellComboList(kCategory, row, 0, list, kCategoryStyle);
}
