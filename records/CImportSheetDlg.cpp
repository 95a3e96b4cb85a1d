/*
 * Lets the user map columns of a source grid to columns of the caller's grid and then import a
 * range of rows. Subclasses load the source; a combo choice goes through OnMapChanged into the
 * model's map, which decides whether OK is enabled. OnOK passes mode and rows to the model, which
 * does the checking and writing. The target grid has to be set before the dialog is initialised,
 * because the combo entries come from its headings.
 */
#include "records/CImportSheetDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CGridlet2000.h"
#include "platform/Messages.h"
#include "records/CRowRangeDlg.h"
#include "records/DialogRows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kChineseLocale = 2052;

const char* const kHint =
    "提示：多列同时导入时，先在上面的表格中用鼠标选一列，然后在下面的条目中选择和他对应的列，"
    "重复上面的操作就可同时导入多列。如果不选，则默认为“无”，将不会导入该列。";

}  // namespace

CImportSheetDlg::CImportSheetDlg(const QString& caption, const QString& sourceButton, const QString& mapLabel,
                                 const QString& modeLabel, const QString& columnsLabel, bool redHint,
                                 QWidget* parent)
    : CExtDialog(parent)
{
    setWindowTitle(caption);
    m_source = new CGridlet2000(this);
    m_source->setObjectName(QStringLiteral("source"));
    m_source->SetLocaleId(kChineseLocale);
    m_model = std::make_unique<CImportSheetModel>(*m_source);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(columnsLabel, this));
    top->addStretch();
    auto* choose = new CExtButton(sourceButton, this);
    choose->setObjectName(QStringLiteral("chooseSource"));
    top->addWidget(choose);
    layout->addLayout(top);
    m_source->setMinimumSize(560, 260);
    layout->addWidget(m_source, 1);

    AddImportHint(*layout, QString::fromUtf8(kHint), redHint, *this);

    auto* mapRow = new QHBoxLayout;
    mapRow->addWidget(new QLabel(mapLabel, this));
    m_combo = new CExtComboBox(this);
    m_combo->setObjectName(QStringLiteral("mapTo"));
    mapRow->addWidget(m_combo, 1);
    layout->addLayout(mapRow);

    m_modes = AddImportModeRow(*layout, modeLabel, *this);
    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);

    connect(choose, &QPushButton::clicked, this, [this] { OnSelectSource(); });
    // activated fires for the user's own choices and not for setCurrentIndex, so showing an entry
    // from code maps nothing.
    connect(m_combo, &QComboBox::activated, this, &CImportSheetDlg::OnMapChanged);
    connect(m_ok, &QPushButton::clicked, this, &CImportSheetDlg::OnOK);
}

CImportSheetDlg::~CImportSheetDlg() = default;

int CImportSheetDlg::DoModal()
{
    // DoModal and showEvent both test the flag; a second run would clear the mappings made so far.
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CImportSheetDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void CImportSheetDlg::OnInitDialog()
{
    m_initialised = true;
    {
        QSignalBlocker block(m_combo);
        m_combo->clear();
        m_combo->addItems(m_model->TargetEntries());
        m_combo->setCurrentIndex(0);
    }
    m_model->ClearMap();
    // button() returns null for a mode that has no radio button; then none is checked here.
    if (QAbstractButton* radio = m_modes->button(m_model->Mode()))
        radio->setChecked(true);
    UpdateOk();
}

void CImportSheetDlg::ShowEntry(int entry)
{
    QSignalBlocker block(m_combo);
    // An index outside the combo, such as the -1 of ClickColumn, shows entry 0, “（无）”.
    m_combo->setCurrentIndex(entry >= 0 && entry < m_combo->count() ? entry : 0);
}

void CImportSheetDlg::UpdateOk() { m_ok->setEnabled(m_model->CanImport()); }

void CImportSheetDlg::OnMapChanged(int entry)
{
    m_model->MapSelection(entry);
    UpdateOk();
}

void CImportSheetDlg::SetTargetGrid(CGridlet2000* target)
{
    // Both pointers must name the same grid: OnOK tests the model's target but switches redraw
    // through m_target.
    m_target = target;
    m_model->SetTarget(target);
}

void CImportSheetDlg::OnOK()
{
    if (!m_model->CanImport() || !m_model->Target())
        return;
    const int mode = m_modes->checkedId();
    // checkedId() is -1 when no radio button is checked, and append is used then.
    m_model->SetMode(mode < 0 ? kImportAppend : mode);

    const int lastRow = m_model->LastSourceRow();
    // Row 0 is the heading, so a last row of 0 means there is nothing to import.
    if (lastRow < 1) {
        ShowMessage(QStringLiteral("要导入的表格中没有数据行，请先选择要导入的文件。"), QString(),
                    MB_ICONWARNING, this);
        return;
    }
    CRowRangeDlg range;
    range.SetFirstRow(1);
    range.SetLastRow(lastRow);
    range.SetAllowedRows(1, lastRow);
    if (range.DoModal() != IDOK)
        return;

    // Checked ahead of Import, which makes the same check but returns only false; after this,
    // false means that the rows did not fit.
    const auto bad = m_model->CheckRange(range.FirstRow(), range.LastRow());
    if (!bad.empty()) {
        ShowMessage(CImportSheetModel::BadCellsMessage(bad), QString(), MB_ICONWARNING, this);
        return;
    }
    // The grid is painted once, after the rows are in.
    const bool redraw = m_target->IsRedrawOn();
    m_target->SetRedraw(false);
    const bool imported = m_model->Import(range.FirstRow(), range.LastRow());
    // The earlier state is restored, not simply “on”, and before the message below so that the
    // grid can paint behind it.
    m_target->SetRedraw(redraw);
    if (!imported) {
        ShowMessage(QStringLiteral("表格容纳不下这么多行，没有导入任何行。"), QString(), MB_ICONWARNING, this);
        return;
    }
    done(IDOK);
}
