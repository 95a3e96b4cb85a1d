/*
 * Shows partners read from a linked database in a check-box grid and copies the checked rows to
 * the window that opened the dialog. exec loads the first list before anything is visible; the
 * radio buttons load the other through the same ReloadPartners, which first makes sure the link is
 * open. Check marks live in the grid as numbers in column 1, and OnOK reads the rows back from
 * there. m_bFilling is set while code rebuilds the grid, so that cell movements caused by it do
 * not count as clicks.
 */
#include "presetdata/CImportPartnersDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtRadioButton.h"
#include "controls/CGridlet2000.h"
#include "controls/GridSetup.h"
#include "controls/grid/GridView.h"
#include "core/CSqlServerConnection.h"
#include "core/ConnectionSettings.h"
#include "core/Paths.h"
#include "platform/Messages.h"
#include "presetdata/CLinkSettingsDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kSheet = 0;
constexpr int kCheckCol = 1;
// Column 0 plus the nine entries of kColumns. InitPartnerGrid indexes that table with c - 1, so
// both must change together.
constexpr int kCols = 10;
constexpr int kCheckStyle = 2;
constexpr int kReadOnly = 5;
constexpr int kWidthUnitPixels = 1;
constexpr COLORREF kLabelColor = RGB(255, 255, 225);
const QString kPrompt = QStringLiteral("提示");

struct GridColumn {
    const char* label;
    int width;
};
// Columns 1 to 9.
constexpr GridColumn kColumns[] = {
    {"选中", 50},     {"名称", 130}, {"地址", 130}, {"邮编", 70}, {"开户银行", 95},
    {"银行账号", 90}, {"联系人", 70}, {"电话", 70},  {"传真", 70},
};
} // namespace

CImportPartnersDlg::CImportPartnersDlg(QWidget* parent, PartnerImportTargets targets)
    : CImportPartnersDlg(parent, targets, theLinkDatabase)
{
}

