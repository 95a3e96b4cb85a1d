#include "accounts/CAccountSetUsersDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtGroupBox.h"
#include "controls/CGridlet2000.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int kSheet = 0;
constexpr int kChineseLocale = 2052;
constexpr COLORREF kLabelBack = RGB(255, 255, 225);
constexpr int kCheckBoxStyle = 2;
constexpr int kComboStyle = 0;
// A check box counts as ticked above this.
constexpr double kTicked = 0.0000001;

const char* const kColumnLabels[] = {"用户名", "模板设计", "票据打印", "支票管理", "票据查询", "账务处理"};

QString ComboItems()
{
    QString items;
    for (const QString& text : RightsLevelTexts())
        items += text + QLatin1Char('\n');
    return items;
}
} // namespace

CAccountSetUsersDlg::CAccountSetUsersDlg(QWidget* parent, const QString& accountSet)
    : CExtDialog(parent), m_model(accountSet)
{
    setWindowTitle(QStringLiteral("设置账套用户"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 8, 10, 10);
    auto* panes = new QHBoxLayout;
    outer->addLayout(panes, 1);

    auto* listFrame = new CExtGroupBox(QStringLiteral("系统用户列表"));
    auto* listLayout = new QVBoxLayout(listFrame);
    m_pList = new QListWidget;
    m_pList->setObjectName(QString::number(IDC_USER_LIST));
    m_pList->setMinimumSize(140, 240);
    listLayout->addWidget(m_pList);
    panes->addWidget(listFrame);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    const auto addButton = [&](const QString& text, int id, QBoxLayout* layout) {
        auto* button = new CExtButton(text);
        button->setObjectName(QString::number(id));
        button->setAutoDefault(false);
        layout->addWidget(button);
        return button;
    };
    m_pAdd = addButton(QStringLiteral(">"), IDC_ADD, moves);
    m_pRemove = addButton(QStringLiteral("<"), IDC_REMOVE, moves);
    m_pAddAll = addButton(QStringLiteral(">>"), IDC_ADD_ALL, moves);
    m_pRemoveAll = addButton(QStringLiteral("<<"), IDC_REMOVE_ALL, moves);
    moves->addStretch();
    panes->addLayout(moves);

    auto* gridFrame = new CExtGroupBox(QStringLiteral("账套用户列表"));
    auto* gridLayout = new QVBoxLayout(gridFrame);
    m_pGrid = new CGridlet2000;
    m_pGrid->Create(QString::number(IDC_GRID), true, CRect(0, 0, 600, 240), gridFrame, IDC_GRID);
    m_pGrid->setMinimumSize(600, 240);
    gridLayout->addWidget(m_pGrid);
    panes->addWidget(gridFrame, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* ok = new CExtButton(QStringLiteral("确认"));
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    bottom->addWidget(ok);
    outer->addLayout(bottom);

    connect(m_pAdd, &QPushButton::clicked, this, &CAccountSetUsersDlg::OnAdd);
    connect(m_pRemove, &QPushButton::clicked, this, &CAccountSetUsersDlg::OnRemove);
    connect(m_pAddAll, &QPushButton::clicked, this, &CAccountSetUsersDlg::OnAddAll);
    connect(m_pRemoveAll, &QPushButton::clicked, this, &CAccountSetUsersDlg::OnRemoveAll);
    connect(ok, &QPushButton::clicked, this, &CAccountSetUsersDlg::OnOK);
    connect(m_pList, &QListWidget::currentRowChanged, this, &CAccountSetUsersDlg::OnListSelChange);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &CAccountSetUsersDlg::OnListDblClk);
    connect(m_pGrid, &CGridlet2000::CurrentCellChanged, this,
            [this](int, int, int, int newRow) { m_model.SetCurrentRow(newRow); });

    PrepareGrid();
    m_model.Load();
    RefillList();
    for (int row = 1; row <= m_model.Rows().size(); ++row)
        AppendGridRow(row, true);
    if (!m_model.Rows().isEmpty())
        m_pGrid->MoveToCell(kColName, 1);
    UpdateButtons();
}

CAccountSetUsersDlg::~CAccountSetUsersDlg() = default;

void CAccountSetUsersDlg::PrepareGrid()
{
    CGridlet2000& grid = *m_pGrid;
    grid.SetLocaleId(kChineseLocale);
    grid.SetColorProp10(RGB(255, 255, 255));
    grid.SetIntProp15(2);
    grid.SetFlagProp2(false);
    grid.SetFlagProp31(false);
    grid.SetIntProp4(0);
    grid.SetSelectionMode(0, 1);
    grid.SetSheetName(kSheet, QStringLiteral("用户权限"));
    grid.InvokeSheetOp244(0);
    grid.SetCols(kColumnCount, kSheet);
    grid.SetRows(1, kSheet);
    const int labelBack = grid.FindColorIndex(kLabelBack, 1);
    for (int col = 0; col < kColumnCount; ++col)
        grid.SetCellBackColor(col, 0, kSheet, labelBack);
    for (int col = kColName; col < kColumnCount; ++col)
        grid.SetCellText(col, 0, kSheet, QString::fromUtf8(kColumnLabels[col - kColName]));
    const struct {
        int col;
        int width;
    } widths[] = {{kColDesign, 80}, {kColPrint, 140}, {kColChequeBooks, 80}, {kColQuery, 80}, {kColBookkeeping, 140}};
    for (const auto& w : widths)
        grid.SetColWidth(1, w.width, w.col, kSheet);
    grid.SetSheetFlag236(0, kSheet);
    grid.SetSheetFlag232(0, kSheet);
}

void CAccountSetUsersDlg::AppendGridRow(int row, bool showStoredRights)
{
    CGridlet2000& grid = *m_pGrid;
    grid.InsertRows(grid.GetRows(kSheet), 1, kSheet);
    const AccountSetUsersModel::Row& user = m_model.Rows()[row - 1];
    const RightsColumns& columns = user.columns;
    grid.SetCellText(kColName, row, kSheet, user.name);
    const struct {
        int col;
        bool ticked;
        int mask;
    } boxes[] = {{kColDesign, columns.design, RIGHT_TEMPLATE_DESIGN},
                 {kColPrint, columns.print, RIGHT_PRINT},
                 {kColChequeBooks, columns.chequeBooks, RIGHT_CHEQUE_BOOKS}};
    const QString items = ComboItems();
    for (const auto& box : boxes) {
        grid.SetCellCheckBox(box.col, row, kSheet, QString(), kCheckBoxStyle);
        grid.SetCellNumber(box.col, row, kSheet, box.ticked ? box.mask : 0);
    }
    grid.SetCellComboList(kColQuery, row, kSheet, items, kComboStyle);
    grid.SetCellComboList(kColBookkeeping, row, kSheet, items, kComboStyle);
    if (showStoredRights) {
        grid.SetCellText(kColQuery, row, kSheet, RightsLevelText(columns.query));
        grid.SetCellText(kColBookkeeping, row, kSheet, RightsLevelText(columns.bookkeeping));
    }
}

void CAccountSetUsersDlg::ApplyCellKinds()
{
    const QString items = ComboItems();
    for (int row = 1; row < m_pGrid->GetRows(kSheet); ++row) {
        for (int col : {kColDesign, kColPrint, kColChequeBooks})
            m_pGrid->SetCellCheckBox(col, row, kSheet, QString(), kCheckBoxStyle);
        for (int col : {kColQuery, kColBookkeeping})
            m_pGrid->SetCellComboList(col, row, kSheet, items, kComboStyle);
    }
}

RightsColumns CAccountSetUsersDlg::ReadRow(int row) const
{
    RightsColumns columns;
    columns.design = m_pGrid->GetCellNumber(kColDesign, row, kSheet) > kTicked;
    columns.print = m_pGrid->GetCellNumber(kColPrint, row, kSheet) > kTicked;
    columns.chequeBooks = m_pGrid->GetCellNumber(kColChequeBooks, row, kSheet) > kTicked;
    columns.query = RightsLevelFromText(m_pGrid->GetCellText(kColQuery, row, kSheet));
    columns.bookkeeping = RightsLevelFromText(m_pGrid->GetCellText(kColBookkeeping, row, kSheet));
    return columns;
}

void CAccountSetUsersDlg::ShowCurrentRow()
{
    if (m_model.CurrentRow() >= 1)
        m_pGrid->MoveToCell(kColName, m_model.CurrentRow());
}

void CAccountSetUsersDlg::RefillList()
{
    const QSignalBlocker blocker(m_pList);
    m_pList->clear();
    m_pList->addItems(m_model.ListEntries());
    m_pList->setCurrentRow(m_model.ListSelection());
}

void CAccountSetUsersDlg::UpdateButtons()
{
    m_pAdd->setEnabled(m_model.CanAdd());
    m_pAddAll->setEnabled(m_model.CanAddAll());
    m_pRemove->setEnabled(m_model.CanRemove());
    m_pRemoveAll->setEnabled(m_model.CanRemoveAll());
}

void CAccountSetUsersDlg::OnListSelChange()
{
    m_model.SetListSelection(m_pList->currentRow());
    UpdateButtons();
}

void CAccountSetUsersDlg::OnListDblClk()
{
    if (m_pList->currentRow() >= 0)
        OnAdd();
}

void CAccountSetUsersDlg::OnAdd()
{
    if (!m_model.Add())
        return;
    AppendGridRow(int(m_model.Rows().size()), false);
    RefillList();
    ApplyCellKinds();
    ShowCurrentRow();
    UpdateButtons();
}

void CAccountSetUsersDlg::OnRemove()
{
    m_model.SetCurrentRow(m_pGrid->GetCurrentRow());
    const int row = m_model.CurrentRow();
    if (!m_model.Remove())
        return;
    m_pGrid->DeleteRows(row, 1, kSheet);
    RefillList();
    ShowCurrentRow();
    UpdateButtons();
}

void CAccountSetUsersDlg::OnAddAll()
{
    const int first = int(m_model.Rows().size()) + 1;
    m_model.AddAll();
    for (int row = first; row <= m_model.Rows().size(); ++row)
        AppendGridRow(row, false);
    RefillList();
    ApplyCellKinds();
    ShowCurrentRow();
    UpdateButtons();
}

void CAccountSetUsersDlg::OnRemoveAll()
{
    m_model.RemoveAll();
    m_pGrid->SetRows(1, kSheet);
    RefillList();
    UpdateButtons();
}

void CAccountSetUsersDlg::OnOK()
{
    for (int row = 1; row <= m_model.Rows().size(); ++row)
        m_model.SetColumns(row, ReadRow(row));
    if (const std::optional<QString> problem = m_model.Save()) {
        ShowMessage(*problem, QStringLiteral("错误"), MB_OK | MB_ICONWARNING, this);
        return;
    }
    accept();
}
