#pragma once
// "导入gdl文件": imports columns of a grid document (.gdl). The mapping made
// stays when another document is opened.

#include "records/CImportSheetDlg.h"

class CImportGdlDlg : public CImportSheetDlg {
    Q_OBJECT
public:
    explicit CImportGdlDlg(QWidget* parent = nullptr);

    // "选择文件...": a file dialog "从gdl文件导入", then the document.
    void OnSelectSource() override;
    bool OpenSource(const QString& path) override;
};
