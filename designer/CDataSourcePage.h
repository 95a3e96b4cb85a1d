#pragma once
// The data-source page "关联数据源" over a DataSourcePageModel: the choice
// between a preset-data binding and a formula, the bound document and field,
// and the formula edit.

#include "designer/CPropertyPage.h"
#include "designer/DataSourcePageModel.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class CDataSourcePage : public CPropertyPage {
    Q_OBJECT

public:
    // Picks a customer-data document and one of its fields, starting from the
    // proposal; false when the user cancelled.
    using Chooser = std::function<bool(const QString& proposal, QString* document, QString* field)>;

    // lastCustomerData: the bill view's document chosen last, which the page
    // proposes and updates on OK; may be null.
    CDataSourcePage(const QString& link, bool presetAllowed, QString* lastCustomerData = nullptr,
                    QWidget* parent = nullptr);

    // The customer-data chooser; without one "关联..." stays disabled.
    void SetChooser(Chooser chooser);
    // The chooser every new page starts with; the customer-data chooser
    // registers itself here, none until then.
    static void SetDefaultChooser(Chooser chooser);

    DataSourcePageModel& Model() { return m_model; }
    const QString& Link() const { return m_model.Link(); }
    bool OnApply() override;

    QRadioButton* PresetButton() const { return m_radPreset; }
    QRadioButton* FormulaButton() const { return m_radFormula; }
    QPushButton* ChooseButton() const { return m_btnChoose; }
    QLineEdit* FormulaEdit() const { return m_edtFormula; }
    QPlainTextEdit* BindingView() const { return m_edtBinding; }

private:
    void OnChoice();
    void OnChoose();
    void UpdateEnabled();

    DataSourcePageModel m_model;
    QString* m_pLastCustomerData = nullptr;
    Chooser m_chooser;
    QRadioButton* m_radPreset = nullptr;
    QRadioButton* m_radFormula = nullptr;
    QPlainTextEdit* m_edtBinding = nullptr;
    QPushButton* m_btnChoose = nullptr;
    QLineEdit* m_edtFormula = nullptr;
};
