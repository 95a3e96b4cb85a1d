#pragma once
// The design-mode commands on the template page as a whole: its attributes
// ("属性" with nothing selected), its background, its size, moving every
// part at once, and the margins of the template's own print ("打印设置").
// Each runs its dialog and, after OK, writes into the open template or the
// view, marks the bill modified and redraws. The application registers them
// at start-up.

#include "designer/BackgroundChoice.h"
#include "view/IMainFrameBars.h"

class CChequeView;

class CTemplatePageCommands : public ICommandTarget {
public:
    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;

    // The commands on a view; each returns true when the template or the view changed.
    static bool OnTemplateAttributes(CChequeView& view);
    static bool OnSetBackground(CChequeView& view);
    static bool OnBillSize(CChequeView& view);
    static bool OnMoveTemplate(CChequeView& view);
    static bool OnPrintSetup(CChequeView& view);

    // The background a dialog chose, into the open template: a picture file
    // replaces the template's picture (one that cannot be read leaves none),
    // the picture kind without a file keeps it, the colour kind sets the colour
    // and drops the picture. Then the page is drawn again.
    static void ApplyBackground(CChequeView& view, const BackgroundChoice& choice);
    // After a change of the page size: the scroll sizes of the page commands.
    static void ResetScrollSizes(CChequeView& view);
};

// Adds the page commands (once) and the attributes hook of the designer's "属性".
void RegisterTemplatePageCommands();
void UnregisterTemplatePageCommands();
