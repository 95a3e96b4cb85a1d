#pragma once
// "快速选择栏": one large button per favourite bill template of the account
// set (ShortBar.INI); a click asks for that template to be opened. The first
// button "自定义" asks for the customising dialog. At most 20 bill buttons
// work; any further button is shown disabled.

#include "controls/CExtToolBar.h"
#include "view/ShortBarFile.h"

#include <vector>

class QAction;

class CShortBar : public CExtToolBar {
    Q_OBJECT

public:
    static constexpr int kControlId = 114;
    static constexpr int kImageSize = 32;
    static constexpr int kButtonWidth = 72;
    static constexpr int kButtonHeight = 52;
    // Property of each button's action: its image number in the icon strip.
    static constexpr const char* kImageProperty = "shortBarImage";

    explicit CShortBar(QWidget* parent = nullptr);
    ~CShortBar() override;

    // Rebuilds the bill buttons from ShortBar.INI of the current account set.
    void LoadButtons();
    // A click on the button of that command.
    void OnButtonClicked(int command);

    const std::vector<SHORTBARBUTTON>& Buttons() const { return m_listButtons; }
    // The action of a command's button; null when there is none.
    QAction* ActionOf(int command) const;

Q_SIGNALS:
    // A bill button: the template to open (full path); the receiver saves the open bill first.
    void OpenTemplateRequested(const QString& path);
    // "自定义": the customising dialog is to run; LoadButtons after it wrote the file.
    void CustomizeRequested();

private:
    std::vector<SHORTBARBUTTON> m_listButtons;
    QList<QAction*> m_billActions;  // owned by the bar
};
