/*
 * Waits on one held print job and turns its state into the dialog's result. A timer started in the
 * constructor drives Poll, which asks CupsClient and either updates the state line or ends the
 * dialog. The two buttons end it too, through the same accept or through reject.
 */
#include "printing/CHeldJobDlg.h"

#include "printing/CupsClient.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kCaption = QStringLiteral("等待打印");
const QString kText = QStringLiteral("打印机%1已暂停，本票据的打印任务（%2号）正在队列中等待。\n"
                                     "打印机恢复并打完这张票据后，才记为已打印。\n"
                                     "票据已经打出时请按“已打印”；不再打印请按“取消打印”。");
const QString kWaiting = QStringLiteral("等待打印机恢复…");
const QString kPrinting = QStringLiteral("正在打印…");
} // namespace

CHeldJobDlg::CHeldJobDlg(const QString& printer, int jobId, QWidget* parent)
    : QDialog(parent), m_printer(printer), m_jobId(jobId)
{
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(kText.arg(printer).arg(jobId), this));
    m_state = new QLabel(kWaiting, this);
    layout->addWidget(m_state);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_printed = new QPushButton(QStringLiteral("已打印"), this);
    m_cancel = new QPushButton(QStringLiteral("取消打印"), this);
    // Enter must not claim a cheque printed.
    m_printed->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_printed);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_printed, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_timer = new QTimer(this);
    m_timer->setInterval(kPollMs);
    connect(m_timer, &QTimer::timeout, this, &CHeldJobDlg::Poll);
    m_timer->start();
}

void CHeldJobDlg::Poll()
{
    const std::optional<int> state = CupsClient::JobState(m_printer, m_jobId);
    // Without an answer the label and the result stay as they are, and the next tick asks again.
    if (!state)
        return;
    switch (*state) {
    case CupsClient::kJobCompleted:
        m_timer->stop();
        accept();
        break;
    case CupsClient::kJobCanceled:
    case CupsClient::kJobAborted:
        m_timer->stop();
        // A code apart from accept (1) and reject (0), so the caller can tell a job that is
        // already gone from one it still has to cancel.
        done(kJobGone);
        break;
    case CupsClient::kJobProcessing:
        m_state->setText(kPrinting);
        break;
    // Also takes the label back to waiting when a job that had begun to print is held again.
    default:
        m_state->setText(kWaiting);
        break;
    }
}
