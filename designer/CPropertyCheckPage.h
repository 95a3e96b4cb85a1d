#pragma once
// The page "常规" of the check-box sheet "检查框属性".

#include "designer/CheckPageModel.h"
#include "designer/CPropertyPage.h"

class CSymbolCombo;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CPropertyCheckPage : public CPropertyPage {
    Q_OBJECT

public:
    explicit CPropertyCheckPage(CheckPageModel& model, QWidget* parent = nullptr);
    ~CPropertyCheckPage() override;

    bool OnApply() override;

    QLineEdit* m_editName = nullptr;         // "名称:"
    CSymbolCombo* m_comboSymbol = nullptr;   // "符号类型:"
    QComboBox* m_comboGroup = nullptr;       // "编组:", editable
    QCheckBox* m_checkRecorded = nullptr;    // "记录数据"
    QCheckBox* m_checkReadOnly = nullptr;    // "只读"
    QCheckBox* m_checkNotPrinted = nullptr;  // "不打印数据"
    QCheckBox* m_checkPrintBorder = nullptr; // "打印边框"
    QCheckBox* m_checkChecked = nullptr;     // "选中状态"
    QLineEdit* m_editTabOrder = nullptr;     // "TAB键顺序："
    QLineEdit* m_editPosition[4] = {};

private:
    CheckPageModel& m_model;
};

// "检查框属性": this page and the data-source page. True after OK, with
// values written back.
bool RunCheckBoxSheet(CheckBoxProperties& values);
