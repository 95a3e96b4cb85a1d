#pragma once
// The rows of the batch grid to print, first and last. A small form that the
// full dialog replaces.

#include <QDialog>

class QSpinBox;

class CPrintRangeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPrintRangeDlg(QWidget* parent = nullptr);

    int m_nFirst = 0;
    int m_nLast = 0;

    // QDialog::Accepted (IDOK) or Rejected.
    int DoModal();

private:
    void OnOK();

    QSpinBox* m_pFirst = nullptr;
    QSpinBox* m_pLast = nullptr;
};
