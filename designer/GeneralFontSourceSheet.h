#pragma once
// The sheet most input parts share: their own general page, the font page
// and the data-source page. OK writes all three back into the values.

#include "designer/CDataSourcePage.h"
#include "designer/CPropertyFontPage.h"
#include "designer/CPropertySheet.h"

#include <QString>

template <class GeneralPage, class Values>
bool RunGeneralFontSourceSheet(const QString& caption, Values& values, bool showApply = false)
{
    CPropertySheet sheet(caption);
    if (showApply)
        sheet.ShowApplyButton(true);
    auto* general = new GeneralPage(values);
    auto* font = new CPropertyFontPage(values.font);
    auto* source = new CDataSourcePage(values.dataLink, false);
    sheet.AddPage(general);
    sheet.AddPage(font);
    sheet.AddPage(source);
    if (!RunPropertySheet(sheet))
        return false;
    const QString link = source->Link();
    values = general->Model().values;
    values.font = font->Font();
    values.dataLink = link;
    return true;
}
