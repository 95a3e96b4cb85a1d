/*
 * Builds the recurring pieces of property sheets from Qt widgets and carries measure texts between
 * the edits and a MeasureGroup. MakePositionGroup fills the caller's array of edits, and
 * ReadPositionGroup later takes the typed texts back from it in the same order. Accepted turns a
 * check's result into a yes or no and shows the message when there is one.
 */
#include "designer/SheetWidgets.h"

#include "controls/CMeasureSpinEdit.h"
#include "platform/Messages.h"

#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace SheetWidgets {

QCheckBox* AddCheck(QGridLayout* grid, int row, int column, const QString& caption, bool checked, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setChecked(checked);
    grid->addWidget(box, row, column);
    return box;
}

QLineEdit* AddMeasureEdit(QGridLayout* grid, int row, int column, const QString& label, const QString& text,
                          QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    auto* spin = new CMeasureSpinEdit(parent);
    spin->SetBuddy(edit);
    spin->SetDecimals(SheetFields::kMeasureDecimals);
    spin->SetTrimZeros(false);
    spin->SetRange(SheetFields::kMeasureMinimum, SheetFields::kMeasureMaximum, SheetFields::kMeasureStep);
    // The spin needs a number, so a text that is no measure starts it at 0.
    spin->SetValue(SheetFields::ReadMeasure(text).value_or(0.0));
    // The text as the page loaded it, so an untouched edit reads as unchanged.
    edit->setText(text);
    grid->addWidget(new QLabel(label, parent), row, column);
    auto* box = new QHBoxLayout;
    box->setSpacing(0);
    box->addWidget(edit);
    box->addWidget(spin);
    grid->addLayout(box, row, column + 1);
    return edit;
}

QWidget* MakePositionGroup(const SheetFields::MeasureGroup& group, QLineEdit** edits, QWidget* parent)
{
    // The labels follow the order left, top, width, height, so the group has to be loaded in that
    // order.
    static const char* const kLabels[] = {"左边距：", "上边距：", "宽度：", "高度："};
    auto* box = new QGroupBox(QStringLiteral("位置"), parent);
    auto* grid = new QGridLayout(box);
    // Each edit takes two columns, a label and a field: index 3 lands in row 1, column 2. The
    // caller's array must have room for four pointers.
    for (int i = 0; i < 4; ++i)
        edits[i] = AddMeasureEdit(grid, i / 2, (i % 2) * 2, QString::fromUtf8(kLabels[i]), group.m_texts.value(i), box);
    return box;
}

void ReadPositionGroup(SheetFields::MeasureGroup& group, QLineEdit* const* edits, int count)
{
    // The texts are rebuilt from nothing, and MeasureGroup::Apply matches them by index, so the
    // edits must stand in the order of the loaded values.
    group.m_texts.clear();
    for (int i = 0; i < count; ++i)
        group.m_texts.append(edits[i]->text());
}

ButtonRow MakeButtonRow(QDialog* dialog)
{
    ButtonRow r;
    r.row = new QWidget(dialog);
    auto* box = new QHBoxLayout(r.row);
    box->setContentsMargins(0, 0, 0, 0);
    r.ok = new QPushButton(QStringLiteral("确定"), r.row);
    r.cancel = new QPushButton(QStringLiteral("取消"), r.row);
    r.ok->setDefault(true);
    box->addStretch();
    box->addWidget(r.ok);
    box->addWidget(r.cancel);
    // Only cancel is wired here. The OK button is left to the caller, who can run the checks
    // before closing the dialog.
    QObject::connect(r.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return r;
}

void ShowCheckMessage(const QString& text, QWidget* parent)
{
    ShowMessage(text, QString(), MB_OK | MB_ICONWARNING, parent);
}

bool Accepted(const QString& message, QWidget* parent)
{
    // An empty message is the checks' sign for success, so no box appears.
    if (message.isEmpty())
        return true;
    ShowCheckMessage(message, parent);
    return false;
}

void BrowsePictureFile(QWidget* parent, QLineEdit* path, const QString& filter)
{
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    // Leaving the dialog without OK keeps the path that was there.
    if (RunModal(dialog) != IDOK)
        return;
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty())
        path->setText(files.first());
}

} // namespace SheetWidgets
