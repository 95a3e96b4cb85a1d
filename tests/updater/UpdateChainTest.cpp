// The whole update chain here: the update object checks and downloads
// through the stand-in patch library from a loopback HTTP server, the user
// confirms, the update program's steps back up and install, and the next
// start installs the new update program. Also the built library's exports.
#include "UpdateRig.h"
#include "updater/TFmUpdate.h"

#include "Interceptors.h"

#include <QLibrary>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A main window with a view in it, as the main program hands over.
struct MainWindow {
    // The body runs after both members are initialised, so the view already exists as a child of
    // the window when the layout takes it in.
    MainWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        window.show();
    }
    // winId() creates a native window for the view if it has none yet, so the handle is valid for
    // as long as this object lives.
    std::uintptr_t ViewHandle() const { return std::uintptr_t(view->winId()); }
    QWidget window;
    // Declared after the window because its initialiser needs the window's address. The window
    // owns it as its parent and deletes it, so it must not be deleted here.
    QWidget* view = new QWidget(&window);
};

// Sets the clock, network and program start, and leaves the rest of the environment at its
// defaults, so closing the window is done for real. The functions hold a reference to the rig,
// which must outlive the returned object.
std::unique_ptr<TkvUpdate> MakeWithRealWindow(UpdateRig& rig, std::uintptr_t window)
{
    TkvUpdate::Environment env;
    env.now = [&rig] { return rig.now; };
    env.testNetwork = [] { return true; };
    // Records the command line and reports success without starting anything. The test then runs
    // the update program's steps itself.
    env.startProgram = [&rig](const QString& program, const QStringList& arguments) {
        rig.started += program + ' ' + arguments.join(' ');
        return true;
    };
    return std::make_unique<TkvUpdate>(rig.install.Folder(), "票据通", "5.1", window, env);
}

// The installation's own files, without the download and its hand-over file.
std::vector<std::string> WithoutHandOver(std::vector<std::string> files)
{
    // Works on a copy, so the caller's snapshot stays whole. The " |" after the file name ends the
    // match there: a file whose name merely begins like the hand-over file's stays in the
    // comparison.
    std::erase_if(files, [](const std::string& line) {
        return line.starts_with(kDownloadFolder.toStdString()) || line.starts_with((kConfigFile + " |").toStdString());
    });
    return files;
}

void RunUpdateProgram(const Installation& install, MessageLog& messages)
{
    TFmUpdate form(install.Folder(), install.BackupRoot(), 0);
    form.RunUpdate();
}

TEST(UpdateChain, ASignedPackageIsDownloadedConfirmedBackedUpAndInstalled)
{
    UpdateRig rig;
    rig.ServePackage({{"Vellix", "new program"}, {"Skins/red.skn", "red skin"}}, "new update program",
                     rig.install.Key());
    rig.AnswerCheck("result=3\ndescription=新版本\npackage=files/pkg.zip\nprogram=files/update-new\n");
    MainWindow main;
    // The handle passed is the view's and not the main window's. The progress form must end up as
    // a child of that view, while the later close must reach the window around it.
    auto update = MakeWithRealWindow(rig, main.ViewHandle());
    EXPECT_EQ(update->ProcessForm().parentWidget(), main.view);

    MessageLog messages;
    update->StartUpdate();
    EXPECT_TRUE(messages.Texts().isEmpty());
    ASSERT_TRUE(update->Confirmation().isVisible());
    EXPECT_EQ(update->Confirmation().Message()->text(), "   安装最新程序需要关闭当前客户端程序，是否继续？");
    EXPECT_EQ(update->ProcessForm().Bar()->value(), update->ProcessForm().Bar()->maximum());

    update->Confirmation().SureButton()->click();
    // Lets events that are still queued run, so that a close request that was posted has reached
    // the window before its visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(main.window.isVisible()) << "the main window was asked to close";
    EXPECT_EQ(rig.started, QStringList{rig.install.Folder() + "/update/update "
                                       + QString::number(QCoreApplication::applicationPid())});

    RunUpdateProgram(rig.install, messages);
    EXPECT_EQ(messages.Texts(), QStringList{"升级成功"});
    EXPECT_EQ(ReadAll(rig.install.Folder() + "/Vellix"), "new program");
    EXPECT_EQ(ReadAll(rig.install.Folder() + "/Skins/red.skn"), "red skin");
    // The package has no blue.skn, so the old one must survive: installing lays the package over
    // the folder and does not replace the folder as a whole.
    EXPECT_EQ(ReadAll(rig.install.Folder() + "/Skins/blue.skn"), "old skin");
    // The backup repeats the full installation path below its root, which is why no separator is
    // added: for an installation in /a/b the copy lies in root + "/a/b".
    const QString backup = rig.install.BackupRoot() + rig.install.Folder();
    EXPECT_EQ(ReadAll(backup + "/Vellix"), "old program");
    EXPECT_EQ(ReadAll(backup + "/Skins/blue.skn"), "old skin");
    EXPECT_EQ(ReadAll(backup + "/update/update"), "old update program");
    // The hand-over file outlives the installation because the next start still needs it to find
    // the new update program. It goes away in UpdateSelf below.
    EXPECT_EQ(Profile::GetString(ConfigPath(rig.install.Folder()), kIsCopySection, kIsCopyKey), "1");

    // The next start of the main program installs the new update program.
    update.reset();
    auto next = rig.Make();
    next->UpdateSelf();
    EXPECT_EQ(ReadAll(rig.install.Folder() + "/update/update"), "new update program");
    // A replaced program without the execute permission could not be started for the following
    // update, so its content alone is not enough.
    EXPECT_TRUE(QFileInfo(rig.install.Folder() + "/update/update").isExecutable());
    EXPECT_FALSE(QFileInfo::exists(ConfigPath(rig.install.Folder())));
    EXPECT_FALSE(QFileInfo::exists(rig.install.Downloads()));
}

