#pragma once
// The designer's dialogs registered for the parts while a test runs, so the
// real parts open the real dialogs (answered by ModalLog), and small helpers
// to act in a dialog the way the user does.

#include "designer/CLineAttrDlg.h"
#include "designer/CPartSheetsProvider.h"
#include "designer/CPropertyBarcodePage.h"
#include "designer/CPropertyCheckPage.h"
#include "designer/CPropertyDroplistPage.h"
#include "designer/CPropertyLabelPage.h"
#include "designer/CPropertyPasswordPage.h"
#include "designer/CPropertyImagePage.h"
#include "designer/CPropertySheet.h"
#include "model/IInputPartDialogs.h"
#include "model/IPartSheets.h"
#include "model/IPropertyDialogs.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>

// The program's own registration of the sheets, for the length of a test.
class PartSheetsScope {
public:
    PartSheetsScope() { RegisterPartSheets(); }
    ~PartSheetsScope() { UnregisterPartSheets(); }
    PartSheetsScope(const PartSheetsScope&) = delete;
    PartSheetsScope& operator=(const PartSheetsScope&) = delete;
};

inline CPropertySheet& Sheet(QDialog& dialog) { return dynamic_cast<CPropertySheet&>(dialog); }

// The page of a sheet as its class.
template <class Page> Page& PageOf(QDialog& sheet, int index = 0)
{
    return dynamic_cast<Page&>(*Sheet(sheet).GetPage(index));
}

// Clicks the button and answers the dialog with the result it ended with:
// a dialog that stayed open counts as cancelled by the user afterwards.
inline int ClickAndAnswer(QDialog& dialog, QAbstractButton* button)
{
    button->click();
    return dialog.result() == QDialog::Accepted ? 1 : 2;
}

// Types into an edit as the user does: the whole text replaced.
inline void Type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    edit->insert(text);
}
