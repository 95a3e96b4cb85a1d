#pragma once
// "选择关联的客户资料": picks a customer-data list and one of its columns for
// a drop-down part's binding ("list|column"). The caller sets m_strBinding
// before running it and reads Binding() after IDOK.

#include <QDialog>

class CGridlet2000;
class CHoverButton;
class QComboBox;

class CCustomerDataDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 172;

    explicit CCustomerDataDlg(QWidget* parent = nullptr);
    ~CCustomerDataDlg() override;

    QString m_strBinding;   // in
    QString m_strDocument;  // out, combo 1072
    QString m_strColumn;    // out, combo 1006

    // The new binding: list + "|" + column.
    QString Binding() const;

    // Fills the lists and selects what the input binding names; runs once,
    // when the dialog is first shown.
    void OnInitDialog();
    // The chosen list into the preview and its columns into the column combo.
    void OnSelchangeDocument();
    // Marks the chosen column in the preview.
    void OnSelchangeColumn();
    // A heading click in the preview chooses that column.
    void OnPreviewHeading(int col);
    void OnOK();

    QComboBox* DocumentCombo() const { return m_documents; }
    QComboBox* ColumnCombo() const { return m_columns; }
    CGridlet2000* Preview() const { return m_preview; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadDocument(const QString& name);

    QComboBox* m_documents = nullptr;   // 1072
    QComboBox* m_columns = nullptr;     // 1006
    CGridlet2000* m_preview = nullptr;  // 1125
    CHoverButton* m_ok = nullptr;
    CHoverButton* m_cancel = nullptr;
    bool m_initialised = false;
};

// Makes this dialog the chooser of the drop-down parts' data-source page.
void RegisterCustomerDataChooser();
