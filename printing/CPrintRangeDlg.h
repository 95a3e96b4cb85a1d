#pragma once
// "套打页数": the first and last row of the batch grid to print. Each must be
// a whole number from 1 to 60000; a bad one keeps the dialog open with the
// range message. First above last is allowed (nothing is printed then).

#include <QDialog>

class QLineEdit;
class QPushButton;

class CPrintRangeDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 305;
    static constexpr int kMinRow = 1;
    static constexpr int kMaxRow = 60000;

    explicit CPrintRangeDlg(QWidget* parent = nullptr);
    ~CPrintRangeDlg() override;

    // Shows the members in the edits and runs the dialog through RunModal.
    // After IDOK (QDialog::Accepted) the members hold the rows entered.
    int DoModal();

    // The edits into the members; false (with the message shown and the bad
    // edit focused) when either is not a row number, leaving the members as
    // they were.
    bool UpdateData();
    // "确定": closes with Accepted when both rows are good.
    void OnOK();

    int m_nFirst = 0;
    int m_nLast = 0;

    QLineEdit* m_editFirst = nullptr;  // beside "从第"
    QLineEdit* m_editLast = nullptr;   // beside "到第"
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
