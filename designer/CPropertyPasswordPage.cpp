/*
 * Edits the payment-password part's name, options, line colour, kind and position, and runs the
 * sheet that joins this page to a font page. RunPasswordSheet owns the model and the page refers
 * to it; OnApply moves the controls into the model and lets the model judge them. The caller's
 * values receive the model's contents and the font only when the sheet ends with OK.
 */
#include "designer/CPropertyPasswordPage.h"

#include "controls/CColorButton.h"
#include "designer/CPropertyFontPage.h"
#include "designer/CPropertySheet.h"
#include "designer/SheetWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// Keeps a reference to the caller's model, which must therefore outlive the page.
CPropertyPasswordPage::CPropertyPasswordPage(PasswordPageModel& model, QWidget* parent)
    : CPropertyPage(QStringLiteral("普通"), parent), m_model(model)
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_editName = new QLineEdit(m_model.m_strName, this);
    grid->addWidget(new QLabel(QStringLiteral("名称："), this), 0, 0);
    grid->addWidget(m_editName, 0, 1);
    m_checkRecorded = new QCheckBox(QStringLiteral("在记录查询中记录数据"), this);
    m_checkRecorded->setChecked(m_model.m_bRecorded);
    m_checkNotPrinted = new QCheckBox(QStringLiteral("不打印数据"), this);
    m_checkNotPrinted->setChecked(m_model.m_bNotPrinted);
    m_checkTransparent = new QCheckBox(QStringLiteral("透明显示"), this);
    m_checkTransparent->setChecked(m_model.m_bTransparent);
    grid->addWidget(m_checkRecorded, 1, 0, 1, 2);
    grid->addWidget(m_checkNotPrinted, 2, 0);
    grid->addWidget(m_checkTransparent, 2, 1);
    m_btnColour = new CColorButton(this);
    m_btnColour->SetColor(m_model.m_crLine);
    m_btnColour->SetTrackSelection(1);
    grid->addWidget(new QLabel(QStringLiteral("线条颜色："), this), 3, 0);
    grid->addWidget(m_btnColour, 3, 1);
    m_comboKind = new QComboBox(this);
    m_comboKind->addItems(PasswordPageModel::KindEntries());
    // The kind is held as a row number in KindEntries, so reordering those entries would change
    // what an existing number selects.
    m_comboKind->setCurrentIndex(m_model.m_nKind);
    grid->addWidget(new QLabel(QStringLiteral("类型："), this), 4, 0);
    grid->addWidget(m_comboKind, 4, 1);
    m_editTabOrder = new QLineEdit(m_model.m_strTabOrder, this);
    // Limits typing to digits but accepts an empty field, which is passed on to the model as it
    // is.
    m_editTabOrder->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_editTabOrder));
    grid->addWidget(new QLabel(QStringLiteral("TAB键顺序："), this), 5, 0);
    grid->addWidget(m_editTabOrder, 5, 1);
    outer->addLayout(grid);
    outer->addWidget(SheetWidgets::MakePositionGroup(m_model.m_position, m_editPosition, this));
}

CPropertyPasswordPage::~CPropertyPasswordPage() = default;

bool CPropertyPasswordPage::OnApply()
{
    m_model.m_strName = m_editName->text();
    m_model.m_bRecorded = m_checkRecorded->isChecked();
    m_model.m_bNotPrinted = m_checkNotPrinted->isChecked();
    m_model.m_bTransparent = m_checkTransparent->isChecked();
    m_model.m_nKind = m_comboKind->currentIndex();
    m_model.m_strTabOrder = m_editTabOrder->text();
    SheetWidgets::ReadPositionGroup(m_model.m_position, m_editPosition, 4);
    // An empty message means the input passed; any other text is shown to the user and the sheet
    // stays open.
    const QString message = m_model.Apply();
    if (!message.isEmpty()) {
        SheetWidgets::ShowCheckMessage(message, this);
        return false;
    }
    // Unlike the fields above, the colour is written only once the checks have passed, so a
    // refused attempt leaves the model's previous colour in place.
    m_model.m_crLine = m_btnColour->GetColor();
    return true;
}

bool RunPasswordSheet(PasswordProperties& values)
{
    // Must outlive the sheet, whose page refers to it; locals are destroyed in reverse order, so
    // it is declared first.
    PasswordPageModel model;
    model.Load(values, values.otherNames);
    CPropertySheet sheet(QStringLiteral("支票密码属性"));
    sheet.AddPage(new CPropertyPasswordPage(model));
    auto* font = new CPropertyFontPage(values.font);
    sheet.AddPage(font);
    if (!RunPropertySheet(sheet))
        return false;
    model.Save(values);
    // The font comes from the font page's own model, not from the one saved above. Cancel returns
    // earlier, so values.font is then unchanged.
    values.font = font->Font();
    return true;
}
