// The template tree as the account set's file manager for bill templates:
// folders, deleting, renaming, import, export, shortcuts and moving by drag and
// drop. Disk and items change together; deleting, renaming and moving a
// template keep its record tables in step, since they are found by its name.
#include "view/CTemplateTree.h"

#include "core/FileTree.h"
#include "core/Paths.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CNewFolderDlg.h"
#include "view/TemplateRecordHooks.h"
#include "view/TemplateTreeWalk.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSaveFile>

#include <vector>

namespace {

const QString kTemplateExtension = QStringLiteral(".che");
// Appending "1" to a taken name stops after this many tries: a name taken
// that often is not going to come free, and the name must stay a valid one.
constexpr int kMaxCopyNameTries = 64;
// The drag image's hot spot, relative to the image.
const QPoint kDragHotSpot(-15, -15);

QString OpenBillPath()
{
    const CChequeView* view = GetChequeView();
    return view ? view->GetDocument().GetPathName() : QString();
}

bool SamePath(const QString& a, const QString& b)
{
    return !a.isEmpty() && QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

// True when path lies inside folder (at any depth).
bool IsBelow(const QString& path, const QString& folder)
{
    return !path.isEmpty() && !folder.isEmpty()
           && QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + '/', Qt::CaseInsensitive);
}

// A name that would leave its folder or name none.
bool IsPathLikeName(const QString& name)
{
    return name.contains('/') || name.contains('\\') || name == QLatin1String(".") || name == QLatin1String("..");
}

// True when folder holds an entry of that name, letter case ignored.
bool HasEntry(const QString& folder, const QString& name)
{
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Copies a file to target, written whole or not at all; never over a file there.
bool CopyFileNoOverwrite(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return false;
    return out.flush() && out.commit();
}

void RemoveFolderIfEmpty(const QString& path)
{
    if (!path.isEmpty())
        QDir().rmdir(path);
}

} // namespace

// ---- helpers --------------------------------------------------------------------------------

bool CTemplateTree::InShortcutBranch(QTreeWidgetItem* item) const
{
    const QTreeWidgetItem* top = GetTopAncestor(item);
    return top && top->text(0) == kShortcutBranchText;
}

void CTemplateTree::ForgetPaths(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        ForgetPaths(item->child(i));
    m_mapPaths.remove(item);
    if (m_pRenameItem == item)
        m_pRenameItem = nullptr;
    if (m_pPressItem == item)
        m_pPressItem = nullptr;
}

QString CTemplateTree::ShortcutGroup()
{
    return RegistryGroup(GetAccountSetDir() + '/' + kShortcutBranchText);
}

// ---- delete ---------------------------------------------------------------------------------

bool CTemplateTree::DeleteItemAndFile(QTreeWidgetItem* item, bool deleteFile)
{
    return RemoveItem(item, deleteFile, deleteFile);
}

bool CTemplateTree::RemoveItem(QTreeWidgetItem* item, bool deleteFile, bool dropRecords)
{
    if (!item)
        return false;
    const QString path = GetItemPath(item);
    if (deleteFile) {
        // The print records go only with the template: a file that stays keeps them.
        if (!QFile::remove(path) && QFileInfo::exists(path)) {
            ShowMessage(QStringLiteral("删除文件失败：%1").arg(QDir::toNativeSeparators(path)),
                        QStringLiteral("删除文件"), MB_ICONERROR, this);
            return false;
        }
        if (dropRecords && GetTemplateRecordHooks().dropTables)
            GetTemplateRecordHooks().dropTables(path);
    }
    ForgetPaths(item);
    delete item;  // the tree's item; its children go with it
    return true;
}

void CTemplateTree::DeleteFolderTree(QTreeWidgetItem* folder) { RemoveFolderTree(folder, true); }

void CTemplateTree::RemoveFolderTree(QTreeWidgetItem* folder, bool dropRecords)
{
    if (!folder)
        return;
    // Children are taken from the end, so each removal leaves the rest in place.
    for (int i = folder->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* child = folder->child(i);
        if (IsFolder(child))
            RemoveFolderTree(child, dropRecords);
        else
            RemoveItem(child, true, dropRecords);
    }
    const QString path = GetItemPath(folder);
    RemoveItem(folder, false, false);
    RemoveFolderIfEmpty(path);
}

bool CTemplateTree::OnDelete()
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item || !item->parent())
        return false;
    if (InShortcutBranch(item)) {
        OpenRegistry()->remove(ShortcutGroup() + '/' + item->text(0));
        return DeleteItemAndFile(item, false);
    }
    const QString path = GetItemPath(item);
    const QString openBill = OpenBillPath();
    if (IsFolder(item)) {
        const QString caption = QStringLiteral("删除文件夹");
        if (IsBelow(openBill, path)) {
            ShowMessage(QStringLiteral("当前文件夹下有打开的票据，不能删除当前文件夹！"), caption, MB_ICONERROR, this);
            return false;
        }
        if (ShowMessage(QStringLiteral("确定删除该文件夹吗？\r注意：该文件夹下所有文件都将被删除!"), caption,
                        MB_ICONWARNING | MB_OKCANCEL, this)
            == IDCANCEL)
            return false;
        DeleteFolderTree(item);
        return true;
    }
    const QString caption = QStringLiteral("删除文件");
    if (SamePath(openBill, path)) {
        ShowMessage(QStringLiteral("当前票据正在打开状态，不能删除当前票据！"), caption, MB_ICONERROR, this);
        return false;
    }
    if (ShowMessage(QStringLiteral("确定要删除该文件吗？"), caption, MB_OKCANCEL, this) == IDCANCEL)
        return false;
    return DeleteItemAndFile(item, true);
}

