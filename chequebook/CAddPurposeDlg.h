#pragma once
// "添加支票用途": asks for one cheque purpose and refuses one longer than 50
// bytes or already in the caller's purpose grid. The caller sets the grid,
// the row being edited (-1 for a new purpose) and the current text, runs the
// dialog and after IDOK reads m_strPurpose.

#include <QDialog>

class CGridlet2000;
class QLineEdit;
class QPushButton;

class CAddPurposeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 292;

    explicit CAddPurposeDlg(QWidget* parent = nullptr);

    QString m_strPurpose;
    const CGridlet2000* m_pGrid = nullptr;
    int m_nRow = -1;

    int DoModal();
    // 确定: the checks, a refusal keeps the dialog open.
    void OnOK();

    QLineEdit& PurposeEdit() const { return *m_edit; }
    QPushButton& OkButton() const { return *m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
};
