#pragma once
// "报表": the journal's two reports on two sheets of one grid, sheet 0 the
// daily funds report ("资金日报表") and sheet 1 the cash-flow statement
// ("现金流量表"), each with its own selection controls above the grid; the
// shown report is refreshed, printed, previewed or exported through a hidden
// print grid. A thin face over DailyFundsReport, CashFlowStatement and
// ReportGrids; "设置项目关联..." opens the cash-flow items.

#include "controls/CExtDialog.h"
#include "journal/BoaPrint.h"
#include "journal/DialogBars.h"

#include "controls/CExtMenuBar.h"

#include <memory>

class CExtComboBox;
class CExtDateTimeCtrl;
class CGridlet2000;

class CBoaReportDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 378;
    enum Command {
        ID_REFRESH = 33038,
        ID_PRINT = 33036,
        ID_PREVIEW = 33040,
        ID_EXPORT_GDL = 33057,
        ID_EXPORT_EXCEL = 33058,
        ID_EXPORT_HTML = 33059,
        ID_CLOSE = 33037,
        ID_CASH_ITEMS = 33120,
    };
    static constexpr int kEndDateId = 1412;
    static constexpr int kCurrencyId = 1005;
    static constexpr int kAccountId = 1006;
    static constexpr int kDateId = 1339;
    static constexpr int kGridId = 1309;
    static constexpr int kPrintGridId = 107;
    static const QString kAllAccounts;  // "所有账户"

    explicit CBoaReportDlg(QWidget* parent = nullptr);
    ~CBoaReportDlg() override;

    int DoModal();
    // Fills the boxes and both sheets, shows sheet 0. Runs once.
    void OnInitDialog();

    void FillCurrencies();
    void FillAccounts();
    void FillDailyReport();
    void FillCashFlowStatement();
    // Refills the shown sheet's report.
    void Refresh();
    void OnSheetChanged(int newSheet);
    void OutputReport(BoaPrint::Output output);
    void OnCashItems();

    CGridlet2000& Grid() const { return *m_grid; }
    CGridlet2000& PrintGrid() const { return *m_printGrid; }
    CExtDateTimeCtrl& DatePicker() const { return *m_date; }
    CExtDateTimeCtrl& EndDatePicker() const { return *m_endDate; }
    CExtComboBox& CurrencyBox() const { return *m_currency; }
    CExtComboBox& AccountBox() const { return *m_account; }
    QAction* Action(int id) const { return m_bars->Action(id); }
    QWidget* ToolButton(int id) const { return m_bars->Button(id); }
    CExtMenuBar* MenuBar() const { return findChild<CExtMenuBar*>(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<DialogBars> m_bars;
    CExtDateTimeCtrl* m_date = nullptr;
    CExtComboBox* m_currency = nullptr;
    CExtDateTimeCtrl* m_endDate = nullptr;
    CExtComboBox* m_account = nullptr;
    CGridlet2000* m_grid = nullptr;
    CGridlet2000* m_printGrid = nullptr;
    bool m_initialised = false;
};
