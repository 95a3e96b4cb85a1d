#pragma once
// "选择文件": asks for one grid document path. The caller sets the caption
// (such as "导出到gdl文件") before running it and reads Path() after IDOK.
// "..." chooses a file in the account set's folder 客户资料.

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

    void OnBrowse();
    void OnOK();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
    QPushButton* m_browse = nullptr;
};
