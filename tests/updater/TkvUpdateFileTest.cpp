// The update program's worker on real folders and real zip archives: what
// the backup leaves out and where it puts the copies, which archive entries
// are refused, and that every failure leaves the installation as it was.
#include "updater/TFmUpdate.h"
#include "updater/TkvUpdateFile.h"

#include "Interceptors.h"
#include "UpdaterFixture.h"

#include <QProcess>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> WithoutConfig(std::vector<std::string> files)
{
    std::erase_if(files, [](const std::string& line) { return line.find((kConfigFile + " |").toStdString()) != std::string::npos; });
    return files;
}

TEST(TkvUpdateFile, EntryNamesAreRelativePathsInsideTheFolderOrRefused)
{
    const struct {
        const char* what;
        QString name;
        QString expected;
    } rows[] = {
        {"plain file", "a.txt", "a.txt"},
        {"nested file", "sub/b.txt", "sub/b.txt"},
        {"current folder steps are dropped", "./sub/./c.txt", "sub/c.txt"},
        {"backslashes separate", "sub\\d.txt", "sub/d.txt"},
        {"absolute path", "/etc/passwd", ""},
        {"parent step", "../x", ""},
        {"parent step inside", "sub/../../x", ""},
        {"parent step with backslashes", "..\\x", ""},
        {"absolute with backslash", "\\x", ""},
        {"drive letter", "C:/x.txt", ""},
        {"drive-relative", "d:x.txt", ""},
        {"nothing but steps", "./", ""},
        {"empty", "", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TkvUpdateFile::SafeEntryPath(row.name), row.expected) << row.what;
}

TEST(TkvUpdateFile, ListingLeavesOutTheExcludedNamesAtAnyDepth)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* file : {"a.txt", "Backup/x", "sub/360", "sub/ 360", "sub/deep/360/y", "数据导出/z", "学习中心/w",
                             "sub/学习中心", "update/update", "Backups/k", "sub/keep.txt", "sub/deep/Backup"})
        WriteBytes(root + '/' + QString::fromUtf8(file), "x");

    TkvUpdateFile worker(root, dir.path() + "/unused");
    QStringList listed = worker.ListFiles(root, TkvUpdateFile::BackupExclusions());
    listed.sort();
    QStringList expected;
    for (const char* file : {"Backups/k", "a.txt", "sub/keep.txt", "update/update"})
        expected += root + '/' + QString::fromUtf8(file);
    expected.sort();
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(worker.ListFiles(root + "/missing", {}).isEmpty());
}

TEST(TkvUpdateFile, BackupCopiesEveryFileToItsFullPathBelowTheBackupRoot)
{
    Installation install;
    WriteBytes(install.Folder() + "/360/skip.txt", "skip");
    int lastPosition = -1, range = -1;
    TkvUpdateFile::Progress progress;
    progress.setRange = [&](int maximum) { range = maximum; };
    progress.setPosition = [&](int position) { lastPosition = position; };
    TkvUpdateFile worker(install.Folder(), install.BackupRoot(), progress);

    ASSERT_TRUE(worker.BackupInstallation(TkvUpdateFile::BackupExclusions()));
    const QString mirrored = install.BackupRoot() + install.Folder();
    const QStringList files = {"Vellix", "Skins/blue.skn", "update/update", kSysValuesFile};
    for (const QString& file : files)
        EXPECT_EQ(ReadAll(mirrored + '/' + file), ReadAll(install.Folder() + '/' + file)) << file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(mirrored + "/360"));
    EXPECT_EQ(range, files.size());
    EXPECT_EQ(lastPosition, files.size());
}

TEST(TkvUpdateFile, BackupOfAnEmptyFolderFails)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/install/empty");
    TkvUpdateFile worker(dir.path() + "/install", dir.path() + "/KvRemark");
    EXPECT_FALSE(worker.BackupInstallation(TkvUpdateFile::BackupExclusions()));
}

