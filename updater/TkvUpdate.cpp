/*
 * Looks for a newer version through a service from a library loaded at run time, downloads it and
 * hands over to the separate update program. A check starts from the timer (automatic) or from
 * StartUpdate (asked for by the user); both go through CheckForUpdate and HandleCheckResult, and
 * m_automatic decides whether failures are shown. DownloadUpdate then fetches and verifies the
 * files and asks for consent, and OnConfirm closes the main window and starts the update program.
 * UpdateSelf stands apart: it replaces the update program itself from a download. m_checkDue,
 * m_backOff and the timer together decide when the next automatic check runs.
 */
#include "updater/TkvUpdate.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "updater/UpdateFolders.h"
#include "updater/UpdateForms.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QProgressBar>
#include <QSaveFile>
#include <QTcpSocket>
#include <QUrl>
#include <QWidget>

namespace {
const QString kCaption = QStringLiteral("提示");
const QString kNoNetwork = QStringLiteral("网络不通无法进行升级");
const QString kDamaged = QStringLiteral("升级文件损坏");
const QString kNoAnswer = QStringLiteral("升级服务器无响应，暂时无法升级");
const QString kNewest = QStringLiteral("当前版本已经是最新版本");
const QString kTooManyUsers = QStringLiteral("下载人数过多，请稍候再试");
const QString kDownloadFailedAsk = QStringLiteral("下载更新程序包失败，是否重新下载");
const QString kConfirmForced = QStringLiteral("   下载到了最新升级程序，是否立即升级？");
const QString kConfirmInstall = QStringLiteral("   安装最新程序需要关闭当前客户端程序，是否继续？");
const QString kEmptyDescription = QStringLiteral("升级包详细信息请点击此处查看");
const QString kDisconnecting = QStringLiteral("正在断开连接，请稍后... ...");
const QString kDownloadingLabel = QStringLiteral("正在下载：");
const QString kFileSuffix = QStringLiteral(" 文件");

const QString kPatchLibrary = QStringLiteral("update/libTovrin.so");
const QString kDefaultNetworkHost = QStringLiteral("www.baidu.com");
constexpr int kNetworkTimeoutMs = 2000;
constexpr int kNetworkTestPort = 80;
constexpr int kRunDownSteps = 50;
constexpr int kRunDownWaitMs = 200;
// In UTF-16 units, not bytes; the same number sizes the buffers and is passed to the service.
constexpr int kTextBufferSize = 1024;

// QWidget::find knows only widgets of this process, so a foreign or outdated handle gives null and
// callers have to expect that.
QWidget* WindowOf(std::uintptr_t window) { return window ? QWidget::find(WId(window)) : nullptr; }

// An interface counts when it is up, running, not the loopback and has an address. This is a quick
// local test made before any connection is tried.
bool HasConnection()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& item : interfaces) {
        const auto flags = item.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack) && !item.addressEntries().isEmpty())
            return true;
    }
    return false;
}
} // namespace

// The progress callback handed to the service.
struct TkvUpdate::CallBack : TkvCallBack {
    // The base gets the function table, and the service sees only that base. The static functions
    // cast the pointer back to reach the owner, which works because a CallBack is what
    // CheckForUpdate hands over.
    explicit CallBack(TkvUpdate* owner) : TkvCallBack{&kTable}, owner(owner) {}
    TkvUpdate* owner;

    static QProgressBar* Bar(TkvCallBack* self) { return static_cast<CallBack*>(self)->owner->m_processForm->Bar(); }
    static int SetRange(TkvCallBack* self, int n)
    {
        Bar(self)->setRange(0, n);
        Bar(self)->setValue(0);
        return 1;
    }
    static int Step(TkvCallBack* self, int n)
    {
        // Keeps the window alive during a download. A click on Cancel can therefore run
        // CancelDownload from inside this call.
        QCoreApplication::processEvents();
        // n is an increment, not a position.
        Bar(self)->setValue(Bar(self)->value() + n);
        return 1;
    }
    static int SetFileName(TkvCallBack* self, const char16_t* name)
    {
        QLabel* label = static_cast<CallBack*>(self)->owner->m_processForm->Label();
        // The name has to end with a zero, as no length comes with it.
        label->setText(kDownloadingLabel + QString::fromUtf16(name) + kFileSuffix);
        label->repaint();
        return 1;
    }
    static constexpr TkvCallBackTable kTable{&SetRange, &Step, &SetFileName};
};

