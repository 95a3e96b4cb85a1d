/*
 * Lists the opening items of one account and side, and puts each change through the same round: an
 * editor or a confirmation decides, the model carries the change out, and the list is loaded
 * again. The list widget only displays; its rows are rebuilt from the model at each refresh and
 * are never edited in place. Delete and modify find their record through the row ID stored with
 * the selected line. Menu, toolbar and double-click end in the same handlers.
 */
#include "journal/COpeningItemsDlg.h"

#include "journal/COpeningItemEditDlg.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The row ID is kept as data on column 0; the hidden ID column itself has no text.
constexpr int kIdRole = Qt::UserRole;
constexpr int kColumnWidth = 100;
// One heading for each Column value before kColumnCount, in the same order.
const char* const kHeaders[] = {"日期", "票据类型", "票据编号", "摘要", "借方", "贷方", "ID"};

// Takes a model result as it comes: an empty optional means success and shows nothing.
void ShowFailure(const std::optional<QString>& error, QWidget* parent)
{
    if (error)
        ShowMessage(*error, QString(), MB_ICONERROR, parent);
}
} // namespace

COpeningItemsDlg::COpeningItemsDlg(int accountId, int side, QWidget* parent)
    : CExtDialog(parent), m_model(accountId, side)
{
    setObjectName(QStringLiteral("COpeningItemsDlg"));
    setWindowTitle(m_model.Caption());
    auto* layout = new QVBoxLayout(this);
    m_bars = std::make_unique<DialogBars>(this, layout);
    QMenu* edit = m_bars->AddMenu(QStringLiteral("编辑"));
    m_bars->AddCommand(edit, ID_ADD_ITEM, QStringLiteral("添加..."), [this] { OnAddItem(); });
    m_bars->AddCommand(edit, ID_DELETE_ITEM, QStringLiteral("删除"), [this] { OnDeleteItem(); });
    m_bars->AddCommand(edit, ID_MODIFY_ITEM, QStringLiteral("修改"), [this] { OnModifyItem(); });
    m_bars->AddCommand(edit, ID_CLOSE, QStringLiteral("关闭"), [this] { done(IDCANCEL); });
    m_bars->CreateBars();
    // The buttons carry just an ID and a caption; the handlers are the ones given to AddCommand
    // under the same IDs.
    m_bars->AddButton(ID_ADD_ITEM, QStringLiteral("添加"));
    m_bars->AddButton(ID_DELETE_ITEM, QStringLiteral("删除"));
    m_bars->AddButton(ID_MODIFY_ITEM, QStringLiteral("修改"));
    m_bars->AddSeparator();
    m_bars->AddButton(ID_CLOSE, QStringLiteral("关闭"));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("itemList"));
    m_list->setColumnCount(kColumnCount);
    QStringList headers;
    for (const char* h : kHeaders)
        headers << QString::fromUtf8(h);
    m_list->setHeaderLabels(headers);
    for (int c = 0; c < kColumnCount; ++c) {
        m_list->setColumnWidth(c, kColumnWidth);
        m_list->headerItem()->setTextAlignment(c, c == kDate ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    }
    m_list->setColumnHidden(kId, true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    // Room for the six visible columns and a little over: 100 * 6 + 20 = 620 wide.
    m_list->setMinimumSize(kColumnWidth * 6 + 20, 260);
    layout->addWidget(m_list, 1);
    // The clicked item is not passed on, because OnModifyItem works on the selection, which the
    // double-click has already set.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnModifyItem(); });
}

COpeningItemsDlg::~COpeningItemsDlg() = default;

void COpeningItemsDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void COpeningItemsDlg::OnInitDialog()
{
    // Lets a caller fill the list before showing the dialog without a second load at the show.
    if (m_initialised)
        return;
    m_initialised = true;
    RefreshItems();
}

void COpeningItemsDlg::RefreshItems()
{
    // The error is held back until the list has been rebuilt from whatever rows the model has, so
    // that list and model agree after a failed read too.
    const std::optional<QString> error = m_model.Refresh();
    m_list->clear();
    for (const OpeningItemRow& row : m_model.Rows()) {
        // Giving m_list as parent appends the line and makes the list its owner; the clear above
        // deletes the old lines.
        auto* item = new QTreeWidgetItem(m_list, QStringList{row.date, row.chequeType, row.chequeId, row.summary, row.debit,
                                                             row.credit, QString()});
        item->setData(0, kIdRole, row.id);
        item->setTextAlignment(kDebit, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(kCredit, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (error)
        ShowMessage(*error, QString(), MB_OK, this);
}

int COpeningItemsDlg::CurrentItemId() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? 0 : selected.first()->data(0, kIdRole).toInt();
}

void COpeningItemsDlg::OnAddItem()
{
    OpeningItem item;
    // Today is just a starting value; the editor's own range ends before the account's start date.
    item.date = CurrentDateTime().date();
    COpeningItemEditDlg editor(item, m_model.StartDate(), m_model.Types(), this);
    if (RunModal(editor) != IDOK)
        return;
    // The list is loaded again after a failure as well, so it shows what is stored and not what
    // was attempted.
    ShowFailure(m_model.Add(editor.Item()), this);
    RefreshItems();
}

void COpeningItemsDlg::OnDeleteItem()
{
    // Nothing selected: nothing to delete.
    const int id = CurrentItemId();
    if (id <= 0)
        return;
    if (ShowMessage(QStringLiteral("删除确认"), QStringLiteral("提示"), MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    ShowFailure(m_model.Delete(id), this);
    RefreshItems();
}

void COpeningItemsDlg::OnModifyItem()
{
    const int id = CurrentItemId();
    if (id <= 0)
        return;
    // Read afresh by ID, because the list holds display text and not the item's values. An empty
    // result ends the command with nothing changed.
    const std::optional<OpeningItem> item = OpeningItemsModel::Read(id);
    if (!item)
        return;
    COpeningItemEditDlg editor(*item, m_model.StartDate(), m_model.Types(), this);
    if (RunModal(editor) != IDOK)
        return;
    ShowFailure(m_model.Modify(id, editor.Item()), this);
    RefreshItems();
}