TEST(TkvUpdateFile, ASoundArchiveReplacesAndAddsFiles)
{
    Installation install;
    install.PrepareArchive({{"Vellix", "new program"},
                            {"Skins/red.skn", "red skin"},
                            {"docs/", {}, false, true},
                            {"docs/说明.txt", "readme"}});
    TkvUpdateFile worker(install.Folder(), install.BackupRoot());

    EXPECT_EQ(worker.UnpackUpdate(), TkvUpdateFile::kDone);
    EXPECT_EQ(ReadAll(install.Folder() + "/Vellix"), "new program");
    EXPECT_EQ(ReadAll(install.Folder() + "/Skins/red.skn"), "red skin");
    EXPECT_EQ(ReadAll(install.Folder() + "/Skins/blue.skn"), "old skin");
    EXPECT_EQ(ReadAll(install.Folder() + "/docs/说明.txt"), "readme");
    EXPECT_FALSE(QFileInfo::exists(install.Folder() + "/.update-staging"));
    EXPECT_FALSE(QFileInfo::exists(install.Folder() + "/.update-undo"));
    EXPECT_EQ(Profile::GetString(ConfigPath(install.Folder()), kIsCopySection, kIsCopyKey), "1");
    // The installed version is now the package's, so an older one stays out.
    EXPECT_EQ(Profile::GetString(install.Folder() + '/' + kSysValuesFile, kUpdateValueSection, kRevisionKey), "5.2");
}

mode_t ModeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

TEST(TkvUpdateFile, InstalledFilesKeepTheStoredModeOrTheReplacedFilesMode)
{
    const struct {
        const char* what;
        int storedMode;
        mode_t existingMode; // 0: no file is replaced
        mode_t expected;
    } rows[] = {
        {"stored program mode", 0755, 0644, 0755},
        {"stored data mode over a program", 0644, 0755, 0644},
        {"group and others never write, no set-id", 04777, 0, 0755},
        {"no stored mode: the replaced program's", kNoUnixMode, 0755, 0755},
        {"no stored mode and nothing replaced", kNoUnixMode, 0, 0644},
    };
    for (const auto& row : rows) {
        Installation install;
        const QString target = install.Folder() + "/bin/tool";
        if (row.existingMode != 0) {
            WriteBytes(target, "old tool");
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), row.existingMode), 0);
        }
        install.PrepareArchive({{"bin/tool", "new tool", false, false, row.storedMode}});
        TkvUpdateFile worker(install.Folder(), install.BackupRoot());
        ASSERT_EQ(worker.UnpackUpdate(), TkvUpdateFile::kDone) << row.what;
        EXPECT_EQ(ReadAll(target), "new tool") << row.what;
        EXPECT_EQ(ModeOf(target), row.expected) << row.what;
    }
}

// The update program built by the project, installed by a package that
// stores it as executable, starts from its new place.
TEST(TkvUpdateFile, TheInstalledUpdateProgramStarts)
{
    Installation install;
    const QByteArray program = ReadAll(QString::fromUtf8(UPDATE_PROGRAM));
    ASSERT_FALSE(program.isEmpty());
    install.PrepareArchive({{"update/update", program, false, false, 0755}});
    TkvUpdateFile worker(install.Folder(), install.BackupRoot());
    ASSERT_EQ(worker.UnpackUpdate(), TkvUpdateFile::kDone);
    const QString installed = install.Folder() + '/' + kUpdateProgram;
    EXPECT_EQ(ReadAll(installed), program);

    // It waits for this "main program" and so stays up until it is stopped.
    QProcess mainProgram;
    mainProgram.start("sleep", {"600"});
    ASSERT_TRUE(mainProgram.waitForStarted());
    QProcess started;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", install.Root());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    started.setProcessEnvironment(environment);
    started.start(installed, {QString::number(mainProgram.processId())});
    EXPECT_TRUE(started.waitForStarted()) << started.errorString().toStdString();
    started.kill();
    started.waitForFinished();
    mainProgram.kill();
    mainProgram.waitForFinished();
}

