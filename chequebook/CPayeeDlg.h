#pragma once
// "收款人": the payees of the account set with their banks and account
// numbers, kept in 支票簿/收款人.gdl, with renameable column headings. Each
// change is saved at once, and 关闭 saves the table once more (a renamed
// heading reaches the document then).

#include "chequebook/CChequeListDlg.h"

class CPayeeDlg : public CChequeListDlg {
    Q_OBJECT
public:
    static constexpr int IDD = 288;

    explicit CPayeeDlg(QWidget* parent = nullptr);

    bool OpenList(QString* error) override;
    void OnAdd();
    void OnModify();
    // 修改列名 through CRenameColumnDlg.
    void OnRenameColumn();
    // 关闭: saves (a failure is reported), then closes.
    void OnClose();

    QPushButton& RenameButton() const { return *m_rename; }

protected:
    void reject() override;

private:
    QPushButton* m_rename = nullptr;
};
