#pragma once
// The tree of the account set's bill templates: the folder 支票 and every
// folder and template file below it. Each item remembers the full path of its
// file or folder; whatever the tree does with files goes through these paths.
// Used in the template pane (a double click opens the template in the bill
// view) and inside bill choosers (m_bOpenInView false: a double click only
// reports the chosen template).

#include <QHash>
#include <QIcon>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

#include <memory>

class QLabel;
class QMenu;
struct TemplateEntry;

class CTemplateTree : public QTreeWidget {
    Q_OBJECT

public:
    // Commands of the context menu.
    enum Command {
        ID_NEW_FOLDER = 32847,       // "新建文件夹"
        ID_NEW_BILL = 32848,         // "新建票据" (never shown)
        ID_OPEN = 32849,             // "打开"
        ID_DELETE = 32850,           // "删除"
        ID_RENAME = 32851,           // "重命名"
        ID_NEW_CHEQUE = 32928,       // "新建支票"
        ID_CREATE_SHORTCUT = 32930,  // "创建常用方式"
        ID_REFRESH = 33117,          // "刷新"
        ID_REMOVE_SHORTCUT = 33118,  // "删除常用方式"
        ID_IMPORT = 33163,           // "模版导入"
        ID_EXPORT = 33164,           // "模版导出"
        ID_UPLOAD = 33177,           // "模板上传" (network edition only)
        ID_DOWNLOAD = 33178,         // "模板下载" (network edition only)
    };
    // The bill view's command that "新建支票" passes on.
    static constexpr int ID_VIEW_NEW_CHEQUE = 32932;

    // Images of the items.
    enum Image { IMAGE_ROOT = 0, IMAGE_STACK = 1, IMAGE_FOLDER = 2, IMAGE_FOLDER_OPEN = 3, IMAGE_PAGE = 4,
                 IMAGE_PAGE_FOLDED = 5 };
    // Item data roles: the image and the selected image of an item.
    static constexpr int kImageRole = Qt::UserRole + 1;
    static constexpr int kSelectedImageRole = Qt::UserRole + 2;

    // The top-level branch of template shortcuts; its items count as folders.
    static inline const QString kShortcutBranchText = QStringLiteral("常用票据");

    explicit CTemplateTree(QWidget* parent = nullptr);
    ~CTemplateTree() override;

    // Empties the tree and fills it anew from the current account set's 支票
    // folder (created when missing): the bold root "支票", expanded.
    void ReloadTree();

    // An item with the text derived from path (TemplateItemText), the two
    // images, below parent (top level when null), after `after` (last when
    // null); remembers the path for it.
    QTreeWidgetItem* InsertFileItem(const QString& path, int image, int selectedImage, QTreeWidgetItem* parent,
                                    QTreeWidgetItem* after = nullptr);
    // The same with a given text.
    QTreeWidgetItem* InsertFolderItem(const QString& text, const QString& path, int image, int selectedImage,
                                      QTreeWidgetItem* parent, QTreeWidgetItem* after = nullptr);

