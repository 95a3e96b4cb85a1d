/*
 * Collects prefix, first number, count and template for a run of cheques and returns them in
 * public members, which OnOK fills once its checks have passed. The account id must be set before
 * the dialog first appears, because the template proposal is looked up only once, in OnInitDialog.
 * The template edit is read-only and takes its text from that lookup or, through the picker, from
 * SetTemplatePath. Typing and the spin arrows both work on the same count text, which OnOK parses
 * at the end.
 */
#include "chequebook/CAddChequeDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "core/CAdoDatabase.h"
#include "platform/Messages.h"
#include "platform/Text.h"
#include "records/DialogRows.h"
#include "view/CPickTemplateDlg.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kNoTemplate = QStringLiteral("请选择支票模板，如没有，请先在 文件/新建支票 菜单中创建支票模板");
const QString kTemplateExtension = QStringLiteral(".che");

// Keeps an edit within a number of GB18030 bytes as the user types.
void LimitBytes(CExtEdit* edit, int limit)
{
    // The edit is also the context object of the connection, so the connection ends with it and
    // the captured pointer is not used afterwards.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, limit](const QString& text) {
        if (Gb18030Length(text) > limit)
            edit->setText(TruncateToGb18030Bytes(text, limit));
    });
}

} // namespace

CAddChequeDlg::CAddChequeDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("添加支票"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new CExtGroupBox(QStringLiteral("添加支票"), this);
    auto* fields = new QGridLayout(group);
    m_prefix = new CExtEdit(group);
    m_prefix->setObjectName(QStringLiteral("prefix"));
    LimitBytes(m_prefix, kMaxPrefixBytes);
    m_start = new CExtEdit(group);
    m_start->setObjectName(QStringLiteral("start"));
    // The pattern also matches an empty text, so the first number may be left out. It is kept as
    // text throughout, which preserves leading zeros such as in "00012345".
    m_start->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_start));
    // setMaxLength counts characters, but with digits only each is one byte, so the byte limit can
    // be used directly.
    m_start->setMaxLength(kMaxStartBytes);
    m_count = new CExtEdit(group);
    m_count->setObjectName(QStringLiteral("count"));
    // Limits the kind of characters but not the size of the number; OnOK checks the range.
    m_count->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_count));
    m_template = new CExtEdit(group);
    m_template->setObjectName(QStringLiteral("template"));
    m_template->setReadOnly(true);
    m_choose = new CExtButton(QStringLiteral("..."), group);
    m_up = new QToolButton(group);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(group);
    m_down->setArrowType(Qt::DownArrow);

    fields->addWidget(new QLabel(QStringLiteral("票据编号前缀:"), group), 0, 0);
    fields->addWidget(m_prefix, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("票据起始号码:"), group), 1, 0);
    fields->addWidget(m_start, 1, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("票据张数:"), group), 2, 0);
    fields->addWidget(m_count, 2, 1);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(m_up);
    spin->addWidget(m_down);
    fields->addLayout(spin, 2, 2);
    fields->addWidget(new QLabel(QStringLiteral("选择模板:"), group), 3, 0);
    fields->addWidget(m_template, 3, 1);
    fields->addWidget(m_choose, 3, 2);
    layout->addWidget(group);

    m_ok = AddOkCancelRow(*layout, QStringLiteral("添加"), QStringLiteral("取消"), *this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CAddChequeDlg::OnOK);
    connect(m_choose, &QPushButton::clicked, this, &CAddChequeDlg::OnChooseTemplate);
    connect(m_up, &QToolButton::clicked, this, [this] { OnSpin(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { OnSpin(-1); });
}

int CAddChequeDlg::DoModal()
{
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CAddChequeDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void CAddChequeDlg::OnInitDialog()
{
    m_initialised = true;
    m_count->setText(QStringLiteral("1"));
    // The template of the account's most recent cheque, when the register knows one.
    if (m_nAcctID != 0 && theDatabase.Open()) {
        // Falling ID order puts the newest cheque first. Its template name is shown as stored,
        // without the trimming SetTemplatePath does.
        m_template->setText(theDatabase.QueryValue(
            CSql(QStringLiteral("SELECT ChequeTempl FROM ChequeBook WHERE AcctID = ? ORDER BY ID DESC"), {m_nAcctID})));
    }
}

void CAddChequeDlg::OnChooseTemplate()
{
    CPickTemplateDlg dialog(this);
    // Cancelling, or confirming without a path, keeps the template shown so far.
    if (RunModal(dialog) == IDOK && !dialog.m_strPath.isEmpty())
        SetTemplatePath(dialog.m_strPath);
}

void CAddChequeDlg::SetTemplatePath(const QString& path)
{
    QString name = path;
    // Makes both kinds of separator alike, so "C:\bills\a.che" ends up as "a". Without any
    // separator lastIndexOf gives -1, and the mid call then starts at 0 and keeps the whole name.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.endsWith(kTemplateExtension, Qt::CaseInsensitive))
        name.chop(kTemplateExtension.size());
    m_template->setText(name);
}

void CAddChequeDlg::OnSpin(int step)
{
    // The clamp applies to the result, so after typing 3000 either arrow jumps to 500. At 0 the
    // down arrow stays at 0.
    const int value = std::clamp(TextToInt(m_count->text()) + step, 0, kMaxSpin);
    m_count->setText(QString::number(value));
}

void CAddChequeDlg::OnOK()
{
    const QString countText = m_count->text().trimmed();
    bool ok = false;
    // Parsing to 64 bits lets an oversized count such as 5000000000 reach the range check. An
    // empty text, or one too long even for that, clears ok and gets the same message.
    const qlonglong count = countText.toLongLong(&ok);
    if (!ok || count < 0 || count > kMaxCount) {
        ShowMessage(QStringLiteral("请输入一个在 0 和 %1 之间的整数。").arg(kMaxCount), QString(), MB_OK | MB_ICONWARNING,
                    this);
        m_count->setFocus();
        return;
    }
    // LimitBytes reacts only to typing, so a prefix put in by setText is measured here.
    if (Gb18030Length(m_prefix->text()) > kMaxPrefixBytes) {
        ShowMessage(QStringLiteral("票据编号前缀最多只能输入%1个字节（一个汉字占两个字节）。").arg(kMaxPrefixBytes),
                    QString(), MB_OK | MB_ICONWARNING, this);
        m_prefix->setFocus();
        return;
    }
    if (m_template->text().isEmpty()) {
        ShowMessage(kNoTemplate, QString(), MB_OK | MB_ICONWARNING, this);
        return;
    }
    // Reached only when nothing was refused, so a rejected click leaves the result members
    // unchanged.
    m_strPrefix = m_prefix->text();
    m_strStart = m_start->text();
    // The range check above keeps the value within 0 to 3000, so the cast loses nothing.
    m_nCount = int(count);
    m_strTemplate = m_template->text();
    done(IDOK);
}
