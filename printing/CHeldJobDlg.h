#pragma once
// Waits for a bill's job that a paused queue holds. The dialog asks the
// scheduler about the job twice a second and closes itself once the job is
// completed (IDOK) or was cancelled or aborted elsewhere (kJobGone). The user
// may say it printed ("已打印", IDOK) or give it up ("取消打印", IDCANCEL);
// the caller cancels the job then, so it never prints later unrecorded.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class CHeldJobDlg : public QDialog {
    Q_OBJECT
public:
    // The result when the job was cancelled or aborted outside the program.
    static constexpr int kJobGone = 3;
    static constexpr int kPollMs = 500;

    CHeldJobDlg(const QString& printer, int jobId, QWidget* parent = nullptr);

    QPushButton* PrintedButton() const { return m_printed; }
    QPushButton* CancelButton() const { return m_cancel; }

private:
    void Poll();

    QString m_printer;
    int m_jobId;
    QLabel* m_state = nullptr;
    QPushButton* m_printed = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer* m_timer = nullptr;
};
