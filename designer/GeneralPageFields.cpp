/*
 * Builds the labelled edits of a general page from a GeneralPageModel and copies the typed texts
 * back on request. The constructor reads the model once; after that the edits and the model are
 * separate until ReadTexts runs, so it has to run before the model's checks. The model is held by
 * reference and must outlive this object, while the widgets belong to their Qt parents.
 */
#include "designer/GeneralPageFields.h"

#include "controls/CMeasureSpinEdit.h"
#include "designer/GeneralPageModel.h"
#include "designer/SheetChecks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The field and the extra widget arrive without a parent and are handed to the row, which the page
// owns. The stretch of 1 gives the field the spare width.
QWidget* Row(QWidget* page, const QString& label, QWidget* field, QWidget* extra = nullptr)
{
    auto* row = new QWidget(page);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(label, row));
    field->setParent(row);
    layout->addWidget(field, 1);
    if (extra) {
        extra->setParent(row);
        layout->addWidget(extra);
    }
    return row;
}

} // namespace

GeneralPageFields::GeneralPageFields(QWidget* page, GeneralPageModel& model, const QStringList& measureLabels,
                                     const QString& tabLabel)
    : m_model(model)
{
    m_edtName = new QLineEdit(model.nameText);
    m_edtName->setEnabled(!model.nameLocked);
    m_nameRow = Row(page, QStringLiteral("名称："), m_edtName);
    m_edtTab = new QLineEdit(model.tabText);
    m_tabRow = Row(page, tabLabel, m_edtTab);

    m_grpPosition = new QGroupBox(QStringLiteral("位置"), page);
    auto* grid = new QGridLayout(m_grpPosition);
    for (int i = 0; i < measureLabels.size(); ++i) {
        auto* edit = new QLineEdit;
        auto* spin = new CMeasureSpinEdit;
        spin->SetBuddy(edit);
        spin->SetDecimals(kSheetMeasureDecimals);
        spin->SetTrimZeros(false);
        spin->SetRange(kSheetMeasureMinimum, kSheetMeasureMaximum, kSheetMeasureStep);
        spin->SetFormat(QStringLiteral("%.2f 厘米"));
        // The model's text is the value the page was loaded with.
        edit->setText(model.measureTexts.value(i));
        // A text that does not read as a measure stays in the edit as it is, and the spin arrows
        // get no value from it.
        if (const std::optional<double> value = ReadMeasure(edit->text()))
            spin->SetValue(*value);
        QWidget* row = Row(page, measureLabels[i], edit, spin);
        m_measures.append(edit);
        m_measureRows.append(row);
        // The first four rows fill a grid two wide: indexes 0 and 1 on top, 2 and 3 below. Later
        // rows get no layout here; the page fetches them with MeasureRow.
        if (i < 4)
            grid->addWidget(row, i / 2, i % 2);
    }
}

void GeneralPageFields::ReadTexts()
{
    m_model.nameText = m_edtName->text();
    m_model.tabText = m_edtTab->text();
    // Both bounds are needed: the model's list is only overwritten, never lengthened, even when
    // there are more edits than texts.
    for (int i = 0; i < m_measures.size() && i < m_model.measureTexts.size(); ++i)
        m_model.measureTexts[i] = m_measures[i]->text();
}
