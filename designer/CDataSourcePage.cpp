/*
 * Builds the property page that ties a part either to preset data or to a formula, and keeps the
 * widgets in step with m_model. The model holds the choice, the binding and the formula; radio
 * clicks and the chooser's result go into it at once, and UpdateEnabled then derives the enabled
 * states from it. Formula text takes another path: it stays in the line edit until OnApply copies
 * it over. A process-wide default chooser is copied into each page as it is built, and SetChooser
 * can replace that copy.
 */
#include "designer/CDataSourcePage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The hint follows eight blanks, as the page has always shown it.
const char kHint[] = "        提示：只有下拉框才可以与预置数据关联。在自定义公式中，填写关联数据源（模板上的部件）的名称及公式，"
                     "这些部件只能是编辑框、下拉框、金额或者日期部件，但日期部件只能同日期部件关联。";
}

namespace {
CDataSourcePage::Chooser& DefaultChooser()
{
    // Function-local, so it is constructed on first use and can be registered even from another
    // file's static initialisation.
    static CDataSourcePage::Chooser chooser;
    return chooser;
}
} // namespace

CDataSourcePage::CDataSourcePage(const QString& link, bool presetAllowed, QString* lastCustomerData,
                                 QWidget* parent)
    : CPropertyPage(QStringLiteral("关联数据源"), parent), m_model(link, presetAllowed),
      m_pLastCustomerData(lastCustomerData)
{
    m_radPreset = new QRadioButton(QStringLiteral("与预置数据关联"), this);
    m_radFormula = new QRadioButton(QStringLiteral("自定义数据公式"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(m_radPreset, DataSourcePageModel::kChoicePreset);
    group->addButton(m_radFormula, DataSourcePageModel::kChoiceFormula);
    m_edtBinding = new QPlainTextEdit(this);
    m_edtBinding->setReadOnly(true);
    m_edtBinding->setPlainText(m_model.BindingText());
    m_edtBinding->setMaximumHeight(60);
    m_btnChoose = new QPushButton(QStringLiteral("关联..."), this);
    m_edtFormula = new QLineEdit(m_model.FormulaText(), this);
    auto* hint = new QLabel(QString::fromUtf8(kHint), this);
    hint->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_radPreset, 0, 0, 1, 2);
    layout->addWidget(m_edtBinding, 1, 0);
    layout->addWidget(m_btnChoose, 1, 1);
    layout->addWidget(m_radFormula, 2, 0, 1, 2);
    layout->addWidget(m_edtFormula, 3, 0, 1, 2);
    layout->addWidget(hint, 4, 0, 1, 2);
    layout->setRowStretch(5, 1);

    (m_model.Choice() == DataSourcePageModel::kChoicePreset ? m_radPreset : m_radFormula)->setChecked(true);
    // The initial check mark is set with setChecked, which does not emit clicked, so opening the
    // page never writes a choice back to the model.
    connect(m_radPreset, &QRadioButton::clicked, this, &CDataSourcePage::OnChoice);
    connect(m_radFormula, &QRadioButton::clicked, this, &CDataSourcePage::OnChoice);
    connect(m_btnChoose, &QPushButton::clicked, this, &CDataSourcePage::OnChoose);
    // A copy: a later SetDefaultChooser reaches only pages built after it. It must precede
    // UpdateEnabled, which tests m_chooser for the button.
    m_chooser = DefaultChooser();
    UpdateEnabled();
}

void CDataSourcePage::SetDefaultChooser(Chooser chooser) { DefaultChooser() = std::move(chooser); }

void CDataSourcePage::SetChooser(Chooser chooser)
{
    m_chooser = std::move(chooser);
    UpdateEnabled();
}

void CDataSourcePage::OnChoice()
{
    m_model.SetChoice(m_radPreset->isChecked() ? DataSourcePageModel::kChoicePreset
                                               : DataSourcePageModel::kChoiceFormula);
    UpdateEnabled();
}

void CDataSourcePage::OnChoose()
{
    if (!m_chooser)
        return;
    QString document;
    QString field;
    // Without a customer-data pointer the proposal is built from an empty string. A cancelled
    // chooser leaves both model and binding view untouched.
    if (!m_chooser(m_model.ChooserProposal(m_pLastCustomerData ? *m_pLastCustomerData : QString()), &document,
                   &field))
        return;
    m_model.ChooseDocument(document, field);
    m_edtBinding->setPlainText(m_model.BindingText());
}

void CDataSourcePage::UpdateEnabled()
{
    m_radPreset->setEnabled(m_model.PresetChoiceEnabled());
    m_btnChoose->setEnabled(m_model.ChooseButtonEnabled() && m_chooser);
    m_edtFormula->setEnabled(m_model.FormulaEnabled());
}

bool CDataSourcePage::OnApply()
{
    // The typed formula reaches the model only here, so it has to be stored before Apply runs.
    m_model.SetFormulaText(m_edtFormula->text());
    m_model.Apply(m_pLastCustomerData);
    return true;
}
