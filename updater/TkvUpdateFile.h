#pragma once
// The update program's worker: backs the installation folder up file by
// file, then installs the downloaded archive over it. An archive is checked
// whole before anything changes: that it lies in the download folder, its
// signature as this product's package not older than the installation, every
// entry's name (no absolute path, "..", drive letter or link) and the size
// of what it unpacks to. Files keep the mode stored in the archive (else the
// replaced file's), so programs stay executable. It is unpacked into a staging
// folder and only then moved into place; a failure while moving puts every
// replaced file back, so the installation is never left half updated.

#include <QString>
#include <QStringList>

#include <functional>

// What an archive may unpack to, so that a small archive cannot fill the disk.
struct UnpackLimits {
    qint64 maxUnpackedBytes = 2LL * 1024 * 1024 * 1024;
    qint64 maxEntries = 100'000;
};

class TkvUpdateFile {
public:
    // Results of UnpackUpdate.
    static constexpr int kFailed = 1;
    static constexpr int kArchiveMissing = 2;
    static constexpr int kDone = 3;
    // IsRar is off or the archive holds no file: nothing was installed.
    static constexpr int kNothingToInstall = 4;
    // The archive's signature is missing or wrong: nothing was unpacked.
    static constexpr int kDamaged = 5;

    // What the worker drives on its form.
    struct Progress {
        std::function<void(int maximum)> setRange;
        std::function<void(int position)> setPosition;
        std::function<void(const QString& text)> setLabel;
        // Called at every file, so the window stays responsive.
        std::function<void()> processEvents;
    };

    using Limits = UnpackLimits;

    // installFolder: the folder updated; backupRoot: the folder the backup
    // goes into, each file below it at its full path.
    TkvUpdateFile(QString installFolder, QString backupRoot, Progress progress = {}, Limits limits = {});

    // Every file below folder, depth first; entries named as one of leaveOut
    // (trimmed, exactly) are skipped with everything below them. Links to
    // folders are listed as files, not followed.
    QStringList ListFiles(const QString& folder, const QStringList& leaveOut);
    // True when at least one file was found and every one was copied.
    bool BackupInstallation(const QStringList& leaveOut);
    int UnpackUpdate();

    // The names the backup leaves out.
    static QStringList BackupExclusions();
    // The entry name as a relative path with "/" separators, or an empty
    // text when the entry may not be unpacked (absolute, "..", drive letter,
    // empty).
    static QString SafeEntryPath(const QString& name);

private:
    int Unpack(const QString& archive);
    bool MoveIntoPlace(const QString& staging, const QStringList& files);
    void RecordVersion(const QString& version);

    QString m_installFolder;
    QString m_backupRoot;
    Progress m_progress;
    Limits m_limits;
    QStringList m_files;
};
