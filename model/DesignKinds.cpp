/*
 * Connects the part kinds to their concrete classes in two places: one hands the class objects to
 * an archive so that stored parts can be read, the other builds a new part from its type code.
 * Both lists cover the same thirteen classes and hold no state. A kind added to only one of them
 * could be read but not created, or created but not read.
 */
#include "model/DesignKinds.h"

#include "model/CDesignBarCode.h"
#include "model/CDesignCheckBox.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignEdit.h"
#include "model/CDesignImage.h"
#include "model/CDesignLabel.h"
#include "model/CDesignLine.h"
#include "model/CDesignPassword.h"
#include "model/CDesignRect.h"
#include "model/CDesignSeal.h"
#include "model/CDesignSerialEdit.h"
#include "platform/Archive.h"

// Passes the address of each class's static class object, so the registration creates no part.
void RegisterDesignClasses(CArchive& ar)
{
    ar.RegisterClass(&CDesignLabel::classCDesignLabel);
    ar.RegisterClass(&CDesignRect::classCDesignRect);
    ar.RegisterClass(&CDesignLine::classCDesignLine);
    ar.RegisterClass(&CDesignSeal::classCDesignSeal);
    ar.RegisterClass(&CDesignSerialEdit::classCDesignSerialEdit);
    ar.RegisterClass(&CDesignPassword::classCDesignPassword);
    ar.RegisterClass(&CDesignCheckBox::classCDesignCheckBox);
    ar.RegisterClass(&CDesignDropdown::classCDesignDropdown);
    ar.RegisterClass(&CDesignEdit::classCDesignEdit);
    ar.RegisterClass(&CDesignCurrency::classCDesignCurrency);
    ar.RegisterClass(&CDesignDate::classCDesignDate);
    ar.RegisterClass(&CDesignImage::classCDesignImage);
    ar.RegisterClass(&CDesignBarCode::classCDesignBarCode);
}

// The caller owns the new part. Cases go by named constant, so their order need not follow the
// codes. Any other number, such as -1 or 13, ends in the default branch and gives null, which
// callers must check before use.
std::unique_ptr<CDesignObject> CreateDesignObject(int typeCode)
{
    switch (typeCode) {
    case kKindLabel: return std::make_unique<CDesignLabel>();
    case kKindRect: return std::make_unique<CDesignRect>();
    case kKindLine: return std::make_unique<CDesignLine>();
    case kKindSeal: return std::make_unique<CDesignSeal>();
    case kKindSerialEdit: return std::make_unique<CDesignSerialEdit>();
    case kKindPassword: return std::make_unique<CDesignPassword>();
    case kKindCheckBox: return std::make_unique<CDesignCheckBox>();
    case kKindDropdown: return std::make_unique<CDesignDropdown>();
    case kKindEdit: return std::make_unique<CDesignEdit>();
    case kKindCurrency: return std::make_unique<CDesignCurrency>();
    case kKindDate: return std::make_unique<CDesignDate>();
    case kKindImage: return std::make_unique<CDesignImage>();
    case kKindBarCode: return std::make_unique<CDesignBarCode>();
    default: return nullptr;
    }
}
