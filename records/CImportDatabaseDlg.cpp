/*
 * Leads the user from a database file to a table, to pairs of target column and field, and to the
 * import itself. Each handler passes the choice to the model, refills the combo boxes that depend
 * on it and ends by setting the OK button from the model's state. The order matters: opening a
 * file drops the chosen table, and choosing a table drops the pairs. The dialog keeps its own
 * pointer to the target grid only to hold back painting during the import.
 */
#include "records/CImportDatabaseDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtGroupBox.h"
#include "controls/CExtRadioButton.h"
#include "controls/CGridlet2000.h"
#include "platform/Messages.h"
#include "records/DialogRows.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Wide enough for the hint in a few lines and long table names.
constexpr int kMinimumWidth = 440;

const char* const kHint =
    "说明: 多列导入时，请先在“导入到”中选择一项，然后在“导入从”中选择和它对应的一项，重复这两步，"
    "就可以导入多列。“无”说明没有任何项和该项对应，将不导入。";
const char* const kDatabaseFilter = "Microsoft Access 数据库(*.mdb *.accdb);;所有文件(*.*)";

}  // namespace

CImportDatabaseDlg::CImportDatabaseDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("导入"));
    setMinimumWidth(kMinimumWidth);
    // The model keeps only this pointer and passes it on to each database it opens, so m_wait has
    // to live as long as reads can run.
    m_model.SetWatcher(&m_wait);
    auto* layout = new QVBoxLayout(this);

    // Access files only: there is no data-link dialog for other sources here.
    auto* source = new CExtGroupBox(QStringLiteral("选择数据库"), this);
    auto* sourceRow = new QHBoxLayout(source);
    auto* access = new CExtRadioButton(QStringLiteral("ACCESS数据库"), source);
    access->setChecked(true);
    sourceRow->addWidget(access);
    sourceRow->addStretch();
    auto* choose = new CExtButton(QStringLiteral("选择数据库..."), source);
    choose->setObjectName(QStringLiteral("chooseDatabase"));
    sourceRow->addWidget(choose);
    layout->addWidget(source);

    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(new QLabel(QStringLiteral("选择数据表:"), this));
    m_tables = new CExtComboBox(this);
    m_tables->setObjectName(QStringLiteral("tables"));
    tableRow->addWidget(m_tables, 1);
    layout->addLayout(tableRow);

    auto* binding = new CExtGroupBox(QStringLiteral("绑定区域"), this);
    auto* bindingGrid = new QGridLayout(binding);
    m_targets = new CExtComboBox(binding);
    m_targets->setObjectName(QStringLiteral("targets"));
    m_fields = new CExtComboBox(binding);
    m_fields->setObjectName(QStringLiteral("fields"));
    bindingGrid->addWidget(new QLabel(QStringLiteral("导入到:"), binding), 0, 0);
    bindingGrid->addWidget(m_targets, 0, 1);
    bindingGrid->addWidget(new QLabel(QStringLiteral("导入从:"), binding), 1, 0);
    bindingGrid->addWidget(m_fields, 1, 1);
    layout->addWidget(binding);

    m_modes = AddImportModeRow(*layout, QStringLiteral("导入方式:"), *this);
    AddImportHint(*layout, QString::fromUtf8(kHint), true, *this);
    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定(&Y)"), QStringLiteral("取消(&N)"), *this);

    connect(choose, &QPushButton::clicked, this, &CImportDatabaseDlg::OnChooseDatabase);
    // activated fires only when the user picks an entry, also when it is the current one; index
    // changes made in code do not reach these handlers.
    connect(m_tables, &QComboBox::activated, this, &CImportDatabaseDlg::OnTableChanged);
    connect(m_targets, &QComboBox::activated, this, &CImportDatabaseDlg::OnTargetChanged);
    connect(m_fields, &QComboBox::activated, this, &CImportDatabaseDlg::OnFieldChanged);
    connect(m_ok, &QPushButton::clicked, this, &CImportDatabaseDlg::OnOK);
}

CImportDatabaseDlg::~CImportDatabaseDlg() = default;

