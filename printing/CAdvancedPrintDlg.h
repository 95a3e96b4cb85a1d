#pragma once
// "高级": the paper of a printer's print job (A4, the printer's A3 paper,
// custom paper of the bill's own size) and the page-length fine-tune for
// continuous paper, -360 to 360 in 0.1 mm.

#include "controls/CExtDialog.h"

#include <QList>

#include <optional>

class CExtButton;
class CExtEdit;
class CExtRadioButton;

// A paper of a printer: its code and its size in 0.1 mm.
struct PrinterPaper {
    int code = 0;
    int width = 0;
    int length = 0;
};

class CAdvancedPrintDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 315;
    static constexpr int kMinAdjustLen = -360;
    static constexpr int kMaxAdjustLen = 360;

    explicit CAdvancedPrintDlg(QWidget* parent = nullptr);
    ~CAdvancedPrintDlg() override;

    // The papers a printer reports, in its order; none for an unknown printer.
    static QList<PrinterPaper> PrinterPapers(const QString& printerName);
    // The code of the first paper within 0.2 mm of 297 x 420 mm.
    static std::optional<int> FindA3PaperCode(const QList<PrinterPaper>& papers);

    // Finds the printer's A3 paper, shows the members and runs the dialog
    // through RunModal; after IDOK the members hold the choice.
    int DoModal();
    void OnInitDialog();
    // "确定": the fine-tune must lie in -360..360, else the dialog stays open.
    void OnOK();

    QString m_strPrinterName;
    int m_nA3Code = 8;
    int m_nRadio = -1;  // 0 A4, 1 A3, 2 custom
    int m_nAdjustLen = 0;

    CExtRadioButton* m_radioA4 = nullptr;      // 1019
    CExtRadioButton* m_radioA3 = nullptr;      // 1290
    CExtRadioButton* m_radioCustom = nullptr;  // 1292
    CExtEdit* m_editAdjustLen = nullptr;       // 1304
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;
};
