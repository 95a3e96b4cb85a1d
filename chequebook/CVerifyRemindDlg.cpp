/*
 * Shows a message with a list of reminder choices and turns the text of the editable box into a
 * choice number. Each DoModal reloads the message and the list, and OnOK resolves the text against
 * that same list before it closes with IDOK.
 */
#include "chequebook/CVerifyRemindDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Where the message stands in the client area.
constexpr int kMessageLeft = 20;
constexpr int kMessageTop = 10;

} // namespace

CVerifyRemindDlg::CVerifyRemindDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("核销提醒"));
    auto* layout = new QVBoxLayout(this);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(false);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message->setContentsMargins(kMessageLeft, kMessageTop, 0, 0);
    layout->addWidget(m_message, 1);

    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("再次提醒"), this));
    m_choiceBox = new CExtComboBox(this);
    m_choiceBox->setObjectName(QStringLiteral("choice"));
    m_choiceBox->setEditable(true);
    // Typed text stays out of the list, so the items keep matching m_choices.
    m_choiceBox->setInsertPolicy(QComboBox::NoInsert);
    line->addWidget(m_choiceBox, 1);
    m_ok = new CExtButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    line->addWidget(m_ok);
    layout->addLayout(line);
    connect(m_ok, &QPushButton::clicked, this, &CVerifyRemindDlg::OnOK);
}

int CVerifyRemindDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

void CVerifyRemindDlg::OnInitDialog()
{
    m_message->setText(m_strMessage);
    // The choices depend on the clock. Keeping them lets OnOK look the text up in the list the
    // user saw, not in one rebuilt later.
    m_choices = ChequeDialogs::ReminderChoices(CurrentDateTime());
    // Without this a second run would append its choices to those of the first.
    m_choiceBox->clear();
    for (const ChequeDialogs::ReminderChoice& c : m_choices)
        m_choiceBox->addItem(c.text, c.number);
    m_choiceBox->setCurrentIndex(0);
}

void CVerifyRemindDlg::OnOK()
{
    // Goes by the text and not by the current index, because in an editable box the user may have
    // typed something that the index does not reflect.
    m_nChoice = ChequeDialogs::ReminderNumber(m_choices, m_choiceBox->currentText());
    done(IDOK);
}
