/*
 * Builds the feedback window in code and wires it to CFeedbackModel. A click on the send button
 * runs OnSend, which hands the typed text to the model; the model's signals come back as a new
 * status, a request for focus or a change in whether the send button is enabled. The widgets are
 * children of the dialog, so Qt deletes them with it.
 */
#include "mail/CFeedbackDlg.h"

#include "controls/CExtButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CFeedbackDlg::CFeedbackDlg(QWidget* parent, FeedbackSettings settings)
    : CExtDialog(parent), m_model(std::move(settings))
{
    setWindowTitle(kCaption);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 10, 16, 10);

    m_pText = new QPlainTextEdit(this);
    m_pText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pText->setMinimumSize(370, 170);
    outer->addWidget(m_pText, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    auto* row = new QHBoxLayout;
    m_pStatus = new QLabel(this);
    m_pStatus->setMinimumWidth(175);
    row->addWidget(m_pStatus, 1);
    m_pSend = new CExtButton(QStringLiteral("发送"), this);
    m_pSend->setDefault(true);
    row->addWidget(m_pSend);
    m_pClose = new CExtButton(QStringLiteral("关闭"), this);
    row->addWidget(m_pClose);
    outer->addLayout(row);

    connect(m_pSend, &QPushButton::clicked, this, &CFeedbackDlg::OnSend);
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_model, &CFeedbackModel::StatusChanged, this, &CFeedbackDlg::ShowStatus);
    connect(&m_model, &CFeedbackModel::FocusText, m_pText, [this] { m_pText->setFocus(); });
    connect(&m_model, &CFeedbackModel::SendingChanged, m_pSend, [this](bool sending) { m_pSend->setEnabled(!sending); });
}

void CFeedbackDlg::ShowStatus(const QString& status)
{
    m_pStatus->setText(status);
    // repaint() draws at once instead of waiting for the event loop, so a status set while OnSend
    // is still running becomes visible.
    m_pStatus->repaint();
}

void CFeedbackDlg::OnSend()
{
    // The text goes to the model first, since its OnSend takes no argument.
    m_model.SetText(m_pText->toPlainText());
    m_model.OnSend();
    m_pStatus->setText(m_model.Status());
}
