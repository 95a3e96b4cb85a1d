/*
 * Edits a label's text, alignment, display options and position on one page, with a font page
 * beside it in the same sheet. The general page works on a model owned by RunLabelSheet, while the
 * font page carries its own. Both are copied into the caller's values only after OK, so Cancel
 * leaves them as they were.
 */
#include "designer/CPropertyLabelPage.h"

#include "designer/CPropertyFontPage.h"
#include "designer/CPropertySheet.h"
#include "designer/SheetWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// The model is held by reference and must live longer than the page.
CPropertyLabelPage::CPropertyLabelPage(LabelPageModel& model, QWidget* parent)
    : CPropertyPage(QStringLiteral("普通"), parent), m_model(model)
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_editText = new QLineEdit(m_model.m_strText, this);
    grid->addWidget(new QLabel(QStringLiteral("显示内容："), this), 0, 0);
    grid->addWidget(m_editText, 0, 1, 1, 2);
    m_comboAlign = new QComboBox(this);
    m_comboAlign->addItems(LabelPageModel::AlignEntries());
    // A stored alignment that is not among the entries gives index -1, so the list opens with
    // nothing selected and its text reads as empty.
    m_comboAlign->setCurrentIndex(LabelPageModel::AlignEntries().indexOf(m_model.m_strAlign));
    grid->addWidget(new QLabel(QStringLiteral("对齐方式："), this), 1, 0);
    grid->addWidget(m_comboAlign, 1, 1);
    m_radioCentre = new QRadioButton(QStringLiteral("垂直居中"), this);
    m_radioMultiLine = new QRadioButton(QStringLiteral("多行显示"), this);
    // Both may open clear; a non-exclusive group allows that, and a click
    // still clears the other.
    auto* radios = new QButtonGroup(this);
    radios->setExclusive(false);
    radios->addButton(m_radioCentre);
    radios->addButton(m_radioMultiLine);
    m_radioCentre->setChecked(m_model.m_bVerticalCentre);
    // Vertical centring wins when the model has both flags set: centre is checked and multi-line
    // stays clear. With both flags false, neither button is checked.
    m_radioMultiLine->setChecked(m_model.m_bMultiLine && !m_model.m_bVerticalCentre);
    // In a non-exclusive group a click on a checked button would clear it, so the handler sets it
    // again. setChecked does not emit clicked, so the two handlers cannot trigger each other.
    connect(m_radioCentre, &QRadioButton::clicked, this, [this] {
        m_radioCentre->setChecked(true);
        m_radioMultiLine->setChecked(false);
    });
    connect(m_radioMultiLine, &QRadioButton::clicked, this, [this] {
        m_radioMultiLine->setChecked(true);
        m_radioCentre->setChecked(false);
    });
    grid->addWidget(m_radioCentre, 2, 0);
    grid->addWidget(m_radioMultiLine, 2, 1);
    m_checkNotPrinted = new QCheckBox(QStringLiteral("不打印标签"), this);
    m_checkNotPrinted->setChecked(m_model.m_bNotPrinted);
    m_checkTransparent = new QCheckBox(QStringLiteral("透明显示"), this);
    m_checkTransparent->setChecked(m_model.m_bTransparent);
    m_checkBorder = new QCheckBox(QStringLiteral("显示边框"), this);
    m_checkBorder->setChecked(m_model.m_bBorder);
    grid->addWidget(m_checkNotPrinted, 3, 0);
    grid->addWidget(m_checkTransparent, 3, 1);
    grid->addWidget(m_checkBorder, 3, 2);
    m_editTabOrder = new QLineEdit(m_model.m_strTabOrder, this);
    // Digits or nothing can be typed, so an empty tab order can still reach the model.
    m_editTabOrder->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_editTabOrder));
    grid->addWidget(new QLabel(QStringLiteral("TAB键顺序："), this), 4, 0);
    grid->addWidget(m_editTabOrder, 4, 1);
    outer->addLayout(grid);
    outer->addWidget(SheetWidgets::MakePositionGroup(m_model.m_position, m_editPosition, this));
}

CPropertyLabelPage::~CPropertyLabelPage() = default;

// The controls go into the model before Apply checks it. If the check fails, the false result
// keeps the sheet open and the user's input stays in the controls.
bool CPropertyLabelPage::OnApply()
{
    m_model.m_strText = m_editText->text();
    m_model.m_strAlign = m_comboAlign->currentText();
    m_model.m_bVerticalCentre = m_radioCentre->isChecked();
    m_model.m_bNotPrinted = m_checkNotPrinted->isChecked();
    m_model.m_bTransparent = m_checkTransparent->isChecked();
    m_model.m_bBorder = m_checkBorder->isChecked();
    m_model.m_strTabOrder = m_editTabOrder->text();
    SheetWidgets::ReadPositionGroup(m_model.m_position, m_editPosition, 4);
    return SheetWidgets::Accepted(m_model.Apply(), this);
}

bool RunLabelSheet(LabelProperties& values)
{
    // The model comes before the sheet so that it outlasts the page that refers to it.
    LabelPageModel model;
    model.Load(values);
    CPropertySheet sheet(QStringLiteral("标签属性"));
    sheet.AddPage(new CPropertyLabelPage(model));
    // The pointer is kept because the chosen font is read from this page after the sheet has run;
    // the sheet object is still in scope then.
    auto* font = new CPropertyFontPage(values.font);
    sheet.AddPage(font);
    if (!RunPropertySheet(sheet))
        return false;
    model.Save(values);
    // The font page's choices live in its own model, so model.Save does not cover them and they
    // need this separate copy.
    values.font = font->Font();
    return true;
}
