#pragma once
// "查询结果": the cheques a query found, with the total of their amounts in
// a last row, and a print preview of the table.

#include <QDialog>

class CGridlet2000;
class QPushButton;

class CChequeQueryResultDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 284;
    static constexpr int IDC_GRID = 1234;

    // found: the rows found, headings in row 0; read when the dialog opens.
    explicit CChequeQueryResultDlg(const CGridlet2000& found, QWidget* parent = nullptr);

    int DoModal();
    void OnInitDialog();
    // "打印表格": the grid's print preview.
    void OnPrintTable();

    CGridlet2000& Grid() const { return *m_grid; }
    double Total() const { return m_total; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const CGridlet2000& m_found;
    double m_total = 0;
    bool m_initialised = false;
    CGridlet2000* m_grid = nullptr;  // children of the dialog
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
};
