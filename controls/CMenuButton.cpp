#include "controls/CMenuButton.h"

#include "controls/SystemLook.h"
#include "platform/Dc.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

struct MenuEntry {
    int menu;
    int command;
    const char* text;
};

constexpr int kArrowLines = 4;

// The entries of the menus, in order.
const MenuEntry kMenuEntries[] = {
    {CMenuButton::kExportMenu, CMenuButton::ID_EXPORT_TEXT, "文本文件(&T)..."},
    {CMenuButton::kExportMenu, CMenuButton::ID_FILE_EXCEL, "Excel文件(&E)..."},
    {CMenuButton::kExportMenu, CMenuButton::ID_EXPORT_GRIDLET, "Gridlet文件(&C)..."},
    {CMenuButton::kExportMenu, CMenuButton::ID_FILE_DATABASE, "数据库文件(&D)..."},
    {CMenuButton::kImportMenu, CMenuButton::ID_FILE_EXCEL, "Excel文件(E)..."},
    {CMenuButton::kImportMenu, CMenuButton::ID_FILE_DATABASE, "数据库文件(D)..."},
    {CMenuButton::kImportMenu, CMenuButton::ID_IMPORT_CHEQUEBOOK, "3.X支票簿(Z)..."},
};

const char* PopupTitle(int menuId)
{
    switch (menuId) {
    case CMenuButton::kExportMenu: return "MENU BUTTON";
    case CMenuButton::kImportMenu: return "IMPORTBUTTON";
    default: return nullptr;
    }
}

} // namespace

CMenuButton::CMenuButton(QWidget* parent)
    : QPushButton(parent)
{
}

CMenuButton::CMenuButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

CMenuButton::~CMenuButton() = default;

std::unique_ptr<QMenu> CMenuButton::LoadMenuResource(int menuId)
{
    const char* title = PopupTitle(menuId);
    if (!title)
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    QMenu* popup = menu->addMenu(QString::fromUtf8(title));   // owned by menu
    for (const MenuEntry& entry : kMenuEntries)
        if (entry.menu == menuId)
            popup->addAction(QString::fromUtf8(entry.text))->setData(entry.command);
    return menu;
}

int CMenuButton::PopupMenu(int menuId)
{
    const std::unique_ptr<QMenu> menu = LoadMenuResource(menuId);
    if (!menu)
        return 0;
    QMenu* popup = menu->actions().constFirst()->menu();
    const QAction* chosen = popup->exec(mapToGlobal(QPoint(0, height())));
    return chosen ? chosen->data().toInt() : 0;
}

void CMenuButton::DrawArrow(Dc& dc, const CRect& item, COLORREF colour)
{
    const int w = item.Width();
    const int h = item.Height();
    const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 0, colour});
    for (int i = 0; i < kArrowLines; ++i) {
        const int x = item.left + w / 2 + i - 2;
        dc.MoveTo(x, item.top + h / 2 + i - 3);
        dc.LineTo(x, item.top + h / 2 - i + 4);
    }
    dc.SelectPen(oldPen);
}

void CMenuButton::paintEvent(QPaintEvent*)
{
    // The push-button face, pressed while held down; the arrow stands for
    // the caption.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    Dc dc(painter);
    const CRect item = CRect::FromQRect(rect());
    DrawArrow(dc, item,
              SystemLook::GetSysColor(isEnabled() ? SystemLook::COLOR_BTNTEXT : SystemLook::COLOR_GRAYTEXT));
    if (hasFocus()) {
        CRect focus = item;
        focus.DeflateRect(kFocusInset, kFocusInset);
        dc.DrawFocusRect(focus);
    }
}
