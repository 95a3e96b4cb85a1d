#pragma once
// Asks for a column name of the list open in the preset data manager, for a
// new column ("增加列") or a renamed one ("修改列名"). 确定 starts disabled and
// is enabled while the trimmed text is not empty and holds no "."; a name
// that another data column of thePresetGrid already bears is refused.

#include "controls/CExtDialog.h"

class CExtButton;
class CExtEdit;

class CAddFieldDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 167;

    explicit CAddFieldDlg(QWidget* parent = nullptr);

    // The caption, taken when the dialog is shown.
    QString m_strCaption;
    // Presets the name (renaming).
    void SetName(const QString& name);
    // The typed name, trimmed.
    QString Name() const;

    CExtEdit& NameEdit() const { return *m_edit; }
    CExtButton& OkButton() const { return *m_ok; }

    void OnOK();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CExtEdit* m_edit = nullptr;  // children of the dialog
    CExtButton* m_ok = nullptr;
};
