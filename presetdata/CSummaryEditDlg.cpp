/*
 * Asks for one line of text and ties the state of 确定 to the test in IsAcceptable, so the caller
 * can read Text() after acceptance without repeating that test.
 */
#include "presetdata/CSummaryEditDlg.h"

#include "controls/CHoverButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// 确定 takes a text that is not empty once trimmed and holds no ".".
bool IsAcceptable(const QString& text)
{
    // Trimming serves the test alone: "  " is refused, "a.b" is refused, and " ab " passes and is
    // returned with its blanks.
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && !trimmed.contains(QLatin1Char('.'));
}

} // namespace

CSummaryEditDlg::CSummaryEditDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("日记账摘要数据"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入数据："), this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edit1072"));
    m_edit->setMinimumWidth(240);
    layout->addWidget(m_edit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new CHoverButton(QStringLiteral("确定"), this);
    auto* cancel = new CHoverButton(QStringLiteral("取消"), this);
    m_ok->SetFlat(false);
    cancel->SetFlat(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The field starts empty and textChanged fires on a change, not at construction, so the button
    // has to be disabled by hand first.
    m_ok->setEnabled(false);
    connect(m_edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_ok->setEnabled(IsAcceptable(text)); });
    // The text is tested again at the click, so acceptance does not depend on the button state
    // alone.
    connect(m_ok, &QAbstractButton::clicked, this, [this] {
        if (IsAcceptable(m_edit->text()))
            accept();
    });
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

QString CSummaryEditDlg::Text() const { return m_edit->text(); }
