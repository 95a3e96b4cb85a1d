#pragma once
// "请选择票据": one template of the account set's 支票 folder, chosen from the
// template tree. The last choice is remembered per account set in its
// setting.ini ([SelectCheque] LastCheque, relative to the set's folder) and
// selected again at the next opening. Escape and the close button do
// nothing; the dialog ends through its two buttons and a double click on a
// template.

#include "controls/CExtDialog.h"

#include <QString>

class CExtButton;
class CTemplateTree;

// The remembered choice as a full path; empty when none is stored.
QString ReadLastCheque();
// Remembers a chosen template (a full path below the account set's folder).
bool WriteLastCheque(const QString& fullPath);

class CPickTemplateDlg : public CExtDialog {
    Q_OBJECT

public:
    explicit CPickTemplateDlg(QWidget* parent = nullptr);
    ~CPickTemplateDlg() override;

    // Empties the tree and fills it from the account set's 支票 folder.
    void FillTree();
    // "确定", and a template chosen by a double click: a folder ends with
    // IDCANCEL and an empty path, anything else with IDOK and the selected
    // template's path (empty when nothing is selected), remembered when not empty.
    void OnOK();
    // "取消".
    void OnCancel();

    void reject() override;

    CTemplateTree* Tree() const { return m_tree; }
    CExtButton* OkButton() const { return m_btnOK; }
    CExtButton* CancelButton() const { return m_btnCancel; }

    // The chosen template's full path after IDOK.
    QString m_strPath;

private:
    CTemplateTree* m_tree;  // children of the dialog
    CExtButton* m_btnOK;
    CExtButton* m_btnCancel;
};
