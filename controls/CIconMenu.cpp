/*
 * Builds a menu from a description QMenu and draws its pop-up entries by hand, with an image or
 * tick beside the text. Every level keeps CIconMenuItem records in step with its QMenu actions,
 * and the top menu owns all the pop-ups built from the description, however deep. When Qt measures
 * or paints an entry, initStyleOption notes its record, and IconMenuStyle takes that to
 * MeasureItem or DrawItem. States come from the description just before a menu shows, and a chosen
 * command triggers its source action in return. Icons are set after LoadMenu, which discards
 * earlier entries.
 */
#include "controls/CIconMenu.h"

#include "controls/SystemLook.h"
#include "platform/Dc.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

using namespace SystemLook;

namespace {

// Image column of an entry: a 20 x 19 box holding the 16 x 15 image 2 pixels in.
constexpr int kImagePadding = 4;        // box height beyond the image
constexpr int kImageBoxWidth = 20;
constexpr int kImageInset = 2;
// The box covers x 0 to 19, so column 20 stays as a gap between it and the highlight.
constexpr int kHighlightFromX = 21;     // an entry with an image is highlighted right of its box
constexpr int kTextLeft = 25;
constexpr int kAcceleratorRightGap = 16;
constexpr int kDotSize = 6;

// Toolbar bitmaps are drawn on light grey, which the desktop maps to the button face.
constexpr COLORREF kMappedButtonFace = RGB(192, 192, 192);
constexpr COLORREF kMappedHighlight = RGB(255, 255, 255);

// The tick, row by row from the top: the set pixels' x.
const std::vector<std::vector<int>> kTickRows = {
    {6}, {5, 6}, {0, 4, 5, 6}, {0, 1, 3, 4, 5}, {0, 1, 2, 3, 4}, {1, 2, 3}, {2},
};

// Cuts one image out of a strip of images laid side by side. One that does not fit wholly gives a
// null image: a strip 48 wide holds indexes 0 to 2, as index 3 would need 48 + 16 = 64.
QImage ImageAt(const QImage& strip, int index)
{
    if (strip.isNull() || index < 0)
        return QImage();
    const int x = index * CIconMenu::kIconWidth;
    if (x + CIconMenu::kIconWidth > strip.width())
        return QImage();
    return strip.copy(x, 0, CIconMenu::kIconWidth, CIconMenu::kIconHeight);
}

void DrawImageAt(Dc& dc, int x, int y, const QImage& image)
{
    if (!image.isNull())
        dc.DrawImage(CRect(x, y, x + image.width(), y + image.height()), image);
}

} // namespace

// Draws the owner-drawn entries of a CIconMenu; the top level and everything
// else is left to the desktop's style.
class IconMenuStyle : public QProxyStyle {
public:
    // The style option does not name the action, so the entry comes from the menu's StyledItem().
    // Without a record, or without MF_OWNERDRAW, the base style measures the entry.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const auto* menu = qobject_cast<const CIconMenu*>(widget);
        const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const CIconMenuItem* item = menu ? menu->StyledItem() : nullptr;
        if (type != CT_MenuItem || !mi || !item || !(item->m_nFlags & MF_OWNERDRAW))
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        Dc& dc = Dc::ScreenDc();
        // The screen Dc is shared, so its font is put back after measuring. A text 60 wide gives
        // 60 + 2 * 16 + 1 = 93, and a check mark of 15 makes that 93 + 15 - 1 = 107.
        const LOGFONT old = dc.SelectFont(MenuFont());
        const CSize s = CIconMenu::MeasureItem(dc, item->m_strText, mi->menuItemType == QStyleOptionMenuItem::Separator);
        dc.SelectFont(old);
        // The desktop widens an owner-drawn entry by a check mark's width.
        return QSize(s.cx + GetSystemMetrics(SM_CXMENUCHECK) - 1, s.cy);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* menu = qobject_cast<const CIconMenu*>(widget);
        const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const CIconMenuItem* item = menu ? menu->StyledItem() : nullptr;
        if (element != CE_MenuItem || !mi || !item || !(item->m_nFlags & MF_OWNERDRAW)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        CIconMenu::ItemDraw d;
        d.text = item->m_strText;
        d.separator = mi->menuItemType == QStyleOptionMenuItem::Separator;
        d.checked = mi->checked;
        d.grayed = !(mi->state & State_Enabled);
        d.selected = (mi->state & State_Selected) && !d.separator;
        d.image = menu->ItemImage(*item);
        {
            // The inner block ends this Dc before the arrow is painted with the same painter. The
            // arrow has to come last, or the entry's background fill would cover it.
            Dc dc(*painter);
            dc.SelectFont(MenuFont());
            menu->DrawItem(dc, CRect::FromQRect(mi->rect), d);
        }
        if (mi->menuItemType == QStyleOptionMenuItem::SubMenu) {
            // The desktop marks an entry that opens a pop-up with an arrow.
            QStyleOption arrow(*option);
            // A row 20 high gets an arrow box of 10 x 10, placed 5 below the top and so centred in
            // height.
            const int side = mi->rect.height() / 2;
            arrow.rect = QRect(mi->rect.right() - side, mi->rect.top() + side / 2, side, side);
            QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
        }
    }
};

