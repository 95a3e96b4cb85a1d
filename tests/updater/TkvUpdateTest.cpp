// The update object against the stand-in patch library and a real HTTP
// server on loopback: the results of a check in both modes, the check timer
// and its back-off on an injected clock, the cancel's run-down, the check of
// what was downloaded, and UpdateSelf.
#include "UpdateRig.h"

#include "Interceptors.h"

#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

// Relative to the installation folder, so the tests put a '/' between the two. Whether UpdateSelf
// installed a download is read from this file's content: "old update program" before, "new" after.
const QString kProgram = QStringLiteral("update/update");

// StartUpdate runs the check to its end before it returns, so results can be read straight after
// the call. A new rig per row keeps request counts and leftover files from carrying over.
TEST(TkvUpdate, ManualCheckReportsEveryResult)
{
    const struct {
        const char* what;
        QByteArray answer; // empty: the server does not know the request
        QStringList messages;
        // True where no usable answer came, whether the server was silent or sent text that makes
        // no sense. A definite result (2, 3 or 4) leaves it false, even when the user gets a
        // failure message.
        bool backOff;
    } rows[] = {
        {"no answer", {}, {"升级服务器无响应，暂时无法升级"}, true},
        {"an answer that makes no sense", "hello", {"升级服务器无响应，暂时无法升级"}, true},
        {"newest", "result=2\n", {"当前版本已经是最新版本"}, false},
        {"available, but nothing to download", "result=3\n", {"下载更新程序包失败，是否重新下载"}, false},
        {"too many users", "result=4\n", {"下载人数过多，请稍候再试"}, false},
    };
    for (const auto& row : rows) {
        UpdateRig rig;
        if (!row.answer.isEmpty())
            rig.AnswerCheck(row.answer);
        // Written before the check so that its presence afterwards tells whether the leftovers
        // were removed. "newest" must keep it, while "no answer" and a refused retry must delete
        // it.
        WriteBytes(ConfigPath(rig.install.Folder()), "[ISUPDATE]\r\nIsUpdate=0\r\n");
        auto update = rig.Make();
        // Cancel refuses the retry question of the "result=3" row. With OK the whole check would
        // be repeated and the count of one "/check" request below would not hold.
        MessageLog messages(IDCANCEL);
        update->StartUpdate();

        EXPECT_EQ(messages.Texts(), row.messages) << row.what;
        for (const MessageRecord& record : messages.Messages())
            EXPECT_EQ(record.caption, "提示") << row.what;
        EXPECT_EQ(rig.server.CountOf("/check"), 1) << row.what;
        // The product name goes out as percent-encoded UTF-8, three bytes for each of its three
        // characters: 票 becomes %E7%A5%A8. The version is sent as plain text.
        EXPECT_EQ(rig.server.Requests().value(0), "/check?product=%E7%A5%A8%E6%8D%AE%E9%80%9A&revision=5.1")
            << row.what;
        EXPECT_FALSE(update->Automatic()) << row.what;
        // A new update object has its timer running, so the manual check must have stopped it.
        // That holds even for the rows that set the back-off: a manual check is not repeated by
        // itself.
        EXPECT_FALSE(update->CheckTimer().isActive()) << row.what;
        EXPECT_FALSE(update->ProcessForm().isVisible()) << row.what;
        EXPECT_EQ(update->BackOff(), row.backOff) << row.what;
        // No answer and a refused retry both remove the download's leftovers.
        EXPECT_EQ(QFileInfo::exists(ConfigPath(rig.install.Folder())),
                  !row.backOff && row.messages.value(0) != "下载更新程序包失败，是否重新下载")
            << row.what;
    }
}

