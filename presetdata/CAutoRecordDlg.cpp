/*
 * Asks a yes/no question about adding new data to a preset list, with a check box to stop further
 * questions. The caller sets m_strName before showing the dialog and reads m_bNoAsk after it
 * closes; both buttons end in done(), where the box is read.
 */
#include "presetdata/CAutoRecordDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAutoRecordDlg::CAutoRecordDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("自动记录"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("您有新的数据可以自动添加到预置数据表"), this));
    m_name = new QLabel(this);
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(QStringLiteral("是否自动添加到预置数据表？"), this));
    auto* buttons = new QHBoxLayout;
    m_yes = new QPushButton(QStringLiteral("是"), this);
    m_no = new QPushButton(QStringLiteral("否"), this);
    // As the default button, this one answers when Enter is pressed.
    m_yes->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    layout->addLayout(buttons);
    m_noAsk = new QCheckBox(QStringLiteral("不再询问"), this);
    layout->addWidget(m_noAsk);
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
}

void CAutoRecordDlg::showEvent(QShowEvent* event)
{
    // Filled in here because the caller sets m_strName after the constructor has run.
    m_name->setText(QStringLiteral("\"%1\"").arg(m_strName));
    QDialog::showEvent(event);
}

void CAutoRecordDlg::done(int result)
{
    // 是, 否 and closing the window all keep the box's state.
    m_bNoAsk = m_noAsk->isChecked() ? 1 : 0;
    QDialog::done(result);
}
