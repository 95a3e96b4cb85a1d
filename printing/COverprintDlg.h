#pragma once
// The overprint dialog before a bill prints: the printer and the feed.
// A small form that the full dialog replaces.

#include <QDialog>
#include <QString>

class QButtonGroup;
class QComboBox;

class COverprintDlg : public QDialog {
    Q_OBJECT
public:
    explicit COverprintDlg(QWidget* parent = nullptr);

    QString m_strPrinterName;
    int m_nFeed = -1;  // 0 upright, 1 sideways

    // QDialog::Accepted (IDOK) or Rejected.
    int DoModal();

private:
    void OnOK();

    QComboBox* m_pPrinters = nullptr;
    QButtonGroup* m_pFeed = nullptr;
};
