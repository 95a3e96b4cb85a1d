#pragma once
// "增加行": asks where to insert empty rows and how many; both whole numbers
// from 1 to 65535, refused with a message otherwise (the dialog stays open).

#include "controls/CExtDialog.h"

class CExtButton;
class CExtEdit;

class CAddRowsDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int kMinValue = 1;
    static constexpr int kMaxValue = 65535;

    explicit CAddRowsDlg(QWidget* parent = nullptr);

    // In before DoModal, out after IDOK.
    void SetStartRow(int row) { m_start = row; }
    void SetRowCount(int count) { m_count = count; }
    int StartRow() const { return m_start; }
    int RowCount() const { return m_count; }

    int DoModal();
    void OnOK();

    CExtEdit& StartEdit() const { return *m_startEdit; }
    CExtEdit& CountEdit() const { return *m_countEdit; }
    CExtButton& OkButton() const { return *m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_start = 1;
    int m_count = 1;
    CExtEdit* m_startEdit = nullptr;  // children of the dialog
    CExtEdit* m_countEdit = nullptr;
    CExtButton* m_ok = nullptr;
};
