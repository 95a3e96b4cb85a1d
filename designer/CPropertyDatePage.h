#pragma once
// The date sheet "日期属性": the general page "普通" over a DatePageModel,
// the font page and the data-source page.

#include "designer/CPropertyPage.h"
#include "designer/DatePageModel.h"
#include "designer/GeneralPageFields.h"

class QCheckBox;
class QComboBox;

class CPropertyDatePage : public CPropertyPage {
    Q_OBJECT

public:
    explicit CPropertyDatePage(const DateProperties& loaded, QWidget* parent = nullptr);

    DatePageModel& Model() { return m_model; }
    GeneralPageFields& Fields() { return m_fields; }
    bool OnApply() override;

    QComboBox* TypeList() const { return m_cmbType; }
    QComboBox* FormatList() const { return m_cmbFormat; }
    QCheckBox* NotPrintedBox() const { return m_chkNotPrinted; }
    QCheckBox* SwitchBox() const { return m_chkSwitch; }

private:
    DatePageModel m_model;
    GeneralPageFields m_fields;
    QComboBox* m_cmbType = nullptr;
    QComboBox* m_cmbFormat = nullptr;
    QCheckBox* m_chkRecord = nullptr;
    QCheckBox* m_chkNotPrinted = nullptr;
    QCheckBox* m_chkTransparent = nullptr;
    QCheckBox* m_chkPicker = nullptr;
    QCheckBox* m_chkSwitch = nullptr;
};

// Runs the date sheet: true after OK with the values written back, false
// after Cancel with the values unchanged.
bool RunDateSheet(DateProperties& values);
