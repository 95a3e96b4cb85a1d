#pragma once
// "选择文件": asks for one grid document path. The caller sets the caption
// (such as "导出到gdl文件" or "从gdl文件导入") before running it and reads
// Path() after IDOK. "..." chooses a file, starting in the account set's
// folder 客户资料. With an export caption an existing file is replaced only
// after the user agreed.

#include <QDialog>

class QLineEdit;
class QPushButton;

class CSelectFileDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 262;

    explicit CSelectFileDlg(QWidget* parent = nullptr);

    // The caption; taken when the dialog is shown.
    QString m_strTitle;

    QString Path() const;
    void SetPath(const QString& path);
    QLineEdit* PathEdit() const { return m_edit; }
    QPushButton* BrowseButton() const { return m_browse; }

    void OnBrowse();
    void OnOK();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Whether the caller writes the chosen file (its caption says export).
    bool IsExport() const;

    QLineEdit* m_edit = nullptr;      // 1180
    QPushButton* m_browse = nullptr;  // 1022
};
