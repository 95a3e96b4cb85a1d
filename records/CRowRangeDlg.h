#pragma once
// "选择起始和结束行": asks for the first and last row. Each value is a whole
// number within the allowed rows (0 to 65536 unless the caller sets them to
// the rows its source has), and the first is not after the last; a value
// that breaks this is refused with a message and the dialog stays open.

#include "controls/CExtDialog.h"

class CExtButton;
class CExtEdit;

class CRowRangeDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int kMinRow = 0;
    static constexpr int kMaxRow = 65536;

    explicit CRowRangeDlg(QWidget* parent = nullptr);

    // In before DoModal, out after IDOK.
    void SetFirstRow(int row) { m_first = row; }
    void SetLastRow(int row) { m_last = row; }
    int FirstRow() const { return m_first; }
    int LastRow() const { return m_last; }
    // The rows that may be chosen (the rows the source has).
    void SetAllowedRows(int minimum, int maximum);

    int DoModal();
    void OnOK();

    // Reads a whole number in [minimum, maximum] from an edit; otherwise the
    // standard refusal is shown, the edit gets the focus and false returns.
    static bool ReadRowEdit(CExtEdit& edit, int minimum, int maximum, int* value, QWidget* parent);
    // The edit selects its whole text when it gets the focus.
    static void SelectAllOnFocus(CExtEdit& edit);

    CExtEdit& FirstEdit() const { return *m_firstEdit; }
    CExtEdit& LastEdit() const { return *m_lastEdit; }
    CExtButton& OkButton() const { return *m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_first = 0;
    int m_last = 0;
    int m_minimum = kMinRow;
    int m_maximum = kMaxRow;
    CExtEdit* m_firstEdit = nullptr;  // children of the dialog
    CExtEdit* m_lastEdit = nullptr;
    CExtButton* m_ok = nullptr;
};
