/*
 * Shows and edits the properties of a bar code, with a picture that follows the chosen kind and,
 * on request, the typed data. RunBarcodeSheet loads the caller's values into a model on its stack,
 * and the page works on that model by reference. Controls are filled from the model once, in the
 * constructor, and read back when the page is applied. The caller's values change only in the
 * final Save, after the sheet was accepted.
 */
#include "designer/CPropertyBarcodePage.h"

#include "controls/CBarcodeWnd.h"
#include "designer/CPropertySheet.h"
#include "designer/SheetWidgets.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CPropertyBarcodePage::CPropertyBarcodePage(BarcodePageModel& model, QWidget* parent) : CPropertyPage(QStringLiteral("普通"), parent), m_model(model)
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_editName = new QLineEdit(m_model.m_strName, this);
    grid->addWidget(new QLabel(QStringLiteral("名称："), this), 0, 0);
    grid->addWidget(m_editName, 0, 1);
    m_comboKind = new QComboBox(this);
    m_comboKind->setEditable(true);
    // Typed text is not added as a new entry, so the list keeps matching KindNames and the index
    // passed to OnKindChanged stays an index into it.
    m_comboKind->setInsertPolicy(QComboBox::NoInsert);
    m_comboKind->addItems(BarcodePageModel::KindNames());
    // A stored kind text that is not in the list gives index -1, which clears the edit field. The
    // stored text is therefore set after the index; in the reverse order it would be lost.
    m_comboKind->setCurrentIndex(BarcodePageModel::KindNames().indexOf(m_model.m_strKindText));
    m_comboKind->setEditText(m_model.m_strKindText);
    grid->addWidget(new QLabel(QStringLiteral("类型："), this), 1, 0);
    grid->addWidget(m_comboKind, 1, 1);
    m_editData = new QLineEdit(m_model.m_strData, this);
    m_btnPreview = new QPushButton(QStringLiteral("预览"), this);
    grid->addWidget(new QLabel(QStringLiteral("数据:"), this), 2, 0);
    grid->addWidget(m_editData, 2, 1);
    grid->addWidget(m_btnPreview, 2, 2);
    m_preview = new CBarcodeWnd(this);
    m_preview->setMinimumSize(200, 60);
    m_preview->SetBarcode(m_model.m_nKind, m_model.m_strData);
    grid->addWidget(m_preview, 3, 0, 1, 3);
    m_editNote = new QLineEdit(m_model.m_strNote, this);
    m_editNote->setReadOnly(true);
    grid->addWidget(m_editNote, 4, 0, 1, 3);
    m_checkRecorded = new QCheckBox(QStringLiteral("在记录查询中记录数据"), this);
    m_checkRecorded->setChecked(m_model.m_bRecorded);
    grid->addWidget(m_checkRecorded, 5, 0, 1, 2);
    m_checkNotPrinted = new QCheckBox(QStringLiteral("不打印条形码"), this);
    m_checkNotPrinted->setChecked(m_model.m_bNotPrinted);
    grid->addWidget(m_checkNotPrinted, 6, 0, 1, 2);
    m_editTabOrder = new QLineEdit(m_model.m_strTabOrder, this);
    // Lets through digits or an empty field and sets no upper limit, so the pattern alone does not
    // bound the number.
    m_editTabOrder->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_editTabOrder));
    grid->addWidget(new QLabel(QStringLiteral("TAB键顺序："), this), 7, 0);
    grid->addWidget(m_editTabOrder, 7, 1);
    outer->addLayout(grid);
    outer->addWidget(SheetWidgets::MakePositionGroup(m_model.m_position, m_editPosition, this));

    // The activated signal comes from a choice by the user, not from setCurrentIndex in code, so
    // filling the list does not run the handler.
    connect(m_comboKind, &QComboBox::activated, this, &CPropertyBarcodePage::OnKindChanged);
    connect(m_btnPreview, &QPushButton::clicked, this, &CPropertyBarcodePage::OnPreview);
}

CPropertyBarcodePage::~CPropertyBarcodePage() = default;

void CPropertyBarcodePage::ReadControls()
{
    m_model.m_strName = m_editName->text();
    m_model.m_strKindText = m_comboKind->currentText();
    m_model.m_strData = m_editData->text();
    m_model.m_bRecorded = m_checkRecorded->isChecked();
    m_model.m_bNotPrinted = m_checkNotPrinted->isChecked();
    m_model.m_strTabOrder = m_editTabOrder->text();
    SheetWidgets::ReadPositionGroup(m_model.m_position, m_editPosition, 4);
}

void CPropertyBarcodePage::OnKindChanged(int index)
{
    // Has to come first: the note, the data and the preview below are all taken from the model
    // after the new kind is selected.
    m_model.SelectKind(index);
    m_editNote->setText(m_model.m_strNote);
    m_editData->setText(m_model.m_strData);
    m_preview->SetBarcode(m_model.m_nKind, m_model.m_strData);
    m_preview->update();
}

void CPropertyBarcodePage::OnPreview()
{
    // The typed data goes into the model before OK. Cancel still discards it, because the model is
    // a local of RunBarcodeSheet.
    m_model.m_strData = m_editData->text();
    m_preview->SetBarcode(m_model.m_nKind, m_model.m_strData);
    m_preview->update();
}

bool CPropertyBarcodePage::OnApply()
{
    // Apply takes no arguments and sees just the model, so the controls must be read before it.
    ReadControls();
    return SheetWidgets::Accepted(m_model.Apply(), this);
}

bool RunBarcodeSheet(BarcodeProperties& values)
{
    // Declared before the sheet so that it is destroyed after it; the page keeps a reference to
    // this model.
    BarcodePageModel model;
    model.Load(values, values.otherNames);
    CPropertySheet sheet(QStringLiteral("条形码属性"));
    sheet.AddPage(new CPropertyBarcodePage(model));
    if (!RunPropertySheet(sheet))
        return false;
    model.Save(values);
    return true;
}
