#pragma once
// "结账": every enabled account with its open accounting month; 结账 closes
// the open month of the chosen account (after a question), 关闭 ends. The
// closing itself is MonthCloseModel's.

#include "controls/CExtDialog.h"

class CExtButton;
class QTreeWidget;

class CBoaCloseDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 387;
    static constexpr int kIdRole = 0x0100 + 1;        // Qt::UserRole + 1: the account's ID
    static constexpr int kCloseOffRole = 0x0100 + 2;  // its CloseOffDate

    explicit CBoaCloseDlg(QWidget* parent = nullptr);

    // The period days and the list of accounts.
    void OnInitDialog();
    int DoModal();
    // Closes the open month of the account of the current row; stays open.
    void OnOK();

    QTreeWidget* List() const { return m_list; }
    CExtButton* CloseButton() const { return m_closeMonth; }
    CExtButton* CancelButton() const { return m_cancel; }

private:
    QTreeWidget* m_list = nullptr;
    CExtButton* m_closeMonth = nullptr;
    CExtButton* m_cancel = nullptr;
    int m_nCurRow = -1;
    int m_period1 = 0;
    int m_period2 = 0;
};