CIconMenu::CIconMenu(QWidget* parent) : QMenu(parent), m_pStyle(std::make_unique<IconMenuStyle>())
{
    // setStyle does not take ownership, so m_pStyle keeps the style alive for as long as the menu
    // uses it.
    setStyle(m_pStyle.get());
    connect(this, &QMenu::aboutToShow, this, &CIconMenu::TakeDescriptionStates);
}

CIconMenu::~CIconMenu()
{
    DestroyMenu();
    // Members die before the QMenu base does, so the widget must let go of the style here, or the
    // base destructor would run with a pointer to a deleted one.
    setStyle(nullptr);
}

// QMenu calls this for an action right before it asks the style about it, which makes the noted
// record the current one. An action without a record gives null, and the desktop's look is used.
void CIconMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    m_pStyledItem = FindItem(action);
}

CIconMenuItem* CIconMenu::FindItem(const QAction* action) const
{
    for (const auto& item : m_arrMenuItems)
        if (item->m_pAction == action)
            return item.get();
    return nullptr;
}

bool CIconMenu::LoadMenu(const QMenu* resource)
{
    // Tested before DestroyMenu, so a null resource leaves the present entries as they are.
    if (!resource)
        return false;
    DestroyMenu();
    setTitle(resource->title());
    BuildLevel(*resource, *this);
    // A menu bar shows the top level as ordinary text; only the pop-ups are drawn here.
    for (const auto& item : m_arrMenuItems)
        item->m_nFlags &= ~MF_OWNERDRAW;
    return true;
}

// Copies one level of the description and, by recursion, the pop-ups below it. Every pop-up goes
// into top's list, whatever its depth, and its entry only refers to it.
void CIconMenu::BuildLevel(const QMenu& description, CIconMenu& top)
{
    for (QAction* source : description.actions()) {
        if (source->isSeparator()) {
            AppendItem(QString(), MF_SEPARATOR, 0);
            continue;
        }
        unsigned flags = 0;
        if (!source->isEnabled())
            flags |= MF_GRAYED;
        if (source->isChecked())
            flags |= MF_CHECKED;
        if (QMenu* popup = source->menu()) {
            auto sub = std::make_unique<CIconMenu>();
            // Pop-ups share the top menu's check images.
            sub->m_pCheckImages = top.m_pCheckImages;
            sub->m_bSharedChecks = true;
            sub->m_nSelectedCheckId = top.m_nSelectedCheckId;
            sub->m_nUnselectedCheckId = top.m_nUnselectedCheckId;
            sub->setTitle(source->text());
            // The deeper levels are built before this pop-up is stored, so top.m_arrSubMenus holds
            // it after its own children. DestroyMenu relies on that order.
            sub->BuildLevel(*popup, top);
            // The command id is 0 here, and only MF_POPUP keeps AppendItem from making a separator
            // of it.
            AppendItem(source->text(), flags | MF_POPUP, 0);
            CIconMenuItem& entry = *m_arrMenuItems.back();
            entry.m_pSubMenu = sub.get();
            entry.m_pAction->setMenu(sub.get());
            entry.m_pDescription = source;
            top.m_arrSubMenus.push_back(std::move(sub));
            continue;
        }
        // The action's data must hold a non-zero number: toInt gives 0 for missing data, and
        // AppendItem turns id 0 into a separator.
        AppendItem(source->text(), flags, source->data().toInt());
        CIconMenuItem& entry = *m_arrMenuItems.back();
        entry.m_pDescription = source;
        // Needed for entries that are unchecked now, since TakeDescriptionStates passes the tick
        // on only to checkable ones.
        entry.m_pAction->setCheckable(source->isCheckable());
        // With source as the context object, Qt drops the connection when source is deleted.
        connect(entry.m_pAction, &QAction::triggered, source, [source] { source->trigger(); });
    }
    AlignLevel();
}

