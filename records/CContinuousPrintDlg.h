#pragma once
// "连续套打": prints rows of the batch window's grid one bill after another
// on continuous paper, on a printer and paper the user picks, with a
// page-length fine-tune for the paper advance after each bill. The choice of
// printer and paper is remembered in the account set's Setting.ini
// ([ContinuePrint]), the fine-tune per printer model in printer.ini.
//
// Only "确定" prints: Enter in an edit does not close the dialog, Esc and the
// caption's close button leave it open, "取消" closes it as cancelled.

#include "controls/CExtDialog.h"

#include <QList>
#include <QString>

#include <utility>
#include <vector>

class CGridlet2000;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CContinuousPrintDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 401;
    // The fine-tune's range, 0.1 mm.
    static constexpr int kMinAdjust = -360;
    static constexpr int kMaxAdjust = 360;
    // Rows per call of the print routine.
    static constexpr int kChunkRows = 6;

    // One paper the printer offers.
    struct Paper {
        int number = 0;   // paper code
        int width = 0;    // 0.1 mm
        int height = 0;   // 0.1 mm
        QString name;
    };

    explicit CContinuousPrintDlg(QWidget* parent = nullptr);
    ~CContinuousPrintDlg() override;

    // Set by the caller before DoModal.
    void SetGrid(CGridlet2000* grid) { m_pGrid = grid; }
    int m_nFirstRow = 0;
    int m_nLastRow = 0;
    // The fine-tune shown and taken, 0.1 mm.
    int m_nAdjustLen = 0;

    // Fills the dialog and runs it through RunModal; QDialog::Accepted once
    // the rows were sent to the printer.
    int DoModal();

    // "确定": checks the edits, prints the rows in chunks, remembers the
    // choice and closes. A bad value keeps the dialog open with its message;
    // without a printer or a paper nothing happens.
    void OnPrint();
    void OnPrinterSelChange();
    void OnPaperSelChange();

    // The calls the rows first..last are printed in: consecutive chunks of at
    // most six rows; none when first is above last.
    static QList<std::pair<int, int>> Chunks(int first, int last);

    const std::vector<Paper>& Papers() const { return m_papers; }

    QLineEdit* m_editFirst = nullptr;    // "开始行:"
    QLineEdit* m_editLast = nullptr;     // "结束行:"
    QLineEdit* m_editAdjust = nullptr;   // "微调连续页长:"
    QComboBox* m_comboPrinter = nullptr; // "打印机:"
    QComboBox* m_comboPaper = nullptr;   // "纸张:"
    QLineEdit* m_editWidth = nullptr;    // "宽度:"
    QLineEdit* m_editHeight = nullptr;   // "高度:"
    QPushButton* m_btnPrint = nullptr;   // "确定"
    QPushButton* m_btnCancel = nullptr;  // "取消"

    // Closes only when "取消" asked to: Esc and the caption's close button do nothing.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillPrinters();
    void LoadPapers();
    void ShowPaperSize();
    void ShowAdjustLen();
    bool UpdateData();

    CGridlet2000* m_pGrid = nullptr;
    std::vector<Paper> m_papers;
    bool m_bClosing = false;
};
