/*
 * Shows the reconciliation statement of the picker's account in a visible grid and sends it to the
 * printer, the preview or a file. A chosen or preset account leads to FillStatement, which reads
 * the statement, fills the grid and keeps the statement's date in m_asOf. Output commands pass
 * through OnCommand to OnPrintOrExport, which reads the print lines for that same date and has the
 * hidden grid built from the visible one. OnInitDialog prepares the picker and the visible grid
 * once, from DoModal or showEvent, whichever comes first.
 */
#include "journal/CBalanceAdjustDlg.h"

#include "accounts/COemInfo.h"
#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "journal/BalanceStatementGrid.h"
#include "journal/BalanceStatementModel.h"
#include "journal/BoaExportDialog.h"
#include "journal/BoaPrint.h"
#include "journal/CAccountPicker.h"
#include "journal/DialogBars.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace {

constexpr int kBankAccounts = 2;  // picker mask: bank accounts only
constexpr int kBankBook = 1;
constexpr int kLocaleChinese = 2052;

const QString kPrompt = QStringLiteral("提示");
const QString kExportFailed = QStringLiteral("导出失败：");
const QString kPrintFailed = QStringLiteral("打印失败：");

// Doubles as the test for an output command: an id without an output kind, ID_CLOSE included,
// gives nullopt, and OnCommand then reports it as unknown.
std::optional<BoaPrint::Output> OutputOf(int command)
{
    switch (command) {
    case CBalanceAdjustDlg::ID_PRINT: return BoaPrint::Output::Print;
    case CBalanceAdjustDlg::ID_PREVIEW: return BoaPrint::Output::Preview;
    case CBalanceAdjustDlg::ID_EXPORT_GDL: return BoaPrint::Output::Gdl;
    case CBalanceAdjustDlg::ID_EXPORT_EXCEL: return BoaPrint::Output::Excel;
    case CBalanceAdjustDlg::ID_EXPORT_HTML: return BoaPrint::Output::Html;
    default: return std::nullopt;
    }
}

} // namespace

CBalanceAdjustDlg::CBalanceAdjustDlg(QWidget* parent) : CBalanceAdjustDlg(0, parent) {}

CBalanceAdjustDlg::CBalanceAdjustDlg(int presetAccountId, QWidget* parent)
    : CExtDialog(parent), m_nPresetAccountId(presetAccountId)
{
    Build();
}

// Defaulted here and not in the header, because the unique_ptr needs the complete DialogBars type
// to delete it.
CBalanceAdjustDlg::~CBalanceAdjustDlg() = default;

void CBalanceAdjustDlg::Build()
{
    setObjectName(QStringLiteral("CBalanceAdjustDlg"));
    setWindowTitle(BalanceStatementModel::kTitle);
    auto* layout = new QVBoxLayout(this);
    m_bars = std::make_unique<DialogBars>(this, layout);
    QMenu* menu = m_bars->AddMenu(QStringLiteral("调节表"));
    m_bars->AddCommand(menu, ID_PRINT, QStringLiteral("打印"), [this] { OnCommand(ID_PRINT); });
    m_bars->AddCommand(menu, ID_PREVIEW, QStringLiteral("打印预览"), [this] { OnCommand(ID_PREVIEW); });
    QMenu* exports = menu->addMenu(QStringLiteral("导出"));
    m_bars->AddCommand(exports, ID_EXPORT_GDL, QStringLiteral("到gdl格式..."), [this] { OnCommand(ID_EXPORT_GDL); });
    m_bars->AddCommand(exports, ID_EXPORT_EXCEL, QStringLiteral("到Excel格式..."),
                       [this] { OnCommand(ID_EXPORT_EXCEL); });
    m_bars->AddCommand(exports, ID_EXPORT_HTML, QStringLiteral("到Html格式..."), [this] { OnCommand(ID_EXPORT_HTML); });
    m_bars->AddCommand(menu, ID_CLOSE, QStringLiteral("关闭"), [this] { OnCommand(ID_CLOSE); });
    m_bars->CreateBars();
    m_bars->AddButton(ID_PRINT, QStringLiteral("打印"));
    m_bars->AddButton(ID_PREVIEW, QStringLiteral("预览"));
    m_bars->AddSeparator();
    m_bars->AddButton(ID_CLOSE, QStringLiteral("关闭"));

    m_picker = new CAccountPicker(this);
    m_picker->setObjectName(QString::number(kPickerId));
    layout->addWidget(m_picker);
    m_grid = new CGridlet2000(this);
    m_grid->Create(BalanceStatementModel::kTitle, true, CRect(0, 0, 0, 0), this, kGridId);
    layout->addWidget(m_grid, 1);
    // The print and export copy, never shown.
    m_hiddenGrid = new CGridlet2000(this);
    // Not added to the layout, so it takes no room in the dialog.
    m_hiddenGrid->Create(QStringLiteral("abcd"), false, CRect(0, 0, 10, 10), this, kHiddenGridId);
    m_hiddenGrid->SetLocaleId(kLocaleChinese);

    connect(m_picker, &CAccountChooser::accountChosen, this, &CBalanceAdjustDlg::OnAccountChosen);
    resize(800, 600);
}