// Runs once the whole level is known, since its widest text sets the padding for the others.
// texts[i] belongs to m_arrMenuItems[i], so separators stay in the list with their empty text.
void CIconMenu::AlignLevel()
{
    QStringList texts;
    for (const auto& item : m_arrMenuItems)
        texts << item->m_strText;
    Dc& dc = Dc::ScreenDc();
    const LOGFONT old = dc.SelectFont(MenuFont());
    texts = AlignAccelerators(texts, dc);
    dc.SelectFont(old);
    for (std::size_t i = 0; i < m_arrMenuItems.size(); ++i) {
        m_arrMenuItems[i]->m_strText = texts[int(i)];
        if (!m_arrMenuItems[i]->m_pAction->isSeparator())
            m_arrMenuItems[i]->m_pAction->setText(texts[int(i)]);
    }
}

// Pads the part before the tab with spaces until it reaches the widest one plus a space. With
// letters 7 wide and spaces 4, "Save as" is 46 and the goal 50: it gets one space, and "Open" at
// 28 gets six, ending at 52. Texts without a tab count towards the widest but are returned
// unchanged.
QStringList CIconMenu::AlignAccelerators(const QStringList& texts, Dc& dc)
{
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, dc.GetTextExtent(text.section('\t', 0, 0) + ' ').cx);
    QStringList out;
    for (const QString& text : texts) {
        const int tab = text.indexOf('\t');
        if (tab < 0) {
            out << text;
            continue;
        }
        QString head = text.left(tab);
        while (dc.GetTextExtent(head).cx < widest)
            head += ' ';
        out << head + text.mid(tab);
    }
    return out;
}

// Runs at each aboutToShow, so changes made to the description while the menu was closed appear
// when it opens. Entries without a description, such as separators, keep their own state.
void CIconMenu::TakeDescriptionStates()
{
    for (const auto& item : m_arrMenuItems) {
        if (!item->m_pDescription)
            continue;
        item->m_pAction->setEnabled(item->m_pDescription->isEnabled());
        item->m_pAction->setVisible(item->m_pDescription->isVisible());
        if (item->m_pAction->isCheckable())
            item->m_pAction->setChecked(item->m_pDescription->isChecked());
    }
}

// Adds a record and its action together, which keeps both lists in the same order. Id 0 without
// MF_POPUP means a separator, whatever the text. The record is marked owner-drawn; LoadMenu takes
// that mark off the top level afterwards.
void CIconMenu::AppendItem(const QString& text, unsigned flags, int commandId, const MenuImageSource* source)
{
    auto item = std::make_unique<CIconMenuItem>();
    item->m_strText = text;
    item->m_nCommandId = commandId;
    item->m_nFlags = flags | MF_OWNERDRAW;
    if (commandId == 0 && !(flags & MF_POPUP)) {
        item->m_nFlags |= MF_SEPARATOR;
        item->m_pAction = addSeparator();
    } else {
        item->m_pAction = addAction(text);
        item->m_pAction->setData(commandId);
        item->m_pAction->setEnabled(!(flags & MF_GRAYED));
        if (flags & MF_CHECKED) {
            // Qt ignores setChecked on an action that is not checkable, so this has to come first.
            item->m_pAction->setCheckable(true);
            item->m_pAction->setChecked(true);
        }
    }
    if (source) {
        item->m_nSourceId = source->m_nId;
        item->m_nImageIndex = 0;
        item->m_imageList = source->m_bitmap;
    }
    m_arrMenuItems.push_back(std::move(item));
}

