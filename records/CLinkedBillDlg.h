#pragma once
// "生成关联票据": picks one linked bill of the open template and adds new
// names to the template's linked bills on the way. A thin window over
// CLinkedBillDlgModel; after IDOK m_strLinked is the chosen bill's name.
// Names added stay in the template's array unless the dialog is cancelled.

#include "controls/CExtDialog.h"
#include "records/CLinkedBillDlgModel.h"

class CExtButton;
class CFormDoc;
class CListCombo;
class QListWidget;
class QListWidgetItem;

class CLinkedBillDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 281;
    static constexpr int IDC_LIST = 1229;
    static constexpr int IDC_TEMPLATES = 1257;
    static constexpr int IDC_ADD = 1094;

    // Works on form's linked bills; the combo offers the main frame's
    // templates except ownName (none without a frame).
    CLinkedBillDlg(CFormDoc& form, const QString& ownName, QWidget* parent = nullptr);
    // The same with the names to offer given.
    CLinkedBillDlg(CFormDoc& form, const QStringList& offered, QWidget* parent = nullptr);
    ~CLinkedBillDlg() override;

    void OnAdd();
    void OnOK();
    void OnCancel();
    // Escape and the caption's close button cancel as the button does.
    void reject() override;

    // The chosen linked bill after IDOK.
    QString m_strLinked;
    CLinkedBillDlgModel m_model;

    QListWidget* m_list = nullptr;
    CListCombo* m_cboTemplates = nullptr;
    CExtButton* m_btnAdd = nullptr;
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;

private:
    void ShowModel();
    void OnSelChange();
};
