#include "view/CTemplateTree.h"

#include "view/StyleIcons.h"
#include "view/TemplateTreeWalk.h"

#include "core/ConnectionSettings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

namespace {

struct MenuCommand {
    int id;
    const char* text;
};
// The context menu in order; 0 is the separator.
constexpr MenuCommand kMenuCommands[] = {
    {CTemplateTree::ID_NEW_FOLDER, "新建文件夹"},
    {CTemplateTree::ID_NEW_CHEQUE, "新建支票"},
    {CTemplateTree::ID_CREATE_SHORTCUT, "创建常用方式"},
    {CTemplateTree::ID_REMOVE_SHORTCUT, "删除常用方式"},
    {0, nullptr},
    {CTemplateTree::ID_OPEN, "打开"},
    {CTemplateTree::ID_DELETE, "删除"},
    {CTemplateTree::ID_RENAME, "重命名"},
    {CTemplateTree::ID_REFRESH, "刷新"},
    {CTemplateTree::ID_IMPORT, "模版导入"},
    {CTemplateTree::ID_EXPORT, "模版导出"},
};
// Offered, after a separator, only in the network edition.
constexpr MenuCommand kServerCommands[] = {
    {CTemplateTree::ID_UPLOAD, "模板上传"},
    {CTemplateTree::ID_DOWNLOAD, "模板下载"},
};

// The six pictures of the items, from the desktop's style.
QIcon ImageIcon(int image)
{
    switch (image) {
    case CTemplateTree::IMAGE_ROOT:
    case CTemplateTree::IMAGE_STACK:
        return StyleIcon(QStyle::SP_DirHomeIcon);
    case CTemplateTree::IMAGE_FOLDER:
        return StyleIcon(QStyle::SP_DirClosedIcon);
    case CTemplateTree::IMAGE_FOLDER_OPEN:
        return StyleIcon(QStyle::SP_DirOpenIcon);
    default:
        return StyleIcon(QStyle::SP_FileIcon);
    }
}

} // namespace

CTemplateTree::CTemplateTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);  // labels are edited only while a rename runs
    setIconSize(QSize(16, 16));
    m_available = {ID_OPEN,   ID_REFRESH, ID_NEW_FOLDER, ID_DELETE,          ID_RENAME,
                   ID_IMPORT, ID_EXPORT,  ID_CREATE_SHORTCUT, ID_REMOVE_SHORTCUT};
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        SelectItem(item);
        OnDoubleClick();
    });
}

CTemplateTree::~CTemplateTree() = default;

void CTemplateTree::ReloadTree()
{
    // Items of the old content are gone: no drag or rename refers to them.
    m_pRenameItem = nullptr;
    m_pPressItem = nullptr;
    m_hDragItem = m_hDropTarget = m_hDropHighlight = nullptr;
    clear();
    m_mapPaths.clear();
    const QString folder = EnsureTemplateFolder();
    QTreeWidgetItem* root = InsertFolderItem(kTemplateFolderName, folder, IMAGE_ROOT, IMAGE_ROOT, nullptr);
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);
    AddEntries(WalkTemplateFolder(folder), root);
    root->setExpanded(true);
}

void CTemplateTree::AddEntries(const TemplateEntry& entry, QTreeWidgetItem* parent)
{
    for (const TemplateEntry& child : entry.children) {
        QTreeWidgetItem* item = child.folder
                                    ? InsertFileItem(child.path, IMAGE_FOLDER, IMAGE_FOLDER_OPEN, parent)
                                    : InsertFileItem(child.path, IMAGE_PAGE, IMAGE_PAGE_FOLDED, parent);
        AddEntries(child, item);
    }
}

void CTemplateTree::SetItemImages(QTreeWidgetItem* item, int image, int selectedImage)
{
    const int key = image * 64 + selectedImage;
    auto known = m_itemIcons.constFind(key);
    if (known == m_itemIcons.constEnd()) {
        const QIcon normal = ImageIcon(image);
        const QIcon selected = ImageIcon(selectedImage);
        QIcon icon;
        for (const QSize size : normal.availableSizes())
            icon.addPixmap(normal.pixmap(size), QIcon::Normal);
        for (const QSize size : selected.availableSizes())
            icon.addPixmap(selected.pixmap(size), QIcon::Selected);
        known = m_itemIcons.insert(key, icon.isNull() ? normal : icon);
    }
    item->setIcon(0, *known);
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selectedImage);
}

