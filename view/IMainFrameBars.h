#pragma once
// What the bill view asks of the main window's bars and panes. The main
// frame implements it and registers itself; until a frame exists the view
// asks nothing (MainFrameBars() is null).

#include <QString>

class CTemplateTree;

struct CommandState {
    bool enabled = false;
    bool checked = false;
};

// A window that handles commands by their numeric ids: the view, the frame.
class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // True when the command was handled here.
    virtual bool OnCommand(int id) = 0;
    // The command's state when this target handles it; false when it does not
    // (the next target is asked; a command nobody handles is disabled).
    virtual bool QueryCommand(int id, CommandState& state) const = 0;
};

class IMainFrameBars {
public:
    virtual ~IMainFrameBars() = default;
    // The mode tab of mode 0..3 becomes the selected one (no mode switch follows).
    virtual void SelectModeTab(int mode) = 0;
    // Shows or hides a button of the main toolbar; a button the toolbar does not have is ignored.
    virtual void ShowToolbarButton(int commandId, bool show) = 0;
    // The zoom box on the main toolbar, and the text it shows ("100%", "整页").
    virtual void ShowZoomBox(bool show) = 0;
    virtual void SetZoomText(const QString& text) = 0;
    virtual void ShowFormatBar(bool show) = 0;
    virtual void ShowDesignBar(bool show) = 0;
    virtual void ShowQuickBar(bool show) = 0;
    // The frame lays its bars and the view out again.
    virtual void RecalcLayout() = 0;
    // Texts of the status bar panes (pane 0 is the message pane).
    virtual void SetStatusText(int pane, const QString& text) = 0;
    // The template pane's tree; null when the frame has none.
    virtual CTemplateTree* TemplateTree() const = 0;
    // Opens a bill through the frame as a double click in the tree does (the
    // open bill is left first); false when it could not be read (an empty
    // bill is then open) or the user kept a changed template open (nothing
    // changed). NewBill leaves the open bill for an empty one.
    virtual bool OpenBill(const QString& path) = 0;
    virtual void NewBill() = 0;
};

void SetMainFrameBars(IMainFrameBars* bars);
IMainFrameBars* MainFrameBars();