// ---- new folder -------------------------------------------------------------------------------

bool CTemplateTree::OnNewFolder()
{
    CNewFolderDlg dialog(this);
    if (RunModal(dialog) != IDOK)
        return false;
    QTreeWidgetItem* item = SelectedItem();
    QTreeWidgetItem* parent = IsFolder(item) ? item : (item ? item->parent() : nullptr);
    if (!parent)
        parent = FindTopItem(kTemplateFolderName);
    if (!parent)
        return false;
    const QString name = dialog.m_strName;
    const QString caption;  // the program's title
    // The name makes a path: one that names no folder of its own is refused.
    if (name.isEmpty()) {
        ShowMessage(QStringLiteral("名称不能为空，请重新输入！"), caption, MB_ICONERROR, this);
        return false;
    }
    if (IsPathLikeName(name)) {
        ShowMessage(QStringLiteral("非法字符，请重新输入！"), caption, MB_ICONERROR, this);
        return false;
    }
    const QString parentPath = GetItemPath(parent);
    if (HasEntry(parentPath, name)) {
        ShowMessage(QStringLiteral("已有该文件夹"), caption, MB_OK, this);
        return false;
    }
    if (!QDir(parentPath).mkdir(name)) {
        ShowMessage(QStringLiteral("新建文件夹失败！"), caption, MB_ICONERROR, this);
        return false;
    }
    SelectItem(InsertFolderItem(name, parentPath + '/' + name, IMAGE_FOLDER, IMAGE_FOLDER_OPEN, parent));
    return true;
}

// ---- rename -----------------------------------------------------------------------------------

bool CTemplateTree::OnRenameStart()
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item || !item->parent())
        return false;
    if (!InShortcutBranch(item)) {
        const QString path = GetItemPath(item);
        const QString openBill = OpenBillPath();
        if (!IsFolder(item) && SamePath(openBill, path)) {
            ShowMessage(QStringLiteral("当前票据正在编辑状态，不能重命名当前票据！"), QStringLiteral("重命名文件"),
                        MB_ICONERROR, this);
            return false;
        }
        // The open bill's file would move away below the document.
        if (IsFolder(item) && IsBelow(openBill, path)) {
            ShowMessage(QStringLiteral("当前文件夹下有打开的票据，不能重命名当前文件夹！"), QStringLiteral("重命名文件夹"),
                        MB_ICONERROR, this);
            return false;
        }
    }
    OpenLabelEditor(item);
    return true;
}

void CTemplateTree::OpenLabelEditor(QTreeWidgetItem* item)
{
    m_pRenameItem = item;
    m_strEditText = item->text(0);
    m_bEditCommitted = false;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    SelectItem(item);
    editItem(item, 0);
}

void CTemplateTree::EndLabelEditing()
{
    if (m_pRenameItem)
        m_pRenameItem->setFlags(m_pRenameItem->flags() & ~Qt::ItemIsEditable);
    m_pRenameItem = nullptr;
}

void CTemplateTree::commitData(QWidget* editor)
{
    // The text is not written into the item: the end of the edit decides.
    if (const auto* line = qobject_cast<QLineEdit*>(editor)) {
        m_strEditText = line->text();
        m_bEditCommitted = true;
    }
}

