#include "view/PartColumns.h"

#include "core/ExpressionNames.h"
#include "model/CDesignBarCode.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"

namespace {
// A data link with this mark binds preset data rather than naming parts.
const QString kPresetBinding = QStringLiteral("|");
} // namespace

bool IsRecordedObject(const CDesignObject& part)
{
    switch (part.m_nType) {
    case kKindEdit: return static_cast<const CDesignEdit&>(part).m_bRecord != 0;
    case kKindDropdown: return static_cast<const CDesignDropdown&>(part).m_bRecord != 0;
    case kKindDate: return static_cast<const CDesignDate&>(part).m_bRecord != 0;
    case kKindCurrency: return static_cast<const CDesignCurrency&>(part).m_bRecord != 0;
    case kKindBarCode: return static_cast<const CDesignBarCode&>(part).m_bRecord != 0;
    case kKindPassword:
    case kKindSerialEdit:
    case kKindCheckBox: return true;
    default: return false;
    }
}

bool IsBatchColumn(const CFormDoc& form, const CDesignObject& part)
{
    switch (part.m_nType) {
    case kKindLabel:
    case kKindImage:
    case kKindRect:
    case kKindLine:
    case kKindSeal: return false;
    case kKindCurrency:
        if (static_cast<const CDesignCurrency&>(part).m_bReadOnly)
            return false;
        break;
    case kKindEdit:
        if (static_cast<const CDesignEdit&>(part).m_bReadOnly)
            return false;
        break;
    default: break;
    }
    const QString& link = part.m_strDataLink;
    if (link.isEmpty() || link.contains(kPresetBinding))
        return true;
    for (int i = 0; i < form.GetCount(); ++i) {
        if (ExpressionUsesName(link, form.GetObjectAt(i)->m_strName))
            return false;
    }
    return true;
}