// Each function the environment leaves empty gets a working default, so a caller can replace
// single ones. The clean install folder has to be set first, as the defaults and the library path
// build on it.
TkvUpdate::TkvUpdate(QString installFolder, QString productName, QString revision, std::uintptr_t window,
                     Environment environment)
    : m_installFolder(QDir::cleanPath(std::move(installFolder))), m_productName(std::move(productName)),
      m_revision(std::move(revision)), m_window(window), m_env(std::move(environment)),
      m_callBack(std::make_unique<CallBack>(this))
{
    if (!m_env.now)
        m_env.now = &CurrentDateTime;
    if (!m_env.testNetwork) {
        // Read once here and captured; a later change of the file takes effect with the next
        // TkvUpdate.
        const QString host = NetworkHost(m_installFolder);
        m_env.testNetwork = [host] { return DefaultNetworkTest(host); };
    }
    // The default wait runs an event loop of its own instead of sleeping, so windows keep painting
    // and clicks still arrive in the meantime.
    if (!m_env.wait)
        m_env.wait = [](int milliseconds) {
            QEventLoop loop;
            QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
            loop.exec();
        };
    if (!m_env.closeMainWindow)
        m_env.closeMainWindow = [](std::uintptr_t handle) {
            // Posted, as a close request is: the main window asks its own question.
            if (QWidget* widget = WindowOf(handle))
                QMetaObject::invokeMethod(widget->window(), "close", Qt::QueuedConnection);
        };
    if (!m_env.startProgram)
        m_env.startProgram = [this](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments, m_installFolder);
        };

    m_tovrin.setFileName(m_installFolder + '/' + kPatchLibrary);
    // A failed load isn't reported here; CheckForUpdate finds the library not loaded and deals
    // with it.
    m_tovrin.load();

    m_timer.setInterval(kCheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TkvUpdate::OnCheckTimer);
    // Ticks do nothing until m_checkDue is set or a back-off has run out.
    m_timer.start();

    QWidget* owner = WindowOf(m_window);
    m_processForm = new TfrmProcessForm(owner);
    connect(m_processForm->CancelButton(), &QPushButton::clicked, this, &TkvUpdate::CancelDownload);
    m_notice = std::make_unique<TfrmShowMsg>();
    connect(m_notice->UpdateButton(), &QPushButton::clicked, this, &TkvUpdate::OnNoticeUpdate);
    // Dismissing the notice also stops the timer, so it isn't offered again by a later tick. A
    // notice that merely slides out clears the due check but leaves the timer running.
    const auto dismiss = [this] {
        m_timer.stop();
        m_checkDue = false;
        m_notice->close();
    };
    connect(m_notice->NoUpdateButton(), &QPushButton::clicked, this, dismiss);
    connect(m_notice->CloseButton(), &QPushButton::clicked, this, dismiss);
    connect(m_notice.get(), &TfrmShowMsg::slidOut, this, [this] { m_checkDue = false; });
    connect(m_notice->Description(), &CLinkLabel::clicked, this, &TkvUpdate::OpenDetailAddress);
    m_hint = new TfrmHint(owner);
    connect(m_hint->SureButton(), &QPushButton::clicked, this, &TkvUpdate::OnConfirm);
    connect(m_hint->CancelButton(), &QPushButton::clicked, m_hint.data(), &QWidget::close);
}

TkvUpdate::~TkvUpdate()
{
    m_timer.stop();
    // The service was handed out by the library, so the pointer must not outlive the unload below.
    m_service = nullptr;
    if (m_tovrin.isLoaded())
        m_tovrin.unload();
    // The owner window may have deleted its child forms already; the pointers are null then and
    // the delete does nothing.
    delete m_processForm.data();
    delete m_hint.data();
}

