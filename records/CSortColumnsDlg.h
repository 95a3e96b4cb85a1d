/*
 * Declares a dialog that owns its sort model and hands it out through Model(), so that the caller
 * can prepare it before the dialog is shown.
 */
#pragma once
// "选择排序列": five sort rows over CSortColumnsModel. Only "确定" (write and
// close with IDOK) and "取消" end it.

#include "controls/CExtDialog.h"
#include "records/CSortColumnsModel.h"

#include <array>

class QComboBox;
class QPushButton;

class CSortColumnsDlg : public CExtDialog {
    Q_OBJECT

public:
    explicit CSortColumnsDlg(QWidget* parent = nullptr);

    CSortColumnsModel& Model() { return m_model; }
    void LoadSortItems(const QString& table, int useWhere, const QString& queryName)
    {
        m_model.LoadSortItems(table, useWhere, queryName);
    }
    void OnInitDialog();
    void OnOK();

    QComboBox* ColumnList(int n) const { return m_columns[n]; }
    QComboBox* RuleList(int n) const { return m_rules[n]; }
    QPushButton* OkButton() const { return m_ok; }

    // Escape and the window's close button arrive at reject(), so the empty overrides keep the
    // dialog open; done() does not pass through them.
    void accept() override {}
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    CSortColumnsModel m_model;
    // Set by the first OnInitDialog, so showing the dialog again keeps the choices in the boxes.
    bool m_initialised = false;
    std::array<QComboBox*, kSortRowCount> m_columns{};
    std::array<QComboBox*, kSortRowCount> m_rules{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
