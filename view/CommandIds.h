#pragma once
// Numeric ids of the main window's commands, as the menus, the toolbars and
// the command targets share them.

namespace Cmd {

// Bills and printing
inline constexpr int ID_SELECT_CHEQUE = 140;        // "选择票据..."
inline constexpr int ID_DESIGN_CHEQUE = 33080;      // "设计票据"
inline constexpr int ID_RELOAD_BILL = 33082;        // "票据更新": only a second copy's save runs it
inline constexpr int ID_PRESET_DATA = 32831;        // "预置数据"
inline constexpr int ID_PRE_ISSUE = 32784;          // "预开票"
inline constexpr int ID_NEW_FORM = 32783;           // "新开票"
inline constexpr int ID_BATCH_PRINT = 32951;        // "批量套打"
inline constexpr int ID_MAKE_BILL = 32904;          // "生成票据..."
inline constexpr int ID_CHEQUE_BOOK = 32965;        // "支票簿"
inline constexpr int ID_QUERY_RECORDS = 142;        // "票据查询"
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609; // "打印预览"
inline constexpr int ID_OVERPRINT = 32858;          // "套打"
inline constexpr int ID_PRINT_DIALOG = 33176;       // "打印..."
inline constexpr int ID_FILE_PRINT = 57607;         // "打印"
inline constexpr int ID_FILE_PRINT_SETUP = 57606;   // "打印设置" (the print preview sends it)
inline constexpr int ID_RECORD_BILL = 32786;        // "记录票据(&R)"
inline constexpr int ID_LOCAL_SEARCH = 33188;       // "本地票据查询"
inline constexpr int ID_CLEAR_BATCH = 32925;        // "清空批量数据"
inline constexpr int ID_OVERPRINT_BILL = 32772;     // "套打票据" (no menu or button carries it)
inline constexpr int ID_SERIES_FILL = 32782;        // "填充(&F)" of the batch grid
inline constexpr int ID_SET_FOCUS_TEXT = 32937;
inline constexpr int ID_APP_EXIT = 57665;           // "退出"

// Printer setup dialogs that open from no other dialog in use
inline constexpr int ID_CALIBRATION_WIZARD = 33240; // "打印头误差校正向导..."
inline constexpr int ID_OVERPRINT_SETUP = 33241;    // "套打设置" (no menu or button carries it)
inline constexpr int ID_PRINTER_WIZARD = 33242;     // "参数设置向导" (no menu or button carries it)
inline constexpr int ID_MODEL_OVERPRINT = 33243;    // "套打" with printer models (no menu or button carries it)
inline constexpr int ID_PRINTER_MODEL = 33244;      // "选择打印机型号" (no menu or button carries it)

// Zoom
inline constexpr int ID_ZOOM_300 = 32840;
inline constexpr int ID_ZOOM_200 = 32835;
inline constexpr int ID_ZOOM_150 = 32836;
inline constexpr int ID_ZOOM_100 = 32837;
inline constexpr int ID_ZOOM_90 = 32933;
inline constexpr int ID_ZOOM_80 = 32841;
inline constexpr int ID_ZOOM_50 = 32838;
inline constexpr int ID_ZOOM_20 = 32839;
inline constexpr int ID_ZOOM_WHOLE_PAGE = 32935;
// The zoom box on the main toolbar (a control, and the button it stands on).
inline constexpr int ID_ZOOM_BOX = 32842;

// Bars
inline constexpr int ID_VIEW_TREE_BAR = 32773;      // "票据管理栏"
inline constexpr int ID_VIEW_QUICK_BAR = 33158;     // "快速选择栏"
inline constexpr int ID_VIEW_TOOLS_BAR = 32774;     // "设计工具栏(&D)"
inline constexpr int ID_VIEW_FORMAT_BAR = 33113;    // "格式栏"
inline constexpr int ID_VIEW_RULER = 32775;         // "标尺(&R)"
inline constexpr int ID_VIEW_GRID = 32776;          // "网格(&G)"

// Modes (no menu carries them; the mode tabs stand for them)
inline constexpr int ID_MODE_DESIGN = 32777;
inline constexpr int ID_MODE_FILL = 32778;
inline constexpr int ID_MODE_BATCH = 32779;
inline constexpr int ID_MODE_RECORD = 32780;

// Journal
inline constexpr int ID_JOURNAL = 150;              // "日记账"
inline constexpr int ID_BANK_RECONCILE = 33041;     // "银行对账"
inline constexpr int ID_BALANCE_SHEET = 153;        // "余额调节表"
inline constexpr int ID_CLOSE_PERIOD = 154;         // "结账"
inline constexpr int ID_REPORTS = 33035;            // "报表"

// System settings
inline constexpr int ID_ACCOUNT_SETS = 32910;       // "账套管理(&C)..."
inline constexpr int ID_USER_MANAGE = 32912;        // "用户管理(&U)..."
inline constexpr int ID_CHANGE_PASSWORD = 32914;    // "更改口令(&P)..."
inline constexpr int ID_RELOGIN = 32916;            // "重新登录(&R)..."
inline constexpr int ID_OPTIONS = 33093;            // "参数设置..."
inline constexpr int ID_ACCOUNTS = 145;             // "账户管理..."
inline constexpr int ID_BASE_DATA = 33165;          // "基础数据..."
inline constexpr int ID_NET_SETTINGS = 33179;       // "网络版设置"
inline constexpr int ID_LINK_SETTINGS = 33186;      // "挂接设置..."
inline constexpr int ID_SERVER_TOOLS = 33187;       // "服务器工具"
inline constexpr int ID_PWD_MACHINE = 33194;        // "密码器设置"
inline constexpr int ID_PRINTER_REFERENCE = 32936;  // "内置打印机参考" (no menu carries it)

// Help
inline constexpr int ID_HELP_CONTENTS = 57670;      // "帮助(&H)..."
inline constexpr int ID_QUICK_GUIDE = 33199;        // "快速指南"
inline constexpr int ID_COMMON_PROBLEMS = 33197;    // "常见问题(&P)..."
inline constexpr int ID_ONLINE_UPDATE = 33201;      // "在线升级"
inline constexpr int ID_ONLINE_SURVEY = 33190;      // "在线调查(I)..."
inline constexpr int ID_LESSONS = 33203;            // "入门学习"
inline constexpr int ID_APP_ABOUT = 57664;          // "关于(&A)..."
inline constexpr int ID_SERVICE_PROVIDER = 33191;   // "我的服务商"

// Design copy: file and edit
inline constexpr int ID_NEW_BILL = 32819;           // "新建票据"
inline constexpr int ID_NEW_CHEQUE = 32932;         // "新建支票..."
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_SELECT_ALL = 32926;

// Design: part tools
inline constexpr int ID_TOOL_SELECT = 32813;
inline constexpr int ID_TOOL_LINE = 32862;
inline constexpr int ID_TOOL_RECT = 32861;
inline constexpr int ID_TOOL_LABEL = 32796;
inline constexpr int ID_TOOL_EDIT = 32795;
inline constexpr int ID_TOOL_DROPDOWN = 32797;
inline constexpr int ID_TOOL_DATE = 32798;
inline constexpr int ID_TOOL_AMOUNT = 32810;
inline constexpr int ID_TOOL_BARCODE = 32801;
inline constexpr int ID_TOOL_PICTURE = 32800;
inline constexpr int ID_TOOL_PASSWORD = 32931;
inline constexpr int ID_TOOL_SPACED_EDIT = 32942;
inline constexpr int ID_TOOL_CHECKBOX = 33119;

// Design: the format bar's font and text-alignment commands
inline constexpr int ID_FORMAT_BOLD = 33104;        // "加粗"
inline constexpr int ID_FORMAT_ITALIC = 33105;      // "倾斜"
inline constexpr int ID_FORMAT_TEXT_LEFT = 33114;   // "居左"
inline constexpr int ID_FORMAT_TEXT_CENTER = 33115; // "居中"
inline constexpr int ID_FORMAT_TEXT_RIGHT = 33116;  // "居右"

// Design: layout and template
inline constexpr int ID_ALIGN_LEFT = 32874;
inline constexpr int ID_ALIGN_TOP = 32871;
inline constexpr int ID_ALIGN_RIGHT = 32875;
inline constexpr int ID_ALIGN_BOTTOM = 32876;
inline constexpr int ID_SPACE_HORZ = 32878;
inline constexpr int ID_SPACE_VERT = 32879;
inline constexpr int ID_SAME_HEIGHT = 32880;
inline constexpr int ID_SAME_WIDTH = 32881;
inline constexpr int ID_SAME_SIZE = 32882;
inline constexpr int ID_MOVE_TEMPLATE = 32927;
inline constexpr int ID_PAGE_SIZE = 32852;
inline constexpr int ID_BACKGROUND = 32792;
inline constexpr int ID_LOCK = 32793;
inline constexpr int ID_PROPERTIES = 32794;

// The bill view's batch and record grids (the batch grid's context menu
// "批量套打右键菜单"; the record commands are carried by no menu)
inline constexpr int ID_BATCH_IMPORT = 32781;         // "导入"
inline constexpr int ID_QUERY_BILL_RECORDS = 32785;   // "查询当前票据打印记录"
inline constexpr int ID_DELETE_RECORD = 32787;        // "删除纪录"
inline constexpr int ID_VOID_RECORD = 32788;          // "作废纪录"
inline constexpr int ID_UNVOID_RECORD = 32789;        // "取消作废纪录"
inline constexpr int ID_SUM_RECORDS = 32790;          // "汇总"
inline constexpr int ID_EXPORT_TEXT = 32853;          // "文本文件(&T)"
inline constexpr int ID_EXPORT_EXCEL = 32854;         // "Excel文件(&E)"
inline constexpr int ID_EXPORT_DATABASE = 32855;      // "数据库文件(&D)"
inline constexpr int ID_EXPORT_GDL = 32902;           // "gdl文件(&C)"
inline constexpr int ID_INSERT_ROWS = 32885;          // "插入行(&I)"
inline constexpr int ID_DELETE_ROWS = 32886;          // "删除行(&D)"
inline constexpr int ID_FILL_DOWN = 32894;            // "向下填充(&D)"
inline constexpr int ID_FILL_RIGHT = 32895;           // "向右填充(&R)"
inline constexpr int ID_FILL_UP = 32896;              // "向上填充(&U)"
inline constexpr int ID_FILL_LEFT = 32897;            // "向左填充(&L)"
inline constexpr int ID_IMPORT_EXCEL_BATCH = 32943;   // "Excel文件(&E)" of "导入(&M)"
inline constexpr int ID_IMPORT_DATABASE_BATCH = 32944; // "数据库文件(D)" of "导入(&M)"
inline constexpr int ID_RECORD_COLUMN_ORDER = 32945;  // the record grid's "调整列顺序"
inline constexpr int ID_BATCH_COLUMN_ORDER = 32947;   // "调整列顺序"

} // namespace Cmd