QString TkvUpdate::NetworkHost(const QString& installFolder)
{
    return Profile::GetString(installFolder + '/' + kSysValuesFile, kUpdateValueSection, kNetworkHostKey,
                              kDefaultNetworkHost);
}

bool TkvUpdate::DefaultNetworkTest(const QString& host)
{
    // An empty host counts as no network.
    if (!HasConnection() || host.isEmpty())
        return false;
    // A connection to the public host's web port stands in for the echo:
    // it needs no privileges and no outside program.
    QTcpSocket socket;
    socket.connectToHost(host, kNetworkTestPort);
    // Blocks the calling thread for up to about two seconds.
    return socket.waitForConnected(kNetworkTimeoutMs);
}

void TkvUpdate::HideProgress() { m_processForm->hide(); }

void TkvUpdate::CloseProgress() { m_processForm->close(); }

// Returns true once the service has been asked, whatever it answered; the answer is in m_result
// for HandleCheckResult. False means that there was no network or no usable service, and the due
// check is dropped. Only a check the user asked for shows a message.
bool TkvUpdate::CheckForUpdate()
{
    if (!m_env.testNetwork()) {
        if (!m_automatic) {
            ShowMessage(kNoNetwork, kCaption);
            HideProgress();
        }
        m_checkDue = false;
        return false;
    }
    // Each step may fail: library not loaded, symbol not found, no service, no table. All of them
    // end in the one test below.
    const auto getInterface
        = m_tovrin.isLoaded() ? reinterpret_cast<GetInterfaceProc>(m_tovrin.resolve("GetInterface")) : nullptr;
    IUpdateService* service = getInterface ? getInterface() : nullptr;
    if (!service || !service->table) {
        if (!m_automatic) {
            ShowMessage(kDamaged, kCaption);
            HideProgress();
        }
        m_checkDue = false;
        return false;
    }
    m_service = service;
    // The callback is set before Check, so it is in place for a Download that follows on the same
    // service.
    m_service->table->SetCallBack(m_service, m_callBack.get());
    m_description.clear();
    m_detailAddress.clear();
    std::uint8_t forced = 0;
    // Filled with zeros, so a service that writes nothing leaves an empty text.
    std::vector<char16_t> description(kTextBufferSize, 0);
    std::vector<char16_t> detail(kTextBufferSize, 0);
    // The name and revision pointers lead into member strings, which must stay unchanged during
    // the call.
    m_result = m_service->table->Check(m_service, reinterpret_cast<const char16_t*>(m_productName.utf16()),
                                       reinterpret_cast<const char16_t*>(m_revision.utf16()), &forced,
                                       description.data(), kTextBufferSize, detail.data(), kTextBufferSize);
    // A service that overran a buffer's end still ends the text there.
    description.back() = 0;
    detail.back() = 0;
    m_forced = forced != 0;
    m_description = QString::fromUtf16(description.data());
    m_detailAddress = QString::fromUtf16(detail.data());
    return true;
}

