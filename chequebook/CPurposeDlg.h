#pragma once
// "支票用途": the cheque purposes of the account set, kept in 支票簿/支票用途.gdl.
// Each change is saved at once; 关闭 saves nothing more.

#include "chequebook/CChequeListDlg.h"

class CPurposeDlg : public CChequeListDlg {
    Q_OBJECT
public:
    static constexpr int IDD = 286;

    explicit CPurposeDlg(QWidget* parent = nullptr);

    bool OpenList(QString* error) override;
    // 添加 and 修改 through CAddPurposeDlg, which checks length and duplicates.
    void OnAdd();
    void OnModify();
};
