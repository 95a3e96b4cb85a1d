#pragma once
// The bill view's two commands that create a template: "新建支票..." builds a
// cheque from one of the starting layouts in the program folder, "新建票据"
// a blank bill of a typed size or a copy of a template. Each puts the file
// into the template tree, opens it and switches to design mode. The
// application registers the target at start-up.

#include "designer/NewTemplateModels.h"
#include "view/IMainFrameBars.h"

class CNewTemplateCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;

    // The commands: the right, the window, then the creation below.
    static void OnNewCheque();
    static void OnNewBill();

    // What the commands do with the windows' results; false when nothing was
    // made (the user has been told why, except where the tree has no folder).
    static bool CreateCheque(const NewTemplate::NewChequeChoice& choice);
    static bool CreateBill(const QString& name, double widthCm, double heightCm, const QString& model);
};

inline const QString kMsgNoDesignRight = QStringLiteral("对不起，你没有权限新建票据和模板设计，请跟管理员联系！");
inline const QString kMsgLayoutMissing = QStringLiteral("支票模板数据丢失,请重新安装！");
inline const QString kMsgZeroSize = QStringLiteral("新建票据失败，票据高或宽不能为零!");
inline const QString kMsgCreateFailed = QStringLiteral("新建票据失败，无法写入文件“%1”！");
inline const QString kMsgModelMissing = QStringLiteral("新建票据失败，找不到模板“%1”的文件！");

void RegisterNewTemplateCommands();
void UnregisterNewTemplateCommands();
