#pragma once
// "导入Excel文件": imports columns of an Excel workbook (.xls, .xlsx). A new
// workbook empties the mapping; a click on a column label selects the whole
// column and shows what it is mapped to.

#include "records/CImportSheetDlg.h"

class CImportExcelDlg : public CImportSheetDlg {
    Q_OBJECT
public:
    explicit CImportExcelDlg(QWidget* parent = nullptr);

    // "选择...": the grid's own Excel dialog.
    void OnSelectSource() override;
    bool OpenSource(const QString& path) override;
    // A click on the label of source column `col`.
    void OnHeadingClick(int col);
};
