#pragma once
// The update object: checks a minute after creation, and again on the user's
// command, whether the update server has a newer version, through the patch
// library's update service; shows the download's progress, the notice of an
// available update and the confirmation; on confirmation closes the main
// window and starts the update program, which waits until the main program
// has ended.

#include "updater/UpdateForms.h"
#include "updater/UpdateServiceAbi.h"

#include <QDateTime>
#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

class TkvUpdate : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 60000;
    // An unanswered check is repeated no sooner than this.
    static constexpr qint64 kBackOffSeconds = 3 * 60;

    // What the object takes from the system; each empty function falls back
    // to the real one.
    struct Environment {
        std::function<QDateTime()> now;
        std::function<bool()> testNetwork;
        // The cancel's run-down waits between its steps.
        std::function<void(int milliseconds)> wait;
        // Asks the main window that holds the given window to close.
        std::function<void(std::uintptr_t window)> closeMainWindow;
        std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    };

    // installFolder: the folder that holds update/ (the patch library and
    // the update program); window: the main program's window, 0 for none.
    TkvUpdate(QString installFolder, QString productName, QString revision, std::uintptr_t window,
              Environment environment = {});
    ~TkvUpdate() override;

    // The manual check, then the download when an update is available.
    void StartUpdate();
    // Installs a downloaded update program, removes download leftovers.
    void UpdateSelf();

    bool CheckForUpdate();
    bool HandleCheckResult();
    void DownloadUpdate();
    void OnCheckTimer();
    void CancelDownload();
    void OnNoticeUpdate();
    void OnConfirm();

    bool Automatic() const { return m_automatic; }
    bool CheckDue() const { return m_checkDue; }
    bool BackOff() const { return m_backOff; }
    bool Forced() const { return m_forced; }
    int LastResult() const { return m_result; }
    QString Description() const { return m_description; }
    QString DetailAddress() const { return m_detailAddress; }
    bool PatchLibraryLoaded() const { return m_tovrin.isLoaded(); }
    QTimer& CheckTimer() { return m_timer; }
    TfrmProcessForm& ProcessForm() { return *m_processForm; }
    TfrmShowMsg& Notice() { return *m_notice; }
    TfrmHint& Confirmation() { return *m_hint; }

    // The setting of SysValues.ini: the host the network test reaches.
    static QString NetworkHost(const QString& installFolder);

private:
    struct CallBack;
    static bool DefaultNetworkTest(const QString& host);
    void CloseProgress();
    void HideProgress();
    void ShowNotice();
    void OpenDetailAddress();
    bool DownloadIsSound() const;

    QString m_installFolder;
    QString m_productName;
    QString m_revision;
    std::uintptr_t m_window;
    Environment m_env;
    QLibrary m_tovrin;
    IUpdateService* m_service = nullptr;
    std::unique_ptr<CallBack> m_callBack;
    QTimer m_timer;
    // The progress form and the confirmation are owned by the main window
    // when there is one; they may go with it.
    QPointer<TfrmProcessForm> m_processForm;
    std::unique_ptr<TfrmShowMsg> m_notice;
    QPointer<TfrmHint> m_hint;

    bool m_automatic = true;
    bool m_checkDue = true;
    bool m_backOff = false;
    QDateTime m_noAnswerTime;
    bool m_forced = false;
    int m_result = 0;
    QString m_description;
    QString m_detailAddress;
};