// The two rows fail at different stages. A bad signature is caught right after the download, so no
// program starts; a well-signed package with a bad entry gets as far as the update program, which
// must refuse it as a whole, valid entry included.
TEST(UpdateChain, PackagesThatMayNotBeInstalledChangeNothing)
{
    const SigningKey stranger;
    const struct {
        const char* what;
        std::vector<ZipEntry> entries;
        const SigningKey* signer; // null: the installation's own key
        QStringList messages;
        bool programStarted;
    } rows[] = {
        {"bad signature", {{"Vellix", "new program"}}, &stranger, {"升级文件损坏"}, false},
        {"entry leading out", {{"Vellix", "new program"}, {"../x", "evil"}}, nullptr,
         {"升级失败，请使用手工升级，或联系Hollen服务人员"}, true},
    };
    for (const auto& row : rows) {
        UpdateRig rig;
        rig.ServePackage(row.entries, "new update program", row.signer ? *row.signer : rig.install.Key());
        rig.AnswerCheck("result=3\npackage=files/pkg.zip\n");
        // Taken before the update object exists, so that anything the object itself writes into
        // the folder would show up as a difference.
        const auto before = Snapshot(rig.install.Folder());
        auto update = rig.Make();
        MessageLog messages;
        update->StartUpdate();
        if (update->Confirmation().isVisible())
            update->Confirmation().SureButton()->click();
        EXPECT_EQ(!rig.started.isEmpty(), row.programStarted) << row.what;
        if (row.programStarted)
            RunUpdateProgram(rig.install, messages);

        EXPECT_EQ(messages.Texts(), row.messages) << row.what;
        EXPECT_EQ(WithoutHandOver(Snapshot(rig.install.Folder())), WithoutHandOver(before)) << row.what;
        // Seen from the installation folder, "../x" is the file x in the root above it, so this is
        // where the entry would have landed.
        EXPECT_FALSE(QFileInfo::exists(rig.install.Root() + "/x")) << row.what;
        EXPECT_FALSE(QFileInfo::exists(ConfigPath(rig.install.Folder()))) << row.what;
    }
}

TEST(UpdateChain, TheBuiltLibraryExportsWhatTheMainProgramCallsAndFindsItsInstallation)
{
    Installation install;
    QDir().mkpath(install.Folder() + "/update");
    // The library is copied into an installation because CreateUpdate receives no folder. It has
    // to work out the installation from where its own file lies, here the "update" folder inside
    // it.
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(RAVO_UPDATE_LIBRARY), install.Folder() + "/update/libRavoUpdate.so"));
    const QString program = install.DownloadSigned("update.bin", "new update program");
    Profile::WriteString(ConfigPath(install.Folder()), kIsUpdateSection, kIsUpdateKey, "1");
    Profile::WriteString(ConfigPath(install.Folder()), kPathExeSection, kSourcePathKey, program);

    QLibrary library(install.Folder() + "/update/libRavoUpdate.so");
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    using Create = void (*)(std::uintptr_t);
    using Plain = void (*)();
    using FormHandle = std::uintptr_t (*)();
    const auto create = reinterpret_cast<Create>(library.resolve("CreateUpdate"));
    const auto updateSelf = reinterpret_cast<Plain>(library.resolve("UpdateSelf"));
    const auto destroy = reinterpret_cast<Plain>(library.resolve("DestroyUpdate"));
    const auto formHandle = reinterpret_cast<FormHandle>(library.resolve("GetFormHandle"));
    // Stops the test before a null pointer could be called. StartUpdate is resolved below but not
    // called, as the test runs no check.
    ASSERT_TRUE(create && updateSelf && destroy && formHandle);
    EXPECT_TRUE(library.resolve("StartUpdate"));
    // Nothing of the library's own insides is exported.
    EXPECT_FALSE(library.resolve("_Z11ShowMessageRK7QStringS1_jP7QWidget"));

    EXPECT_EQ(formHandle(), 0u);
    // The form handle shows the object's life: zero before CreateUpdate, not zero until
    // DestroyUpdate, then zero again. UpdateSelf is called in between, while the object exists.
    create(0);
    EXPECT_NE(formHandle(), 0u);
    updateSelf();
    EXPECT_EQ(ReadAll(install.Folder() + "/update/update"), "new update program");
    EXPECT_FALSE(QFileInfo::exists(ConfigPath(install.Folder())));
    EXPECT_FALSE(QFileInfo::exists(install.Downloads()));
    // Must come before unload(), since the object's code lies in the library and could not run its
    // destructor once that is gone.
    destroy();
    EXPECT_EQ(formHandle(), 0u);
    library.unload();
}

} // namespace
