#pragma once
// The values behind the data-source page "关联数据源": a part's data link is
// either a binding to preset data ("document|field", drop-downs only) or a
// formula over other parts (any text without "|").

#include <QString>

class DataSourcePageModel {
public:
    enum Choice { kChoiceNone = -1, kChoicePreset = 0, kChoiceFormula = 1 };

    // The page as the sheet's owner loads it: the part's link, the choice
    // "自定义数据公式", and whether this kind may bind preset data.
    DataSourcePageModel(const QString& link, bool presetAllowed);

    int Choice() const { return m_nChoice; }
    bool PresetAllowed() const { return m_bPresetAllowed; }
    const QString& Link() const { return m_strLink; }

    // What the page shows when it opens: the bound document and field, and
    // the formula edit's text.
    const QString& BindingText() const { return m_strBinding; }
    const QString& FormulaText() const { return m_strFormula; }
    // "与预置数据关联" and "关联..." are offered only where preset data is allowed.
    bool PresetChoiceEnabled() const { return m_bPresetAllowed; }
    bool ChooseButtonEnabled() const { return m_bPresetAllowed && m_nChoice == kChoicePreset; }
    bool FormulaEnabled() const { return m_nChoice == kChoiceFormula; }

    void SetChoice(int choice) { m_nChoice = choice; }
    void SetFormulaText(const QString& text) { m_strFormula = text; }

    // The proposal given to the customer-data chooser: the link, or the
    // document chosen last when the link is empty.
    QString ChooserProposal(const QString& lastCustomerData) const;
    // A document and field picked in the chooser.
    void ChooseDocument(const QString& document, const QString& field);

    // The page's OK: the formula becomes the link when the choice is the
    // formula; a preset binding makes its document the last one chosen.
    void Apply(QString* lastCustomerData);

    // "客户资料: D\r\n字段: F".
    static QString DescribeBinding(const QString& document, const QString& field);

private:
    QString m_strLink;
    QString m_strBinding;
    QString m_strFormula;
    int m_nChoice = kChoiceFormula;
    bool m_bPresetAllowed = false;
};
