#pragma once
// "自动记录": asks whether the new values of a printed bill go into a
// customer-data list. 是 is IDOK, 否 (or closing) IDCANCEL; "不再询问" is read
// from m_bNoAsk afterwards.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class CAutoRecordDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 415;

    explicit CAutoRecordDlg(QWidget* parent = nullptr);

    // The list's name, shown in double quotes; set before the dialog runs.
    QString m_strName;
    // "不再询问" as it stood when the dialog closed.
    int m_bNoAsk = 0;

    QCheckBox* NoAskBox() const { return m_noAsk; }
    QLabel* NameLabel() const { return m_name; }
    QPushButton* YesButton() const { return m_yes; }
    QPushButton* NoButton() const { return m_no; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_name = nullptr;       // 1394
    QCheckBox* m_noAsk = nullptr;   // 1012
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
};