// The same answers as in the manual check, but without a message box. A found update shows up as
// the notice window, and the outcome is otherwise read from CheckDue and the timer.
TEST(TkvUpdate, AutomaticCheckStaysSilent)
{
    const struct {
        const char* what;
        QByteArray answer;
        bool checkDue;
        // An unanswered check keeps the timer running although CheckDue is false, because the
        // timer is what brings the repeat. "newest" and "too many users" stop it, so no further
        // automatic check follows.
        bool timerRunning;
        bool noticeShown;
        QString description;
    } rows[] = {
        {"no answer", {}, false, true, false, {}},
        {"newest", "result=2\n", false, false, false, {}},
        {"too many users", "result=4\n", false, false, false, {}},
        {"available", "result=3\ndescription=修正了打印偏移\n", true, true, true, "修正了打印偏移"},
        {"available without description", "result=3\n", true, true, true, "升级包详细信息请点击此处查看"},
    };
    for (const auto& row : rows) {
        UpdateRig rig;
        if (!row.answer.isEmpty())
            rig.AnswerCheck(row.answer);
        auto update = rig.Make();
        // The starting state of a new object: automatic mode, a check due, and a timer that ticks
        // once a minute (60000 ms).
        EXPECT_TRUE(update->Automatic());
        EXPECT_TRUE(update->CheckDue());
        EXPECT_TRUE(update->CheckTimer().isActive());
        EXPECT_EQ(update->CheckTimer().interval(), 60000);

        MessageLog messages;
        // Called directly in place of waiting for a tick, so the test takes no minute of real time
        // and the result is there on return.
        update->OnCheckTimer();
        EXPECT_TRUE(messages.Texts().isEmpty()) << row.what;
        EXPECT_EQ(rig.server.CountOf("/check"), 1) << row.what;
        EXPECT_EQ(update->CheckDue(), row.checkDue) << row.what;
        EXPECT_EQ(update->CheckTimer().isActive(), row.timerRunning) << row.what;
        EXPECT_EQ(update->Notice().isVisible(), row.noticeShown) << row.what;
        if (row.noticeShown) {
            EXPECT_EQ(update->Notice().Description()->text(), row.description) << row.what;
        }
    }
}

// The timer keeps ticking during the back-off, and each tick decides from the injected clock
// whether enough time has passed. Calling OnCheckTimer with a moved rig.now therefore plays
// through minutes at once.
TEST(TkvUpdate, AnUnansweredCheckIsRepeatedThreeWholeMinutesLater)
{
    UpdateRig rig;
    auto update = rig.Make();
    const QDateTime start = rig.now;
    update->OnCheckTimer();
    ASSERT_EQ(rig.server.CountOf("/check"), 1);
    EXPECT_TRUE(update->BackOff());

    // The elapsed time counts in whole minutes: 179 seconds are 2 minutes and send nothing, 180
    // seconds are 3 and send the second request. At 240 only one minute has passed since that
    // repeat, so the count stays at 2.
    const struct {
        qint64 secondsAfter;
        int checks;
    } ticks[] = {{60, 1}, {120, 1}, {179, 1}, {180, 2}, {240, 2}};
    for (const auto& tick : ticks) {
        // Each time is set from the fixed start and not added to the previous one, so a row can be
        // changed without shifting those after it.
        rig.now = start.addSecs(tick.secondsAfter);
        update->OnCheckTimer();
        EXPECT_EQ(rig.server.CountOf("/check"), tick.checks) << tick.secondsAfter;
    }
    // The repeated check got no answer either: the wait starts again from it.
    rig.now = start.addSecs(180 + 179);
    // 359 seconds after the start is 179 after the repeat at 180, so still too early. If the wait
    // were measured from the first check, this tick would already send a request.
    update->OnCheckTimer();
    EXPECT_EQ(rig.server.CountOf("/check"), 2);
    rig.now = start.addSecs(180 + 180);
    update->OnCheckTimer();
    EXPECT_EQ(rig.server.CountOf("/check"), 3);
}

