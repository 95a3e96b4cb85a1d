#pragma once
// The spaced-edit sheet "间隔编辑框属性": the general page "普通" over a
// SerialEditPageModel, the font page and the data-source page. This sheet
// keeps its Apply button.

#include "designer/CPropertyPage.h"
#include "designer/GeneralPageFields.h"
#include "designer/SerialEditPageModel.h"

class QCheckBox;
class QComboBox;

class CPropertySEditPage : public CPropertyPage {
    Q_OBJECT

public:
    explicit CPropertySEditPage(const SerialEditProperties& loaded, QWidget* parent = nullptr);

    SerialEditPageModel& Model() { return m_model; }
    GeneralPageFields& Fields() { return m_fields; }
    bool OnApply() override;

    QComboBox* KindList() const { return m_cmbKind; }
    QComboBox* HighestList() const { return m_cmbHighest; }
    QComboBox* LowestList() const { return m_cmbLowest; }
    QComboBox* CountList() const { return m_cmbCount; }

private:
    void ReadLists();
    void UpdateEnabled();

    SerialEditPageModel m_model;
    GeneralPageFields m_fields;
    QComboBox* m_cmbKind = nullptr;
    QComboBox* m_cmbHighest = nullptr;
    QComboBox* m_cmbLowest = nullptr;
    QComboBox* m_cmbCount = nullptr;
    QCheckBox* m_chkRecord = nullptr;
    QCheckBox* m_chkAutoShrink = nullptr;
};

// Runs the spaced-edit sheet: true after OK with the values written back,
// false after Cancel with the values unchanged.
bool RunSerialEditSheet(SerialEditProperties& values);