TEST(TkvUpdateFile, PackagesThatAreNotWhatTheyMayBeInstallNothing)
{
    const TkvUpdateFile::Limits small{1024 * 1024, 3};
    const struct {
        const char* what;
        std::function<void(const Installation&)> prepare;
        int expected;
    } rows[] = {
        {"signed as the update program",
         [](const Installation& i) { i.PrepareArchive({{"Vellix", "new"}}, nullptr, kAsProgram); },
         TkvUpdateFile::kDamaged},
        {"older than the installation",
         [](const Installation& i) { i.PrepareArchive({{"Vellix", "new"}}, nullptr, {"package", "5.0"}); },
         TkvUpdateFile::kDamaged},
        {"another product",
         [](const Installation& i) { i.PrepareArchive({{"Vellix", "new"}}, nullptr, {"package", "5.2", "别的"}); },
         TkvUpdateFile::kDamaged},
        {"a signed archive outside the download folder",
         [](const Installation& i) {
             const QString inside = i.PrepareArchive({{"Vellix", "new"}});
             const QString outside = i.Root() + "/old.zip";
             QFile::rename(inside, outside);
             QFile::rename(inside + kSignatureSuffix, outside + kSignatureSuffix);
             Profile::WriteString(ConfigPath(i.Folder()), kPathZipSection, kSourcePathKey, outside);
         },
         TkvUpdateFile::kDamaged},
        {"unpacks to more than the bound",
         [](const Installation& i) {
             i.PrepareArchive({{"Vellix", "new"}, {"big.bin", QByteArray(1024 * 1024, '\0')}});
         },
         TkvUpdateFile::kFailed},
        {"more entries than the bound",
         [](const Installation& i) { i.PrepareArchive({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}); },
         TkvUpdateFile::kFailed},
    };
    for (const auto& row : rows) {
        Installation install;
        row.prepare(install);
        const auto before = WithoutConfig(Snapshot(install.Folder()));
        TkvUpdateFile worker(install.Folder(), install.BackupRoot(), {}, small);
        EXPECT_EQ(worker.UnpackUpdate(), row.expected) << row.what;
        EXPECT_EQ(WithoutConfig(Snapshot(install.Folder())), before) << row.what;
    }
}

TEST(TkvUpdateFile, RefusedEntriesChangeNothing)
{
    const struct {
        const char* what;
        std::vector<ZipEntry> entries;
    } rows[] = {
        {"absolute path", {{"Vellix", "new"}, {"@ROOT@/abs.txt", "evil"}}},
        {"parent step", {{"Vellix", "new"}, {"../x", "evil"}}},
        {"parent step inside a folder", {{"Vellix", "new"}, {"Skins/../../x", "evil"}}},
        {"parent step with backslashes", {{"Vellix", "new"}, {"..\\x", "evil"}}},
        {"drive letter", {{"Vellix", "new"}, {"C:/x", "evil"}}},
        {"symbolic link", {{"Vellix", "new"}, {"x", "/etc/passwd", true}}},
    };
    for (const auto& row : rows) {
        Installation install;
        std::vector<ZipEntry> entries = row.entries;
        for (ZipEntry& entry : entries)
            entry.name.replace("@ROOT@", install.Root());
        install.PrepareArchive(entries);
        const auto before = WithoutConfig(Snapshot(install.Root()));

        TkvUpdateFile worker(install.Folder(), install.BackupRoot());
        EXPECT_EQ(worker.UnpackUpdate(), TkvUpdateFile::kFailed) << row.what;
        EXPECT_EQ(WithoutConfig(Snapshot(install.Root())), before) << row.what;
        EXPECT_FALSE(QFileInfo::exists(install.Root() + "/x")) << row.what;
        EXPECT_FALSE(QFileInfo::exists(install.Root() + "/abs.txt")) << row.what;
    }
}

