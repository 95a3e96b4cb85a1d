#pragma once
// The edits every general page shows over its GeneralPageModel: the name,
// the TAB order and the group "位置" of measure edits with their spin
// arrows (two decimals, 0 to 1000 cm in steps of 0.1, "2.35 厘米").

#include <QGroupBox>
#include <QList>
#include <QStringList>

class CMeasureSpinEdit;
class GeneralPageModel;

class QLineEdit;
class QWidget;

class GeneralPageFields {
public:
    // measureLabels: the labels of the measure edits, in the model's order.
    GeneralPageFields(QWidget* page, GeneralPageModel& model, const QStringList& measureLabels,
                      const QString& tabLabel = QStringLiteral("TAB键顺序："));

    QLineEdit* NameEdit() const { return m_edtName; }
    QLineEdit* TabEdit() const { return m_edtTab; }
    QLineEdit* MeasureEdit(int index) const { return m_measures.value(index); }
    QWidget* NameRow() const { return m_nameRow; }
    QWidget* TabRow() const { return m_tabRow; }
    // The measure edits up to count (the rest are placed by the page).
    QGroupBox* PositionGroup() const { return m_grpPosition; }
    QWidget* MeasureRow(int index) const { return m_measureRows.value(index); }

    // The edits' texts into the model.
    void ReadTexts();

private:
    GeneralPageModel& m_model;
    QLineEdit* m_edtName = nullptr;
    QLineEdit* m_edtTab = nullptr;
    QWidget* m_nameRow = nullptr;
    QWidget* m_tabRow = nullptr;
    QGroupBox* m_grpPosition = nullptr;
    QList<QLineEdit*> m_measures;
    QList<QWidget*> m_measureRows;
};
