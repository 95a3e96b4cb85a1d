#pragma once
// "套打": the last step before a bill is printed. The user confirms the
// printer and how the form is fed (upright or sideways), sees whether and how
// the printer is configured, and can open the printer configuration, the
// feed demonstration and the built-in parameter library. Choosing a printer
// that has no settings yet configures it at once in printer.ini.
// A thin window over COverprintModel.

#include "controls/CExtDialog.h"
#include "printing/COverprintModel.h"

#include <QString>

class CExtButton;
class CExtComboBox;
class CExtGroupBox;
class CExtRadioButton;
class CPictureStatic;
class QLabel;

class COverprintDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 309;

    explicit COverprintDlg(QWidget* parent = nullptr);
    ~COverprintDlg() override;

    // Fills the printer list, selects the caller's printer (else the default
    // one), configures it when needed, and runs the dialog through RunModal:
    // IDOK (QDialog::Accepted) after "套打", the members then holding the
    // choice; IDCANCEL after "取消".
    int DoModal();

    // The opening steps; DoModal runs them once.
    void OnInitDialog();
    // The members into the controls (false) or the controls into the
    // members (true).
    void UpdateData(bool saveAndValidate);
    // A printer chosen in the combo box.
    void OnSelChangePrinter();
    // Shows what the model says of the current printer.
    void Refresh();
    // "套打".
    void OnOverprint();
    // "打印机设置": the configuration of the current printer; refreshes on OK.
    void OnPrinterSetup();
    // "参考示范".
    void OnFeedDemo();
    // "内置打印机参考".
    void OnPrinterLibrary();
    // A picture reports the mouse over it (1) or the enlarged view (0).
    void OnPictureHover(int hover);

    QString m_strPrinterName;
    int m_nFeed = kFeedNone;  // 0 upright 正向进纸, 1 sideways 侧向进纸, -1 none
    int m_nPictureHover = 0;

    CExtComboBox* m_comboPrinter = nullptr;      // 1151
    CExtGroupBox* m_groupFeed = nullptr;         // 1133
    CExtRadioButton* m_radioUpright = nullptr;   // 1260
    CExtRadioButton* m_radioSideways = nullptr;  // 1261
    QLabel* m_bmpUpright = nullptr;              // 1164, the generic pictures
    QLabel* m_bmpSideways = nullptr;             // 1165
    CPictureStatic* m_picUpright = nullptr;      // 1169, the library's pictures
    CPictureStatic* m_picSideways = nullptr;     // 1170
    QLabel* m_staticNote = nullptr;              // 1473, stays hidden
    QLabel* m_staticStatus = nullptr;            // 1264
    QLabel* m_staticQuestions = nullptr;         // 1134
    CExtButton* m_btnPrinterSetup = nullptr;     // 1263
    CExtButton* m_btnOverprint = nullptr;        // 3
    CExtButton* m_btnLibrary = nullptr;          // 1022
    CExtButton* m_btnDemo = nullptr;             // 1262
    CExtButton* m_btnCancel = nullptr;           // 2

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_bInitialised = false;
};