// Searches in menu order and goes down into a pop-up before trying the next entry, so the first
// match wins if an id occurs twice. Separators are passed over, although their id is 0.
CIconMenuItem* CIconMenu::FindCommand(int commandId)
{
    for (const auto& item : m_arrMenuItems) {
        if (item->m_pSubMenu) {
            if (CIconMenuItem* found = item->m_pSubMenu->FindCommand(commandId))
                return found;
        } else if (!(item->m_nFlags & MF_SEPARATOR) && item->m_nCommandId == commandId) {
            return item.get();
        }
    }
    return nullptr;
}

// The position counts separators and plain commands too. Null comes back for a position out of
// range and for an entry that opens no pop-up.
CIconMenu* CIconMenu::GetSubMenu(int position) const
{
    if (position < 0 || position >= int(m_arrMenuItems.size()))
        return nullptr;
    return m_arrMenuItems[std::size_t(position)]->m_pSubMenu;
}

void CIconMenu::SetItemIcon(const QString* text, int commandId, const MenuImageSource& source)
{
    CIconMenuItem* item = FindCommand(commandId);
    // An unknown command is added at the end of this level, not in a pop-up.
    if (!item) {
        AppendItem(text ? *text : QString(), 0, commandId);
        item = m_arrMenuItems.back().get();
    }
    if (text) {
        item->m_strText = *text;
        item->m_pAction->setText(*text);
    }
    item->m_nSourceId = source.m_nId;
    // The button's image on a toolbar; a plain bitmap holds one image.
    int index = 0;
    // Counts only the real buttons, as a separator (0) has no image in the bitmap. With commands
    // 100, 0, 200, 300, command 300 gets index 2. A command that is not listed, or an empty list,
    // gives index 0.
    int image = 0;
    for (int command : source.m_commands) {
        if (command == 0)
            continue;
        if (command == commandId) {
            index = image > 0 ? image : 0;
            break;
        }
        ++image;
    }
    item->m_nImageIndex = index;
    item->m_imageList = source.m_bitmap;
    // LoadMenu clears this flag on top-level entries; without it the style would leave the entry
    // to the desktop and the image would not be drawn.
    item->m_nFlags |= MF_OWNERDRAW;
    update();
}

bool CIconMenu::LoadToolbarIcons(const MenuImageSource& toolbar)
{
    if (toolbar.m_bitmap.isNull())
        return false;
    // The FindCommand test matters: for a button with no entry in the menu, SetItemIcon would
    // append a new one. The result is true even when no button matches.
    for (int command : toolbar.m_commands)
        if (command != 0 && FindCommand(command))
            SetItemIcon(nullptr, command, toolbar);
    return true;
}

void CIconMenu::DestroyMenu()
{
    // Taken from the back, a pop-up goes before the deeper ones it refers to, as BuildLevel stored
    // those first.
    while (!m_arrSubMenus.empty())
        m_arrSubMenus.pop_back();
    m_arrMenuItems.clear();
    if (!m_bSharedChecks)
        m_pCheckImages = QImage();
    // It pointed into the records just cleared, so it must not survive them.
    m_pStyledItem = nullptr;
    clear();
}

COLORREF CIconMenu::MaskColour() const { return m_bUseMaskColour ? m_crMask : kMappedButtonFace; }

QImage CIconMenu::ItemImage(const CIconMenuItem& item) const
{
    if (item.m_nSourceId < 0)
        return QImage();
    return ImageAt(item.m_imageList, item.m_nImageIndex);
}

// Returns a copy in which pixels of the mask colour are fully transparent. ARGB32 supplies the
// alpha channel, and the colour is rebuilt with RGB() because COLORREF and QRgb order their
// channels differently.
QImage CIconMenu::MaskedImage(const QImage& image, COLORREF mask)
{
    if (image.isNull())
        return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == mask)
                line[x] = 0;
    }
    return out;
}