void CTemplateTree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeWidgetItem* item = m_pRenameItem;
    const QString text = m_strEditText;
    const bool confirmed = m_bEditCommitted && hint != QAbstractItemDelegate::RevertModelCache;
    m_bEditCommitted = false;
    QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (item)
        OnEndLabelEdit(item, text, confirmed);
}

bool CTemplateTree::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text, bool confirmed)
{
    if (!item)
        return false;
    // Escape leaves the name as it was.
    if (!confirmed) {
        EndLabelEditing();
        return false;
    }
    const QString caption = QStringLiteral("重命名");
    const auto refuse = [&](const QString& message) {
        ShowMessage(message, caption, MB_ICONERROR, this);
        // The editor opens again once this edit has closed.
        m_pRenameItem = item;
        const QPersistentModelIndex index(indexFromItem(item));
        QMetaObject::invokeMethod(
            this,
            [this, index] {
                QTreeWidgetItem* again = index.isValid() ? itemFromIndex(index) : nullptr;
                if (again && again == m_pRenameItem)
                    OpenLabelEditor(again);
            },
            Qt::QueuedConnection);
        return true;
    };
    if (text.isEmpty())
        return refuse(QStringLiteral("名称不能为空，请重新输入！"));
    if (text.contains('.') || IsPathLikeName(text))
        return refuse(QStringLiteral("非法字符，请重新输入！"));
    const QString oldName = item->text(0);
    if (InShortcutBranch(item)) {
        auto registry = OpenRegistry();
        const QString group = ShortcutGroup() + '/';
        const QVariant data = registry->value(group + oldName);
        registry->remove(group + oldName);
        if (data.isValid())
            registry->setValue(group + text, data);
        item->setText(0, text);
        EndLabelEditing();
        return false;
    }
    const bool folder = IsFolder(item);
    if (folder) {
        QTreeWidgetItem* parent = item->parent();
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            QTreeWidgetItem* sibling = parent->child(i);
            if (sibling != item && IsFolder(sibling) && sibling->text(0).compare(text, Qt::CaseInsensitive) == 0)
                return refuse(QStringLiteral("重命名失败，已有该文件夹，请重新输入！"));
        }
    } else if (text.compare(oldName, Qt::CaseInsensitive) != 0) {
        // Template names are unique over every folder the tree shows.
        const QString root = GetItemPath(GetTopAncestor(item));
        if (FindFileInTree(root, text + kTemplateExtension))
            return refuse(QStringLiteral("重命名失败，已有该票据名，请重新输入！"));
    }
    RenameItem(item, text);
    EndLabelEditing();
    return false;
}

bool CTemplateTree::RenameItem(QTreeWidgetItem* item, const QString& newName)
{
    const bool folder = IsFolder(item);
    const QString oldPath = GetItemPath(item);
    const QString newPath = QFileInfo(oldPath).path() + '/' + newName + (folder ? QString() : kTemplateExtension);
    const QString caption = QStringLiteral("重命名");
    if (oldPath != newPath) {
        // The disk first: a name the disk refuses changes nothing at all.
        if (!QFile::rename(oldPath, newPath)) {
            ShowMessage(QStringLiteral("重命名失败，无法更改“%1”的名称！").arg(QFileInfo(oldPath).fileName()), caption,
                        MB_ICONERROR, this);
            return false;
        }
    }
    if (!folder && GetTemplateRecordHooks().renameRecord
        && !GetTemplateRecordHooks().renameRecord(GetTemplateTitle(oldPath), newName)) {
        if (oldPath != newPath)
            QFile::rename(newPath, oldPath);
        ShowMessage(QStringLiteral("重命名时操作数据库失败"), QString(), MB_OK, this);
        return false;
    }
    m_mapPaths.insert(item, newPath);
    if (folder) {
        // Everything below the folder now lies below its new path.
        const std::function<void(QTreeWidgetItem*)> follow = [&](QTreeWidgetItem* parent) {
            for (int i = 0; i < parent->childCount(); ++i) {
                QTreeWidgetItem* child = parent->child(i);
                const QString path = GetItemPath(child);
                if (path.startsWith(oldPath + '/'))
                    m_mapPaths.insert(child, newPath + path.mid(oldPath.size()));
                follow(child);
            }
        };
        follow(item);
    }
    item->setText(0, newName);
    return true;
}

// ---- copy -------------------------------------------------------------------------------------

