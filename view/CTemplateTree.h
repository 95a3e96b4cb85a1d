#pragma once
// The tree of the account set's bill templates: the folder 支票 and every
// folder and template file below it. Each item remembers the full path of its
// file or folder; whatever the tree does with files goes through these paths.
// Used in the template pane (a double click opens the template in the bill
// view) and inside bill choosers (m_bOpenInView false: a double click only
// reports the chosen template).

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

#include <memory>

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
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void AddEntries(const TemplateEntry& entry, QTreeWidgetItem* parent);
    void SetItemImages(QTreeWidgetItem* item, int image, int selectedImage);

    QHash<const QTreeWidgetItem*, QString> m_mapPaths;
    QSet<int> m_available;
};