// The link is held by reference and must outlive the dialog. The targets are copied, but the lists
// they point to belong to the caller and must still exist when OnOK runs.
CImportPartnersDlg::CImportPartnersDlg(QWidget* parent, PartnerImportTargets targets, CSqlServerConnection& link)
    : CExtDialog(parent), m_targets(targets), m_link(link)
{
    setWindowTitle(QStringLiteral("导入往来单位"));
    resize(860, 480);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);

    m_radioSuppliers = new CExtRadioButton(QStringLiteral("供应商列表"), this);
    m_radioCustomers = new CExtRadioButton(QStringLiteral("客户列表"), this);
    m_checkAll = new CExtCheckBox(QStringLiteral("全选"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_radioSuppliers);
    top->addWidget(m_radioCustomers);
    top->addStretch();
    top->addWidget(m_checkAll);
    outer->addLayout(top);

    m_grid = new CGridlet2000(this);
    outer->addWidget(m_grid, 1);

    m_btnOK = new CExtButton(QStringLiteral("确定"), this);
    m_btnCancel = new CExtButton(QStringLiteral("取消"), this);
    m_btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    outer->addLayout(buttons);

    connect(m_radioSuppliers, &QPushButton::clicked, this, [this] { OnListKind(IDC_SUPPLIERS); });
    connect(m_radioCustomers, &QPushButton::clicked, this, [this] { OnListKind(IDC_CUSTOMERS); });
    connect(m_checkAll, &QPushButton::clicked, this, &CImportPartnersDlg::OnSelectAll);
    connect(m_grid, &CGridlet2000::CurrentCellChanged, this, &CImportPartnersDlg::OnCurrentCellChanged);
    connect(m_btnOK, &QPushButton::clicked, this, &CImportPartnersDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    InitPartnerGrid();
}

CImportPartnersDlg::~CImportPartnersDlg() = default;

int CImportPartnersDlg::exec()
{
    // When loading ended the dialog, done() has already set the result, so it is returned without
    // opening a window. A later exec keeps the loaded list and its marks.
    if (!m_bInitialised && !OnInitDialog())
        return result();
    return CExtDialog::exec();
}

void CImportPartnersDlg::InitPartnerGrid()
{
    m_bFilling = true;
    InitGridControl(m_grid);
    m_grid->SetSelectionMode(0, GridView::kSelectRows);
    m_grid->SetRows(1, kSheet);
    m_grid->SetCols(kCols, kSheet);
    // The colour is looked up once and its index reused for the nine heading cells.
    const int color = m_grid->FindColorIndex(kLabelColor, 1);
    for (int c = 1; c < kCols; ++c) {
        const GridColumn& column = kColumns[c - 1];
        m_grid->SetCellTextAlt(c, 0, kSheet, QString::fromUtf8(column.label));
        m_grid->SetColWidth(kWidthUnitPixels, column.width, c, kSheet);
        m_grid->SetCellBackColor(c, 0, kSheet, color);
    }
    m_bFilling = false;
}

bool CImportPartnersDlg::OnInitDialog()
{
    m_bInitialised = true;
    m_nKind = PARTNER_SUPPLIERS;
    ShowKind();
    // A failed read is not an end: the dialog still opens, with an empty grid, and the user can
    // try either list.
    return ReloadPartners() != Reload::Ended;
}

void CImportPartnersDlg::ShowKind()
{
    m_radioSuppliers->SetCheck(m_nKind == PARTNER_SUPPLIERS ? 1 : 0);
    m_radioCustomers->SetCheck(m_nKind == PARTNER_CUSTOMERS ? 1 : 0);
}

void CImportPartnersDlg::OnListKind(int id)
{
    const int previous = m_nKind;
    // The control ids are consecutive, so 1019 gives 0 for suppliers and 1020 gives 1 for
    // customers; the PARTNER_ constants have to keep these values.
    m_nKind = id - IDC_SUPPLIERS;
    ShowKind();
    // A list that could not be read leaves the other one shown, and its kind.
    if (ReloadPartners() == Reload::Failed) {
        m_nKind = previous;
        ShowKind();
    }
}

CImportPartnersDlg::Reload CImportPartnersDlg::ReloadPartners()
{
    if (!m_link.IsOpen()) {
        if (ShowMessage(QStringLiteral("挂接数据库错误，是否检查连接参数?"), kPrompt, MB_OKCANCEL | MB_ICONWARNING) !=
            IDOK) {
            done(kGaveUp);
            return Reload::Ended;
        }
        // The settings dialog works on the same link object. Its result is not looked at; whether
        // the link is open afterwards decides.
        CLinkSettingsDlg settings(this, m_link);
        RunModal(settings);
        if (!m_link.IsOpen()) {
            ShowMessage(QStringLiteral("挂接参数错误，无法导入数据!"), kPrompt, MB_ICONWARNING);
            done(kGaveUp);
            return Reload::Ended;
        }
    }
    // Read at each load and after the settings dialog, so a change saved there is used at once.
    const UpLinkSettings settings = ReadUpLinkSettings(GetAccountSetPath());
    const PartnerLoad load = LoadLinkedPartners(m_link.GetConnection(), settings.SysName, settings.ZhangTao, m_nKind);
    if (!load.ok) {
        ShowMessage(QStringLiteral("读取往来单位失败，列表保持不变。\n技术细节：%1").arg(load.error), kPrompt,
                    MB_ICONWARNING);
        return Reload::Failed;
    }
    // The grid is touched only here, after the whole list was read, which is what keeps the old
    // rows on a failure.
    ShowPartners(load.rows);
    return Reload::Loaded;
}

void CImportPartnersDlg::ShowPartners(const QList<PartnerRow>& partners)
{
    m_bFilling = true;
    m_partners = partners;
    // Cutting back to the heading row first drops the old records with their check marks; 3
    // partners then give 4 rows, with data in rows 1 to 3.
    m_grid->SetRows(1, kSheet);
    m_grid->SetRows(int(partners.size()) + 1, kSheet);
    int row = 1;
    for (const PartnerRow& p : partners) {
        m_grid->SetCellCheckBox(kCheckCol, row, kSheet, QString(), kCheckStyle);
        m_grid->SetCellNumberAlt(kCheckCol, row, kSheet, 0);
        // The mark flips when the current cell moves to its row; a box the
        // grid toggled itself as well would flip back on the same click.
        m_grid->SetCellInputMode(kCheckCol, row, kSheet, kReadOnly);
        const QString values[] = {p.name, p.address, p.postcode, p.bank, p.account, p.contact, p.phone, p.fax};
        // values[0] goes to column 2 and values[7] to column 9. The order has to match the
        // headings in kColumns and the column numbers OnOK reads.
        for (int i = 0; i < 8; ++i)
            m_grid->SetCellTextAlt(i + 2, row, kSheet, values[i]);
        ++row;
    }
    m_bFilling = false;
}

bool CImportPartnersDlg::IsChecked(int row) const { return m_grid->GetCellNumber(kCheckCol, row, kSheet) != 0; }

void CImportPartnersDlg::OnSelectAll()
{
    // Each row gets the state of the box, whatever it held before; unticking it clears marks set
    // one by one as well.
    const double mark = m_checkAll->GetCheck() ? 1 : 0;
    for (int row = 1; row < m_grid->GetRows(kSheet); ++row)
        m_grid->SetCellNumberAlt(kCheckCol, row, kSheet, mark);
    m_grid->InvokeOp164();
}

void CImportPartnersDlg::OnCurrentCellChanged(int, int, int, int newRow)
{
    if (m_bFilling || newRow < 1 || newRow >= m_grid->GetRows(kSheet))
        return;
    // Turns 0 into 1 and a positive number into 0. The test above keeps the heading row, and
    // positions outside the grid, from getting a mark.
    m_grid->SetCellNumberAlt(kCheckCol, newRow, kSheet, m_grid->GetCellNumber(kCheckCol, newRow, kSheet) > 0 ? 0 : 1);
}

void CImportPartnersDlg::OnOK()
{
    // The rows as the grid holds them, edits included.
    QList<PartnerRow> checked;
    for (int row = 1; row < m_grid->GetRows(kSheet); ++row) {
        if (!IsChecked(row))
            continue;
        // PartnerRow is filled by position, so columns 2 to 9 must be listed in the order of its
        // fields.
        const auto cell = [&](int col) { return m_grid->GetCellText(col, row, kSheet); };
        checked.append(PartnerRow{cell(2), cell(3), cell(4), cell(5), cell(6), cell(7), cell(8), cell(9)});
    }
    // The opener is recognised by the title of its window, so changing that title without the
    // matching constant would leave the checked rows uncopied. A dialog without a parent has an
    // empty caption.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QString caption = owner ? owner->windowTitle() : QString();
    int taken = 0;
    if (!checked.isEmpty()) {
        if (caption == kBaseDataCaption && m_targets.importedNames)
            taken = CopyPartnersToNames(*m_targets.importedNames, m_grid->GetRows(kSheet), checked);
        else if (caption == kPresetManagerCaption && m_targets.presetGrid)
            taken = CopyPartnersToPresetGrid(*m_targets.presetGrid, checked);
    }
    // Zero covers several cases alike: no row checked, an opener that was not recognised, a
    // missing target, or a copy that took nothing.
    if (taken > 0) {
        accept();
        return;
    }
    // Any answer but yes leaves the dialog open with its marks, so the user can go on choosing.
    if (ShowMessage(QStringLiteral("未选中导入数据, 是否取消当前操作?"), kPrompt, MB_YESNO | MB_ICONWARNING) == IDYES)
        done(kGaveUp);
}
