#pragma once
// "新建账套": the description of a new account set. On "确定" the name is
// checked, the description written, the province picker shown and the set's
// folders, seed copies and database made. Any failure is reported and the
// dialog stays open; it ends with IDOK only when the set is complete.

#include "accounts/AccountSetFieldEdits.h"
#include "accounts/CAccountSetInfo.h"
#include "controls/CExtDialog.h"

class CExtButton;

class CNewAccountSetDlg : public CExtDialog {
    Q_OBJECT

public:
    explicit CNewAccountSetDlg(QWidget* parent = nullptr);
    ~CNewAccountSetDlg() override;

    void OnOK();

    // The fields as entered; after IDOK the new set's name is Fields().Name.
    const CAccountSetFields& Fields() const { return m_fields; }
    QString AccountSetName() const { return m_fields.Name; }

    const AccountSetFieldEdits& Edits() const { return m_edits; }
    CExtButton* OkButton() const { return m_btnOK; }
    CExtButton* CancelButton() const { return m_btnCancel; }

private:
    // Steps after the description: false with the reason when the set is incomplete.
    bool CreateSet(QString* error);

    AccountSetFieldEdits m_edits;
    CExtButton* m_btnOK = nullptr;  // children of the dialog
    CExtButton* m_btnCancel = nullptr;
    CAccountSetFields m_fields;
    CAccountSetInfo m_info;
};
