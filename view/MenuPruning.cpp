#include "view/MenuPruning.h"

#include "core/OnlineUpdateBinding.h"
#include "core/Paths.h"
#include "platform/Profile.h"
#include "view/CommandIds.h"
#include "view/CommandRights.h"

#include <QFileInfo>

using namespace Cmd;

namespace {

MenuNode Item(const QString& text, int id) { return MenuNode{text, id, {}}; }
MenuNode Separator() { return MenuNode{}; }
MenuNode Popup(const QString& text, std::vector<MenuNode> items) { return MenuNode{text, 0, std::move(items)}; }

MenuNode ZoomPopup()
{
    return Popup(QStringLiteral("显示比例"),
                 {Item(QStringLiteral("300%"), ID_ZOOM_300), Item(QStringLiteral("200%"), ID_ZOOM_200),
                  Item(QStringLiteral("150%"), ID_ZOOM_150), Item(QStringLiteral("100%"), ID_ZOOM_100),
                  Item(QStringLiteral("90%"), ID_ZOOM_90), Item(QStringLiteral("80%"), ID_ZOOM_80),
                  Item(QStringLiteral("50%"), ID_ZOOM_50), Item(QStringLiteral("20%"), ID_ZOOM_20),
                  Item(QStringLiteral("整页"), ID_ZOOM_WHOLE_PAGE)});
}

bool DeleteIn(std::vector<MenuNode>& items, int commandId)
{
    bool found = false;
    for (auto it = items.begin(); it != items.end();) {
        if (it->id == commandId) {
            it = items.erase(it);
            found = true;
            continue;
        }
        found = DeleteIn(it->items, commandId) || found;
        ++it;
    }
    return found;
}

const MenuNode* FindIn(const std::vector<MenuNode>& items, int commandId)
{
    for (const MenuNode& node : items) {
        if (node.id == commandId && commandId != 0)
            return &node;
        if (const MenuNode* inner = FindIn(node.items, commandId))
            return inner;
    }
    return nullptr;
}

void CollectIn(const std::vector<MenuNode>& items, std::vector<int>& ids)
{
    for (const MenuNode& node : items) {
        if (node.id != 0)
            ids.push_back(node.id);
        CollectIn(node.items, ids);
    }
}

// Deletes the entry at a position of a pop-up; out of range deletes nothing.
void DeleteAt(MenuModel& menu, std::size_t popup, std::size_t position)
{
    if (popup < menu.size() && position < menu[popup].items.size())
        menu[popup].items.erase(menu[popup].items.begin() + std::ptrdiff_t(position));
}

constexpr std::size_t kEditPopup = 1;      // "编辑(&E)" in the design menu
constexpr std::size_t kDesignPopup = 2;    // "设计(&S)" in the design menu
constexpr std::size_t kEditSeparatorAfterRedo = 2;

} // namespace

FrameSettings FrameSettings::Read(const QString& appFolder)
{
    const QString dll = appFolder + '/' + kSettingsFile;
    const QString switches = appFolder + '/' + kSwitchesFile;
    FrameSettings s;
    s.serviceProviderPage = QFileInfo(appFolder + '/' + kServiceProviderPage).isFile();
    s.localSearch = Profile::GetInt(switches, QStringLiteral("Set"), QStringLiteral("LocalSearch"), 0);
    s.commonProblemsIsShow = Profile::GetInt(dll, QStringLiteral("HelpMenu"), QStringLiteral("CommanProblemsIsShow"), 0);
    s.quickGuideIsShow = Profile::GetInt(dll, QStringLiteral("HelpMenu"), QStringLiteral("QuickGuidIsShow"), 0);
    s.machCount = Profile::GetInt(dll, QStringLiteral("PwdMachine"), QStringLiteral("MachCount"), 0);
    return s;
}

