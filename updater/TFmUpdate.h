#pragma once
// The update program's one window: a label and a progress bar. It waits
// until the main program has ended, then backs the installation up,
// installs the download, reports the result and starts the sibling program.

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QTimer;
class TkvUpdateFile;

class TFmUpdate : public QWidget {
    Q_OBJECT
public:
    // installFolder: the folder above the program's own; backupRoot: where
    // the backup goes; waitPid: the main program, which must end first (0:
    // nothing to wait for).
    TFmUpdate(QString installFolder, QString backupRoot, qint64 waitPid);
    ~TFmUpdate() override;

    // Steps 1 to 3: backup, unpacking and the result message. Returns the
    // unpacking result, or 0 when the backup failed.
    int RunUpdate();
    // Starts the sibling program and closes the window.
    void Finish();

    QLabel* Label() const { return m_lbUpdate; }
    bool WaitingForMainProgram() const;
    bool StartArmed() const;
    // One look at the main program while waiting for its end.
    void WaitTick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Timer1Timer();

    QString m_installFolder;
    QString m_backupRoot;
    qint64 m_waitPid;
    QLabel* m_lbUpdate;
    QProgressBar* m_cxProgressBar1;
    QTimer* m_timer1;
    QTimer* m_waitTimer;
    int m_waitTicks = 0;
    bool m_armed = false;
    std::unique_ptr<TkvUpdateFile> m_worker;
};