TEST(TkvUpdateFile, AFailureWhileMovingIntoPlacePutsEveryReplacedFileBack)
{
    Installation install;
    // "plain" is a file: the archive's folder of that name cannot be made,
    // after "Vellix" was already replaced.
    WriteBytes(install.Folder() + "/plain", "a file");
    install.PrepareArchive({{"Vellix", "new program"}, {"fresh/new.txt", "new"}, {"plain/inner.txt", "x"}});
    const auto before = WithoutConfig(Snapshot(install.Root()));

    TkvUpdateFile worker(install.Folder(), install.BackupRoot());
    EXPECT_EQ(worker.UnpackUpdate(), TkvUpdateFile::kFailed);
    EXPECT_EQ(WithoutConfig(Snapshot(install.Root())), before);
}

TEST(TkvUpdateFile, ALinkInTheInstallationDoesNotLeadTheUnpackingOut)
{
    Installation install;
    QDir().mkpath(install.Root() + "/outside");
    QFile::link(install.Root() + "/outside", install.Folder() + "/out");
    install.PrepareArchive({{"out/evil.txt", "evil"}});

    TkvUpdateFile worker(install.Folder(), install.BackupRoot());
    EXPECT_EQ(worker.UnpackUpdate(), TkvUpdateFile::kFailed);
    EXPECT_FALSE(QFileInfo::exists(install.Root() + "/outside/evil.txt"));
}

TEST(TkvUpdateFile, AnArchiveWithoutItsRightSignatureIsNotUnpacked)
{
    const SigningKey stranger;
    const struct {
        const char* what;
        std::function<void(const Installation&, const QString& archive)> spoil;
    } rows[] = {
        {"signed with another key",
         [&](const Installation&, const QString& archive) {
             WriteBytes(archive + kSignatureSuffix, stranger.Sign(ReadAll(archive), kAsPackage));
         }},
        {"no signature", [](const Installation&, const QString& archive) { QFile::remove(archive + kSignatureSuffix); }},
        {"short signature",
         [](const Installation&, const QString& archive) {
             WriteBytes(archive + kSignatureSuffix, ReadAll(archive + kSignatureSuffix).left(63));
         }},
        {"archive changed after signing",
         [](const Installation&, const QString& archive) { WriteBytes(archive, ReadAll(archive) + "x"); }},
    };
    for (const auto& row : rows) {
        Installation install;
        const QString archive = install.PrepareArchive({{"Vellix", "new program"}});
        row.spoil(install, archive);
        const auto before = WithoutConfig(Snapshot(install.Folder()));
        TkvUpdateFile worker(install.Folder(), install.BackupRoot());
        EXPECT_EQ(worker.UnpackUpdate(), TkvUpdateFile::kDamaged) << row.what;
        EXPECT_EQ(WithoutConfig(Snapshot(install.Folder())), before) << row.what;
    }
}

TEST(TkvUpdateFile, OutcomesWithoutAnInstallation)
{
    {
        Installation install;
        TkvUpdateFile worker(install.Folder(), install.BackupRoot());
        EXPECT_EQ(worker.UnpackUpdate(), TkvUpdateFile::kFailed) << "no Config.ini";
    }
    {
        Installation install;
        Profile::WriteString(ConfigPath(install.Folder()), kIsRarSection, kIsRarKey, "0");
        TkvUpdateFile worker(install.Folder(), install.BackupRoot());
        EXPECT_EQ(worker.UnpackUpdate(), TkvUpdateFile::kNothingToInstall) << "IsRar off";
        EXPECT_EQ(Profile::GetString(ConfigPath(install.Folder()), kIsCopySection, kIsCopyKey), "1");
    }
    {
        Installation install;
        install.PrepareArchive({{"empty/", {}, false, true}});
        TkvUpdateFile worker(install.Folder(), install.BackupRoot());
        EXPECT_EQ(worker.UnpackUpdate(), TkvUpdateFile::kNothingToInstall) << "no file in the archive";
    }
    {
        Installation install;
        QFile::remove(install.PrepareArchive({{"Vellix", "new"}}));
        TkvUpdateFile worker(install.Folder(), install.BackupRoot());
        EXPECT_EQ(worker.UnpackUpdate(), TkvUpdateFile::kArchiveMissing) << "archive gone";
    }
}