void CBalanceAdjustDlg::showEvent(QShowEvent* event)
{
    // Runs before the base handler so that the grid is laid out by the time the window appears.
    // After DoModal this call returns at once.
    OnInitDialog();
    CExtDialog::showEvent(event);
}

void CBalanceAdjustDlg::OnInitDialog()
{
    if (m_initialised)
        return;
    // Set before the work starts, so a nested call from a show event during the setup returns at
    // the test above.
    m_initialised = true;
    m_grid->SetLocaleId(kLocaleChinese);
    m_grid->SetFlagProp16(true);
    BalanceStatementGrid::Layout(*m_grid);
    m_picker->SetShowGroup(false);
    m_picker->Init(kBankAccounts);
    // A preset set through SetPresetAccount after this point has no effect on the picker or the
    // grid, as this block does not run again.
    if (m_nPresetAccountId != 0) {
        m_picker->SelectAccount(kBankBook, m_nPresetAccountId);
        // The caller's account stands even when the picker does not list it.
        m_picker->m_nAccountId = m_nPresetAccountId;
        m_picker->setEnabled(false);
        // Called directly, so the statement appears whether or not SelectAccount makes the picker
        // emit accountChosen.
        FillStatement();
    }
}

int CBalanceAdjustDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

QAction* CBalanceAdjustDlg::MenuAction(int id) const { return m_bars->Action(id); }

QWidget* CBalanceAdjustDlg::ToolButton(int id) const { return m_bars->Button(id); }

void CBalanceAdjustDlg::OnAccountChosen() { FillStatement(); }

void CBalanceAdjustDlg::FillStatement()
{
    BalanceStatementGrid::Layout(*m_grid);
    // Cleared before any early return: with no account or a failed read, m_asOf is null and not
    // the date of the account shown before.
    m_asOf = QDate();
    const int account = m_picker->m_nAccountId;
    if (account == 0)
        return;
    const StatementRead read = BalanceStatementModel::Read(theDatabase, account, CurrentDateTime().date());
    if (read.statement) {
        m_asOf = read.statement->asOf;
        BalanceStatementGrid::Fill(*m_grid, *read.statement);
    }
    else if (!read.error.isEmpty() && !read.notOpened)
        ShowMessage(read.error, QStringLiteral("错误"), MB_OK | MB_ICONERROR, this);
}

bool CBalanceAdjustDlg::OnCommand(int id)
{
    if (id == ID_CLOSE) {
        done(IDOK);
        return true;
    }
    // This test is what allows OnPrintOrExport to dereference OutputOf without checking.
    if (!OutputOf(id))
        return false;
    OnPrintOrExport(id);
    return true;
}

void CBalanceAdjustDlg::OnPrintOrExport(int command)
{
    const BoaPrint::Output output = *OutputOf(command);
    const bool printing = output == BoaPrint::Output::Print || output == BoaPrint::Output::Preview;
    const int account = m_picker->m_nAccountId;
    QString error;
    // Uses m_asOf and not today's date, so the lines belong to the statement in the grid. The date
    // is null if no statement was filled.
    const std::optional<StatementPrintLines> lines =
        BalanceStatementModel::ReadPrintLines(theDatabase, account, m_asOf, GetLoginUserName(), &error);
    if (!lines) {
        ShowMessage((printing ? kPrintFailed : kExportFailed) + error, kPrompt, MB_OK | MB_ICONERROR, this);
        return;
    }
    const COemInfo oem;
    const QString head = BoaPrint::HeadText(oem.IsFound(), oem.CoPreFixName);

    if (printing) {
        // The copy is built inside PrintCopy through this callback. It captures locals by
        // reference, so it must not be kept beyond this call.
        BoaPrint::PrintCopy(this, *m_hiddenGrid, output,
                            [&] { BalanceStatementGrid::BuildCopy(*m_grid, *m_hiddenGrid, *lines, head); });
        return;
    }
    // The path is asked for before the copy is built, so an empty one ends the export with the
    // hidden grid untouched.
    const QString path = BoaPrint::ChooseExportPath(this, output);
    if (path.isEmpty())
        return;
    BalanceStatementGrid::BuildCopy(*m_grid, *m_hiddenGrid, *lines, head);
    // Export returns a text only on failure; a successful export gives no message.
    if (const std::optional<QString> failed = BoaPrint::Export(*m_hiddenGrid, output, path))
        ShowMessage(kExportFailed + *failed, kPrompt, MB_OK | MB_ICONERROR, this);
}