int CImportDatabaseDlg::DoModal()
{
    // showEvent makes the same check, so the set-up runs once whether the dialog is run or merely
    // shown. The target grid and import mode must be set before that, as they are read there.
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CImportDatabaseDlg::SetTargetGrid(CGridlet2000* target)
{
    // Both pointers must name the same grid: the model writes the cells, the dialog switches its
    // redraw.
    m_target = target;
    m_model.SetTarget(target);
}

void CImportDatabaseDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void CImportDatabaseDlg::OnInitDialog()
{
    m_initialised = true;
    // A mode without a radio button gives null here, and the checked button stays as it is.
    if (QAbstractButton* radio = m_modes->button(m_model.Mode()))
        radio->setChecked(true);
    QSignalBlocker block(m_targets);
    m_targets->clear();
    m_targets->addItems(m_model.TargetEntries());
    // Without a target grid the list is empty and the index stays -1, which the model's Pair
    // ignores.
    m_targets->setCurrentIndex(0);
    UpdateOk();
}

void CImportDatabaseDlg::UpdateOk() { m_ok->setEnabled(m_model.CanImport()); }

void CImportDatabaseDlg::OnChooseDatabase()
{
    QFileDialog dialog(this, QStringLiteral("选择数据库文件"), QString(), QString::fromUtf8(kDatabaseFilter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("mdb"));
    if (RunModal(dialog) != IDOK || dialog.selectedFiles().isEmpty())
        return;
    OpenDatabase(dialog.selectedFiles().constFirst());
}

bool CImportDatabaseDlg::OpenDatabase(const QString& path)
{
    QString error;
    if (!m_model.OpenDatabase(path, &error)) {
        // The database and tables listed before stay; a read the user
        // stopped needs no message.
        if (!m_model.Cancelled())
            ShowMessage(error, QString(), MB_ICONERROR, this);
        return false;
    }
    {
        QSignalBlocker blockTables(m_tables);
        QSignalBlocker blockFields(m_fields);
        m_fields->clear();
        m_tables->clear();
        QStringList tables = m_model.Tables();
        tables.sort();
        m_tables->addItems(tables);
        // The model has no table after opening a file, so none is shown as chosen; fields appear
        // once the user picks one.
        m_tables->setCurrentIndex(-1);
    }
    UpdateOk();
    return true;
}

void CImportDatabaseDlg::OnTableChanged(int index)
{
    QString error;
    // The model drops the old table and pairs even when this fails, so the field list is emptied
    // either way.
    const bool chosen = m_model.ChooseTable(m_tables->itemText(index), &error);
    {
        QSignalBlocker block(m_fields);
        m_fields->clear();
        if (chosen) {
            m_fields->addItems(m_model.FieldEntries());
            // Entry 0 is "(无)", which is right for whichever target is shown, as the pairs were
            // just cleared.
            m_fields->setCurrentIndex(0);
        }
    }
    // Done before the message, so the OK button is already disabled while the message is open.
    UpdateOk();
    if (!chosen && !m_model.Cancelled())
        ShowMessage(error, QString(), MB_ICONERROR, this);
}

void CImportDatabaseDlg::OnTargetChanged(int entry)
{
    // Until a table is chosen there are no field entries to select.
    if (m_fields->count() == 0)
        return;
    QSignalBlocker block(m_fields);
    // An unpaired target gives 0 and shows "(无)"; if target 2 was paired with field entry 3,
    // coming back to it shows entry 3.
    m_fields->setCurrentIndex(m_model.FieldOf(entry));
}

void CImportDatabaseDlg::OnFieldChanged(int entry)
{
    // Entry 0 removes the pair of the current target; another entry replaces it.
    m_model.Pair(m_targets->currentIndex(), entry);
    UpdateOk();
}

void CImportDatabaseDlg::OnOK()
{
    if (!m_model.CanImport())
        return;
    const int mode = m_modes->checkedId();
    // checkedId() is -1 when no button is checked, and the import then appends.
    m_model.SetMode(mode < 0 ? kImportAppend : mode);
    QString error;
    // The grid is painted once, after the rows are in.
    const bool redraw = m_target && m_target->IsRedrawOn();
    if (m_target)
        m_target->SetRedraw(false);
    const bool imported = m_model.Import(&error);
    // Restored before the result is looked at, so a failed import does not leave the grid
    // unpainted.
    if (m_target)
        m_target->SetRedraw(redraw);
    if (!imported) {
        if (!m_model.Cancelled())
            ShowMessage(error, QString(), MB_ICONERROR, this);
        return;
    }
    done(IDOK);
}
