#pragma once
// "票据选择": the bill templates that use the payment-password device. The
// window lives hidden inside the device settings dialog; "关闭" hides it and
// takes the listed names as the chosen bills, which the settings dialog
// stores when it is confirmed, with the removed ones as not used.

#include "controls/CExtDialog.h"

#include <QStringList>

class CExtButton;
class CGridlet2000;

class CPwdNoteSelectDlg : public CExtDialog {
    Q_OBJECT
public:
    explicit CPwdNoteSelectDlg(QWidget* parent = nullptr);

    // Lists the templates that use the device now.
    void OnInitDialog();
    // "票据选择" of the settings dialog: shows the window with an empty removed list.
    void ShowSelection();
    // "选择票据": a template from the picker, unless it is listed already.
    void OnChooseBill();
    // "删除": the current row, remembered as removed.
    void OnDelete();
    // "关闭".
    void OnClose();

    // The bill name of a template path: relative to the account set, without
    // folder and extension, trimmed.
    static QString BillNameOfPath(const QString& path);

    CGridlet2000* Grid() const { return m_grid; }
    const QStringList& ChosenBills() const { return m_chosen; }
    const QStringList& RemovedBills() const { return m_removed; }
    bool WasClosed() const { return m_closed; }

    CExtButton* m_btnChoose;
    CExtButton* m_btnDelete;
    CExtButton* m_btnClose;

protected:
    void reject() override;

private:
    int FindRow(const QString& name) const;
    CGridlet2000* m_grid;
    QStringList m_chosen;
    QStringList m_removed;
    bool m_closed = false;
};
