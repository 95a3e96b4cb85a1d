/*
 * Shows the daily funds report and the cash flow statement as two sheets of one grid, and prints
 * or exports them. OnInitDialog fills the choice boxes first, since the reports read their
 * selection, then both sheets, and sets m_initialised last. Until then the date and sheet signals
 * have no effect. Afterwards a changed control refills a sheet, and switching sheets swaps the
 * controls that belong to it. Output does not use the visible grid directly:
 * ReportGrids::BuildCopy prepares a hidden second grid, which is then printed or exported.
 */
#include "journal/CBoaReportDlg.h"

#include "accounts/COemInfo.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "journal/BoaExportDialog.h"
#include "journal/CCashItemDlg.h"
#include "journal/CashFlowStatement.h"
#include "journal/DailyFundsReport.h"
#include "journal/JournalStore.h"
#include "journal/ReportGrids.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

const QString CBoaReportDlg::kAllAccounts = QStringLiteral("所有账户");

namespace {

const QString kPrompt = QStringLiteral("提示");
const QString kExportFailed = QStringLiteral("导出失败：");
constexpr int kBoxWidth = 120;
constexpr int kDateWidth = 150;

} // namespace

CBoaReportDlg::CBoaReportDlg(QWidget* parent) : CExtDialog(parent)
{
    setObjectName(QStringLiteral("CBoaReportDlg"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setWindowTitle(QStringLiteral("报表"));
    auto* layout = new QVBoxLayout(this);
    m_bars = std::make_unique<DialogBars>(this, layout);
    QMenu* edit = m_bars->AddMenu(QStringLiteral("编辑"));
    m_bars->AddCommand(edit, ID_PRINT, QStringLiteral("打印"), [this] { OutputReport(BoaPrint::Output::Print); });
    m_bars->AddCommand(edit, ID_PREVIEW, QStringLiteral("打印预览"), [this] { OutputReport(BoaPrint::Output::Preview); });
    QMenu* exports = edit->addMenu(QStringLiteral("导出"));
    m_bars->AddCommand(exports, ID_EXPORT_GDL, QStringLiteral("到gdl格式..."), [this] { OutputReport(BoaPrint::Output::Gdl); });
    m_bars->AddCommand(exports, ID_EXPORT_EXCEL, QStringLiteral("到Excel格式..."),
                       [this] { OutputReport(BoaPrint::Output::Excel); });
    m_bars->AddCommand(exports, ID_EXPORT_HTML, QStringLiteral("到Html格式..."),
                       [this] { OutputReport(BoaPrint::Output::Html); });
    m_bars->AddCommand(edit, ID_CLOSE, QStringLiteral("关闭"), [this] { done(IDOK); });
    QMenu* cashFlow = m_bars->AddMenu(QStringLiteral("现金流量表"));
    m_bars->AddCommand(cashFlow, ID_CASH_ITEMS, QStringLiteral("设置项目关联..."), [this] { OnCashItems(); });
    // 刷新 is a toolbar button only: its action sits in a menu that is never shown.
    m_bars->AddCommand(new QMenu(this), ID_REFRESH, QStringLiteral("刷新"), [this] { Refresh(); });
    m_bars->CreateBars();
    // Buttons are named by command ID, and each ID used here was given to AddCommand above.
    m_bars->AddButton(ID_REFRESH, QStringLiteral("刷新"));
    m_bars->AddSeparator();
    m_bars->AddButton(ID_PRINT, QStringLiteral("打印"));
    m_bars->AddButton(ID_PREVIEW, QStringLiteral("预览"));
    m_bars->AddSeparator();
    m_bars->AddButton(ID_CLOSE, QStringLiteral("关闭"));

    auto* controls = new QHBoxLayout;
    m_date = new CExtDateTimeCtrl(this);
    m_date->setObjectName(QString::number(kDateId));
    m_date->setToolTip(QStringLiteral("会计期间"));
    m_date->setFixedWidth(kDateWidth);
    m_currency = new CExtComboBox(this);
    m_currency->setObjectName(QString::number(kCurrencyId));
    m_currency->setToolTip(QStringLiteral("货币种类"));
    m_currency->setFixedWidth(kBoxWidth);
    m_endDate = new CExtDateTimeCtrl(this);
    m_endDate->setObjectName(QString::number(kEndDateId));
    m_endDate->setToolTip(QStringLiteral("截止日期"));
    m_endDate->setFixedWidth(kDateWidth);
    m_account = new CExtComboBox(this);
    m_account->setObjectName(QString::number(kAccountId));
    m_account->setToolTip(QStringLiteral("账户选择"));
    m_account->setFixedWidth(kBoxWidth);
    controls->addWidget(m_date);
    controls->addWidget(m_currency);
    controls->addWidget(m_endDate);
    controls->addWidget(m_account);
    controls->addStretch(1);
    layout->addLayout(controls);

    m_grid = new CGridlet2000(this);
    m_grid->Create(QStringLiteral("报表"), true, CRect(0, 0, 0, 0), this, kGridId);
    layout->addWidget(m_grid, 1);
    // A work grid for output, kept out of the layout and hidden; OutputReport has it filled anew
    // for each print or export.
    m_printGrid = new CGridlet2000(this);
    m_printGrid->Create(QStringLiteral("abcd"), false, CRect(0, 0, 10, 10), this, kPrintGridId);
    m_printGrid->hide();

    const QDate today = CurrentDateTime().date();
    // Both dates are set before their signals are connected, so no fill starts while the dialog is
    // still being built.
    m_date->setDate(today);
    m_endDate->setDate(today);
    // dateChanged also fires when code sets the date, hence the check that the first fill is done.
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (m_initialised)
            Refresh();
    });
    // The end date matters to the cash flow statement alone, so that sheet is refilled directly.
    connect(m_endDate, &QDateEdit::dateChanged, this, [this] {
        if (m_initialised)
            FillCashFlowStatement();
    });
    // activated fires only on a choice by the user. Filling the boxes from code therefore starts
    // no report, and these two need no check of m_initialised.
    connect(m_currency, &QComboBox::activated, this, [this] { FillDailyReport(); });
    connect(m_account, &QComboBox::activated, this, [this] { FillCashFlowStatement(); });
    connect(m_grid, &CGridlet2000::CurrentSheetChanged, this, [this](int, int newSheet) { OnSheetChanged(newSheet); });
    resize(900, 600);
}