TEST(TFmUpdate, EachOutcomeIsReportedAndConfigIniKeptOnlyWhenNothingFailed)
{
    const struct {
        const char* what;
        std::function<void(const Installation&)> prepare;
        QString message;
        bool configKept;
    } rows[] = {
        {"installed", [](const Installation& i) { i.PrepareArchive({{"Vellix", "new"}}); }, "升级成功", true},
        {"nothing to install",
         [](const Installation& i) { Profile::WriteString(ConfigPath(i.Folder()), kIsRarSection, kIsRarKey, "0"); },
         "没有需要安装的升级文件", true},
        {"archive missing", [](const Installation& i) { QFile::remove(i.PrepareArchive({{"Vellix", "new"}})); },
         "已下载的升级文件丢失，请重新下载", false},
        {"refused entry", [](const Installation& i) { i.PrepareArchive({{"../x", "evil"}}); },
         "升级失败，请使用手工升级，或联系Hollen服务人员", false},
        {"no Config.ini", [](const Installation&) {}, "升级失败，请使用手工升级，或联系Hollen服务人员", false},
        {"bad signature",
         [](const Installation& i) {
             const QString archive = i.PrepareArchive({{"Vellix", "new"}});
             WriteBytes(archive + kSignatureSuffix, QByteArray(64, '\0'));
         },
         "升级文件损坏", false},
    };
    for (const auto& row : rows) {
        Installation install;
        row.prepare(install);
        MessageLog messages;
        TFmUpdate form(install.Folder(), install.BackupRoot(), 0);
        form.RunUpdate();
        ASSERT_EQ(messages.Messages().size(), 1) << row.what;
        EXPECT_EQ(messages.Messages()[0].text, row.message) << row.what;
        EXPECT_EQ(messages.Messages()[0].caption, "提示") << row.what;
        EXPECT_EQ(QFileInfo::exists(ConfigPath(install.Folder())), row.configKept) << row.what;
        EXPECT_EQ(ReadAll(install.BackupRoot() + install.Folder() + "/Vellix"), "old program") << row.what;
    }
}

TEST(TFmUpdate, AFailedBackupUnpacksNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/install";
    QDir().mkpath(folder);
    MessageLog messages;
    TFmUpdate form(folder, dir.path() + "/KvRemark", 0);
    EXPECT_EQ(form.RunUpdate(), 0);
    EXPECT_EQ(messages.Texts(), QStringList{"备份文件失败，请检查磁盘空间"});
    EXPECT_FALSE(QFileInfo::exists(ConfigPath(folder)));
}

} // namespace

namespace {

TEST(TFmUpdate, NothingStartsWhileTheMainProgramRuns)
{
    Installation install;
    QProcess mainProgram;
    mainProgram.start("sleep", {"600"});
    ASSERT_TRUE(mainProgram.waitForStarted());
    const auto before = Snapshot(install.Root());

    TFmUpdate form(install.Folder(), install.BackupRoot(), mainProgram.processId());
    form.show();
    EXPECT_TRUE(form.WaitingForMainProgram());
    EXPECT_FALSE(form.StartArmed());
    form.WaitTick();
    EXPECT_TRUE(form.WaitingForMainProgram());
    EXPECT_FALSE(form.StartArmed());
    EXPECT_EQ(Snapshot(install.Root()), before);

    mainProgram.kill();
    ASSERT_TRUE(mainProgram.waitForFinished());
    form.WaitTick();
    EXPECT_FALSE(form.WaitingForMainProgram());
    EXPECT_TRUE(form.StartArmed());
}

TEST(TFmUpdate, WithoutAMainProgramTheStartIsArmedAtOnce)
{
    Installation install;
    TFmUpdate form(install.Folder(), install.BackupRoot(), 0);
    form.show();
    EXPECT_FALSE(form.WaitingForMainProgram());
    EXPECT_TRUE(form.StartArmed());
}

} // namespace