// True means that an update is available, but not who downloads it. For a user's check the caller
// has to call DownloadUpdate; in automatic mode a forced update is downloaded right here and any
// other is only offered by the notice. OnCheckTimer therefore ignores the result.
bool TkvUpdate::HandleCheckResult()
{
    switch (m_result) {
    case kCheckNoAnswer:
        if (!m_automatic) {
            ShowMessage(kNoAnswer, kCaption);
            // Nothing is in progress any more: the form does not stay up.
            HideProgress();
        }
        // The time starts the back-off, which OnCheckTimer measures. It stopped the timer before
        // an automatic check, so the timer is started again below; otherwise no tick would see the
        // back-off end.
        m_noAnswerTime = m_env.now();
        m_backOff = true;
        CleanUpDownload(m_installFolder);
        if (m_automatic)
            m_timer.start();
        return false;
    case kCheckNewest:
        if (!m_automatic)
            ShowMessage(kNewest, kCaption);
        m_checkDue = false;
        CloseProgress();
        return false;
    case kCheckAvailable:
        if (!m_automatic) {
            m_processForm->CancelButton()->setEnabled(true);
            return true;
        }
        if (m_forced) {
            m_processForm->CentreOnScreen();
            // A forced download can't be cancelled.
            m_processForm->CancelButton()->setEnabled(false);
            m_processForm->show();
            DownloadUpdate();
            return true;
        }
        // A visible progress form means that a download is already under way, so no notice is laid
        // over it.
        if (m_processForm->isVisible())
            return false;
        ShowNotice();
        m_timer.start();
        // With the timer running, the next tick checks again unless the notice has been answered
        // or has slid out by then.
        m_checkDue = true;
        return true;
    case kCheckTooManyUsers:
        if (!m_automatic) {
            ShowMessage(kTooManyUsers, kCaption);
            HideProgress();
        }
        return false;
    default: return false;
    }
}

void TkvUpdate::ShowNotice()
{
    // The label is also the link to the details, so it needs some text to click on even when the
    // server sent none.
    m_notice->Description()->setText(m_description.isEmpty() ? kEmptyDescription : m_description);
    m_notice->show();
}

