#pragma once
// "银行对账": the bank journal and the bank statement of one bank account in
// two grids side by side, with automatic and manual matching, undo and the
// way to the balance reconciliation statement. A thin face over
// BankCheckModel, which holds the rows, the selection, the enable rules and
// the commands.

#include "controls/CExtDialog.h"
#include "journal/BankCheckModel.h"
#include "journal/DialogBars.h"

#include <memory>

class CAccountPicker;
class CExtDateTimeCtrl;
class CExtRadioButton;
class CGridlet2000;

class CBankCheckDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 388;
    enum Command {
        ID_MANUAL_MATCH = 33043,
        ID_AUTO_MATCH = 33044,
        ID_CLOSE = 33045,
        ID_UNDO_MATCH = 33046,
        ID_REFRESH = 33047,
        ID_BALANCE_STATEMENT = 33050,
    };
    // Control ids.
    static constexpr int kPickerId = 1005;
    static constexpr int kUncheckedId = 1019;
    static constexpr int kCheckedId = 1020;
    static constexpr int kDatePickerId = 1339;
    static constexpr int kJournalGridId = 1309;
    static constexpr int kStatementGridId = 1310;
    // Grid columns (0 the row labels, row 0 the headers).
    enum Column { kColDate = 1, kColNumber, kColSummary, kColDebit, kColCredit, kColChecked, kColId, kColStatus,
                  kColumnCount };

    explicit CBankCheckDlg(QWidget* parent = nullptr);
    ~CBankCheckDlg() override;

    // Builds the start state (once) and runs modally.
    int DoModal();
    void OnInitDialog();

    // The menu's and toolbar's states from the model's enable rules.
    void UpdateCommands();
    // Reads both grids again.
    void Reload();

    void OnAccountChosen();
    void OnShowUnchecked();
    void OnShowChecked();
    void OnManualMatch();
    void OnAutoMatch();
    void OnUndoMatch();
    void OnBalanceStatement();

    BankCheckModel& Model() { return m_model; }
    CGridlet2000& Grid(BankCheckSide side) const;
    CAccountPicker& AccountPicker() const { return *m_picker; }
    CExtRadioButton* UncheckedButton() const { return m_unchecked; }
    CExtRadioButton* CheckedButton() const { return m_checked; }
    CExtDateTimeCtrl& DatePicker() const { return *m_datePicker; }
    QAction* Action(int id) const { return m_bars->Action(id); }
    QWidget* ToolButton(int id) const { return m_bars->Button(id); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetupGrid(CGridlet2000& grid);
    void FillGrid(BankCheckSide side);
    // Columns 6 and 8 of every row from the model, after a match or an undo.
    void WriteFlags(BankCheckSide side);
    void OnCellChanged(BankCheckSide side, int row);
    void Show(const std::optional<BankCheckMessage>& message);

    BankCheckModel m_model;
    std::unique_ptr<DialogBars> m_bars;
    CAccountPicker* m_picker = nullptr;
    CExtRadioButton* m_unchecked = nullptr;
    CExtRadioButton* m_checked = nullptr;
    CExtDateTimeCtrl* m_datePicker = nullptr;
    CGridlet2000* m_grids[2] = {nullptr, nullptr};
    bool m_bSelecting = false;
    bool m_initialised = false;
};
