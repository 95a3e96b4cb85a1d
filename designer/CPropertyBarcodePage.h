#pragma once
// The page "普通" of the bar-code sheet "条形码属性", with a live preview.

#include "designer/BarcodePageModel.h"
#include "designer/CPropertyPage.h"


class CBarcodeWnd;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CPropertyBarcodePage : public CPropertyPage {
    Q_OBJECT

public:
    explicit CPropertyBarcodePage(BarcodePageModel& model, QWidget* parent = nullptr);
    ~CPropertyBarcodePage() override;

    bool OnApply() override;
    // "预览": the preview shows the typed data in the page's kind.
    void OnPreview();

    QLineEdit* m_editName = nullptr;       // "名称："
    QComboBox* m_comboKind = nullptr;      // "类型：", editable
    QLineEdit* m_editData = nullptr;       // "数据:"
    QLineEdit* m_editNote = nullptr;       // the kind's note
    QPushButton* m_btnPreview = nullptr;
    QCheckBox* m_checkRecorded = nullptr;  // "在记录查询中记录数据"
    QCheckBox* m_checkNotPrinted = nullptr;// "不打印条形码"
    QLineEdit* m_editTabOrder = nullptr;
    QLineEdit* m_editPosition[4] = {};
    CBarcodeWnd* m_preview = nullptr;

private:
    void ReadControls();
    void OnKindChanged(int index);

    BarcodePageModel& m_model;
};

// "条形码属性". True after OK, with values written back.
bool RunBarcodeSheet(BarcodeProperties& values);
