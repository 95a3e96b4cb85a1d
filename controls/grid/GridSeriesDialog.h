#pragma once
// The grid's series-fill dialog: along rows or down columns, by a step.

#include <QDialog>

class QLineEdit;
class QRadioButton;

class GridSeriesDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridSeriesDialog(QWidget* parent = nullptr);

    bool AlongRows() const;
    // The step; false when the field does not hold a number.
    bool Step(double& step) const;

    QRadioButton* RowsButton() const { return m_rows; }
    QRadioButton* ColumnsButton() const { return m_cols; }
    QLineEdit* StepEdit() const { return m_step; }

private:
    QRadioButton* m_rows = nullptr;  // children of the dialog
    QRadioButton* m_cols = nullptr;
    QLineEdit* m_step = nullptr;
};
