#include "updater/UpdateForms.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {
constexpr int kProcessWidth = 506;
constexpr int kProcessHeight = 73;
constexpr int kNoticeWidth = 219;
constexpr int kNoticeHeight = 129;
constexpr int kHintWidth = 314;
constexpr int kHintHeight = 89;
constexpr int kStripHeight = 18;
constexpr int kSlideIntervalMs = 10;
constexpr int kNoticeWaitMs = 30000;
// The notice rests this far above the work area's bottom.
constexpr int kNoticeMargin = 25;

const QString kConnecting = QStringLiteral("正在连接，请稍后...");

QRect WorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void MakeWhite(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
}

QLabel* Strip(QWidget* owner)
{
    auto* strip = new QLabel(owner);
    strip->setFixedHeight(kStripHeight);
    strip->setStyleSheet(QStringLiteral("background-color: #2b6cb0;"));
    return strip;
}
} // namespace

void CLinkLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    setStyleSheet(QStringLiteral("color: red;"));
}

void CLinkLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    setStyleSheet(QString());
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
}

TfrmProcessForm::TfrmProcessForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_strip(Strip(this)),
      m_bar(new QProgressBar(this)), m_cancel(new QPushButton(QStringLiteral("取 消"), this)),
      m_label(new QLabel(QStringLiteral("正在下载："), this))
{
    setFixedSize(kProcessWidth, kProcessHeight);
    MakeWhite(this);
    m_bar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSpacing(2);
    layout->addWidget(m_strip);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(m_bar, 1);
    row->addWidget(m_cancel);
    layout->addLayout(row);
    m_label->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(m_label);
    m_strip->installEventFilter(this);
    CentreOnScreen();
}

void TfrmProcessForm::CentreOnScreen() { move(WorkArea().center() - rect().center()); }

void TfrmProcessForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_label->setText(kConnecting);
    m_bar->setValue(m_bar->minimum());
}

bool TfrmProcessForm::eventFilter(QObject* watched, QEvent* event)
{
    // Dragging the strip moves the form, as a caption would.
    if (watched == m_strip && event->type() == QEvent::MouseButtonPress && windowHandle())
        windowHandle()->startSystemMove();
    return QWidget::eventFilter(watched, event);
}

TfrmShowMsg::TfrmShowMsg()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_description(new CLinkLabel(QStringLiteral("升级包详细信息"), this)),
      m_update(new QPushButton(QStringLiteral("升 级"), this)), m_noUpdate(new QPushButton(QStringLiteral("不升级"), this)),
      m_close(new QPushButton(QStringLiteral("×"), this)), m_tmUp(new QTimer(this)), m_tmDown(new QTimer(this))
{
    setWindowTitle(QStringLiteral("升级提示"));
    setFixedSize(kNoticeWidth, kNoticeHeight);
    MakeWhite(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    auto* top = new QHBoxLayout;
    top->addWidget(Strip(this), 1);
    m_close->setFixedSize(kStripHeight, kStripHeight);
    top->addWidget(m_close);
    layout->addLayout(top);
    auto* found = new QLabel(QStringLiteral("检测到最新的升级程序"), this);
    auto* question = new QLabel(QStringLiteral("是否立即进行升级？"), this);
    m_description->setWordWrap(true);
    m_description->setCursor(Qt::PointingHandCursor);
    for (QLabel* label : {found, static_cast<QLabel*>(m_description), question}) {
        label->setContentsMargins(8, 0, 8, 0);
        layout->addWidget(label);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_update);
    buttons->addWidget(m_noUpdate);
    buttons->addStretch();
    layout->addLayout(buttons);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    m_tmUp->setInterval(kSlideIntervalMs);
    connect(m_tmUp, &QTimer::timeout, this, &TfrmShowMsg::UpTick);
    connect(m_tmDown, &QTimer::timeout, this, &TfrmShowMsg::DownTick);
}

void TfrmShowMsg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QRect area = WorkArea();
    move(area.right() + 1 - width(), area.height());
    m_tmDown->stop();
    m_tmUp->start();
}

void TfrmShowMsg::UpTick()
{
    const int restingTop = WorkArea().bottom() + 1 - kNoticeMargin - height();
    if (y() > restingTop) {
        move(x(), y() - 1);
        return;
    }
    m_tmUp->stop();
    m_tmDown->start(kNoticeWaitMs);
}

void TfrmShowMsg::DownTick()
{
    m_tmDown->setInterval(kSlideIntervalMs);
    move(x(), y() + 1);
    if (y() >= WorkArea().height() + kNoticeMargin) {
        m_tmDown->stop();
        hide();
        Q_EMIT slidOut();
    }
}

void TfrmShowMsg::ShowFully()
{
    m_tmUp->stop();
    move(x(), WorkArea().bottom() + 1 - kNoticeMargin - height());
    m_tmDown->start(kNoticeWaitMs);
}

void TfrmShowMsg::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    ShowFully();
}

bool TfrmShowMsg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        ShowFully();
    return QWidget::eventFilter(watched, event);
}

TfrmHint::TfrmHint(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowStaysOnTopHint), m_message(new QLabel(this)),
      m_sure(new QPushButton(QStringLiteral("确 定"), this)), m_cancel(new QPushButton(QStringLiteral("取 消"), this))
{
    setWindowTitle(QStringLiteral("提示"));
    setFixedSize(kHintWidth, kHintHeight);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_sure);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    move(WorkArea().center() - rect().center());
}

void TfrmHint::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_sure->setFocus();
}
