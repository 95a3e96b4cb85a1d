#pragma once
// "新增资料": asks for the name of a new customer-data list. 确定 is enabled
// while the trimmed text is not empty and holds no "."; on 确定 the name is
// refused when it is the reserved name, has characters unfit for a file
// name, or names a list that exists. The caller reads Name() after IDOK.

#include "controls/CExtDialog.h"

class CExtButton;
class CExtEdit;

class CAddInfoDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 166;

    explicit CAddInfoDlg(QWidget* parent = nullptr);

    // The typed name, trimmed on both sides.
    QString Name() const;
    CExtEdit& NameEdit() const { return *m_edit; }
    CExtButton& OkButton() const { return *m_ok; }

    void OnOK();

private:
    void OnTextChanged(const QString& text);

    CExtEdit* m_edit = nullptr;  // children of the dialog
    CExtButton* m_ok = nullptr;
};

// True when a typed name may be offered to 确定: not empty once trimmed and
// without ".". Shared by the name dialogs of the customer data.
bool IsTypedNameAcceptable(const QString& text);
