/*
 * Copies an installation to a backup root and installs a downloaded zip archive over it. The two
 * jobs are separate: BackupInstallation never starts UnpackUpdate or the reverse, so the caller
 * sets their order. UnpackUpdate takes the archive's path from Config.ini, lets AcceptableDownload
 * judge it and passes it to Unpack, which screens the entries, extracts them into the staging
 * folder and gives their relative paths to MoveIntoPlace. RecordVersion comes last, and only after
 * kDone. The progress functions are optional, so each is tested before it is called.
 */
#include "updater/TkvUpdateFile.h"

#include "platform/Profile.h"
#include "updater/UpdateFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <optional>

namespace {
const QString kBackingUpLabel = QStringLiteral("正在备份文件：");
const QString kUnpackingLabel = QStringLiteral("正在升级文件：");
// Work folders of one installation, below the installation folder.
const QString kStagingFolder = QStringLiteral(".update-staging");
const QString kUndoFolder = QStringLiteral(".update-undo");

struct ZipCloser {
    // zip_discard closes the archive without writing anything back, which suits one that is opened
    // read-only.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

bool IsLinkEntry(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // An entry whose attributes cannot be read counts as a link, so Unpack refuses the archive
    // instead of guessing.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return true;
    // For a Unix entry the upper 16 bits hold st_mode. A link stored as 0120777 leaves 0120000
    // under S_IFMT, which is S_IFLNK; a plain file stored as 0100644 leaves 0100000 and passes.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Installed files are never writable by group or others, nor set-id.
constexpr mode_t kModeMask = 0755;
constexpr mode_t kDefaultMode = 0644;

// The permission bits stored with a Unix entry; nullopt when the archive
// stores none (made elsewhere).
std::optional<mode_t> StoredMode(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
        return std::nullopt;
    // The file type is cut off first, then kModeMask drops set-id, sticky and foreign write bits:
    // 0104775 becomes 04775 and then 0755, and 0100664 becomes 0644.
    const mode_t mode = mode_t(attributes >> 16) & 07777;
    if (mode == 0)
        return std::nullopt;
    return mode & kModeMask;
}

// The mode of the file being replaced, or the default for a new one.
mode_t ReplacedMode(const QString& target)
{
    struct stat info {};
    // lstat looks at a link itself, so a link in the target's place gives the default mode and not
    // that of the file it points to.
    if (::lstat(QFile::encodeName(target).constData(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & kModeMask;
    return kDefaultMode;
}

// Writes the entry to target, no more than its declared size.
bool ExtractEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t declaredSize, const QString& target, mode_t mode)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry || !QDir().mkpath(QFileInfo(target).path()))
        return false;
    // QSaveFile writes to a temporary file and target appears only at commit, so each early return
    // below leaves no partial file under that name.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    zip_uint64_t written = 0;
    for (;;) {
        // A damaged entry (bad data or checksum) reads -1.
        const zip_int64_t got = zip_fread(entry.get(), buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        written += zip_uint64_t(got);
        // The size is tested before the write, so a stream that runs past its declared size is
        // stopped without its excess reaching the disk.
        if (written > declaredSize || out.write(buffer, got) != got)
            return false;
    }
    // An entry that ends short of its declared size fails as well. chmod follows commit because
    // target does not exist under its own name before that.
    return written == declaredSize && out.flush() && out.commit()
           && ::chmod(QFile::encodeName(target).constData(), mode) == 0;
}

// Expects parents before their children, as MoveIntoPlace records them, and goes backwards so that
// children go first. rmdir refuses a folder that is not empty, so a folder holding other files
// stays.
void RemoveEmptyFolders(const QStringList& folders)
{
    for (auto it = folders.crbegin(); it != folders.crend(); ++it)
        QDir().rmdir(*it);
}
} // namespace

// cleanPath drops a trailing slash, so the paths built below with '/' + name get a single
// separator.
TkvUpdateFile::TkvUpdateFile(QString installFolder, QString backupRoot, Progress progress, Limits limits)
    : m_installFolder(QDir::cleanPath(std::move(installFolder))), m_backupRoot(QDir::cleanPath(std::move(backupRoot))),
      m_progress(std::move(progress)), m_limits(limits)
{
}

QStringList TkvUpdateFile::BackupExclusions()
{
    return {QStringLiteral("Backup"), QStringLiteral("数据导出"), QStringLiteral("学习中心"), QStringLiteral("360")};
}

// The leaveOut names are compared at every depth, not just directly below the first folder. A
// folder that does not exist gives an empty list.
QStringList TkvUpdateFile::ListFiles(const QString& folder, const QStringList& leaveOut)
{
    QStringList files;
    const QDir dir(folder);
    if (!dir.exists())
        return files;
    // Hidden and System bring in dot files and links whose target is gone, which the default
    // listing would pass over.
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (m_progress.processEvents)
            m_progress.processEvents();
        if (leaveOut.contains(entry.fileName().trimmed()))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            files += ListFiles(entry.filePath(), leaveOut);
        else
            files += entry.absoluteFilePath();
    }
    return files;
}

bool TkvUpdateFile::BackupInstallation(const QStringList& leaveOut)
{
    // The list is complete before the first copy, so files the backup creates are not picked up by
    // the same run. It also gives the progress range its maximum.
    m_files = ListFiles(m_installFolder, leaveOut);
    if (m_progress.setRange)
        m_progress.setRange(int(m_files.size()));
    bool ok = !m_files.isEmpty();
    int done = 0;
    for (const QString& file : m_files) {
        if (m_progress.processEvents)
            m_progress.processEvents();
        // The file's full path below the backup root, as the drive's root was.
        const QString target = m_backupRoot + '/' + QDir::cleanPath(file).section('/', 1);
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not overwrite, so a copy from an earlier backup has to go first. A
        // failed copy only clears ok; the remaining files are still tried.
        QFile::remove(target);
        if (!QFile::copy(file, target))
            ok = false;
        if (m_progress.setLabel)
            m_progress.setLabel(kBackingUpLabel + file);
        // Counts the files tried, so the position reaches the maximum even when some copies
        // failed.
        if (m_progress.setPosition)
            m_progress.setPosition(++done);
    }
    return ok;
}

QString TkvUpdateFile::SafeEntryPath(const QString& name)
{
    QString path = name;
    // Archives made on Windows may separate with backslashes.
    path.replace('\\', '/');
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    // Backslashes are already slashes here, so a network path such as \\host\share starts with '/'
    // and is refused too.
    if (path.isEmpty() || path.startsWith('/') || driveLetter.match(path).hasMatch() || path.contains(QChar(0)))
        return {};
    QStringList steps;
    // Empty steps and "." vanish while ".." refuses the whole name: "a\.\b//c.txt" becomes
    // "a/b/c.txt", but "a/../b" gives an empty text even though it would stay inside.
    for (const QString& step : path.split('/', Qt::SkipEmptyParts)) {
        if (step == QStringLiteral(".."))
            return {};
        if (step != QStringLiteral("."))
            steps += step;
    }
    // An entry may not lie in the work folders, because Unpack and MoveIntoPlace delete both of
    // them with all their contents.
    if (steps.isEmpty() || steps.first() == kStagingFolder || steps.first() == kUndoFolder)
        return {};
    return steps.join('/');
}

int TkvUpdateFile::UnpackUpdate()
{
    // Without Config.ini this returns at once and writes nothing, so no new Config.ini is made
    // just to hold IsCopy.
    const QString config = ConfigPath(m_installFolder);
    if (!QFileInfo::exists(config))
        return kFailed;
    int result = kNothingToInstall;
    if (ConfigFlag(m_installFolder, kIsRarSection, kIsRarKey)) {
        const QString archive = Profile::GetString(config, kPathZipSection, kSourcePathKey);
        if (m_progress.setLabel)
            m_progress.setLabel(kUnpackingLabel + archive);
        if (archive.isEmpty() || !QFileInfo(archive).isFile()) {
            result = kArchiveMissing;
        } else if (const auto facts = AcceptableDownload(m_installFolder, archive, kRolePackage); !facts) {
            result = kDamaged;
        } else {
            // Reached only with verified facts; their version is recorded only when all files are
            // in place, so a failed attempt leaves REVISION as it was.
            result = Unpack(archive);
            if (result == kDone)
                RecordVersion(facts->version);
        }
    }
    // IsCopy is set for every result from here on, failures included. It says that the step has
    // run, not that it succeeded.
    Profile::WriteString(config, kIsCopySection, kIsCopyKey, QStringLiteral("1"));
    return result;
}

int TkvUpdateFile::Unpack(const QString& archivePath)
{
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        return kFailed;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0)
        return kFailed;

