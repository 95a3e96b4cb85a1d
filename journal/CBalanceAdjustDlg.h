#pragma once
// "余额调节表": the balance reconciliation statement of one bank account. The
// bank's balance and the journal's balance on the date of the latest bank
// statement, the open items of each side and both adjusted balances, in a
// grid; printed, previewed or exported through a hidden copy. Opened with no
// account (the user picks one) or with a preset account, the picker then
// disabled. Nothing is written to the database.

#include "controls/CExtDialog.h"

#include <QDate>

#include <memory>

class CAccountPicker;
class CGridlet2000;
class DialogBars;
class QAction;
class QWidget;

class CBalanceAdjustDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 370;
    // Control ids.
    static constexpr int kPickerId = 1351;
    static constexpr int kGridId = 1309;
    static constexpr int kHiddenGridId = 107;
    // Commands of the menu "调节表" and the toolbar.
    static constexpr int ID_PRINT = 33021;
    static constexpr int ID_PREVIEW = 33022;
    static constexpr int ID_CLOSE = 33023;
    static constexpr int ID_EXPORT_GDL = 33052;
    static constexpr int ID_EXPORT_EXCEL = 33053;
    static constexpr int ID_EXPORT_HTML = 33054;

    // No account chosen: the user picks a bank account.
    explicit CBalanceAdjustDlg(QWidget* parent = nullptr);
    // The account preset (an AccountBookInfo ID; 0 none): shown at once, the
    // picker disabled.
    explicit CBalanceAdjustDlg(int presetAccountId, QWidget* parent = nullptr);
    ~CBalanceAdjustDlg() override;

    // Before the dialog runs: the preset account (0 none).
    void SetPresetAccount(int accountId) { m_nPresetAccountId = accountId; }
    int PresetAccount() const { return m_nPresetAccountId; }

    // Fills the picker and, with a preset account, the statement. Runs once.
    void OnInitDialog();
    int DoModal();

    // Runs a command of the menu or the toolbar; false for an id the dialog
    // does not have.
    bool OnCommand(int id);
    // The picker chose an account: the statement is computed afresh.
    void OnAccountChosen();
    // Lays the grid out and fills it for the picker's account.
    void FillStatement();

    CAccountPicker& AccountPicker() const { return *m_picker; }
    CGridlet2000& Grid() const { return *m_grid; }
    CGridlet2000& HiddenGrid() const { return *m_hiddenGrid; }
    QAction* MenuAction(int id) const;
    QWidget* ToolButton(int id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void OnPrintOrExport(int command);

    int m_nPresetAccountId = 0;
    QDate m_asOf;  // of the statement shown
    bool m_initialised = false;
    std::unique_ptr<DialogBars> m_bars;
    CAccountPicker* m_picker = nullptr;
    CGridlet2000* m_grid = nullptr;
    CGridlet2000* m_hiddenGrid = nullptr;
};