void CTemplateTree::OnItemCopied(QTreeWidgetItem*, QTreeWidgetItem*) {}

QTreeWidgetItem* CTemplateTree::CopyItemTo(QTreeWidgetItem* item, QTreeWidgetItem* newParent, QTreeWidgetItem* after)
{
    if (!item || !newParent)
        return nullptr;
    const QString parentPath = GetItemPath(newParent);
    const bool folder = IsFolder(item);
    const QString extension = folder ? QString() : kTemplateExtension;
    QString base = parentPath + '/' + item->text(0);
    for (int tries = 1; QFileInfo::exists(base + extension) && tries < kMaxCopyNameTries; ++tries)
        base += '1';
    const QString target = base + extension;
    const bool copied = !QFileInfo::exists(target)
                        && (folder ? QDir().mkdir(target) : CopyFileNoOverwrite(GetItemPath(item), target));
    if (!copied) {
        ShowMessage(QStringLiteral("“%1”无法复制到“%2”！").arg(item->text(0), newParent->text(0)), QString(),
                    MB_ICONERROR, this);
        return nullptr;
    }
    QTreeWidgetItem* copy = folder ? InsertFileItem(target, IMAGE_FOLDER, IMAGE_FOLDER_OPEN, newParent, after)
                                   : InsertFileItem(target, IMAGE_PAGE, IMAGE_PAGE_FOLDED, newParent, after);
    OnItemCopied(item, copy);
    return copy;
}

QTreeWidgetItem* CTemplateTree::CopyItemTree(QTreeWidgetItem* item, QTreeWidgetItem* newParent,
                                             QTreeWidgetItem* after)
{
    QTreeWidgetItem* copy = CopyItemTo(item, newParent, after);
    if (!copy)
        return nullptr;
    for (int i = 0; i < item->childCount(); ++i) {
        if (!CopyItemTree(item->child(i), copy, nullptr)) {
            // Half a copy is taken back; its names may be the source's, so
            // the record tables stay.
            RemoveFolderTree(copy, false);
            return nullptr;
        }
    }
    return copy;
}

int CTemplateTree::ShellCopy(const QString& source, const QString& targetFolder)
{
    const QFileInfo info(source);
    if (source.isEmpty() || !info.exists() || !QFileInfo(targetFolder).isDir())
        return kShellCopyFailed;
    const QString target = QDir(targetFolder).filePath(info.fileName());
    if (QFileInfo::exists(target))
        return kShellCopyTargetExists;
    if (info.isDir())
        return CopyFolderTree(source, target) ? 0 : kShellCopyFailed;
    return CopyFileNoOverwrite(source, target) ? 0 : kShellCopyFailed;
}

int CTemplateTree::BrowseForFolder(QString& folder)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (RunModal(dialog) != IDOK)
        return -1;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || !QFileInfo(chosen.front()).isDir())
        return -1;
    folder = chosen.front();
    return 0;
}

// ---- import, export ---------------------------------------------------------------------------

bool CTemplateTree::OnImport()
{
    QTreeWidgetItem* item = SelectedItem();
    QTreeWidgetItem* folder = IsFolder(item) ? item : (item ? item->parent() : FindTopItem(kTemplateFolderName));
    if (!folder)
        return false;
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setNameFilter(QStringLiteral(".che (*.che)"));
    if (RunModal(dialog) != IDOK)
        return false;
    return ImportFiles(dialog.selectedFiles(), folder) > 0;
}

int CTemplateTree::ImportFiles(const QStringList& files, QTreeWidgetItem* folderItem)
{
    if (!folderItem)
        return 0;
    const QString folder = GetItemPath(folderItem);
    QStringList failed;
    int copied = 0;
    for (const QString& file : files) {
        const QString target = folder + '/' + QFileInfo(file).fileName();
        if (!CopyFileNoOverwrite(file, target)) {
            failed << QFileInfo(file).fileName();
            continue;
        }
        SelectItem(InsertFileItem(target, IMAGE_PAGE, IMAGE_PAGE_FOLDED, folderItem));
        ++copied;
    }
    if (!failed.isEmpty()) {
        ShowMessage(QStringLiteral("以下模版未能导入（目标文件夹中已有同名文件，或文件无法读取）：\n%1")
                        .arg(failed.join('\n')),
                    QString(), MB_ICONWARNING, this);
    } else if (copied > 0) {
        ShowMessage(QStringLiteral("模版导入成功!"), QString(), MB_OK, this);
    }
    return copied;
}