    // Every entry is checked before the first one is unpacked.
    struct Entry {
        zip_uint64_t index;
        QString path;
        zip_uint64_t size;
    };
    std::vector<Entry> files;
    if (count > m_limits.maxEntries)
        return kFailed;
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        // ZIP_FL_ENC_GUESS makes libzip return the name as UTF-8, which fromUtf8 expects. A null
        // name becomes empty and is refused by SafeEntryPath.
        const char* rawName = zip_get_name(archive.get(), i, ZIP_FL_ENC_GUESS);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        const QString path = SafeEntryPath(name);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (path.isEmpty() || IsLinkEntry(archive.get(), i) || zip_stat_index(archive.get(), i, 0, &stat) != 0
            || !(stat.valid & ZIP_STAT_SIZE))
            return kFailed;
        // Each entry is unpacked to no more than its declared size.
        if (stat.size > zip_uint64_t(m_limits.maxUnpackedBytes - total))
            return kFailed;
        // The test above compares with the room left instead of adding first, so a huge declared
        // size cannot overflow the sum. With a limit of 1000 and a total of 900, an entry of 101
        // is refused and one of 100 brings the total to exactly 1000.
        total += qint64(stat.size);
        // The raw name is tested because SafeEntryPath has already dropped the trailing separator.
        // Folder entries are screened but not extracted; folders arise from the files in them.
        if (!name.endsWith('/') && !name.endsWith('\\'))
            files.push_back({i, path, stat.size});
    }
    if (files.empty())
        return kNothingToInstall;