TEST(TkvUpdate, WithoutNetworkOrPatchLibraryOnlyTheManualCheckSpeaks)
{
    const struct {
        const char* what;
        bool online;
        bool patchLibrary;
        QString message;
    } rows[] = {
        {"no network", false, true, "网络不通无法进行升级"},
        {"no patch library", true, false, "升级文件损坏"},
    };
    for (const auto& row : rows) {
        for (const bool manual : {false, true}) {
            UpdateRig rig(row.patchLibrary);
            rig.online = row.online;
            // The server could answer, so silence on its side is not the reason for the result. A
            // check that slipped through would show up in the request count and, in manual mode,
            // as the "newest" message.
            rig.AnswerCheck("result=2\n");
            auto update = rig.Make();
            MessageLog messages;
            if (manual)
                update->StartUpdate();
            else
                update->OnCheckTimer();
            EXPECT_EQ(messages.Texts(), manual ? QStringList{row.message} : QStringList{}) << row.what << manual;
            // Both conditions are tested before anything is sent, so the server must see no
            // request in either mode.
            EXPECT_EQ(rig.server.CountOf("/check"), 0) << row.what;
            EXPECT_FALSE(update->CheckDue()) << row.what;
            EXPECT_FALSE(update->ProcessForm().isVisible()) << row.what;
        }
    }
}

TEST(TkvUpdate, AForcedUpdateFoundAutomaticallyDownloadsAtOnceAndAsksToInstall)
{
    UpdateRig rig;
    rig.ServePackage({{"Vellix", "new program"}}, "new update program", rig.install.Key());
    // "forced=1" takes the place of the user's consent: the single timer tick below goes through
    // check and download up to the confirmation, with no notice to click.
    rig.AnswerCheck("result=3\nforced=1\npackage=files/pkg.zip\nprogram=files/update-new\n");
    auto update = rig.Make();
    MessageLog messages;
    update->OnCheckTimer();

    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_FALSE(update->ProcessForm().CancelButton()->isEnabled());
    EXPECT_FALSE(update->ProcessForm().isVisible());
    EXPECT_TRUE(update->Confirmation().isVisible());
    // A forced update asks with its own wording. An update the user chose, by a manual check or
    // through the notice, gets the sentence about closing the client instead.
    EXPECT_EQ(update->Confirmation().Message()->text(), "   下载到了最新升级程序，是否立即升级？");
    const QString config = ConfigPath(rig.install.Folder());
    EXPECT_EQ(Profile::GetString(config, kIsRarSection, kIsRarKey), "1");
    // The files are read through the paths stored in the hand-over file, so this proves both that
    // the paths are right and that the downloaded bytes equal the served ones.
    EXPECT_EQ(ReadAll(Profile::GetString(config, kPathZipSection, kSourcePathKey)), ReadAll(rig.install.Root() + "/served.zip"));
    EXPECT_EQ(ReadAll(Profile::GetString(config, kPathExeSection, kSourcePathKey)), "new update program");

    update->Confirmation().SureButton()->click();
    EXPECT_FALSE(update->Confirmation().isVisible());
    // Sure sends one close request, for window handle 0, and starts the update program with this
    // process's id as its argument. The rig records both, so no window closes and no program runs.
    EXPECT_EQ(rig.closedWindows, QList<std::uintptr_t>{0});
    EXPECT_EQ(rig.started, QStringList{rig.install.Folder() + "/update/update "
                                       + QString::number(QCoreApplication::applicationPid())});
}

// Each row departs from a valid download in one point, so a refusal can be traced to that point. A
// good signature is not enough: it must also fit the file's role, the product and the installed
// version 5.1.
TEST(TkvUpdate, ADownloadNotSignedAsWhatItIsIsRefused)
{
    const SigningKey stranger;
    const struct {
        const char* what;
        const SigningKey* signer; // null: the installation's own key
        // What the signature vouches for besides the bytes. Versions compare part by part: 5.0.9
        // is older than 5.1 because 0 is less than 1 in the second part, whatever follows. "5.x"
        // cannot be compared and is refused.
        SignedAs packageAs;
        SignedAs programAs;
    } rows[] = {
        {"another key", &stranger, kAsPackage, kAsProgram},
        {"the package signed as the update program", nullptr, kAsProgram, kAsProgram},
        {"the update program signed as the package", nullptr, kAsPackage, kAsPackage},
        {"a package older than the installation", nullptr, {"package", "5.0.9"}, kAsProgram},
        {"an update program older than the installation", nullptr, kAsPackage, {"program", "4.9"}},
        {"another product", nullptr, {"package", "5.2", "别的产品"}, kAsProgram},
        {"a version that is no number", nullptr, {"package", "5.x"}, kAsProgram},
    };
    for (const auto& row : rows) {
        UpdateRig rig;
        rig.ServePackage({{"Vellix", "new program"}}, "new update program", row.signer ? *row.signer : rig.install.Key(),
                         row.packageAs, row.programAs);
        // The answer names both files, so a bad update program stops the update even when the
        // package is good.
        rig.AnswerCheck("result=3\npackage=files/pkg.zip\nprogram=files/update-new\n");
        auto update = rig.Make();
        MessageLog messages;
        update->StartUpdate();

        // One message and no offer to retry, unlike a download that failed on the way. The
        // hand-over file and the download folder must be gone too, so that a later UpdateSelf
        // finds nothing to install.
        EXPECT_EQ(messages.Texts(), QStringList{"升级文件损坏"}) << row.what;
        EXPECT_FALSE(update->Confirmation().isVisible()) << row.what;
        EXPECT_FALSE(QFileInfo::exists(ConfigPath(rig.install.Folder()))) << row.what;
        EXPECT_FALSE(QFileInfo::exists(rig.install.Downloads())) << row.what;
        EXPECT_TRUE(rig.started.isEmpty()) << row.what;
    }
}

