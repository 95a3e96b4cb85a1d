#pragma once
// The bill view's print commands that belong to print setup and preview:
// "打印..." in design mode (the print setup dialog, then the template
// printed), "打印预览" in every mode, and "内置打印机参考" (the built-in
// printer parameter library; no menu carries it, it is routed by its id). The other modes' "打印..." belongs
// to the print pipeline's commands.

#include "view/IMainFrameBars.h"

class CChequeView;

class CPrintSetupCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;

    // "打印..." in design mode: the print setup dialog; "打印" selects the
    // chosen printer and prints the template on it, "应用设置" only selects it.
    static void OnPrintBill(CChequeView& view);
    // "打印预览": the preview dialog (after the payment password in fill and
    // batch mode), or the record grid's own preview in record-query mode.
    static void OnPrintPreview(CChequeView& view);
};

// Adds the commands to the main window's router (once), and takes them away.
void RegisterPreviewCommands();
void UnregisterPreviewCommands();
