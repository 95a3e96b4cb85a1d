#pragma once
// "日记账摘要数据": asks for one summary text. 确定 is enabled while the
// trimmed text is not empty and holds no "."; the text is returned as typed.

#include <QDialog>

class CHoverButton;
class QLineEdit;

class CSummaryEditDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 465;

    explicit CSummaryEditDlg(QWidget* parent = nullptr);

    QString Text() const;
    QLineEdit& TextEdit() const { return *m_edit; }
    CHoverButton& OkButton() const { return *m_ok; }

private:
    QLineEdit* m_edit = nullptr;  // children of the dialog
    CHoverButton* m_ok = nullptr;
};