void TkvUpdate::OpenDetailAddress()
{
    // The address comes from the server: only a web page is opened.
    const QUrl url(m_detailAddress);
    // QUrl gives the scheme in lower case, so HTTPS passes as well. An empty address isn't valid
    // and opens nothing.
    if (url.isValid() && (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https")))
        QDesktopServices::openUrl(url);
}

void TkvUpdate::OnCheckTimer()
{
    // Clearing m_backOff makes each unanswered check lead to one retry and not to one on every
    // later tick.
    if (m_backOff && m_noAnswerTime.secsTo(m_env.now()) >= kBackOffSeconds) {
        m_backOff = false;
        m_checkDue = true;
    }
    if (!m_checkDue)
        return;
    // Cleared before the check, because HandleCheckResult may set it again. The timer is stopped
    // for the same span: a forced download lets events through, and a tick would start a second
    // check inside it.
    m_checkDue = false;
    m_timer.stop();
    if (CheckForUpdate())
        HandleCheckResult();
}

void TkvUpdate::StartUpdate()
{
    m_timer.stop();
    m_checkDue = false;
    m_processForm->show();
    // Set before the check, so that failures are shown and an available update comes back to this
    // method for its download.
    m_automatic = false;
    if (CheckForUpdate() && HandleCheckResult())
        DownloadUpdate();
}

// Each part the config file flags, package or program, must have an acceptable source file. A part
// without a flag isn't looked at, and a missing config file fails the whole download.
bool TkvUpdate::DownloadIsSound() const
{
    const QString config = ConfigPath(m_installFolder);
    // Accepts a file only in the role given, so a package can't pass for the program or the other
    // way round.
    const auto sound = [&](const QString& section, const QString& role) {
        const QString file = Profile::GetString(config, section, kSourcePathKey);
        return AcceptableDownload(m_installFolder, file, role).has_value();
    };
    if (!QFileInfo::exists(config))
        return false;
    if (ConfigFlag(m_installFolder, kIsRarSection, kIsRarKey) && !sound(kPathZipSection, kRolePackage))
        return false;
    if (ConfigFlag(m_installFolder, kIsUpdateSection, kIsUpdateKey) && !sound(kPathExeSection, kRoleProgram))
        return false;
    return true;
}

// Loops only while a download fails and the user wants another try; each try needs a fresh check
// that still finds an update. Any result other than failed or done ends it silently.
void TkvUpdate::DownloadUpdate()
{
    for (;;) {
        if (!m_service)
            return;
        const int result = m_service->table->Download(m_service);
        if (result == kDownloadFailed) {
            // Closing the question counts as a refusal, as anything but IDOK does.
            if (ShowMessage(kDownloadFailedAsk, kCaption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
                CleanUpDownload(m_installFolder);
                m_processForm->Bar()->setValue(0);
                CloseProgress();
                return;
            }
            m_processForm->Bar()->setValue(0);
            // Needed before the new check: in automatic mode HandleCheckResult would download a
            // forced update itself, and continue would then download it again.
            m_automatic = false;
            if (CheckForUpdate() && HandleCheckResult())
                continue;
            return;
        }
        if (result != kDownloadDone)
            return;
        CloseProgress();
        // What was downloaded is checked before anyone is asked to install it.
        if (!DownloadIsSound()) {
            CleanUpDownload(m_installFolder);
            ShowMessage(kDamaged, kCaption);
            return;
        }
        // After a retry m_automatic is false, so even a forced update asks with the ordinary text.
        m_hint->SetMessage(m_automatic && m_forced ? kConfirmForced : kConfirmInstall);
        m_hint->show();
        return;
    }
}

void TkvUpdate::CancelDownload()
{
    if (m_service)
        m_service->table->Cancel(m_service);
    m_timer.stop();
    // The waits below let events through, and a second click would enter this method again.
    m_processForm->CancelButton()->setEnabled(false);
    m_checkDue = false;
    QProgressBar* bar = m_processForm->Bar();
    if (bar->value() < bar->maximum()) {
        m_processForm->Label()->setText(kDisconnecting);
        bar->setValue(bar->maximum());
        // A maximum of 1000 gives steps of 20 and reaches 0 after 50 of them. The division drops
        // the remainder: 120 gives steps of 2 and stops at 20, which the final setValue(0) clears.
        // With the default wait the run takes about 50 x 200 ms = 10 s.
        const int step = bar->maximum() / kRunDownSteps;
        for (int i = 0; i < kRunDownSteps; ++i) {
            bar->setValue(bar->value() - step);
            QCoreApplication::processEvents();
            m_env.wait(kRunDownWaitMs);
        }
    }
    bar->setValue(0);
    CloseProgress();
}

void TkvUpdate::OnNoticeUpdate()
{
    m_timer.stop();
    m_checkDue = false;
    m_notice->close();
    // One of them being visible means that a download is running or waits for consent, so a second
    // one must not start.
    if (m_processForm->isVisible() || m_hint->isVisible())
        return;
    m_processForm->show();
    DownloadUpdate();
}

void TkvUpdate::OnConfirm()
{
    m_hint->close();
    // By default this only queues the close, so the update program starts while the main window is
    // still open. If the user keeps it open, the update program gives up after its waiting time.
    m_env.closeMainWindow(m_window);
    // The update program waits for this process to end before it installs.
    m_env.startProgram(m_installFolder + '/' + kUpdateProgram,
                       {QString::number(QCoreApplication::applicationPid())});
}

void TkvUpdate::UpdateSelf()
{
    const QString config = ConfigPath(m_installFolder);
    // No config file means that there is no download to take a program from.
    if (!QFileInfo::exists(config))
        return;
    if (!ConfigFlag(m_installFolder, kIsUpdateSection, kIsUpdateKey)) {
        CleanUpDownload(m_installFolder);
        return;
    }
    const QString source = Profile::GetString(config, kPathExeSection, kSourcePathKey);
    // Only a program of the download folder signed as this product's update
    // program, not older than the installation, replaces the update program.
    if (!AcceptableDownload(m_installFolder, source, kRoleProgram)) {
        CleanUpDownload(m_installFolder);
        return;
    }
    const QString target = m_installFolder + '/' + kUpdateProgram;
    QFile in(source);
    if (!QDir().mkpath(QFileInfo(target).path()) || !in.open(QIODevice::ReadOnly))
        return;
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure before
    // that leaves the old update program in place. These early returns also keep the download.
    QSaveFile out(target);
    // Comparing with the source size catches a short read as well as a short write.
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size())
        return;
    if (!out.flush() || !out.commit())
        return;
    // Copying the bytes doesn't carry over the execute permission, and OnConfirm has to be able to
    // start this file.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther);
    // Last, because the source file belongs to the download being removed.
    CleanUpDownload(m_installFolder);
}