    // The remembered path of an item; empty when it has none.
    QString GetItemPath(const QTreeWidgetItem* item) const;
    // True for the shortcut branch's text and for a path that names an existing folder.
    bool IsFolder(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* GetTopAncestor(QTreeWidgetItem* item) const;
    // The first top-level item with exactly this text.
    QTreeWidgetItem* FindTopItem(const QString& text) const;
    // An item whose remembered path equals path exactly (letter case counts).
    QTreeWidgetItem* FindItemByPath(const QString& path) const;
    // The first item, in tree order, with exactly this text.
    QTreeWidgetItem* FindItemByText(const QString& text) const;
    // The path of the nearest folder at or above the selected item; empty when
    // nothing is selected or no folder lies above it.
    QString GetSelectedFolder() const;
    QTreeWidgetItem* SelectedItem() const;
    void SelectItem(QTreeWidgetItem* item);

    // The selected template is reported (TemplateChosen) and, in the pane,
    // asked to open (OpenTemplateRequested). A folder does nothing.
    void OpenSelected();
    // A double click on the selected item, as the mouse gives it.
    void OnDoubleClick();

    // Whether the context menu's rules allow a command for item (null: nothing selected).
    bool IsCommandAllowed(int id, const QTreeWidgetItem* item) const;
    // Commands whose work is done elsewhere are shown disabled until the
    // owner says it handles them; "打开" and "刷新" are the tree's own.
    void SetCommandAvailable(int id, bool available);
    bool IsCommandAvailable(int id) const;
    // The file operations and the template server live above the view; each
    // registers its commands here (process-wide; a null handler removes one).
    // A registered command is available in every tree and runs its handler.
    using CommandHandler = std::function<bool(CTemplateTree& tree)>;
    static void SetCommandHandler(int id, CommandHandler handler);
    static bool HasCommandHandler(int id);

    // The one walk over the templates the tree shows, for the choosers that
    // offer template names: below every top-level item but the shortcut
    // branch, depth first in tree order, folders entered, every other item's
    // text; an item whose text equals except (exactly) is left out.
    QStringList TemplateTexts(const QString& except = QString()) const;
    // The context menu for the selected item: its commands in order, each
    // action's data the command id, disabled where a rule or a missing
    // handler says so. "新建票据" is not in it; upload and download follow,
    // after a separator, only when the program folder has a server.ini.
    std::unique_ptr<QMenu> CreateContextMenu();
    // Runs a command of the context menu; false when it did nothing.
    bool OnCommand(int id);

    // --- file operations ----------------------------------------------------------

    // Removes the item (and what lies below it) with their remembered paths.
    // With deleteFile, first deletes the file and the template's record
    // tables; false, and nothing changed, when the file cannot be deleted.
    bool DeleteItemAndFile(QTreeWidgetItem* item, bool deleteFile);
    // Deletes every template below the folder with its record tables, then
    // the folder's item and the folder itself (when it is empty by then).
    void DeleteFolderTree(QTreeWidgetItem* folder);
    // Copies the item's folder or file under newParent's folder by the item's
    // text, appending "1" while the name is taken there; inserts and returns
    // the new item. Null, after a message, when the copy cannot be made.
    QTreeWidgetItem* CopyItemTo(QTreeWidgetItem* item, QTreeWidgetItem* newParent, QTreeWidgetItem* after = nullptr);
    // The same for the item and everything below it; null when any copy failed.
    QTreeWidgetItem* CopyItemTree(QTreeWidgetItem* item, QTreeWidgetItem* newParent,
                                  QTreeWidgetItem* after = nullptr);
    // Called after each copied item; the tree's own version does nothing.
    virtual void OnItemCopied(QTreeWidgetItem* source, QTreeWidgetItem* copy);
    // Copies a file or a whole folder into targetFolder under its own name,
    // never over anything there: 0 on success, else kShellCopyTargetExists or
    // kShellCopyFailed.
    static constexpr int kShellCopyFailed = 1;
    static constexpr int kShellCopyTargetExists = 2;
    static int ShellCopy(const QString& source, const QString& targetFolder);
    // Asks for a folder (a dialog through RunModal): 0 with its path in
    // folder, -1 when the user cancels.
    static int BrowseForFolder(QString& folder);

    // The commands of the file operations, on the selected item.
    bool OnNewFolder();
    bool OnDelete();
    bool OnRenameStart();
    bool OnImport();
    bool OnExport();
    bool OnCreateShortcut();
    bool OnRemoveShortcut();
    // Copies the files into the folder of folderItem (never over a file
    // there), adds an item for each copy and selects it; one message names
    // the files that were not copied. Gives the number copied.
    int ImportFiles(const QStringList& files, QTreeWidgetItem* folderItem);
    // The end of a label edit on item with the editor's text, confirmed
    // (Enter, focus lost) or abandoned (Escape). True when the editor opens
    // again because the name was refused.
    bool OnEndLabelEdit(QTreeWidgetItem* item, const QString& text, bool confirmed);
    bool IsRenaming() const { return m_pRenameItem != nullptr; }
    bool IsLabelEditorOpen() const { return state() == EditingState; }

    // The settings group of the account set's shortcuts ("常用票据").
    static QString ShortcutGroup();
    // Adds a shortcut to the template of item below the shortcut branch (top
    // level while there is none) and stores it.
    QTreeWidgetItem* AddShortcut(QTreeWidgetItem* item);

    // --- drag and drop -------------------------------------------------------------

    // The item a drop of dragged over `under` would go to: a folder itself,
    // a template's parent; null when the place is not allowed (another
    // top-level branch, except a template over the shortcut branch).
    QTreeWidgetItem* DropTargetFor(QTreeWidgetItem* dragged, QTreeWidgetItem* under) const;
    // True when a drop does nothing: no target, the item itself, its parent
    // or a folder below it.
    bool IsDropIgnored(QTreeWidgetItem* dragged, QTreeWidgetItem* target) const;
    // Starts dragging item (top-level items are not dragged); false when not.
    bool BeginDrag(QTreeWidgetItem* item, const QPoint& globalPos);
    // The cursor moved to pos (viewport coordinates) while dragging.
    void DragMoveTo(const QPoint& pos, const QPoint& globalPos);
    // The left button went up: ends the drag and drops on the target; true
    // when the drop changed something.
    bool EndDrag();
    // Drops dragged on target: a shortcut after asking in the shortcut
    // branch, else a move. True when something changed.
    bool DropItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
    bool IsDragging() const { return m_bDragging; }
    QTreeWidgetItem* DropTarget() const { return m_hDropTarget; }

    // The template chosen by the last double click (chooser behaviour).
    QString m_strSelPath;
    // True in the pane; choosers set false before they fill the tree.
    bool m_bOpenInView = true;

Q_SIGNALS:
    // A template was chosen (the owner of a chooser reads it).
    void TemplateChosen(const QString& path);
    // The bill view should save the open bill and open this template.
    void OpenTemplateRequested(const QString& path);
    // A command for the bill view ("新建支票").
    void ViewCommandRequested(int id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The label editor's end: the text is taken here, the tree sets it itself.
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void AddEntries(const TemplateEntry& entry, QTreeWidgetItem* parent);
    void SetItemImages(QTreeWidgetItem* item, int image, int selectedImage);
    bool InShortcutBranch(QTreeWidgetItem* item) const;
    void ForgetPaths(QTreeWidgetItem* item);
    void RemoveFolderTree(QTreeWidgetItem* folder, bool dropRecords);
    bool RemoveItem(QTreeWidgetItem* item, bool deleteFile, bool dropRecords);
    bool MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
    bool RenameItem(QTreeWidgetItem* item, const QString& newName);
    void OpenLabelEditor(QTreeWidgetItem* item);
    void EndLabelEditing();
    void SetDropHighlight(QTreeWidgetItem* item);

    // Drag state.
    std::unique_ptr<QLabel> m_pDragImage;
    bool m_bDragging = false;
    QTreeWidgetItem* m_hDragItem = nullptr;
    QTreeWidgetItem* m_hDropTarget = nullptr;
    QTreeWidgetItem* m_hDropHighlight = nullptr;
    QBrush m_highlightSaved;
    QTreeWidgetItem* m_pPressItem = nullptr;
    QPoint m_ptPress;
    // Label editing of a rename.
    QTreeWidgetItem* m_pRenameItem = nullptr;
    QString m_strEditText;
    bool m_bEditCommitted = false;

    QHash<const QTreeWidgetItem*, QString> m_mapPaths;
    // The item pictures by (image, selected image), made once: the style's
    // icons are costly to ask for item by item.
    QHash<int, QIcon> m_itemIcons;
    QSet<int> m_available;
};
