#pragma once
// "修改列名": renames a column heading (row 0) of the caller's grid. The new
// heading reaches the document when the caller saves it.

#include <QDialog>

class CGridlet2000;
class QComboBox;
class QLineEdit;
class QPushButton;

class CRenameColumnDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 330;

    explicit CRenameColumnDlg(CGridlet2000& grid, QWidget* parent = nullptr);

    int DoModal();
    // Fills the column list with the headings of columns 1 to the last.
    void OnInitDialog();
    // Refuses an unchosen column or an empty name (the dialog stays open).
    void OnOK();

    QComboBox& ColumnList() const { return *m_columns; }
    QLineEdit& NameEdit() const { return *m_name; }
    QPushButton& OkButton() const { return *m_ok; }

private:
    CGridlet2000& m_grid;
    QComboBox* m_columns = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_ok = nullptr;
};
