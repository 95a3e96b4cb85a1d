#pragma once
// The designer's layout and format commands on the main window: the nine
// align, size and spacing commands, bold, italic and text alignment, the
// format bar's two boxes, the check-box tool, and the toggles of the format
// bar and the quick selection bar. They act on the one bill view's template;
// the format bar shows the state kept here, refreshed whenever the selection
// or a selected part's font or alignment changes.

#include "designer/CFormatCommands.h"
#include "platform/Geometry.h"
#include "view/IMainFrameBars.h"

#include <QTimer>

#include <vector>

class CChequeView;
class CFormatBar;

class CDesignFormatCommands : public ICommandTarget {
public:
    // How often the selection is looked at for a refresh of the format bar.
    static constexpr int kRefreshMs = 200;

    CDesignFormatCommands();
    ~CDesignFormatCommands() override;

    bool OnCommand(int id) override;
    bool QueryCommand(int id, CommandState& state) const override;

    // Recomputes the format state from the view's selection and shows it in
    // the frame's format bar.
    void UpdateFormatBar();
    // UpdateFormatBar when the selection, or the font or alignment of a
    // selected part, differs from the last refresh.
    void RefreshOnChange();

    const CFormatCommands& Format() const { return m_format; }

private:
    // What a refresh depends on.
    struct SelectionPart {
        const void* part;
        bool hasFont;
        LOGFONT font;
        bool hasAlign;
        int align;
        friend bool operator==(const SelectionPart&, const SelectionPart&) = default;
    };
    struct Snapshot {
        const void* current = nullptr;
        std::vector<SelectionPart> parts;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    static Snapshot TakeSnapshot(const CChequeView& view);
    static CFormatBar* Bar();

    void OnFormatBar(CChequeView& view);
    void OnQuickBar(CChequeView& view);

    CFormatCommands m_format;
    Snapshot m_last;
    QTimer m_refresh;
};

// Adds the commands to the main window's router (once); the removal takes them out again.
void RegisterFormatCommands();
void UnregisterFormatCommands();
// The registered commands, null when none are.
CDesignFormatCommands* FormatCommands();
