/*
 * Routes each request to edit a part's properties to the function that runs the sheet or dialog
 * for that kind, and hands its bool back unchanged. One object without data of its own answers for
 * four interfaces. Registering gives the template model pointers to that object; unregistering
 * puts null in their place.
 */
#include "designer/CPartSheetsProvider.h"

#include "designer/CLineAttrDlg.h"
#include "designer/CPropertyBarcodePage.h"
#include "designer/CPropertyCheckPage.h"
#include "designer/CPropertyCurrencyPage.h"
#include "designer/CPropertyDatePage.h"
#include "designer/CPropertyDroplistPage.h"
#include "designer/CPropertyEditPage.h"
#include "designer/CPropertyImagePage.h"
#include "designer/CPropertyLabelPage.h"
#include "designer/CPropertyPasswordPage.h"
#include "designer/CPropertySEditPage.h"

bool CPartSheetsProvider::EditLabel(LabelProperties& values) { return RunLabelSheet(values); }
bool CPartSheetsProvider::EditRect(RectProperties& values) { return RunRectDialog(values); }
bool CPartSheetsProvider::EditLine(LineProperties& values) { return RunLineDialog(values); }

bool CPartSheetsProvider::EditDate(DateProperties& values) { return RunDateSheet(values); }
bool CPartSheetsProvider::EditImage(ImageProperties& values) { return RunImageSheet(values); }
bool CPartSheetsProvider::EditBarcode(BarcodeProperties& values) { return RunBarcodeSheet(values); }

bool CPartSheetsProvider::EditSerialEdit(SerialEditProperties& values) { return RunSerialEditSheet(values); }
bool CPartSheetsProvider::EditPassword(PasswordProperties& values) { return RunPasswordSheet(values); }
bool CPartSheetsProvider::EditCheckBox(CheckBoxProperties& values) { return RunCheckBoxSheet(values); }
bool CPartSheetsProvider::EditDropdown(DropdownProperties& values) { return RunDropdownSheet(values); }

bool CPartSheetsProvider::EditEdit(EditBoxProperties& values) { return RunEditSheet(values); }
bool CPartSheetsProvider::EditAmount(AmountProperties& values) { return RunAmountSheet(values); }

namespace {
CPartSheetsProvider& Provider()
{
    // Built on the first call and kept until the program ends, so the registered pointers stay
    // valid without an owner; nothing here deletes it.
    static CPartSheetsProvider provider;
    return provider;
}
} // namespace

void RegisterPartSheets()
{
    SetPropertyDialogs(&Provider());
    SetPartSheets(&Provider());
    SetInputPartDialogs(&Provider());
    SetEditPartSheets(&Provider());
}

void UnregisterPartSheets()
{
    // Clears the same four registrations that RegisterPartSheets makes. An interface added to one
    // function has to be added to the other, or its pointer would stay registered.
    SetPropertyDialogs(nullptr);
    SetPartSheets(nullptr);
    SetInputPartDialogs(nullptr);
    SetEditPartSheets(nullptr);
}
