/*
 * Declares the edit-box page, which pairs a model and a set of shared general fields with its own
 * check boxes and lists, plus the function that runs the whole sheet. The loaded values enter
 * through the constructor, and the user's edits stay with the page until OnApply is called.
 * RunEditSheet takes the caller's values by reference and changes them only after OK.
 */
#pragma once
// The edit-box sheet "编辑栏属性": the general page "普通" over an
// EditPageModel, the font page and the data-source page.

#include "designer/CPropertyPage.h"
#include "designer/EditPageModel.h"
#include "designer/GeneralPageFields.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CPropertyEditPage : public CPropertyPage {
    Q_OBJECT

public:
    explicit CPropertyEditPage(const EditBoxProperties& loaded, QWidget* parent = nullptr);

    // Both accessors return references to members of the page, so neither reference may be kept
    // after the page is destroyed.
    EditPageModel& Model() { return m_model; }
    GeneralPageFields& Fields() { return m_fields; }
    bool OnApply() override;

    // These getters are const but hand out non-const widgets, so a caller with a const page can
    // still change a control.
    QLineEdit* DefaultEdit() const { return m_edtDefault; }
    QComboBox* HorizontalList() const { return m_cmbHorizontal; }
    QComboBox* VerticalList() const { return m_cmbVertical; }
    QCheckBox* NumbersOnlyBox() const { return m_chkNumbersOnly; }
    QComboBox* DecimalsList() const { return m_cmbDecimals; }
    QCheckBox* ZeroPadBox() const { return m_chkZeroPad; }
    QComboBox* CurrencyList() const { return m_cmbCurrency; }
    QComboBox* AmountWordsList() const { return m_cmbWords; }
    QComboBox* SuffixList() const { return m_cmbSuffix; }
    QComboBox* PrefixList() const { return m_cmbPrefix; }
    QCheckBox* MultiLineBox() const { return m_chkMultiLine; }
    QCheckBox* AutoShrinkBox() const { return m_chkAutoShrink; }

private:
    void UpdateNumberControls();

    // Members are constructed in declaration order, so the model exists before m_fields. Keep this
    // order if the fields are built over the model.
    EditPageModel m_model;
    GeneralPageFields m_fields;
    QLineEdit* m_edtDefault = nullptr;
    QComboBox* m_cmbHorizontal = nullptr;
    QComboBox* m_cmbVertical = nullptr;
    QCheckBox* m_chkNumbersOnly = nullptr;
    QLabel* m_lblDecimals = nullptr;
    QComboBox* m_cmbDecimals = nullptr;
    QCheckBox* m_chkZeroPad = nullptr;
    QLabel* m_lblCurrency = nullptr;
    QComboBox* m_cmbCurrency = nullptr;
    QComboBox* m_cmbWords = nullptr;
    QComboBox* m_cmbSuffix = nullptr;
    QComboBox* m_cmbPrefix = nullptr;
    QCheckBox* m_chkRecord = nullptr;
    QCheckBox* m_chkReadOnly = nullptr;
    QCheckBox* m_chkNotPrinted = nullptr;
    QCheckBox* m_chkSpread = nullptr;
    QCheckBox* m_chkBorder = nullptr;
    QCheckBox* m_chkAutoShrink = nullptr;
    QCheckBox* m_chkAutoPercent = nullptr;
    QCheckBox* m_chkThousands = nullptr;
    QCheckBox* m_chkAutoSerial = nullptr;
    QCheckBox* m_chkMultiLine = nullptr;
};

// Runs the edit-box sheet: true after OK with the values written back, false
// after Cancel with the values unchanged.
bool RunEditSheet(EditBoxProperties& values);
