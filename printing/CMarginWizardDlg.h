#pragma once
// "页边距设置向导": the calibration wizard. Three pages: print the test sheet
// on the owner's printer, measure it, enter the measured x and y. On IDOK the
// entered distances are X() and Y(); on cancel the caller changes nothing.
// A thin window over CCalibrationWizardModel and CalibrationSheet.

#include "printing/CalibrationSheet.h"
#include "printing/CalibrationWizard.h"

#include <QDialog>

class CNumberEdit;
class QPushButton;
class QStackedWidget;

class CMarginWizardDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 193;

    explicit CMarginWizardDlg(QWidget* parent = nullptr);
    ~CMarginWizardDlg() override;

    // Shows the first page with the starting values and runs the wizard
    // through RunModal.
    int DoModal();

    // "打印测试": the sheet on the printer, then the measuring page.
    void OnPrintTest();
    void OnBack();
    // "下一步", or "完成" on the last page.
    void OnNext();

    double X() const { return m_model.X(); }
    double Y() const { return m_model.Y(); }

    QString m_strPrinterName;                        // the printer to test
    int m_nWizardKind = CalibrationSheet::kUpright;  // the feed it measures
    double m_startX = 0.0;                           // the result page shows these plus 20
    double m_startY = 0.0;

    QStackedWidget* Pages() const { return m_pages; }
    QPushButton* PrintTestButton() const { return m_btnPrintTest; }
    QPushButton* BackButton() const { return m_btnBack; }
    QPushButton* NextButton() const { return m_btnNext; }
    QPushButton* CancelButton() const { return m_btnCancel; }
    CNumberEdit* XEdit() const { return m_editX; }
    CNumberEdit* YEdit() const { return m_editY; }

private:
    void ShowPage();
    void UpdateData(bool saveAndValidate);
    // Shows what a move refused, if anything; true when it went through.
    static bool Moved(const std::optional<QString>& error);

    CCalibrationWizardModel m_model;
    QStackedWidget* m_pages = nullptr;
    QPushButton* m_btnPrintTest = nullptr;  // 1028
    QPushButton* m_btnBack = nullptr;       // 1022 "上一步"
    QPushButton* m_btnNext = nullptr;       // 1 "下一步" / "完成"
    QPushButton* m_btnCancel = nullptr;     // 2 "取消"
    CNumberEdit* m_editX = nullptr;         // 1000
    CNumberEdit* m_editY = nullptr;         // 1001
};