namespace MenuPruning {

MenuModel FillMenu()
{
    return {
        Popup(QStringLiteral("票据"),
              {Item(QStringLiteral("选择票据..."), ID_SELECT_CHEQUE), Separator(),
               Item(QStringLiteral("打印..."), ID_PRINT_DIALOG), Item(QStringLiteral("打印预览"), ID_FILE_PRINT_PREVIEW),
               Item(QStringLiteral("打印头误差校正向导..."), ID_CALIBRATION_WIZARD), Separator(), Item(QStringLiteral("预开票"), ID_PRE_ISSUE), Item(QStringLiteral("新开票"), ID_NEW_FORM),
               Item(QStringLiteral("生成票据..."), ID_MAKE_BILL), Item(QStringLiteral("记录票据(&R)"), ID_RECORD_BILL),
               Item(QStringLiteral("本地票据查询"), ID_LOCAL_SEARCH), Separator(), ZoomPopup(),
               Item(QStringLiteral("票据管理栏"), ID_VIEW_TREE_BAR), Item(QStringLiteral("快速选择栏"), ID_VIEW_QUICK_BAR),
               Separator(), Item(QStringLiteral("退出"), ID_APP_EXIT)}),
        Popup(QStringLiteral("账务处理"),
              {Item(QStringLiteral("日记账"), ID_JOURNAL), Item(QStringLiteral("银行对账"), ID_BANK_RECONCILE),
               Item(QStringLiteral("余额调节表"), ID_BALANCE_SHEET), Item(QStringLiteral("结账"), ID_CLOSE_PERIOD),
               Item(QStringLiteral("报表"), ID_REPORTS)}),
        Popup(QStringLiteral("系统设置"),
              {Item(QStringLiteral("账套管理(&C)..."), ID_ACCOUNT_SETS), Item(QStringLiteral("用户管理(&U)..."), ID_USER_MANAGE),
               Item(QStringLiteral("更改口令(&P)..."), ID_CHANGE_PASSWORD), Item(QStringLiteral("重新登录(&R)..."), ID_RELOGIN),
               Item(QStringLiteral("参数设置..."), ID_OPTIONS), Item(QStringLiteral("账户管理..."), ID_ACCOUNTS),
               Item(QStringLiteral("基础数据..."), ID_BASE_DATA), Item(QStringLiteral("网络版设置"), ID_NET_SETTINGS),
               Item(QStringLiteral("挂接设置..."), ID_LINK_SETTINGS), Item(QStringLiteral("服务器工具"), ID_SERVER_TOOLS),
               Separator(), Item(QStringLiteral("密码器设置"), ID_PWD_MACHINE)}),
        Popup(QStringLiteral("帮助"),
              {Item(QStringLiteral("帮助(&H)..."), ID_HELP_CONTENTS), Item(QStringLiteral("快速指南"), ID_QUICK_GUIDE),
               Item(QStringLiteral("常见问题(&P)..."), ID_COMMON_PROBLEMS), Separator(),
               Item(QStringLiteral("在线升级"), ID_ONLINE_UPDATE), Item(QStringLiteral("在线调查(I)..."), ID_ONLINE_SURVEY),
               Item(QStringLiteral("入门学习"), ID_LESSONS), Item(QStringLiteral("关于(&A)..."), ID_APP_ABOUT)}),
        Item(QStringLiteral("我的服务商"), ID_SERVICE_PROVIDER),
    };
}

MenuModel DesignMenu()
{
    return {
        Popup(QStringLiteral("文件(&F)"),
              {Item(QStringLiteral("新建票据(&N)\tCtrl+N"), ID_NEW_BILL), Item(QStringLiteral("新建支票..."), ID_NEW_CHEQUE),
               Item(QStringLiteral("打开票据(&O)...\tCtrl+O"), ID_FILE_OPEN),
               Item(QStringLiteral("保存票据(&S)\tCtrl+S"), ID_FILE_SAVE), Item(QStringLiteral("另存为(&A)..."), ID_FILE_SAVE_AS),
               Separator(), Item(QStringLiteral("退出(&X)"), ID_APP_EXIT)}),
        Popup(QStringLiteral("编辑(&E)"),
              {Item(QStringLiteral("撤消(&U)\tCtrl+Z"), ID_EDIT_UNDO), Item(QStringLiteral("重复(&R)\tCtrl+Y"), ID_EDIT_REDO),
               Separator(), Item(QStringLiteral("剪切(&T)\tCtrl+X"), ID_EDIT_CUT),
               Item(QStringLiteral("复制(&C)\tCtrl+C"), ID_EDIT_COPY), Item(QStringLiteral("粘贴(&P)\tCtrl+V"), ID_EDIT_PASTE),
               Separator(), Item(QStringLiteral("全选(&A)\tCtrl+A"), ID_EDIT_SELECT_ALL)}),
        Popup(QStringLiteral("设计(&S)"),
              {Popup(QStringLiteral("插入"),
                     {Item(QStringLiteral("直线"), ID_TOOL_LINE), Item(QStringLiteral("矩形"), ID_TOOL_RECT),
                      Item(QStringLiteral("编辑框"), ID_TOOL_EDIT), Item(QStringLiteral("标签"), ID_TOOL_LABEL),
                      Item(QStringLiteral("下拉框"), ID_TOOL_DROPDOWN), Item(QStringLiteral("日期"), ID_TOOL_DATE),
                      Item(QStringLiteral("金额明细栏"), ID_TOOL_AMOUNT), Item(QStringLiteral("图像"), ID_TOOL_PICTURE),
                      Item(QStringLiteral("条形码"), ID_TOOL_BARCODE), Item(QStringLiteral("支票密码"), ID_TOOL_PASSWORD),
                      Item(QStringLiteral("间隔编辑框"), ID_TOOL_SPACED_EDIT)}),
               Popup(QStringLiteral("对齐"),
                     {Item(QStringLiteral("左对齐"), ID_ALIGN_LEFT), Item(QStringLiteral("上对齐"), ID_ALIGN_TOP),
                      Item(QStringLiteral("右对齐"), ID_ALIGN_RIGHT), Item(QStringLiteral("下对齐"), ID_ALIGN_BOTTOM)}),
               Popup(QStringLiteral("平均距离"),
                     {Item(QStringLiteral("水平"), ID_SPACE_HORZ), Item(QStringLiteral("垂直"), ID_SPACE_VERT)}),
               Popup(QStringLiteral("相同尺寸"),
                     {Item(QStringLiteral("高度"), ID_SAME_HEIGHT), Item(QStringLiteral("宽度"), ID_SAME_WIDTH),
                      Item(QStringLiteral("宽度和高度"), ID_SAME_SIZE)}),
               Separator(), Item(QStringLiteral("移动票据模板..."), ID_MOVE_TEMPLATE),
               Item(QStringLiteral("设置票据大小..."), ID_PAGE_SIZE), Item(QStringLiteral("设置背景..."), ID_BACKGROUND),
               Item(QStringLiteral("锁定"), ID_LOCK), Item(QStringLiteral("属性"), ID_PROPERTIES)}),
        Popup(QStringLiteral("视图(&V)"),
              {Item(QStringLiteral("设计工具栏(&D)"), ID_VIEW_TOOLS_BAR), Item(QStringLiteral("格式栏"), ID_VIEW_FORMAT_BAR),
               Item(QStringLiteral("标尺(&R)"), ID_VIEW_RULER), Item(QStringLiteral("网格(&G)"), ID_VIEW_GRID),
               Item(QStringLiteral("票据管理栏(&M)"), ID_VIEW_TREE_BAR), ZoomPopup()}),
        Popup(QStringLiteral("帮助(&H)"),
              {Item(QStringLiteral("帮助(&H)..."), ID_HELP_CONTENTS), Item(QStringLiteral("关于(&A)..."), ID_APP_ABOUT)}),
    };
}

MenuModel LoadModeMenu(int viewMode, const FrameSettings& settings)
{
    if (viewMode == 1) {
        MenuModel menu = FillMenu();
        DeleteCommand(menu, ID_NET_SETTINGS);
        DeleteCommand(menu, ID_SERVER_TOOLS);
        if (!settings.serviceProviderPage)
            DeleteCommand(menu, ID_SERVICE_PROVIDER);
        if (settings.localSearch != 1)
            DeleteCommand(menu, ID_LOCAL_SEARCH);
        // "账务处理" stays: the journal is reached from it; its items that no
        // subsystem handles yet are disabled by the router.
        DeleteCommand(menu, ID_BASE_DATA);
        DeleteCommand(menu, ID_LINK_SETTINGS);
        DeleteCommand(menu, ID_OPTIONS);
        if (settings.commonProblemsIsShow == 0)
            DeleteCommand(menu, ID_COMMON_PROBLEMS);
        if (settings.quickGuideIsShow == 0)
            DeleteCommand(menu, ID_QUICK_GUIDE);
        DeleteCommand(menu, ID_ONLINE_SURVEY);
        if (settings.machCount <= 0)
            DeleteCommand(menu, ID_PWD_MACHINE);
        return menu;
    }
    MenuModel menu = DesignMenu();
    DeleteCommand(menu, ID_NEW_BILL);
    DeleteAt(menu, kDesignPopup, 0);   // the "插入" submenu
    DeleteCommand(menu, ID_EDIT_CUT);
    DeleteCommand(menu, ID_EDIT_COPY);
    DeleteCommand(menu, ID_EDIT_PASTE);
    // The separator that followed "重复" once cut, copy and paste are gone.
    DeleteAt(menu, kEditPopup, kEditSeparatorAfterRedo);
    DeleteCommand(menu, ID_VIEW_TOOLS_BAR);
    return menu;
}

bool DeleteCommand(MenuModel& menu, int commandId) { return commandId != 0 && DeleteIn(menu, commandId); }

const MenuNode* FindCommand(const MenuModel& menu, int commandId) { return FindIn(menu, commandId); }

std::vector<int> Commands(const MenuModel& menu)
{
    std::vector<int> ids;
    CollectIn(menu, ids);
    return ids;
}

int RequiredRight(int commandId) { return CommandRights::EnablingRight(commandId); }

} // namespace MenuPruning
