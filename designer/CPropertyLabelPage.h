#pragma once
// The page "普通" of the label sheet "标签属性".

#include "designer/CPropertyPage.h"
#include "designer/LabelPageModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CPropertyLabelPage : public CPropertyPage {
    Q_OBJECT

public:
    explicit CPropertyLabelPage(LabelPageModel& model, QWidget* parent = nullptr);
    ~CPropertyLabelPage() override;

    bool OnApply() override;

    QLineEdit* m_editText = nullptr;           // "显示内容："
    QComboBox* m_comboAlign = nullptr;         // "对齐方式："
    QRadioButton* m_radioCentre = nullptr;     // "垂直居中"
    QRadioButton* m_radioMultiLine = nullptr;  // "多行显示"
    QCheckBox* m_checkNotPrinted = nullptr;    // "不打印标签"
    QCheckBox* m_checkTransparent = nullptr;   // "透明显示"
    QCheckBox* m_checkBorder = nullptr;        // "显示边框"
    QLineEdit* m_editTabOrder = nullptr;
    QLineEdit* m_editPosition[4] = {};

private:
    LabelPageModel& m_model;
};

// "标签属性": this page and the font page. True after OK, with values written back.
bool RunLabelSheet(LabelProperties& values);
