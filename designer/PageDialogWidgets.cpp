/*
 * Builds labelled edits and the background group into a caller's grid, and moves a
 * BackgroundChoice into those controls and back. AddBackgroundControls creates and wires the
 * widgets and returns a struct of bare pointers; the dialog then fills them with Show and collects
 * them with Read. The picture radio button alone decides the kind, and Enable derives from it
 * which of the other controls can be used.
 */
#include "designer/PageDialogWidgets.h"

#include "designer/SheetWidgets.h"

#include "controls/CColorButton.h"
#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CExtRadioButton.h"
#include "controls/CMeasureSpinEdit.h"
#include "platform/Messages.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace PageDialogWidgets {

CMeasureSpinEdit* AddCentimetreEdit(QGridLayout* grid, int row, int column, const QString& label, QLineEdit* edit,
                                    const MeasureRange& range, double value, QWidget* parent)
{
    auto* spin = new CMeasureSpinEdit(parent);
    spin->SetBuddy(edit);
    spin->SetDecimals(range.decimals);
    // With the default of 2 decimals trailing zeros stay; they are trimmed only when the range
    // asks for the shortest form.
    spin->SetTrimZeros(range.decimals == CMeasureSpinEdit::kShortestForm);
    spin->SetRange(range.minimum, range.maximum, range.step);
    spin->SetValue(value);
    grid->addWidget(new QLabel(label, parent), row, column);
    auto* box = new QHBoxLayout;
    box->setSpacing(0);
    box->addWidget(edit);
    box->addWidget(spin);
    // One measure takes two grid columns, so a second one in the same row has to start at column +
    // 2.
    grid->addLayout(box, row, column + 1);
    return spin;
}

void BackgroundControls::Show(const BackgroundChoice& choice) const
{
    colour->SetCheck(choice.kind == kBackColour);
    // Any kind other than kBackColour checks the picture button, so an unknown kind is read back
    // as kBackPicture.
    picture->SetCheck(choice.kind != kBackColour);
    button->SetColor(choice.colour);
    path->setText(choice.picture);
    // The click handlers have not run at this point, so the enabled state for the loaded kind is
    // set here.
    Enable();
}

int BackgroundControls::Kind() const { return picture->GetCheck() ? kBackPicture : kBackColour; }

void BackgroundControls::Enable() const
{
    const bool isPicture = Kind() != kBackColour;
    button->setEnabled(!isPicture);
    path->setEnabled(isPicture);
    browse->setEnabled(isPicture);
}

void BackgroundControls::Read(BackgroundChoice& choice) const
{
    choice.kind = Kind();
    // Colour and path are both read whatever the kind, so the one not in use is kept too.
    choice.colour = button->GetColor();
    choice.picture = path->text();
}

BackgroundControls AddBackgroundControls(QGridLayout* grid, const QString& browseText, QWidget* parent)
{
    BackgroundControls c;
    c.colour = new CExtRadioButton(QStringLiteral("背景色"), parent);
    c.picture = new CExtRadioButton(QStringLiteral("背景图"), parent);
    c.button = new CColorButton(parent);
    c.button->SetTrackSelection(1);
    c.path = new CExtEdit(parent);
    c.browse = new CExtButton(browseText, parent);
    grid->addWidget(c.colour, 0, 0);
    grid->addWidget(c.button, 0, 1);
    grid->addWidget(c.picture, 1, 0);
    grid->addWidget(c.path, 1, 1);
    grid->addWidget(c.browse, 1, 2);
    // The handlers outlive this function, so they capture the pointers by value; a reference to
    // the local struct would dangle.
    const BackgroundControls copy = c;
    QObject::connect(c.colour, &QPushButton::clicked, parent, [copy] { copy.Enable(); });
    QObject::connect(c.picture, &QPushButton::clicked, parent, [copy] { copy.Enable(); });
    QObject::connect(c.browse, &QPushButton::clicked, parent, [parent, edit = c.path] { BrowsePicture(parent, edit); });
    return c;
}

void BrowsePicture(QWidget* parent, QLineEdit* path)
{
    SheetWidgets::BrowsePictureFile(parent, path, QStringLiteral("图形文件(*.bmp);;jpg jpeg文件(*.jpg);;所有文件(*.*)"));
}

} // namespace PageDialogWidgets