TEST(TkvUpdate, CancellingRunsTheBarDownInFiftyStepsOfTwoHundredMilliseconds)
{
    UpdateRig rig;
    auto update = rig.Make();
    update->ProcessForm().show();
    QProgressBar* bar = update->ProcessForm().Bar();
    // The range must come before the value: QProgressBar ignores a value outside its range, and
    // 500 lies outside the default 0 to 100.
    bar->setRange(0, 1000);
    bar->setValue(500);
    update->CancelDownload();
    // The rig counts the waits instead of sleeping. Fifty steps of 200 ms add up to 10000 ms and
    // take the bar from 500 to 0, which is 10 a step on average.
    EXPECT_EQ(rig.waitCount, 50);
    EXPECT_EQ(rig.waits, 50 * 200);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(update->ProcessForm().isVisible());
    EXPECT_FALSE(update->ProcessForm().CancelButton()->isEnabled());
    // Cancelling also ends the automatic checks: none is due any more and the timer stands still.
    EXPECT_FALSE(update->CheckDue());
    EXPECT_FALSE(update->CheckTimer().isActive());

    // A bar already full needs no run-down.
    UpdateRig full;
    auto other = full.Make();
    other->ProcessForm().Bar()->setRange(0, 10);
    other->ProcessForm().Bar()->setValue(10);
    other->CancelDownload();
    EXPECT_EQ(full.waitCount, 0);
}

