#pragma once
// The pages "普通" and "数据" of the drop-down sheet "下拉框属性".

#include "designer/CPropertyPage.h"
#include "designer/DropdownPageModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class CPropertyDroplistPage : public CPropertyPage {
    Q_OBJECT

public:
    explicit CPropertyDroplistPage(DropdownPageModel& model, QWidget* parent = nullptr);
    ~CPropertyDroplistPage() override;

    bool OnApply() override;

    QLineEdit* m_editName = nullptr;          // "名称"
    QComboBox* m_comboSort = nullptr;         // "排序方式"
    QComboBox* m_comboHorizontal = nullptr;   // "水平对齐方式"
    QComboBox* m_comboVertical = nullptr;     // "垂直对齐方式"
    QCheckBox* m_checkRecorded = nullptr;
    QCheckBox* m_checkNotPrinted = nullptr;
    QCheckBox* m_checkAutoWrap = nullptr;     // "自动换行"
    QCheckBox* m_checkAutoShrink = nullptr;   // "字体自动缩小"
    QCheckBox* m_checkBorder = nullptr;
    QCheckBox* m_checkReadOnly = nullptr;
    QLineEdit* m_editTabOrder = nullptr;
    QLineEdit* m_editPosition[4] = {};

private:
    void UpdateExclusion();

    DropdownPageModel& m_model;
};

class CPropertyDatalist : public CPropertyPage {
    Q_OBJECT

public:
    explicit CPropertyDatalist(DropdownPageModel& model, QWidget* parent = nullptr);
    bool OnApply() override;

    QPlainTextEdit* m_editItems = nullptr;    // "输入下拉框数据："

private:
    DropdownPageModel& m_model;
};

// "下拉框属性": the general page, the items page, the font page and the
// data-source page. True after OK, with values written back.
bool RunDropdownSheet(DropdownProperties& values);