QTreeWidgetItem* CTemplateTree::InsertFileItem(const QString& path, int image, int selectedImage,
                                               QTreeWidgetItem* parent, QTreeWidgetItem* after)
{
    return InsertFolderItem(TemplateItemText(path), path, image, selectedImage, parent, after);
}

QTreeWidgetItem* CTemplateTree::InsertFolderItem(const QString& text, const QString& path, int image,
                                                 int selectedImage, QTreeWidgetItem* parent, QTreeWidgetItem* after)
{
    auto* item = new QTreeWidgetItem(QStringList{text});  // owned by the tree
    SetItemImages(item, image, selectedImage);
    if (parent) {
        const int at = after ? parent->indexOfChild(after) + 1 : parent->childCount();
        parent->insertChild(at > 0 ? at : parent->childCount(), item);
    } else {
        const int at = after ? indexOfTopLevelItem(after) + 1 : topLevelItemCount();
        insertTopLevelItem(at > 0 ? at : topLevelItemCount(), item);
    }
    m_mapPaths.insert(item, path);
    return item;
}

QString CTemplateTree::GetItemPath(const QTreeWidgetItem* item) const { return m_mapPaths.value(item); }

bool CTemplateTree::IsFolder(const QTreeWidgetItem* item) const
{
    if (!item)
        return false;
    if (item->text(0).compare(kShortcutBranchText, Qt::CaseInsensitive) == 0)
        return true;
    const QString path = GetItemPath(item);
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QTreeWidgetItem* CTemplateTree::GetTopAncestor(QTreeWidgetItem* item) const
{
    while (item && item->parent())
        item = item->parent();
    return item;
}

QTreeWidgetItem* CTemplateTree::FindTopItem(const QString& text) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->text(0) == text)
            return topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* CTemplateTree::FindItemByPath(const QString& path) const
{
    for (auto it = m_mapPaths.cbegin(); it != m_mapPaths.cend(); ++it)
        if (it.value() == path)
            return const_cast<QTreeWidgetItem*>(it.key());
    return nullptr;
}

QTreeWidgetItem* CTemplateTree::FindItemByText(const QString& text) const
{
    for (QTreeWidgetItemIterator it(const_cast<CTemplateTree*>(this)); *it; ++it)
        if (m_mapPaths.contains(*it) && (*it)->text(0) == text)
            return *it;
    return nullptr;
}

QTreeWidgetItem* CTemplateTree::SelectedItem() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

void CTemplateTree::SelectItem(QTreeWidgetItem* item)
{
    if (!item) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

QString CTemplateTree::GetSelectedFolder() const
{
    for (QTreeWidgetItem* item = SelectedItem(); item; item = item->parent())
        if (IsFolder(item))
            return GetItemPath(item);
    return QString();
}

void CTemplateTree::OpenSelected()
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item || IsFolder(item))
        return;
    m_strSelPath = GetItemPath(item);
    Q_EMIT TemplateChosen(m_strSelPath);
    Q_EMIT OpenTemplateRequested(m_strSelPath);
}

void CTemplateTree::OnDoubleClick()
{
    if (m_bOpenInView) {
        OpenSelected();
        return;
    }
    QTreeWidgetItem* item = SelectedItem();
    if (item && !IsFolder(item)) {
        m_strSelPath = GetItemPath(item);
        Q_EMIT TemplateChosen(m_strSelPath);
    }
}

bool CTemplateTree::IsCommandAllowed(int id, const QTreeWidgetItem* item) const
{
    // Nothing selected reads as a top-level template outside the shortcut branch.
    const QTreeWidgetItem* top = GetTopAncestor(const_cast<QTreeWidgetItem*>(item));
    const bool inShortcuts = top && top->text(0) == kShortcutBranchText;
    const bool isTemplate = !IsFolder(item);
    const bool topLevel = !item || !item->parent();
    switch (id) {
    case ID_NEW_FOLDER:
    case ID_IMPORT:
    case ID_EXPORT:
        return !inShortcuts;
    case ID_CREATE_SHORTCUT:
        return isTemplate && !inShortcuts;
    case ID_REMOVE_SHORTCUT:
        return isTemplate && inShortcuts;
    case ID_UPLOAD:
        return item && isTemplate && !inShortcuts;
    case ID_DOWNLOAD:
        return item && !inShortcuts;
    case ID_DELETE:
    case ID_RENAME:
        return !topLevel;
    case ID_NEW_CHEQUE:
    case ID_OPEN:
    case ID_REFRESH:
        return true;
    default:
        return false;
    }
}

