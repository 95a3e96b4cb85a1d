#pragma once
// "套打" with printer models: the earlier overprint dialog with the offsets on
// its face, "保存" and "打印范围", and for a printer whose driver stands for a
// maker's models the model list "选择打印机型号". A thin window over
// CModelOverprintModel.

#include "printing/CModelOverprintModel.h"

#include <QDialog>

class CPictureStatic;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CModelOverprintDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 327;

    explicit CModelOverprintDlg(QWidget* parent = nullptr);
    ~CModelOverprintDlg() override;

    // Lists the printers, selects m_model's printer and runs the dialog.
    int DoModal();
    void UpdateData(bool saveAndValidate);
    void OnPrinterChosen();
    void OnSave();
    void OnOverprint();
    void OnPrintRange();
    // The buttons hidden in the layout.
    void OnFeedDemo();
    void OnPrinterConfig();
    void OnPrinterParams();

    CModelOverprintModel m_model;

    QComboBox* PrinterCombo() const { return m_comboPrinter; }
    QLabel* StatusLabel() const { return m_status; }
    QLabel* ModeLabel() const { return m_mode; }
    QLineEdit* OffsetEdit(int index) const { return m_edits[index]; }     // upright X, Y, sideways X, Y
    QLineEdit* LibraryEdit(int index) const { return m_libEdits[index]; }
    QPushButton* SaveButton() const { return m_btnSave; }
    QPushButton* OverprintButton() const { return m_btnOverprint; }
    QPushButton* RangeButton() const { return m_btnRange; }

private:
    void Refresh();

    QComboBox* m_comboPrinter = nullptr;  // 1151
    QRadioButton* m_radioUpright = nullptr;   // 1260
    QRadioButton* m_radioSideways = nullptr;  // 1261
    CPictureStatic* m_picUpright = nullptr;   // 1169
    CPictureStatic* m_picSideways = nullptr;  // 1170
    QLabel* m_status = nullptr;   // 1264
    QLabel* m_mode = nullptr;     // 1295
    QLineEdit* m_edits[4] = {};     // 1290, 1002, 1008, 1010
    QLineEdit* m_libEdits[4] = {};  // 1001, 1003, 1009, 1011
    QPushButton* m_btnSave = nullptr;       // 1103
    QPushButton* m_btnRange = nullptr;      // 1025
    QPushButton* m_btnOverprint = nullptr;  // 3
    QPushButton* m_btnCancel = nullptr;     // 2
    QPushButton* m_btnDemo = nullptr;       // 1262, hidden
    QPushButton* m_btnConfig = nullptr;     // 1263, hidden
    QPushButton* m_btnParams = nullptr;     // 1022, hidden
};
