#pragma once
// "期初未达账": the opening outstanding items of one bank account and one
// side, with add, delete and modify. A thin face over OpeningItemsModel.

#include "controls/CExtDialog.h"
#include "journal/DialogBars.h"
#include "journal/OpeningItemsModel.h"

#include <memory>

class QTreeWidget;

class COpeningItemsDlg : public CExtDialog {
    Q_OBJECT

public:
    enum Command { ID_ADD_ITEM = 33064, ID_DELETE_ITEM = 33065, ID_MODIFY_ITEM = 33066, ID_CLOSE = 33067 };
    enum Column { kDate, kType, kNumber, kSummary, kDebit, kCredit, kId, kColumnCount };

    COpeningItemsDlg(int accountId, int side, QWidget* parent = nullptr);
    ~COpeningItemsDlg() override;

    void OnInitDialog();
    void RefreshItems();
    void OnAddItem();
    void OnDeleteItem();
    void OnModifyItem();

    OpeningItemsModel& Model() { return m_model; }
    QTreeWidget* List() const { return m_list; }
    QAction* Action(int id) const { return m_bars->Action(id); }
    QWidget* ToolButton(int id) const { return m_bars->Button(id); }
    // The selected item's row ID; 0 when nothing is selected.
    int CurrentItemId() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    OpeningItemsModel m_model;
    std::unique_ptr<DialogBars> m_bars;
    QTreeWidget* m_list = nullptr;  // child of the dialog
    bool m_initialised = false;
};
