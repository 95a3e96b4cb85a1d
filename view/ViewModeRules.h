#pragma once
// What a switch of the bill view's mode does, decided without a window: the
// right each mode needs, the refusal, the toolbar buttons and the zoom box.

#include <QList>
#include <QString>

#include <optional>
#include <utility>

enum ViewMode : int {
    kModeDesign = 0,   // 模板设计
    kModeFill = 1,     // 票据套打
    kModeBatch = 2,    // 批量套打
    kModeRecord = 3,   // 记录查询
};
inline constexpr int kViewModeCount = 4;

struct ViewModeDecision {
    int mode = kModeFill;   // the mode that applies
    QString refusal;        // shown before anything else; empty when none
};

class ViewModeRules {
public:
    // The mode that applies when `requested` is asked by a user holding
    // `rights`. Without a main window nothing is checked (start-up).
    // A refused mode, and a mode out of range, end in fill mode.
    static ViewModeDecision Decide(int requested, int rights, bool mainWindowExists);

    // The main toolbar's buttons shown (true) or hidden (false) in a mode: each
    // mode sets every button another mode touches. The new-bill button is
    // hidden in every mode.
    static QList<std::pair<int, bool>> ToolbarButtons(int mode);

    // Whether the frame's zoom box is shown: in design mode only.
    static std::optional<bool> ZoomBoxShown(int mode);
};