CBoaReportDlg::~CBoaReportDlg() = default;

// Fills before the window opens; the call in showEvent then returns at once. That second call
// serves a dialog shown without DoModal.
int CBoaReportDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

void CBoaReportDlg::showEvent(QShowEvent* event)
{
    CExtDialog::showEvent(event);
    OnInitDialog();
}

void CBoaReportDlg::OnInitDialog()
{
    if (m_initialised)
        return;
    FillCurrencies();
    FillAccounts();
    m_grid->SetPrintMargins(250, 100, 250, 100);
    // The end date and account boxes are hidden by hand to suit the daily sheet, because
    // OnSheetChanged does nothing until m_initialised is set.
    m_endDate->hide();
    m_account->hide();
    // The sheet is inserted ahead of the two fills, which write to kDailySheet and kCashFlowSheet.
    m_grid->InsertSheets(1, 1);
    FillDailyReport();
    FillCashFlowStatement();
    // During the first fill neither method puts back the sheet that was shown, so the starting
    // sheet is chosen here.
    m_grid->SetCurrentSheet(ReportGrids::kDailySheet);
    m_initialised = true;
}

// Each item carries the currency's ID as its data, which FillDailyReport passes to the report. On
// failure the box stays empty and that method only resets the sheet.
void CBoaReportDlg::FillCurrencies()
{
    m_currency->clear();
    if (!theDatabase.IsOpen() && !theDatabase.Open()) {
        ShowMessage(JournalStore::kConnectError, QString(), MB_OK, this);
        return;
    }
    QSqlQuery q(theDatabase.GetConnection());
    const bool read = q.exec(QStringLiteral("SELECT ID, Name FROM CurrencyType ORDER BY ID"));
    while (read && q.next())
        m_currency->addItem(q.value(1).toString(), q.value(0).toInt());
    // On an empty box this leaves the index at -1, the value FillDailyReport tests for.
    m_currency->setCurrentIndex(0);
    if (!read)
        ShowMessage(q.lastError().text(), QString(), MB_OK, this);
}

// Failure does not block the cash flow statement: an empty box or a lone "所有账户" gives no account
// ID, and the statement is read for all accounts.
void CBoaReportDlg::FillAccounts()
{
    m_account->clear();
    if (!theDatabase.IsOpen() && !theDatabase.Open()) {
        ShowMessage(JournalStore::kConnectError, QString(), MB_OK, this);
        return;
    }
    m_account->addItem(kAllAccounts, QVariant());
    QSqlQuery q(theDatabase.GetConnection());
    const bool read = q.exec(QStringLiteral("SELECT ID, BookName FROM AccountBookInfo ORDER BY ID"));
    while (read && q.next())
        m_account->addItem(q.value(1).toString(), q.value(0).toInt());
    m_account->setCurrentIndex(0);
    if (!read)
        ShowMessage(q.lastError().text(), QString(), MB_OK, this);
}