TEST(TkvUpdate, UpdateSelfInstallsOnlyASignedProgramOfTheDownloadFolder)
{
    const SigningKey stranger;
    const struct {
        const char* what;
        // A function and not a ready path, because the files can be laid out only once the row's
        // own installation exists.
        std::function<QString(const Installation&)> prepare; // returns SourcePath
        // Stands for the flag in the hand-over file. The first row has a correctly signed program
        // but the flag at 0, so the flag alone keeps it from being installed.
        bool isUpdate;
        QByteArray expectedProgram;
        bool leftoversRemoved;
    } rows[] = {
        {"no update program downloaded", [](const Installation& i) { return i.DownloadSigned("update.bin", "new"); },
         false, "old update program", true},
        {"signed program", [](const Installation& i) { return i.DownloadSigned("update.bin", "new"); }, true, "new",
         true},
        {"signed as the package",
         [](const Installation& i) { return i.DownloadSigned("update.bin", "new", kAsPackage); }, true,
         "old update program", true},
        {"signed as an older version",
         [](const Installation& i) { return i.DownloadSigned("update.bin", "new", {"program", "5.0"}); }, true,
         "old update program", true},
        {"signed as the installed version",
         [](const Installation& i) { return i.DownloadSigned("update.bin", "new", {"program", "5.1"}); }, true, "new",
         true},
        {"signed by a stranger",
         [&](const Installation& i) { return i.Download("update.bin", "new", stranger.Sign("new", kAsProgram)); }, true,
         "old update program", true},
        {"no signature", [](const Installation& i) { return i.Download("update.bin", "new", QByteArray()); }, true,
         "old update program", true},
        {"outside the download folder",
         [](const Installation& i) {
             const QString path = i.Root() + "/elsewhere.bin";
             WriteBytes(path, "new");
             // Signed with the right key and role, so the place of the file is the only reason
             // left to refuse it.
             WriteBytes(path + kSignatureSuffix, i.Key().Sign("new", kAsProgram));
             return path;
         },
         true, "old update program", true},
        {"a way out of the download folder",
         [](const Installation& i) {
             const QString path = i.Root() + "/elsewhere.bin";
             WriteBytes(path, "new");
             WriteBytes(path + kSignatureSuffix, i.Key().Sign("new", kAsProgram));
             // The folder has to exist for the ".." parts of the returned path to be resolved by
             // the system. Without it the row would merely repeat the case of a missing file.
             QDir().mkpath(i.Downloads());
             // As text this path begins with the download folder, yet it leads to the file two
             // levels up. Comparing the beginning of the string would accept it, so the path must
             // be resolved first.
             return i.Downloads() + "/../../elsewhere.bin";
         },
         true, "old update program", true},
        {"a link in the download folder",
         [](const Installation& i) {
             const QString path = i.Root() + "/elsewhere.bin";
             WriteBytes(path, "new");
             // The signature lies beside the link and matches the content behind it. The refusal
             // must therefore come from the link, not from a missing or wrong signature.
             WriteBytes(i.Downloads() + "/update.bin" + kSignatureSuffix, i.Key().Sign("new", kAsProgram));
             QFile::link(path, i.Downloads() + "/update.bin");
             return i.Downloads() + "/update.bin";
         },
         true, "old update program", true},
        {"the file is gone", [](const Installation& i) { return i.Downloads() + "/update.bin"; }, true,
         "old update program", true},
    };
    for (const auto& row : rows) {
        UpdateRig rig;
        const QString source = row.prepare(rig.install);
        const QString config = ConfigPath(rig.install.Folder());
        Profile::WriteString(config, kIsUpdateSection, kIsUpdateKey, row.isUpdate ? "1" : "0");
        Profile::WriteString(config, kPathExeSection, kSourcePathKey, source);
        auto update = rig.Make();
        update->UpdateSelf();
        EXPECT_EQ(ReadAll(rig.install.Folder() + '/' + kProgram), row.expectedProgram) << row.what;
        EXPECT_EQ(!QFileInfo::exists(config) && !QFileInfo::exists(rig.install.Downloads()), row.leftoversRemoved)
            << row.what;
        EXPECT_EQ(ReadAll(rig.install.Root() + "/elsewhere.bin").isEmpty(),
                  !QFileInfo::exists(rig.install.Root() + "/elsewhere.bin"))
            << row.what;
    }
}

// The hand-over file is what sets UpdateSelf to work. Without it even a correctly signed download
// is neither installed nor cleaned away.
TEST(TkvUpdate, UpdateSelfWithoutConfigIniTouchesNothing)
{
    UpdateRig rig;
    rig.install.DownloadSigned("update.bin", "new");
    auto update = rig.Make();
    update->UpdateSelf();
    EXPECT_TRUE(QFileInfo::exists(rig.install.Downloads() + "/update.bin"));
    EXPECT_EQ(ReadAll(rig.install.Folder() + '/' + kProgram), "old update program");
}

TEST(TkvUpdate, RemovingTheDownloadFolderFollowsNoLink)
{
    const struct {
        const char* what;
        bool folderIsLink;
    } rows[] = {{"a link inside the folder", false}, {"the folder itself a link", true}};
    for (const auto& row : rows) {
        UpdateRig rig;
        const QString outside = rig.install.Root() + "/precious";
        WriteBytes(outside + "/keep.txt", "keep");
        if (row.folderIsLink) {
            QFile::link(outside, rig.install.Downloads());
        } else {
            WriteBytes(rig.install.Downloads() + "/package.zip", "zip");
            QFile::link(outside, rig.install.Downloads() + "/link");
        }
        // With the flag at 0 nothing is installed and UpdateSelf goes on to the clean-up, which is
        // the step under test.
        Profile::WriteString(ConfigPath(rig.install.Folder()), kIsUpdateSection, kIsUpdateKey, "0");
        auto update = rig.Make();
        update->UpdateSelf();
        EXPECT_EQ(ReadAll(outside + "/keep.txt"), "keep") << row.what;
        // exists() follows links and is false for a link whose target is gone. isSymLink() is
        // asked as well, so that a link left behind does not pass as a removed folder.
        EXPECT_FALSE(QFileInfo(rig.install.Downloads()).exists() || QFileInfo(rig.install.Downloads()).isSymLink())
            << row.what;
        EXPECT_FALSE(QFileInfo::exists(ConfigPath(rig.install.Folder()))) << row.what;
    }
}

} // namespace

