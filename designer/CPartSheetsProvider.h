#pragma once
// The designer's answer to the parts' property dialogs: one object that runs
// the sheet of each kind, registered with the template model at start-up.
// While it is not registered the parts open no sheet.

#include "model/IEditPartSheets.h"
#include "model/IInputPartDialogs.h"
#include "model/IPartSheets.h"
#include "model/IPropertyDialogs.h"

class CPartSheetsProvider : public IPropertyDialogs,
                            public IPartSheets,
                            public IInputPartDialogs,
                            public IEditPartSheets {
public:
    bool EditLabel(LabelProperties& values) override;
    bool EditRect(RectProperties& values) override;
    bool EditLine(LineProperties& values) override;

    bool EditDate(DateProperties& values) override;
    bool EditImage(ImageProperties& values) override;
    bool EditBarcode(BarcodeProperties& values) override;

    bool EditSerialEdit(SerialEditProperties& values) override;
    bool EditPassword(PasswordProperties& values) override;
    bool EditCheckBox(CheckBoxProperties& values) override;
    bool EditDropdown(DropdownProperties& values) override;

    bool EditEdit(EditBoxProperties& values) override;
    bool EditAmount(AmountProperties& values) override;
};

// Registers the sheets with the template model, and takes them back.
void RegisterPartSheets();
void UnregisterPartSheets();