    const QString staging = m_installFolder + '/' + kStagingFolder;
    // Leftovers of an interrupted run could stand where this archive needs a folder.
    RemoveTreeNoLinks(staging);
    if (!QDir().mkpath(staging))
        return kFailed;
    if (m_progress.setRange)
        m_progress.setRange(int(files.size()));
    QStringList staged;
    int unpacked = 0;
    for (const Entry& entry : files) {
        if (m_progress.processEvents)
            m_progress.processEvents();
        // The replaced file's mode must be read now, while that file is still in its place;
        // MoveIntoPlace moves it away.
        const mode_t mode = StoredMode(archive.get(), entry.index).value_or(ReplacedMode(m_installFolder + '/' + entry.path));
        if (ExtractEntry(archive.get(), entry.index, entry.size, staging + '/' + entry.path, mode)) {
            ++unpacked;
            // Two entries may have the same path. Both are extracted, the later over the earlier,
            // and both count, but the path is listed once: a second move would find its staged
            // file gone and roll everything back.
            if (!staged.contains(entry.path))
                staged += entry.path;
        }
        if (m_progress.setPosition)
            m_progress.setPosition(unpacked);
    }
    // One failed entry makes the counts differ, and then MoveIntoPlace is not called, so the
    // installed files stay untouched.
    const bool ok = unpacked == int(files.size()) && MoveIntoPlace(staging, staged);
    RemoveTreeNoLinks(staging);
    return ok ? kDone : kFailed;
}

bool TkvUpdateFile::MoveIntoPlace(const QString& staging, const QStringList& files)
{
    const QString undo = m_installFolder + '/' + kUndoFolder;
    // QFile::rename does not overwrite, so a file left here would block the saving of a replaced
    // one.
    RemoveTreeNoLinks(undo);
    struct Move {
        QString target;
        QString saved; // empty when the target did not exist
    };
    QList<Move> moves;
    QStringList createdFolders;

    auto rollBack = [&] {
        // Undone in reverse order: the new file is removed first, since the saved one cannot be
        // renamed onto an existing name. The lambda returns false so that callers can return its
        // result directly.
        for (auto it = moves.crbegin(); it != moves.crend(); ++it) {
            QFile::remove(it->target);
            if (!it->saved.isEmpty())
                QFile::rename(it->saved, it->target);
        }
        RemoveEmptyFolders(createdFolders);
        RemoveTreeNoLinks(undo);
        return false;
    };

    for (const QString& file : files) {
        const QString target = m_installFolder + '/' + file;
        // Each folder on the way must be a real folder of the installation,
        // never a link that leads out of it.
        QString folder = m_installFolder;
        const QStringList steps = file.split('/');
        // Stops before the last step, the file's own name: for "a/b/c.txt" it checks a and a/b.
        for (int i = 0; i + 1 < steps.size(); ++i) {
            folder += '/' + steps[i];
            const QFileInfo info(folder);
            if (info.isSymLink())
                return rollBack();
            if (!info.exists()) {
                if (!QDir().mkdir(folder))
                    return rollBack();
                createdFolders += folder;
            } else if (!info.isDir()) {
                return rollBack();
            }
        }
        Move move{target, {}};
        const QFileInfo existing(target);
        if (existing.isDir() && !existing.isSymLink())
            return rollBack();
        // exists() follows links and is false for one whose target is gone, so isSymLink is asked
        // as well. Such a link is saved and restored like a file.
        if (existing.exists() || existing.isSymLink()) {
            move.saved = undo + '/' + file;
            if (!QDir().mkpath(QFileInfo(move.saved).path()) || !QFile::rename(target, move.saved))
                return rollBack();
        }
        // Recorded after the old file is saved but before the new one arrives, so a failure of the
        // next rename still brings the old file back.
        moves += move;
        if (!QFile::rename(staging + '/' + file, target))
            return rollBack();
    }
    RemoveTreeNoLinks(undo);
    return true;
}

void TkvUpdateFile::RecordVersion(const QString& version)
{
    // The package may bring its own SysValues.ini; the installed version is
    // only ever raised, so an older package stays refused afterwards.
    const QString values = m_installFolder + '/' + kSysValuesFile;
    const QString installed = Profile::GetString(values, kUpdateValueSection, kRevisionKey);
    // With 5.1 installed, 5.2 is written, while 5.1.0 compares equal and is not. An installed text
    // that is no version number gives no order and is left as it is.
    const std::optional<int> order = CompareVersions(version, installed);
    if (installed.isEmpty() || (order && *order > 0))
        Profile::WriteString(values, kUpdateValueSection, kRevisionKey, version);
}
