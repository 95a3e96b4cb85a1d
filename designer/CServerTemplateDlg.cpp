/*
 * Shows the entries of a ServerTemplateListModel in a grid and turns the selected rows back into
 * IDs. The constructor builds the widgets, lays out the grid and fills it at once, so the server
 * is asked before the dialog appears. The model decides whether OK is enabled: it is asked after
 * each fill and after each move in the grid. The ID travels in a column of width 0, from which
 * OnOK reads it, so the grid rows need no link back to the model's entries.
 */
#include "designer/CServerTemplateDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CGridlet2000.h"
#include "core/CSqlServerConnection.h"
#include "core/Paths.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kSheet = 0;
constexpr int kSelectRows = 2;

struct Column {
    int col;
    const char* heading;
    int width;  // tenths of a millimetre; 0 hides the column
};
// These are columns 1 to 4; column 0 holds the row labels and gets neither heading nor width here,
// though kColumnCount counts it.
constexpr Column kColumns[] = {
    {CServerTemplateDlg::kColName, "模板名称", 430},
    {CServerTemplateDlg::kColDate, "更新日期", 360},
    {CServerTemplateDlg::kColHost, "更新站点", 200},
    {CServerTemplateDlg::kColId, "ID", 0},
};

// Tenths of a millimetre on a screen of 96 dots per inch.
int ScreenPixels(int tenthsOfMillimetre) { return int(std::lround(tenthsOfMillimetre * 96.0 / 254.0)); }
} // namespace

// The model receives the account set's name once, here; later fills pass it just the state of the
// check box.
CServerTemplateDlg::CServerTemplateDlg(CSqlServerConnection& connection, QWidget* parent)
    : CExtDialog(parent), m_pConnection(&connection), m_model(connection.GetConnection(), GetAccountSetName())
{
    setWindowTitle(QStringLiteral("模板下载"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 8, 10, 10);

    m_grid = new CGridlet2000;
    m_grid->Create(QString::number(IDC_GRID), true, CRect(0, 0, 420, 260), this, IDC_GRID);
    m_grid->setMinimumSize(420, 260);
    outer->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    m_chkShowAll = new CExtCheckBox(QStringLiteral("显示所有模板"));
    m_chkShowAll->setObjectName(QString::number(IDC_SHOW_ALL));
    bottom->addWidget(m_chkShowAll);
    bottom->addStretch();
    m_btnOK = new CExtButton(QStringLiteral("确定"));
    m_btnOK->setObjectName(QString::number(IDOK));
    m_btnOK->setEnabled(false);
    m_btnCancel = new CExtButton(QStringLiteral("取消"));
    m_btnCancel->setObjectName(QString::number(IDCANCEL));
    bottom->addWidget(m_btnOK);
    bottom->addWidget(m_btnCancel);
    outer->addLayout(bottom);

    connect(m_chkShowAll, &QPushButton::clicked, this, &CServerTemplateDlg::OnShowAll);
    connect(m_btnOK, &QPushButton::clicked, this, &CServerTemplateDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &CGridlet2000::CurrentCellChanged, this, &CServerTemplateDlg::OnGridClick);

    // The grid needs its columns before FillList can write cells, and FillList also reads the
    // check box and sets the OK button, so both calls come after all widgets exist.
    PrepareGrid();
    FillList();
}

CServerTemplateDlg::~CServerTemplateDlg() = default;

void CServerTemplateDlg::PrepareGrid()
{
    CGridlet2000& grid = *m_grid;
    grid.SetColorProp10(RGB(255, 255, 255));
    grid.SetCols(kColumnCount, kSheet);
    for (const Column& column : kColumns) {
        grid.SetCellText(column.col, 0, kSheet, QString::fromUtf8(column.heading));
        // A width of 430 gives 430 * 96 / 254 = 162.5, rounded to 163 pixels, while the 0 of the
        // ID column stays 0.
        grid.SetColWidth(1, ScreenPixels(column.width), column.col, kSheet);
    }
    grid.SetRows(1, kSheet);
    grid.SetSheetFlag236(0, kSheet);
    grid.SetSheetFlag232(0, kSheet);
    grid.SetSelectionMode(0, kSelectRows);
    grid.SetFlagProp2(false);
    grid.SetFlagProp31(false);
    grid.SetFlagProp17(false);
    grid.SetFlagProp20(false);
}

void CServerTemplateDlg::FillList()
{
    CGridlet2000& grid = *m_grid;
    // Back to the heading row alone, so that a repeated fill does not add to the old rows and a
    // failed one leaves none of them.
    grid.SetRows(1, kSheet);
    const bool listed = m_model.FillList(m_chkShowAll->GetCheck() != 0);
    {
        // Filling moves the grid's place; only the user's moves enable "确定".
        const QSignalBlocker blocker(m_grid);
        // Row 0 holds the headings, so the first entry goes to row 1.
        int row = 1;
        for (const ServerTemplateEntry& entry : m_model.Entries()) {
            grid.InsertRows(row, 1, kSheet);
            grid.SetCellText(kColName, row, kSheet, entry.TmpName);
            grid.SetCellText(kColDate, row, kSheet, entry.UpdateDate);
            grid.SetCellText(kColHost, row, kSheet, entry.UpdateHost);
            grid.SetCellNumber(kColId, row, kSheet, entry.ID);
            ++row;
        }
    }
    m_btnOK->setEnabled(m_model.IsOkEnabled());
    // Reported last, when the grid and the OK button already agree with the model behind the
    // message box.
    if (!listed)
        ShowMessage(QStringLiteral("无法读取服务器上的模板列表。\n技术细节：%1").arg(m_model.LastError()),
                    QStringLiteral("提示"), MB_ICONWARNING, this);
}

void CServerTemplateDlg::OnShowAll() { FillList(); }

void CServerTemplateDlg::OnGridClick(int, int, int, int)
{
    m_model.OnGridMove();
    m_btnOK->setEnabled(m_model.IsOkEnabled());
}

void CServerTemplateDlg::OnOK()
{
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    // Both ends of the range are included: rows 2 to 4 give three IDs, in grid order.
    m_grid->GetSelectedRange(&col1, &row1, &col2, &row2);
    m_arrIds.clear();
    // A row without an ID gives 0, which names no stored template.
    for (int row = row1; row <= row2; ++row)
        m_arrIds.append(quint32(std::max(0.0, m_grid->GetCellNumber(kColId, row, kSheet))));
    accept();
}
