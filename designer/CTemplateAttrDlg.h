#pragma once
// The template attributes dialog "属性": background, page size, linked bills,
// completeness check, amount reminder, bill type with its bookkeeping switch
// and the device's business type, over a TemplateAttrModel.

#include "designer/PageDialogWidgets.h"
#include "designer/TemplateAttrModel.h"

#include <QDialog>

class CHoverButton;
class CListCombo;
class CMeasureSpinEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CTemplateAttrDlg : public QDialog {
    Q_OBJECT

public:
    explicit CTemplateAttrDlg(TemplateAttrModel& model, QWidget* parent = nullptr);
    ~CTemplateAttrDlg() override;

    // "确定": checks the sizes; closes only when they pass.
    void OnOK();
    void OnAdd();
    void OnDelete();
    void OnBillTypeChosen(int index);

    PageDialogWidgets::BackgroundControls m_back;
    QLineEdit* m_editWidth = nullptr;       // "宽度："
    QLineEdit* m_editHeight = nullptr;      // "高度："
    CMeasureSpinEdit* m_spinWidth = nullptr;
    CMeasureSpinEdit* m_spinHeight = nullptr;
    CListCombo* m_cboLinked = nullptr;      // "选择票据："
    QListWidget* m_listLinked = nullptr;
    QPushButton* m_btnAdd = nullptr;        // "添加"
    QPushButton* m_btnDelete = nullptr;     // "删除"
    QCheckBox* m_checkComplete = nullptr;   // "套打前进行完整性检查"
    QComboBox* m_cboAmountRemind = nullptr; // "金额提醒"
    QComboBox* m_cboBillType = nullptr;
    QCheckBox* m_checkBookkeeping = nullptr; // "允许记账"
    QComboBox* m_cboDeviceBizType = nullptr;
    CHoverButton* m_btnOK = nullptr;
    CHoverButton* m_btnCancel = nullptr;

private:
    void FillLinked(int select);
    void UpdateButtons();

    TemplateAttrModel& m_model;
};

// The entry of an editable combo box that its text names, or -1 when the user
// typed a text that selects none.
int ChosenIndex(const QComboBox& combo);