bool CTemplateTree::OnExport()
{
    QTreeWidgetItem* item = SelectedItem();
    const QString source = GetItemPath(item);
    if (source.isEmpty())
        return false;
    QString folder;
    if (BrowseForFolder(folder) != 0)
        return false;
    switch (ShellCopy(source, folder)) {
    case 0:
        ShowMessage(QStringLiteral("模板导出成功!"), QString(), MB_OK, this);
        return true;
    case kShellCopyTargetExists:
        ShowMessage(QStringLiteral("目标文件夹中已有“%1”，模板未导出！").arg(QFileInfo(source).fileName()), QString(),
                    MB_ICONERROR, this);
        return false;
    default:
        ShowMessage(QStringLiteral("模板导出失败！"), QString(), MB_ICONERROR, this);
        return false;
    }
}

// ---- shortcuts --------------------------------------------------------------------------------

QTreeWidgetItem* CTemplateTree::AddShortcut(QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    const QString path = GetItemPath(item);
    QTreeWidgetItem* shortcut =
        InsertFileItem(path, IMAGE_PAGE, IMAGE_PAGE_FOLDED, FindTopItem(kShortcutBranchText));
    OpenRegistry()->setValue(ShortcutGroup() + '/' + item->text(0), path);
    return shortcut;
}

bool CTemplateTree::OnCreateShortcut()
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item || IsFolder(item) || InShortcutBranch(item))
        return false;
    return AddShortcut(item) != nullptr;
}

bool CTemplateTree::OnRemoveShortcut()
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item || !InShortcutBranch(item) || IsFolder(item))
        return false;
    const QString name = item->text(0);
    DeleteItemAndFile(item, false);
    OpenRegistry()->remove(ShortcutGroup() + '/' + name);
    return true;
}

// ---- drag and drop ----------------------------------------------------------------------------

QTreeWidgetItem* CTemplateTree::DropTargetFor(QTreeWidgetItem* dragged, QTreeWidgetItem* under) const
{
    if (!dragged || !under)
        return nullptr;
    const QTreeWidgetItem* underTop = GetTopAncestor(under);
    if (underTop != GetTopAncestor(dragged)
        && !(!IsFolder(dragged) && underTop && underTop->text(0) == kShortcutBranchText))
        return nullptr;
    return IsFolder(under) ? under : under->parent();
}

bool CTemplateTree::IsDropIgnored(QTreeWidgetItem* dragged, QTreeWidgetItem* target) const
{
    if (!dragged || !target || target == dragged || target == dragged->parent())
        return true;
    for (QTreeWidgetItem* above = target->parent(); above; above = above->parent())
        if (above == dragged)
            return true;
    return false;
}

void CTemplateTree::SetDropHighlight(QTreeWidgetItem* item)
{
    if (m_hDropHighlight == item)
        return;
    if (m_hDropHighlight)
        m_hDropHighlight->setBackground(0, m_highlightSaved);
    m_hDropHighlight = item;
    if (item) {
        m_highlightSaved = item->background(0);
        item->setBackground(0, palette().brush(QPalette::Highlight));
    }
}

bool CTemplateTree::BeginDrag(QTreeWidgetItem* item, const QPoint& globalPos)
{
    if (!item || !item->parent() || m_bDragging)
        return false;
    m_hDragItem = item;
    m_hDropTarget = nullptr;
    m_pDragImage = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    m_pDragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pDragImage->setText(item->text(0));
    m_pDragImage->adjustSize();
    m_pDragImage->move(globalPos - kDragHotSpot);
    m_pDragImage->show();
    m_bDragging = true;
    grabMouse();
    return true;
}

void CTemplateTree::DragMoveTo(const QPoint& pos, const QPoint& globalPos)
{
    if (!m_bDragging)
        return;
    if (m_pDragImage)
        m_pDragImage->move(globalPos - kDragHotSpot);
    QTreeWidgetItem* under = itemAt(pos);
    if (!under)
        return;
    QTreeWidgetItem* target = DropTargetFor(m_hDragItem, under);
    SetDropHighlight(target ? target : m_hDragItem->parent());
    m_hDropTarget = target;
}

bool CTemplateTree::EndDrag()
{
    if (!m_bDragging)
        return false;
    m_bDragging = false;
    releaseMouse();
    m_pDragImage.reset();
    SetDropHighlight(nullptr);
    QTreeWidgetItem* dragged = m_hDragItem;
    QTreeWidgetItem* target = m_hDropTarget;
    m_hDragItem = m_hDropTarget = nullptr;
    if (IsDropIgnored(dragged, target))
        return false;
    return DropItem(dragged, target);
}

