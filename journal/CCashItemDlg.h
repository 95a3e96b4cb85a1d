#pragma once
// "现金流量表项目关联": the cash-flow items of CashTable in a grid, one item a
// row (name, category, direction, counted), added, deleted and edited in
// place, and saved back whole with 保存. A thin face over CashItemsModel: a
// refused or failed save is shown and the dialog stays open.

#include "controls/CExtDialog.h"
#include "journal/CashItemsModel.h"

class CExtButton;
class CGridlet2000;

class CCashItemDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 438;
    static constexpr int kGridId = 1309;
    enum Column { kName = 1, kCategory = 2, kDirection = 3, kCounted = 4 };

    explicit CCashItemDlg(QWidget* parent = nullptr);
    ~CCashItemDlg() override;

    int DoModal();
    void OnInitDialog();
    void LoadItems();
    void OnAddItem();
    void OnDeleteItem();
    // Checks and saves; closes only when saved.
    void OnOK();
    void OnCurrentCellChanged(int col, int row);
    // The items as the grid shows them, top to bottom.
    QList<CashItem> Items() const;

    CGridlet2000& Grid() const { return *m_grid; }
    CExtButton* SaveButton() const { return m_save; }
    CExtButton* DeleteButton() const { return m_delete; }
    CExtButton* CancelButton() const { return m_cancel; }
    CExtButton* AddButton() const { return m_add; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakeRowCells(int row);

    CExtButton* m_save = nullptr;
    CExtButton* m_delete = nullptr;
    CExtButton* m_cancel = nullptr;
    CExtButton* m_add = nullptr;
    CGridlet2000* m_grid = nullptr;
    bool m_initialised = false;
};
