#pragma once
// Pieces the template page dialogs share: a centimetre edit with its spin
// arrows, and the background group (colour or picture file).

#include "designer/BackgroundChoice.h"

#include <QString>

class CColorButton;
class CExtRadioButton;
class CMeasureSpinEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace PageDialogWidgets {

struct MeasureRange {
    double minimum = 0.0;
    double maximum = 1000.0;
    double step = 0.1;
    int decimals = 2;   // -1: the shortest form
};

// A labelled edit at (row, column) of grid with spin arrows in range, showing
// value in centimetres; the spin arrows are returned, the edit is their buddy.
CMeasureSpinEdit* AddCentimetreEdit(QGridLayout* grid, int row, int column, const QString& label, QLineEdit* edit,
                                    const MeasureRange& range, double value, QWidget* parent);

// The two kinds, the colour button, the picture path and its browse button.
struct BackgroundControls {
    CExtRadioButton* colour = nullptr;
    CExtRadioButton* picture = nullptr;
    CColorButton* button = nullptr;
    QLineEdit* path = nullptr;
    QPushButton* browse = nullptr;

    // The choice as the dialog opens.
    void Show(const BackgroundChoice& choice) const;
    int Kind() const;
    // The colour for the colour kind, the path and its button for the picture.
    void Enable() const;
    // What the controls hold now.
    void Read(BackgroundChoice& choice) const;
};
// Puts the controls into grid (kinds in rows 0 and 1) and wires them.
BackgroundControls AddBackgroundControls(QGridLayout* grid, const QString& browseText, QWidget* parent);

// The open-file dialog of the picture; after OK the path edit shows the file.
void BrowsePicture(QWidget* parent, QLineEdit* path);

} // namespace PageDialogWidgets
