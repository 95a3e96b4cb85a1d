/*
 * Shows the stored summaries in a list box and carries each edit to the table first, then to the
 * box. The box is filled once, before the dialog first appears; later edits adjust single entries
 * instead of loading again. Adding and modifying share one path: AskNewText runs the edit dialog,
 * Exists asks the table whether the text is taken, and SummaryList does the write. When a step
 * fails or is cancelled, the handler returns before touching the box, so box and table stay in
 * step.
 */
#include "presetdata/CSummaryListDlg.h"

#include "controls/CExtButton.h"
#include "core/CAdoDatabase.h"
#include "platform/Messages.h"
#include "presetdata/CSummaryEditDlg.h"
#include "presetdata/SummaryList.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
const QString kNoDatabase = QStringLiteral("连接数据库错误");
}

CSummaryListDlg::CSummaryListDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("日记账摘要表"));
    auto* layout = new QHBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("list1004"));
    m_list->setMinimumSize(240, 260);
    layout->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    // Each row ties an object name and a caption to the member function its button calls, so a
    // further button of this kind needs just one more row. 退出 is built apart because it goes to
    // QDialog::reject and sits below the stretch.
    const struct {
        const char* name;
        const char* text;
        void (CSummaryListDlg::*handler)();
    } rows[] = {{"add", "增加", &CSummaryListDlg::OnAdd},
                {"modify", "修改", &CSummaryListDlg::OnModify},
                {"delete", "删除", &CSummaryListDlg::OnDelete}};
    for (const auto& r : rows) {
        auto* button = new CExtButton(QString::fromUtf8(r.text), this);
        button->setObjectName(QLatin1String(r.name));
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, r.handler);
    }
    buttons->addStretch();
    auto* exit = new CExtButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("exit"));
    buttons->addWidget(exit);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons);
}

int CSummaryListDlg::DoModal()
{
    // Filling the list here means a load error is reported before the window opens. showEvent
    // makes the same test for a dialog shown without DoModal, and the flag keeps the two from
    // loading twice.
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CSummaryListDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

int CSummaryListDlg::EntryCount() const { return m_list->count(); }

void CSummaryListDlg::OnInitDialog()
{
    // Set before the work, so a failed load is not tried again at the next show and a message box
    // opened below cannot lead to a second run. After a failure the list stays empty.
    m_initialised = true;
    m_list->clear();
    if (!theDatabase.IsOpen() && !theDatabase.Open()) {
        ShowMessage(kNoDatabase, QString(), MB_OK, this);
        return;
    }
    QString error;
    const std::optional<QStringList> texts = SummaryList::Load(&error);
    if (!texts) {
        ShowMessage(error, QString(), MB_OK | MB_ICONERROR, this);
        return;
    }
    m_list->addItems(*texts);
}

// Three outcomes: true for taken, false for free, and nullopt when opening the database or the
// query failed. Callers must test for nullopt first, since a failed query must not pass for a free
// text.
std::optional<bool> CSummaryListDlg::Exists(const QString& text)
{
    if (!theDatabase.IsOpen() && !theDatabase.Open()) {
        ShowMessage(QStringLiteral("数据库打开失败！"), QString(), MB_OK, this);
        return std::nullopt;
    }
    const std::optional<bool> exists = SummaryList::Exists(text);
    if (!exists)
        ShowMessage(theDatabase.GetLastError(), QString(), MB_OK | MB_ICONERROR, this);
    return exists;
}

// Cancel, a failed query and a taken text all come back as nullopt. Whatever needed saying has
// been said by then, so the callers simply return. A taken text closes the edit dialog; the user
// has to start the command again.
std::optional<QString> CSummaryListDlg::AskNewText(const QString& existsMessage)
{
    CSummaryEditDlg edit(this);
    if (RunModal(edit) != IDOK)
        return std::nullopt;
    const QString text = edit.Text();
    const std::optional<bool> exists = Exists(text);
    if (!exists)
        return std::nullopt;
    // The star matters: exists without it would tell whether the query was answered, not what the
    // answer was.
    if (*exists) {
        ShowMessage(existsMessage, QString(), MB_OK, this);
        return std::nullopt;
    }
    return text;
}

void CSummaryListDlg::OnAdd()
{
    const std::optional<QString> asked = AskNewText(QStringLiteral("此信息已存在"));
    if (!asked)
        return;
    const QString text = *asked;
    const SummaryList::Result added = SummaryList::Add(text);
    if (!added.ok) {
        ShowMessage(added.error, QString(), MB_OK | MB_ICONERROR, this);
        return;
    }
    m_list->addItem(text);
}

void CSummaryListDlg::OnDelete()
{
    QListWidgetItem* item = m_list->currentItem();
    // A list box can keep a current item that is not highlighted, so both are tested; otherwise an
    // entry the user does not see as chosen could be deleted.
    if (!item || !item->isSelected()) {
        ShowMessage(QStringLiteral("请选择要删除的数据"), QString(), MB_OK, this);
        return;
    }
    if (ShowMessage(QStringLiteral("确定要删除此数据吗？"), QStringLiteral("删除数据"), MB_OKCANCEL | MB_ICONWARNING, this) !=
        IDOK)
        return;
    // Copied before the loop below, which deletes the item this text comes from.
    const QString text = item->text();
    const SummaryList::Result removed = SummaryList::Remove(text);
    if (!removed.ok) {
        ShowMessage(removed.error, QString(), MB_OK | MB_ICONERROR, this);
        return;
    }
    // Every entry of that text left the table, so each leaves the list.
    for (int i = m_list->count() - 1; i >= 0; --i)
        if (m_list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            delete m_list->takeItem(i);
}

void CSummaryListDlg::OnModify()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        ShowMessage(QStringLiteral("请选择要修改的数据"), QString(), MB_OK, this);
        return;
    }
    if (ShowMessage(QStringLiteral("确定要修改此数据吗？"), QStringLiteral("修改数据"), MB_OKCANCEL | MB_ICONWARNING, this) !=
        IDOK)
        return;
    // The confirmation comes before the new text is asked for, and the edit dialog opens empty
    // instead of showing the old text.
    const std::optional<QString> asked = AskNewText(QStringLiteral("此摘要名已存在"));
    if (!asked)
        return;
    const QString text = *asked;
    // item still holds the old text here, which names the entry to change; it is overwritten only
    // after the table accepted the new one.
    const SummaryList::Result changed = SummaryList::Change(item->text(), text);
    if (!changed.ok) {
        ShowMessage(changed.error, QString(), MB_OK | MB_ICONERROR, this);
        return;
    }
    item->setText(text);
}
