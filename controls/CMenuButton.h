#pragma once
// A push button with a right-pointing arrow that drops a menu under itself
// and returns the command chosen there: the export and import buttons of
// the record, cheque-book and preset-data windows.

#include "platform/Geometry.h"

#include <QPushButton>

#include <memory>

class Dc;
class QMenu;

class CMenuButton : public QPushButton {
    Q_OBJECT

public:
    // The menus the buttons drop.
    static constexpr int kExportMenu = 168;
    static constexpr int kImportMenu = 323;
    static constexpr int ID_EXPORT_TEXT = 32832;
    static constexpr int ID_FILE_EXCEL = 32833;        // export and import
    static constexpr int ID_FILE_DATABASE = 32834;     // export and import
    static constexpr int ID_EXPORT_GRIDLET = 32901;
    static constexpr int ID_IMPORT_CHEQUEBOOK = 33101;
    static constexpr int kFocusInset = 3;

    explicit CMenuButton(QWidget* parent = nullptr);
    explicit CMenuButton(const QString& text, QWidget* parent = nullptr);
    ~CMenuButton() override;

    // A menu of the program's resources: a menu whose first pop-up holds
    // the entries, each action's data its command id; null for an unknown id.
    static std::unique_ptr<QMenu> LoadMenuResource(int menuId);

    // Shows the first pop-up of the menu at the button's bottom-left corner
    // and returns the command chosen, 0 when the menu was dismissed (or the
    // id names no menu).
    int PopupMenu(int menuId);

    // The arrow: four vertical lines in colour, 7, 5, 3 and 1 pixels long,
    // about the middle of item.
    static void DrawArrow(Dc& dc, const CRect& item, COLORREF colour);

protected:
    void paintEvent(QPaintEvent* event) override;
};
