#include "view/CShortBar.h"

#include "view/AccountSetRelativePath.h"
#include "view/ShortBarImages.h"

#include <QAction>
#include <QToolButton>

CShortBar::CShortBar(QWidget* parent) : CExtToolBar(QStringLiteral("快速选择栏"), parent)
{
    setObjectName(QStringLiteral("ShortBar"));
    setIconSize(QSize(kImageSize, kImageSize));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);

    QAction* customize = addAction(ShortBarImage(0), QStringLiteral("自定义"));
    customize->setData(kShortBarCustomizeCommand);
    customize->setProperty(kImageProperty, 0);
    customize->setToolTip(QStringLiteral("单击此处设置票据快速选择栏的内容"));
    connect(customize, &QAction::triggered, this, [this] { OnButtonClicked(kShortBarCustomizeCommand); });
    addSeparator();
    LoadButtons();
}

CShortBar::~CShortBar() = default;

void CShortBar::LoadButtons()
{
    for (QAction* action : m_billActions) {
        removeAction(action);
        delete action;
    }
    m_billActions.clear();
    m_listButtons = ReadShortBarButtons();
    for (const SHORTBARBUTTON& button : m_listButtons) {
        auto* action = new QAction(ShortBarImage(button.nImage), button.strShortName, this);
        action->setData(button.nCommand);
        action->setProperty(kImageProperty, button.nImage);
        action->setToolTip(ShortBarTooltip(button));
        action->setEnabled(button.nCommand <= kShortBarLastBillCommand);
        const int command = button.nCommand;
        connect(action, &QAction::triggered, this, [this, command] { OnButtonClicked(command); });
        addAction(action);
        m_billActions.append(action);
        if (auto* tool = qobject_cast<QToolButton*>(widgetForAction(action)))
            tool->setFixedSize(kButtonWidth, kButtonHeight);
    }
}

QAction* CShortBar::ActionOf(int command) const
{
    for (QAction* action : actions())
        if (!action->isSeparator() && action->data().toInt() == command)
            return action;
    return nullptr;
}

void CShortBar::OnButtonClicked(int command)
{
    if (command == kShortBarCustomizeCommand) {
        Q_EMIT CustomizeRequested();
        return;
    }
    if (command < kShortBarFirstBillCommand || command > kShortBarLastBillCommand)
        return;
    for (const SHORTBARBUTTON& button : m_listButtons)
        if (button.nCommand == command) {
            Q_EMIT OpenTemplateRequested(FromAccountSetRelative(button.strFile));
            return;
        }
}