void CBoaReportDlg::FillDailyReport()
{
    // Without a currency to choose (the box could not be filled) the sheet keeps its heads.
    if (m_currency->currentIndex() < 0) {
        const int shown = m_grid->GetCurrentSheet();
        ReportGrids::ResetDaily(*m_grid, ReportGrids::kDailySheet);
        if (m_initialised)
            m_grid->SetCurrentSheet(shown);
        return;
    }
    const DailyFundsReport report = ReadDailyFundsReport(theDatabase, m_currency->currentData().toInt(), m_date->date());
    const int shown = m_grid->GetCurrentSheet();
    // The report goes into the grid even when it carries an error; the message comes last, over a
    // sheet already redrawn.
    ReportGrids::FillDaily(*m_grid, ReportGrids::kDailySheet, report);
    // The fill works on its own sheet; the user keeps the one shown.
    if (m_initialised)
        m_grid->SetCurrentSheet(shown);
    if (report.error)
        ShowMessage(*report.error, QString(), MB_OK, this);
}

void CBoaReportDlg::FillCashFlowStatement()
{
    // The account is the chosen item's ID; "所有账户" carries none.
    const QVariant data = m_account->currentData();
    // An item with ID 7 limits the statement to account 7; an invalid QVariant becomes nullopt.
    const std::optional<int> account = data.isValid() ? std::optional<int>(data.toInt()) : std::nullopt;
    const CashFlowStatement statement = ReadCashFlowStatement(theDatabase, m_date->date(), m_endDate->date(), account);
    const int shown = m_grid->GetCurrentSheet();
    ReportGrids::FillCashFlow(*m_grid, ReportGrids::kCashFlowSheet, statement);
    if (m_initialised)
        m_grid->SetCurrentSheet(shown);
    if (statement.error)
        ShowMessage(*statement.error, QString(), MB_OK, this);
}

// Rereads only the report in front; the other sheet is left as it is.
void CBoaReportDlg::Refresh()
{
    if (m_grid->GetCurrentSheet() == ReportGrids::kDailySheet)
        FillDailyReport();
    else
        FillCashFlowStatement();
}

// The date box stays visible on both sheets: it is the day of the daily report and the first day
// of the cash flow statement.
void CBoaReportDlg::OnSheetChanged(int newSheet)
{
    if (!m_initialised)
        return;
    if (newSheet == ReportGrids::kDailySheet) {
        m_endDate->hide();
        m_currency->show();
        m_account->hide();
    } else if (newSheet == ReportGrids::kCashFlowSheet) {
        m_endDate->show();
        m_currency->hide();
        m_account->show();
    }
}

void CBoaReportDlg::OutputReport(BoaPrint::Output output)
{
    ReportGrids::CopyText text;
    // Both dates and the currency are passed whichever sheet is shown; the copy gets the same set
    // of texts for either report.
    text.first = m_date->date();
    text.last = m_endDate->date();
    text.currency = m_currency->currentText();
    text.user = GetLoginUserName();
    const COemInfo oem;
    text.head = BoaPrint::HeadText(oem.IsFound(), oem.CoPreFixName);

    // PrintCopy receives the building of the copy as a callback. The lambda captures text by
    // reference, so it must not be kept beyond this call.
    if (output == BoaPrint::Output::Print || output == BoaPrint::Output::Preview) {
        BoaPrint::PrintCopy(this, *m_printGrid, output,
                            [&] { ReportGrids::BuildCopy(*m_grid, *m_printGrid, text); });
        return;
    }
    // The path is asked for first, so that cancelling costs no copy.
    const QString path = BoaPrint::ChooseExportPath(this, output);
    if (path.isEmpty())
        return;
    ReportGrids::BuildCopy(*m_grid, *m_printGrid, text);
    // Export returns a text only on failure; success ends without a message.
    if (const std::optional<QString> failed = BoaPrint::Export(*m_printGrid, output, path))
        ShowMessage(kExportFailed + *failed, kPrompt, MB_OK | MB_ICONERROR, this);
}

void CBoaReportDlg::OnCashItems()
{
    // The statement is not refilled: the user refreshes when ready.
    CCashItemDlg items;
    items.DoModal();
}
