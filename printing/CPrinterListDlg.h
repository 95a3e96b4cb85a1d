#pragma once
// "本地已安装的打印机": the printers configured in printer.ini that the
// built-in library does not have yet, for adding one to it.

#include "controls/CExtDialog.h"

#include <QString>

class CExtButton;
class QListWidget;

class CPrinterListDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 313;

    explicit CPrinterListDlg(QWidget* parent = nullptr);
    ~CPrinterListDlg() override;

    int DoModal();
    void OnInitDialog();
    // "确定": the selected name (empty when the list is empty).
    void OnOK();

    QString m_strName;

    QListWidget* m_listPrinters = nullptr;  // 1285
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;
};
