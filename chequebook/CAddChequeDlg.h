#pragma once
// "添加支票": a run of blank cheques to register: number prefix, first
// number, count and bill template. Writes nothing; the caller numbers and
// registers the cheques after IDOK.

#include "controls/CExtDialog.h"

class CExtButton;
class CExtEdit;
class QToolButton;

class CAddChequeDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 268;
    static constexpr int kMaxPrefixBytes = 40;
    static constexpr int kMaxStartBytes = 25;
    static constexpr int kMaxCount = 3000;
    // The spin arrows stop here; a typed count may go up to kMaxCount.
    static constexpr int kMaxSpin = 500;

    explicit CAddChequeDlg(QWidget* parent = nullptr);

    // The account whose latest cheque proposes the template (0: none). In before DoModal.
    int m_nAcctID = 0;

    int DoModal();
    void OnInitDialog();
    // "...": the template picker.
    void OnChooseTemplate();
    // Takes a chosen template file: its name without folder and ".che".
    void SetTemplatePath(const QString& path);
    // The spin arrows.
    void OnSpin(int step);
    // "添加".
    void OnOK();

    // After IDOK.
    QString m_strPrefix;
    QString m_strStart;
    int m_nCount = 0;
    QString m_strTemplate;

    CExtEdit& PrefixEdit() const { return *m_prefix; }
    CExtEdit& StartEdit() const { return *m_start; }
    CExtEdit& CountEdit() const { return *m_count; }
    CExtEdit& TemplateEdit() const { return *m_template; }
    CExtButton& OkButton() const { return *m_ok; }
    CExtButton& ChooseButton() const { return *m_choose; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_initialised = false;
    CExtEdit* m_prefix = nullptr;  // children of the dialog
    CExtEdit* m_start = nullptr;
    CExtEdit* m_count = nullptr;
    CExtEdit* m_template = nullptr;
    CExtButton* m_choose = nullptr;
    CExtButton* m_ok = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};
