#pragma once
// The amount-box sheet "金额明细栏属性": the general page "普通" over an
// AmountPageModel, the font page and the data-source page.

#include "designer/AmountPageModel.h"
#include "designer/CPropertyPage.h"
#include "designer/GeneralPageFields.h"

class CColorButton;
class QCheckBox;
class QComboBox;

class CPropertyCurrencyPage : public CPropertyPage {
    Q_OBJECT

public:
    explicit CPropertyCurrencyPage(const AmountProperties& loaded, QWidget* parent = nullptr);

    AmountPageModel& Model() { return m_model; }
    GeneralPageFields& Fields() { return m_fields; }
    bool OnApply() override;

    QComboBox* SymbolList() const { return m_cmbSymbol; }
    QComboBox* HighestList() const { return m_cmbHighest; }
    QComboBox* LowestList() const { return m_cmbLowest; }
    QComboBox* CaseList() const { return m_cmbCase; }
    CColorButton* LineColourButton() const { return m_btnColour; }

private:
    AmountPageModel m_model;
    GeneralPageFields m_fields;
    QCheckBox* m_chkRecord = nullptr;
    QCheckBox* m_chkNotPrinted = nullptr;
    QCheckBox* m_chkShowSymbol = nullptr;
    QCheckBox* m_chkReadOnly = nullptr;
    QCheckBox* m_chkTransparent = nullptr;
    QCheckBox* m_chkShowColumns = nullptr;
    QComboBox* m_cmbSymbol = nullptr;
    QComboBox* m_cmbHighest = nullptr;
    QComboBox* m_cmbLowest = nullptr;
    QComboBox* m_cmbCase = nullptr;
    CColorButton* m_btnColour = nullptr;
};

// Runs the amount-box sheet: true after OK with the values written back,
// false after Cancel with the values unchanged.
bool RunAmountSheet(AmountProperties& values);
