#pragma once
// A pop-up menu built from a menu description whose commands show the 16 x 15
// images of a toolbar beside their texts, with check marks, embossed images of
// disabled commands and the accelerator texts of a level lined up in one column.
//
// A menu description is a QMenu the caller builds: each action's data is its
// command id, a sub-menu action is a pop-up, a separator a separator. The
// built menu has its own entries; choosing one triggers the description's
// action, and the description's enabled and checked states are taken over
// each time a level opens.

#include "platform/Geometry.h"

#include <QImage>
#include <QMenu>
#include <QPointer>

#include <memory>
#include <vector>

class Dc;
class CIconMenu;

// Menu item flags (the Windows values).
inline constexpr unsigned MF_GRAYED = 0x0001;
inline constexpr unsigned MF_CHECKED = 0x0008;
inline constexpr unsigned MF_POPUP = 0x0010;
inline constexpr unsigned MF_OWNERDRAW = 0x0100;
inline constexpr unsigned MF_SEPARATOR = 0x0800;

// An image strip of 16 x 15 images side by side and, for a toolbar, the
// command of each button in order (0 a separator). A plain bitmap lists no
// commands.
struct MenuImageSource {
    int m_nId = -1;
    QImage m_bitmap;
    std::vector<int> m_commands;
};

// One entry of a CIconMenu level.
struct CIconMenuItem {
    QString m_strText;           // as shown; accelerator text after a tab
    int m_nImageIndex = -1;      // image in m_imageList, -1 none
    int m_nSourceId = -1;        // id of the image source, -1 none
    unsigned m_nFlags = 0;       // MF_* of the entry
    int m_nCommandId = 0;
    CIconMenu* m_pSubMenu = nullptr;  // the pop-up of a pop-up entry
    QImage m_imageList;          // the image source's strip
    QAction* m_pAction = nullptr;        // the entry, owned by the menu
    QPointer<QAction> m_pDescription;    // the description's action it stands for
};

class CIconMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int kIconWidth = 16;
    static constexpr int kIconHeight = 15;

    explicit CIconMenu(QWidget* parent = nullptr);
    ~CIconMenu() override;

    // Builds the menu from a description; false for none. The top level stays
    // plain text (as a menu bar shows it); the pop-ups are owner-drawn.
    bool LoadMenu(const QMenu* resource);
    // Gives every command of the menu (at any depth) that has a button on the
    // toolbar that button's image; false when the toolbar has no bitmap.
    bool LoadToolbarIcons(const MenuImageSource& toolbar);
    // Finds the entry of a command in this menu or its pop-ups, appending one
    // to this level when there is none, and gives it an image from source;
    // a text replaces the entry's text.
    void SetItemIcon(const QString* text, int commandId, const MenuImageSource& source);
    // Appends an owner-drawn entry; command id 0 is a separator.
    void AppendItem(const QString& text, unsigned flags, int commandId, const MenuImageSource* source = nullptr);
    // Deletes the pop-ups and every entry.
    void DestroyMenu();

    // The entry of a command at any depth, null when none.
    CIconMenuItem* FindCommand(int commandId);
    const std::vector<std::unique_ptr<CIconMenuItem>>& Items() const { return m_arrMenuItems; }
    // The pop-up of a top-level entry, by position; null when it has none.
    CIconMenu* GetSubMenu(int position) const;

    // What the drawing of one entry depends on.
    struct ItemDraw {
        QString text;
        bool separator = false;
        bool checked = false;
        bool grayed = false;
        bool selected = false;
        QImage image;                  // the entry's own 16 x 15 image, null when none
        bool checkmarkBitmap = false;  // the entry brings its own check-mark bitmaps
    };
    // Size of an entry measured in dc's selected font.
    static CSize MeasureItem(Dc& dc, const QString& text, bool separator);
    void DrawItem(Dc& dc, const CRect& r, const ItemDraw& item) const;
    // The 7 x 7 tick with its top-left at (x, y).
    static void DrawTick(Dc& dc, int x, int y, COLORREF color);
    // Pads the part before the first tab with blanks until it is as wide as the
    // widest such part plus a blank, in dc's selected font.
    static QStringList AlignAccelerators(const QStringList& texts, Dc& dc);
    // The foreground of a disabled image in one colour, the rest transparent:
    // pixels of the mask colour (and, unless dibDisabled, white) are background.
    static QImage EmbossShape(const QImage& image, COLORREF mask, bool dibDisabled, COLORREF color);
    // An image with its mask-colour pixels transparent.
    static QImage MaskedImage(const QImage& image, COLORREF mask);

    // The entry being measured or drawn by the menu's style.
    const CIconMenuItem* StyledItem() const { return m_pStyledItem; }

    // Images for checked entries without an image of their own: image 0 not
    // selected, 1 selected.
    QImage m_pCheckImages;
    bool m_bSharedChecks = false;
    int m_nSelectedCheckId = -1;
    int m_nUnselectedCheckId = -1;
    int m_nIconWidth = kIconWidth;
    int m_nIconHeight = kIconHeight;
    COLORREF m_crMask = RGB(192, 192, 192);
    bool m_bUseMaskColour = false;
    bool m_bDibDisabled = false;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

private:
    void BuildLevel(const QMenu& description, CIconMenu& top);
    void AlignLevel();
    void TakeDescriptionStates();
    CIconMenuItem* FindItem(const QAction* action) const;
    COLORREF MaskColour() const;
    QImage ItemImage(const CIconMenuItem& item) const;

    std::vector<std::unique_ptr<CIconMenuItem>> m_arrMenuItems;
    std::vector<std::unique_ptr<CIconMenu>> m_arrSubMenus;
    std::unique_ptr<QStyle> m_pStyle;
    mutable const CIconMenuItem* m_pStyledItem = nullptr;

    friend class IconMenuStyle;
};