// Makes a one-colour silhouette: background becomes transparent and all else takes the ink. White
// counts as background too unless dibDisabled is set. Every pixel is written, so the new image
// needs no clearing first.
QImage CIconMenu::EmbossShape(const QImage& image, COLORREF mask, bool dibDisabled, COLORREF color)
{
    if (image.isNull())
        return image;
    QImage out(image.size(), QImage::Format_ARGB32);
    const QRgb ink = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const COLORREF c = RGB(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
            const bool background = c == mask || (!dibDisabled && c == kMappedHighlight);
            line[x] = background ? 0 : ink;
        }
    }
    return out;
}

// With a menu height of 20, a separator is 10 high and a text entry 20; below 19 the image box (15
// + 4) sets the height instead.
CSize CIconMenu::MeasureItem(Dc& dc, const QString& text, bool separator)
{
    const int menuHeight = GetSystemMetrics(SM_CYMENU);
    if (separator)
        return CSize(0, menuHeight / 2);
    return CSize(dc.GetTextExtent(text).cx + 2 * kIconWidth + 1, std::max(menuHeight, kIconHeight + kImagePadding));
}

void CIconMenu::DrawTick(Dc& dc, int x, int y, COLORREF color)
{
    for (std::size_t row = 0; row < kTickRows.size(); ++row)
        for (int px : kTickRows[row])
            dc.FillSolidRect(x + px, y + int(row), 1, 1, color);
}