bool CTemplateTree::DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target)
{
    if (IsDropIgnored(dragged, target))
        return false;
    if (InShortcutBranch(target)) {
        if (IsFolder(dragged))
            return false;  // only templates have shortcuts
        if (ShowMessage(QStringLiteral("建立该票据的常用方式吗？"), QStringLiteral("建立常用票据"),
                        MB_ICONQUESTION | MB_OKCANCEL, this)
            != IDOK)
            return false;
        const QString path = GetItemPath(dragged);
        InsertFileItem(path, IMAGE_PAGE, IMAGE_PAGE_FOLDED, GetTopAncestor(target));
        OpenRegistry()->setValue(ShortcutGroup() + '/' + dragged->text(0), path);
        target->setExpanded(true);
        return true;
    }
    return MoveItem(dragged, target);
}

bool CTemplateTree::MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target)
{
    const QString path = GetItemPath(dragged);
    const QString openBill = OpenBillPath();
    const bool folder = IsFolder(dragged);
    // The open bill's file must stay where its document will save it.
    if (!folder && SamePath(openBill, path)) {
        ShowMessage(QStringLiteral("当前票据正在打开状态，不能移动当前票据！"), QStringLiteral("移动文件"),
                    MB_ICONERROR, this);
        return false;
    }
    if (folder && IsBelow(openBill, path)) {
        ShowMessage(QStringLiteral("当前文件夹下有打开的票据，不能移动当前文件夹！"), QStringLiteral("移动文件夹"),
                    MB_ICONERROR, this);
        return false;
    }
    target->setExpanded(true);
    QTreeWidgetItem* copy = CopyItemTree(dragged, target, nullptr);
    if (!copy)
        return false;
    // The moved templates keep their print records: an entry follows a name
    // that got a digit appended on the way.
    std::vector<std::pair<QString, QString>> renamed;
    bool recordsFollowed = true;
    const std::function<void(QTreeWidgetItem*, QTreeWidgetItem*)> follow = [&](QTreeWidgetItem* from,
                                                                                QTreeWidgetItem* to) {
        if (!recordsFollowed)
            return;
        if (!IsFolder(to)) {
            const QString oldName = GetTemplateTitle(GetItemPath(from));
            const QString newName = GetTemplateTitle(GetItemPath(to));
            if (oldName != newName && GetTemplateRecordHooks().renameRecord) {
                if (!GetTemplateRecordHooks().renameRecord(oldName, newName)) {
                    recordsFollowed = false;
                    return;
                }
                renamed.emplace_back(oldName, newName);
            }
        }
        for (int i = 0; i < from->childCount() && i < to->childCount(); ++i)
            follow(from->child(i), to->child(i));
    };
    follow(dragged, copy);
    if (!recordsFollowed) {
        for (auto it = renamed.rbegin(); it != renamed.rend(); ++it)
            GetTemplateRecordHooks().renameRecord(it->second, it->first);
        if (IsFolder(copy))
            RemoveFolderTree(copy, false);
        else
            RemoveItem(copy, true, false);
        ShowMessage(QStringLiteral("重命名时操作数据库失败"), QString(), MB_OK, this);
        return false;
    }
    if (folder)
        RemoveFolderTree(dragged, false);
    else
        RemoveItem(dragged, true, false);
    SelectItem(copy);
    return true;
}

// ---- mouse and keys ---------------------------------------------------------------------------

void CTemplateTree::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_bDragging) {
        DragMoveTo(pos, event->globalPosition().toPoint());
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && m_pPressItem && !m_pRenameItem
        && (pos - m_ptPress).manhattanLength() >= QApplication::startDragDistance()) {
        QTreeWidgetItem* item = m_pPressItem;
        m_pPressItem = nullptr;
        if (BeginDrag(item, event->globalPosition().toPoint())) {
            DragMoveTo(pos, event->globalPosition().toPoint());
            return;
        }
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CTemplateTree::mouseReleaseEvent(QMouseEvent* event)
{
    m_pPressItem = nullptr;
    if (m_bDragging && event->button() == Qt::LeftButton) {
        EndDrag();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void CTemplateTree::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 && !m_pRenameItem && IsCommandAllowed(ID_RENAME, SelectedItem())) {
        OnCommand(ID_RENAME);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