namespace {

TEST(TkvUpdate, TheNoticeEitherStartsTheDownloadOrEndsTheAutomaticChecks)
{
    const struct {
        const char* what;
        // A pointer to the getter, since the button itself belongs to a notice that is created
        // later, in each row's own update object.
        QPushButton* (TfrmShowMsg::*button)() const;
        bool downloads;
    } rows[] = {
        {"升 级", &TfrmShowMsg::UpdateButton, true},
        {"不升级", &TfrmShowMsg::NoUpdateButton, false},
        {"close button", &TfrmShowMsg::CloseButton, false},
    };
    for (const auto& row : rows) {
        UpdateRig rig;
        rig.ServePackage({{"Vellix", "new program"}}, "new update program", rig.install.Key());
        rig.AnswerCheck("result=3\npackage=files/pkg.zip\n");
        auto update = rig.Make();
        MessageLog messages;
        update->OnCheckTimer();
        ASSERT_TRUE(update->Notice().isVisible()) << row.what;

        (update->Notice().*row.button)()->click();
        EXPECT_FALSE(update->Notice().isVisible()) << row.what;
        EXPECT_FALSE(update->CheckDue()) << row.what;
        // The timer stops for each of the three buttons, also when the download goes ahead.
        // Closing the notice counts as a refusal and not as "ask again later".
        EXPECT_FALSE(update->CheckTimer().isActive()) << row.what;
        EXPECT_EQ(rig.server.CountOf("/files/pkg.zip"), row.downloads ? 1 : 0) << row.what;
        EXPECT_EQ(update->Confirmation().isVisible(), row.downloads) << row.what;
        if (row.downloads) {
            EXPECT_EQ(update->Confirmation().Message()->text(), "   安装最新程序需要关闭当前客户端程序，是否继续？");
        }
        EXPECT_TRUE(messages.Texts().isEmpty()) << row.what;
    }
}

TEST(TkvUpdate, AFailedDownloadIsRetriedAsAManualCheckWhileTheUserAsks)
{
    UpdateRig rig;
    // The check names a package the server does not have.
    rig.AnswerCheck("result=3\npackage=files/pkg.zip\n");
    auto update = rig.Make();
    MessageLog messages(IDCANCEL);
    // Queued answers are used before the default. The first question gets OK and starts a retry,
    // the second falls back to Cancel; with OK as the default the retries would not end.
    messages.QueueAnswer(IDOK);
    update->OnCheckTimer();
    update->Notice().UpdateButton()->click();

    EXPECT_EQ(messages.Texts(), QStringList({"下载更新程序包失败，是否重新下载", "下载更新程序包失败，是否重新下载"}));
    EXPECT_EQ(messages.Messages().value(0).flags, unsigned(MB_OKCANCEL | MB_ICONQUESTION));
    // The retry begins again with the check and not just with the download: one "/check" and one
    // package request from the timer's round, and one of each from the retry.
    EXPECT_EQ(rig.server.CountOf("/check"), 2);
    EXPECT_EQ(rig.server.CountOf("/files/pkg.zip"), 2);
    EXPECT_FALSE(update->Automatic());
    EXPECT_FALSE(update->ProcessForm().isVisible());
    EXPECT_EQ(update->ProcessForm().Bar()->value(), 0);
    EXPECT_FALSE(QFileInfo::exists(rig.install.Downloads()));
}

} // namespace
