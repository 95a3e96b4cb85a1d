#pragma once
// "打印机配置": edits the printer.ini section of one printer (its driver name)
// beside the built-in library's values of the model. IDOK means printer.ini
// was written. A thin window over CPrinterConfigModel.

#include "controls/CExtDialog.h"
#include "printing/CPrinterConfigModel.h"

class CExtButton;
class CExtComboBox;
class CExtEdit;
class CExtGroupBox;

class CPrinterConfigDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 310;

    explicit CPrinterConfigDlg(QWidget* parent = nullptr);
    ~CPrinterConfigDlg() override;

    // Reads the settings of m_strSection, fills the controls and runs the
    // dialog through RunModal.
    int DoModal();
    void OnInitDialog();
    // The model into the controls (false) or the controls into the model (true).
    void UpdateData(bool saveAndValidate);
    // "确定": writes and closes; stays open when an offset is not a number.
    void OnOK();
    // "打印范围": the paper and fine-tune, kept until "确定".
    void OnAdvanced();
    // "参考进纸示范" (hidden on opening).
    void OnFeedDemo();
    // "纵向打印头误差校正向导" (feed 1) and "横向打印头误差校正向导" (feed 2):
    // the calibration wizard on this printer; on IDOK its measured x and y
    // go into that feed's edits, stored when "确定" is pressed.
    int OnCalibrationWizard(int feed);
    // Opens on the calibration wizard of one feed: the printer's values
    // are read, the wizard runs, and when it finishes this dialog shows the
    // measured values for the user to confirm. IDCANCEL when either is cancelled.
    int RunCalibration(int feed);

    QString m_strSection;      // the printer's driver name
    QString m_strPrinterName;  // its queue name
    CPrinterConfigModel m_model;

    CExtComboBox* m_comboBox = nullptr;  // 1265
    CExtEdit* m_editVertLeft = nullptr;  // 1266
    CExtEdit* m_editVertTop = nullptr;   // 1267
    CExtEdit* m_editHorzLeft = nullptr;  // 1006
    CExtEdit* m_editHorzTop = nullptr;   // 1007
    CExtEdit* m_editLibBox = nullptr;    // 1004, the library's values, read-only
    CExtEdit* m_editLibVertLeft = nullptr;  // 1002
    CExtEdit* m_editLibVertTop = nullptr;   // 1003
    CExtEdit* m_editLibHorzLeft = nullptr;  // 1008
    CExtEdit* m_editLibHorzTop = nullptr;   // 1009
    CExtGroupBox* m_groupVert = nullptr;    // 1442
    CExtGroupBox* m_groupHorz = nullptr;    // 1443
    CExtButton* m_btnDemo = nullptr;        // 1262
    CExtButton* m_btnAdvanced = nullptr;    // 1022
    CExtButton* m_btnVertWizard = nullptr;  // 1023
    CExtButton* m_btnHorzWizard = nullptr;  // 1025
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;
};
