#include "view/ViewModeRules.h"

#include "core/Paths.h"
#include "view/ViewCommandIds.h"

namespace {
const QString kDesignRefused = QStringLiteral("对不起，你没有权限修改模板，请跟管理员联系！");
const QString kQueryRefused = QStringLiteral("对不起，你没有权限查询记录，请跟管理员联系！");
} // namespace

ViewModeDecision ViewModeRules::Decide(int requested, int rights, bool mainWindowExists)
{
    if (requested < 0 || requested >= kViewModeCount)
        return {kModeFill, QString()};
    if (mainWindowExists) {
        if (requested == kModeDesign && !(rights & RIGHT_TEMPLATE_DESIGN))
            return {kModeFill, kDesignRefused};
        if (requested == kModeRecord && !(rights & RIGHT_QUERY))
            return {kModeFill, kQueryRefused};
    }
    return {requested, QString()};
}

QList<std::pair<int, bool>> ViewModeRules::ToolbarButtons(int mode)
{
    using namespace ViewCmd;
    using enum ViewMode;
    QList<std::pair<int, bool>> buttons{{kNewBill, false}};
    switch (ViewMode(mode)) {
    case kModeDesign:
        buttons << std::pair{kLock, true} << std::pair{kSetBackground, true} << std::pair{kProperties, true}
                << std::pair{kPreIssue, false} << std::pair{kGenerateBill, false} << std::pair{kClearBatch, false}
                << std::pair{kOverprint, false} << std::pair{kPrint, true} << std::pair{kZoomBox, true}
                << std::pair{kPaste, false};
        break;
    case kModeBatch:
        buttons << std::pair{kLock, false} << std::pair{kSetBackground, false} << std::pair{kProperties, false}
                << std::pair{kPreIssue, false} << std::pair{kGenerateBill, false} << std::pair{kClearBatch, true}
                << std::pair{kOverprint, true} << std::pair{kPrint, false} << std::pair{kZoomBox, false};
        break;
    case kModeRecord:
        buttons << std::pair{kLock, false} << std::pair{kSetBackground, false} << std::pair{kProperties, false}
                << std::pair{kPreIssue, false} << std::pair{kGenerateBill, false} << std::pair{kClearBatch, false}
                << std::pair{kOverprint, false} << std::pair{kPrint, true} << std::pair{kZoomBox, false};
        break;
    case kModeFill:
        // Every button another mode hid comes back, so none moves under the mouse.
        buttons << std::pair{kLock, true} << std::pair{kSetBackground, false} << std::pair{kProperties, false}
                << std::pair{kPreIssue, true} << std::pair{kGenerateBill, true} << std::pair{kClearBatch, false}
                << std::pair{kOverprint, true} << std::pair{kPrint, false} << std::pair{kZoomBox, false};
        break;
    default:
        break;
    }
    return buttons;
}

std::optional<bool> ViewModeRules::ZoomBoxShown(int mode)
{
    if (mode < 0 || mode >= kViewModeCount)
        return std::nullopt;
    return mode == kModeDesign;
}
