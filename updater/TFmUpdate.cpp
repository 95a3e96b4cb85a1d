/*
 * Installs a finished download once the main program has ended. The first show starts one of two
 * timers: the wait timer polls the process until it is gone and then starts the delay timer, whose
 * single tick runs RunUpdate and then Finish. RunUpdate unpacks only after a successful backup.
 * The worker does both on this thread and reports through callbacks that drive the label and the
 * bar.
 */
#include "updater/TFmUpdate.h"

#include "platform/Messages.h"
#include "updater/TkvUpdateFile.h"
#include "updater/UpdateFolders.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <csignal>
#include <cerrno>

namespace {
constexpr int kFormWidth = 505;
constexpr int kFormHeight = 53;
constexpr int kStartDelayMs = 1000;
// The main program is asked to close before this program starts; it is
// looked at this often, and given up on after this long (its user may have
// chosen to keep it open), leaving the download for its next start.
constexpr int kWaitIntervalMs = 200;
// 300000 ms / 200 ms = 1500 looks, about five minutes.
constexpr int kWaitLimitTicks = 5 * 60 * 1000 / kWaitIntervalMs;

const QString kCaption = QStringLiteral("提示");
const QString kBackupFailed = QStringLiteral("备份文件失败，请检查磁盘空间");
const QString kUpdateFailed = QStringLiteral("升级失败，请使用手工升级，或联系Hollen服务人员");
const QString kArchiveMissing = QStringLiteral("已下载的升级文件丢失，请重新下载");
const QString kUpdateDone = QStringLiteral("升级成功");
const QString kNothingToInstall = QStringLiteral("没有需要安装的升级文件");
const QString kDamaged = QStringLiteral("升级文件损坏");
const QString kSiblingProgram = QStringLiteral("Orvant");

// Signal 0 delivers nothing and only tests for the process; EPERM means that it exists but belongs
// to another user. Zero and negative ids are refused first, because kill would take them as
// process groups.
bool ProcessAlive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}
} // namespace

TFmUpdate::TFmUpdate(QString installFolder, QString backupRoot, qint64 waitPid)
    : QWidget(nullptr, Qt::FramelessWindowHint), m_installFolder(std::move(installFolder)),
      m_backupRoot(std::move(backupRoot)), m_waitPid(waitPid), m_lbUpdate(new QLabel(QStringLiteral("正在备份："), this)),
      m_cxProgressBar1(new QProgressBar(this)), m_timer1(new QTimer(this)), m_waitTimer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("升级"));
    setFixedSize(kFormWidth, kFormHeight);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(m_lbUpdate);
    layout->addWidget(m_cxProgressBar1);
    m_cxProgressBar1->setTextVisible(false);
    // There may be no primary screen; the window then keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_timer1->setInterval(kStartDelayMs);
    connect(m_timer1, &QTimer::timeout, this, &TFmUpdate::Timer1Timer);
    m_waitTimer->setInterval(kWaitIntervalMs);
    connect(m_waitTimer, &QTimer::timeout, this, &TFmUpdate::WaitTick);

    // The callbacks hold this window, which also owns the worker that calls them.
    TkvUpdateFile::Progress progress;
    progress.setRange = [this](int maximum) {
        m_cxProgressBar1->setRange(0, maximum);
        m_cxProgressBar1->setValue(0);
    };
    progress.setPosition = [this](int position) { m_cxProgressBar1->setValue(position); };
    progress.setLabel = [this](const QString& text) {
        m_lbUpdate->setText(text);
        // Painted at once, because the work that follows may keep this thread from its event loop.
        m_lbUpdate->repaint();
    };
    progress.processEvents = [] { QCoreApplication::processEvents(); };
    m_worker = std::make_unique<TkvUpdateFile>(m_installFolder, m_backupRoot, progress);
}

// Defined here, where TkvUpdateFile is a complete type; the header only declares it, and the
// unique_ptr needs its destructor.
TFmUpdate::~TFmUpdate() = default;

void TFmUpdate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once, but the update must be armed a single time.
    if (m_armed)
        return;
    m_armed = true;
    if (ProcessAlive(m_waitPid))
        m_waitTimer->start();
    else
        m_timer1->start();
}

bool TFmUpdate::WaitingForMainProgram() const { return m_waitTimer->isActive(); }

bool TFmUpdate::StartArmed() const { return m_timer1->isActive(); }

void TFmUpdate::WaitTick()
{
    if (ProcessAlive(m_waitPid)) {
        // The 1500th look that still finds the process closes the window, without RunUpdate or
        // Finish.
        if (++m_waitTicks < kWaitLimitTicks)
            return;
        // The main program stayed open: nothing is changed.
        m_waitTimer->stop();
        close();
        return;
    }
    m_waitTimer->stop();
    m_timer1->start();
}

void TFmUpdate::Timer1Timer()
{
    // The timer repeats, and RunUpdate lets events through in its message boxes and progress; left
    // running, it would start a second update inside the first.
    m_timer1->stop();
    RunUpdate();
    Finish();
}

int TFmUpdate::RunUpdate()
{
    // Without a complete backup nothing is unpacked, so the installation stays as it was.
    if (!m_worker->BackupInstallation(TkvUpdateFile::BackupExclusions())) {
        ShowMessage(kBackupFailed, kCaption, MB_ICONINFORMATION, this);
        return 0;
    }
    const int result = m_worker->UnpackUpdate();
    switch (result) {
    case TkvUpdateFile::kDone: ShowMessage(kUpdateDone, kCaption, MB_ICONINFORMATION, this); break;
    case TkvUpdateFile::kNothingToInstall: ShowMessage(kNothingToInstall, kCaption, MB_ICONINFORMATION, this); break;
    case TkvUpdateFile::kArchiveMissing:
        ShowMessage(kArchiveMissing, kCaption, MB_ICONINFORMATION, this);
        // The config file describes the download; removing it keeps a download that can't be
        // installed from being tried again. The same holds for the two cases below.
        QFile::remove(ConfigPath(m_installFolder));
        break;
    case TkvUpdateFile::kDamaged:
        ShowMessage(kDamaged, kCaption, MB_ICONINFORMATION, this);
        QFile::remove(ConfigPath(m_installFolder));
        break;
    default:
        ShowMessage(kUpdateFailed, kCaption, MB_ICONINFORMATION, this);
        QFile::remove(ConfigPath(m_installFolder));
        break;
    }
    return result;
}

void TFmUpdate::Finish()
{
    // Its start is not reported when it fails.
    const QString sibling = m_installFolder + '/' + kSiblingProgram;
    // False for a missing file as well, so an installation without the sibling just closes. Finish
    // comes here after a failed update too.
    if (QFileInfo(sibling).isExecutable())
        QProcess::startDetached(sibling, {}, m_installFolder);
    close();
}