// Draws in layers: highlight or menu colour first, then the image column, then the text. The image
// column shows the entry's own image, else a check image, else a tick or dot if the entry is
// checked.
void CIconMenu::DrawItem(Dc& dc, const CRect& r, const ItemDraw& item) const
{
    const COLORREF menuColour = GetSysColor(COLOR_MENU);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);

    if (item.separator) {
        // An etched line across the middle: shadow above, highlight below.
        const int y = r.top + r.Height() / 2;
        dc.FillSolidRect(CRect(r.left, y, r.right, y + 1), shadow);
        dc.FillSolidRect(CRect(r.left, y + 1, r.right, y + 2), highlight);
        return;
    }

    // Centres the 19 pixel box in the row: a height of 25 gives (25 - 19) / 2 = 3. A lower row
    // gives 0, so the box never starts above the entry.
    const int g = std::max(0, (r.Height() - kIconHeight - kImagePadding) / 2);
    const CRect box(r.left, r.top + g, r.left + kImageBoxWidth, r.top + g + kIconHeight + kImagePadding);
    const CPoint pos(r.left + kImageInset, r.top + g + kImageInset);

    const bool hasImage = !item.image.isNull();
    // Check images stand in for the tick only on a checked entry without its own image. If only
    // the selected id is set, they appear under the highlight and the drawn tick is used
    // otherwise.
    const bool useCheckImages = item.checked && !hasImage && !m_pCheckImages.isNull()
                                && ((item.selected && m_nSelectedCheckId > 0) || m_nUnselectedCheckId > 0);

    COLORREF textColour = GetSysColor(COLOR_MENUTEXT);
    if (!item.selected) {
        dc.FillSolidRect(r, menuColour);
    } else {
        CRect fill = r;
        // Whatever fills the image column paints its own background, so the highlight starts right
        // of it; a plain entry is highlighted over its full width.
        if (hasImage || useCheckImages || item.checked)
            fill.left = r.left + kHighlightFromX;
        dc.FillSolidRect(fill, GetSysColor(COLOR_HIGHLIGHT));
        textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }

    if (hasImage || useCheckImages) {
        // This ring lies directly around the 16 x 15 image. The greyed branch fills the image area
        // alone and needs it; the others paint the whole box again.
        dc.FrameRect(CRect(r.left + 1, r.top + g + 1, r.left + kImageBoxWidth - 1, r.top + g + kIconHeight + 3),
                     DcBrush::Solid(menuColour));
        if (useCheckImages) {
            dc.FillSolidRect(box, menuColour);
            DrawImageAt(dc, pos.x, pos.y, MaskedImage(ImageAt(m_pCheckImages, item.selected ? 1 : 0), MaskColour()));
        } else if (item.grayed) {
            dc.FillSolidRect(pos.x, pos.y, kIconWidth, kIconHeight, GetSysColor(COLOR_BTNFACE));
            // The highlight copy goes down first, one pixel right and down, so that the shadow
            // copy on top leaves just its rim showing.
            DrawImageAt(dc, pos.x + 1, pos.y + 1, EmbossShape(item.image, MaskColour(), m_bDibDisabled, highlight));
            DrawImageAt(dc, pos.x, pos.y, EmbossShape(item.image, MaskColour(), m_bDibDisabled, shadow));
        } else if (item.selected) {
            dc.FillSolidRect(box, menuColour);
            // Dark on the left and top looks pressed in, which marks a checked entry; the reverse
            // looks raised.
            if (item.checked)
                dc.Draw3dRect(box, shadow, highlight);
            else
                dc.Draw3dRect(box, highlight, shadow);
            DrawImageAt(dc, pos.x, pos.y, MaskedImage(item.image, MaskColour()));
        } else {
            if (item.checked) {
                dc.FillSolidRect(box, GetSysColor(COLOR_3DLIGHT));
                dc.Draw3dRect(box, shadow, highlight);
            } else {
                dc.FillSolidRect(box, menuColour);
            }
            DrawImageAt(dc, pos.x, pos.y, MaskedImage(item.image, MaskColour()));
        }
    } else if (item.checked) {
        const CRect check(r.left + 1, r.top + g + 2, r.left + 17, r.top + g + 17);
        dc.FillSolidRect(check, item.selected ? menuColour : GetSysColor(COLOR_3DLIGHT));
        dc.Draw3dRect(check, shadow, highlight);
        // The mark sits on the square's own light fill even in a selected entry, so it keeps the
        // normal text colour rather than the highlighted one.
        const COLORREF mark = GetSysColor(COLOR_MENUTEXT);
        if (item.checkmarkBitmap) {
            const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 0, mark});
            const DcBrush oldBrush = dc.SelectBrush(DcBrush::Solid(mark));
            dc.Ellipse(check.left + 5, check.top + 4, check.left + 5 + kDotSize, check.top + 4 + kDotSize);
            dc.SelectPen(oldPen);
            dc.SelectBrush(oldBrush);
        } else {
            DrawTick(dc, check.left + 4, check.top + 4, mark);
        }
    }

    if (item.text.isEmpty())
        return;
    // The text is cut at the first tab and the accelerator taken after the last, so in "A\tB\tC"
    // the middle part is not drawn.
    const int tab = item.text.indexOf('\t');
    const QString head = tab < 0 ? item.text : item.text.left(tab);
    const QString accelerator = tab < 0 ? QString() : item.text.mid(item.text.lastIndexOf('\t') + 1);
    // Top and bottom both move up by one, which keeps the height and centres the text one pixel
    // higher.
    const CRect textRect(r.left + kTextLeft, r.top - 1, r.right, r.bottom - 1);
    const CRect accelRect(textRect.left, textRect.top, r.right - kAcceleratorRightGap, textRect.bottom);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    auto drawParts = [&](const CRect& t, const CRect& a, COLORREF colour) {
        dc.SetTextColor(colour);
        dc.DrawText(head, t, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        if (tab >= 0)
            dc.DrawText(accelerator, a, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    };
    // Over the highlight the engraved pair is left out, and greyed text is drawn once in the menu
    // colour.
    if (item.grayed && !item.selected) {
        // Engraved: a highlight copy one pixel down and right, the grey text on top.
        CRect t = textRect, a = accelRect;
        t.OffsetRect(1, 1);
        a.OffsetRect(1, 1);
        drawParts(t, a, highlight);
        drawParts(textRect, accelRect, GetSysColor(COLOR_GRAYTEXT));
    } else {
        drawParts(textRect, accelRect, item.grayed ? menuColour : textColour);
    }
    dc.SetBkMode(oldMode);
}