void CTemplateTree::SetCommandAvailable(int id, bool available)
{
    if (available)
        m_available.insert(id);
    else
        m_available.remove(id);
}

namespace {
QHash<int, CTemplateTree::CommandHandler>& Handlers()
{
    static QHash<int, CTemplateTree::CommandHandler> handlers;
    return handlers;
}
} // namespace

void CTemplateTree::SetCommandHandler(int id, CommandHandler handler)
{
    if (handler)
        Handlers().insert(id, std::move(handler));
    else
        Handlers().remove(id);
}

bool CTemplateTree::HasCommandHandler(int id) { return Handlers().contains(id); }

bool CTemplateTree::IsCommandAvailable(int id) const { return m_available.contains(id) || HasCommandHandler(id); }

QStringList CTemplateTree::TemplateTexts(const QString& except) const
{
    QStringList texts;
    const std::function<void(const QTreeWidgetItem*)> walk = [&](const QTreeWidgetItem* item) {
        for (int i = 0; i < item->childCount(); ++i) {
            const QTreeWidgetItem* child = item->child(i);
            if (IsFolder(child))
                walk(child);
            else if (child->text(0) != except)
                texts.append(child->text(0));
        }
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->text(0) != kShortcutBranchText)
            walk(topLevelItem(i));
    return texts;
}

std::unique_ptr<QMenu> CTemplateTree::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    QTreeWidgetItem* item = SelectedItem();
    const auto add = [&](const MenuCommand& command) {
        QAction* action = menu->addAction(QString::fromUtf8(command.text));
        action->setData(command.id);
        action->setEnabled(IsCommandAllowed(command.id, item) && IsCommandAvailable(command.id));
    };
    for (const MenuCommand& command : kMenuCommands) {
        if (command.id == 0)
            menu->addSeparator();
        else
            add(command);
    }
    // The program folder's server.ini makes the network edition.
    if (QFileInfo::exists(ServerIniPath())) {
        menu->addSeparator();
        for (const MenuCommand& command : kServerCommands)
            add(command);
    }
    return menu;
}

bool CTemplateTree::OnCommand(int id)
{
    if (!IsCommandAvailable(id))
        return false;
    QTreeWidgetItem* item = SelectedItem();
    if (!IsCommandAllowed(id, item))
        return false;
    switch (id) {
    case ID_OPEN:
        if (!item)
            return false;
        if (IsFolder(item)) {
            item->setExpanded(!item->isExpanded());
            return true;
        }
        Q_EMIT OpenTemplateRequested(GetItemPath(item));
        return true;
    case ID_REFRESH:
        ReloadTree();
        return true;
    case ID_NEW_CHEQUE:
        Q_EMIT ViewCommandRequested(ID_VIEW_NEW_CHEQUE);
        return true;
    case ID_NEW_FOLDER:
        return OnNewFolder();
    case ID_DELETE:
        return OnDelete();
    case ID_RENAME:
        return OnRenameStart();
    case ID_IMPORT:
        return OnImport();
    case ID_EXPORT:
        return OnExport();
    case ID_CREATE_SHORTCUT:
        return OnCreateShortcut();
    case ID_REMOVE_SHORTCUT:
        return OnRemoveShortcut();
    default: {
        // The handler may reload the tree: it is taken out of the table first.
        const CommandHandler handler = Handlers().value(id);
        return handler && handler(*this);
    }
    }
}

void CTemplateTree::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        SelectItem(itemAt(event->position().toPoint()));
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pPressItem = itemAt(event->position().toPoint());
        m_ptPress = event->position().toPoint();
    }
    QTreeWidget::mousePressEvent(event);
}

void CTemplateTree::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    if (QAction* chosen = menu->exec(event->globalPos()))
        OnCommand(chosen->data().toInt());
}
