#pragma once
// The page "普通" of the payment-password sheet "支票密码属性".

#include "designer/CPropertyPage.h"
#include "designer/PasswordPageModel.h"

class CColorButton;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CPropertyPasswordPage : public CPropertyPage {
    Q_OBJECT

public:
    explicit CPropertyPasswordPage(PasswordPageModel& model, QWidget* parent = nullptr);
    ~CPropertyPasswordPage() override;

    bool OnApply() override;

    QLineEdit* m_editName = nullptr;          // "名称："
    QCheckBox* m_checkRecorded = nullptr;     // "在记录查询中记录数据"
    QCheckBox* m_checkNotPrinted = nullptr;   // "不打印数据"
    QCheckBox* m_checkTransparent = nullptr;  // "透明显示"
    CColorButton* m_btnColour = nullptr;      // "线条颜色："
    QComboBox* m_comboKind = nullptr;         // "类型："
    QLineEdit* m_editTabOrder = nullptr;
    QLineEdit* m_editPosition[4] = {};

private:
    PasswordPageModel& m_model;
};

// "支票密码属性": this page and the font page. True after OK, with values
// written back.
bool RunPasswordSheet(PasswordProperties& values);
