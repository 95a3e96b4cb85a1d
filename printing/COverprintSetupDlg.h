#pragma once
// "套打设置": an earlier overprint step. The printer, one of four feed and text
// direction combinations (the feed alone for a library model), the alignment
// and the offsets of the feed; the parameter wizard and the calibration
// wizard fill them in. It writes no file. A thin window over
// COverprintSetupModel.

#include "printing/COverprintSetupModel.h"

#include <QDialog>

class CPictureStatic;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class COverprintSetupDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 185;

    explicit COverprintSetupDlg(QWidget* parent = nullptr);
    ~COverprintSetupDlg() override;

    // Lists the printers, selects m_model's printer and runs the dialog.
    int DoModal();
    void UpdateData(bool saveAndValidate);
    void OnPrinterChosen();
    void OnFeedClicked();
    void OnOverprint();
    void OnParameterWizard();
    void OnCalibrationWizard();

    COverprintSetupModel m_model;

    QComboBox* PrinterCombo() const { return m_comboPrinter; }
    QRadioButton* OptionRadio(int option) const;
    QRadioButton* FeedRadio(int feed) const;
    QLineEdit* XEdit() const { return m_editX; }
    QLineEdit* YEdit() const { return m_editY; }
    QPushButton* WizardButton() const { return m_btnWizard; }
    QPushButton* CalibrationButton() const { return m_btnCalibration; }
    QPushButton* OverprintButton() const { return m_btnOverprint; }

private:
    void Layout();

    QComboBox* m_comboPrinter = nullptr;  // 1151
    QButtonGroup* m_options = nullptr;    // 1020, 1024, 1019, 1025
    QButtonGroup* m_feeds = nullptr;      // 1027, 1028
    QButtonGroup* m_boxes = nullptr;      // 1021, 1192, 1026
    QWidget* m_optionPanel = nullptr;     // the four combinations with their hint
    QWidget* m_libraryPanel = nullptr;    // the library's pictures and feeds
    CPictureStatic* m_picUpright = nullptr;   // 1169
    CPictureStatic* m_picSideways = nullptr;  // 1170
    QLineEdit* m_editX = nullptr;         // 1000
    QLineEdit* m_editY = nullptr;         // 1001
    QPushButton* m_btnCalibration = nullptr;  // 1022 "打印头误差校正"
    QPushButton* m_btnWizard = nullptr;       // 4 "参数向导"
    QPushButton* m_btnOverprint = nullptr;    // 3 "套打"
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
