/*
 * Builds rows of widgets for the record dialogs and appends them to the caller's layout. The
 * widgets and the button group are children of the dialog, which deletes them, so callers must
 * not. Each function returns the part the caller still has to work with.
 */
#include "records/DialogRows.h"

#include "controls/CExtButton.h"
#include "controls/CExtRadioButton.h"

#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

QButtonGroup* AddImportModeRow(QVBoxLayout& layout, const QString& label, QWidget& dialog)
{
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(label, &dialog));
    auto* modes = new QButtonGroup(&dialog);
    const QStringList modeTexts{QStringLiteral("插入导入"), QStringLiteral("追加导入"), QStringLiteral("覆盖导入")};
    // The index becomes the button's id, so the order of the texts fixes what checkedId() means: 0
    // inserts, 1 appends, 2 overwrites. No button is checked here; the starting mode is up to the
    // caller.
    for (int i = 0; i < modeTexts.size(); ++i) {
        auto* radio = new CExtRadioButton(modeTexts[i], &dialog);
        modes->addButton(radio, i);
        modeRow->addWidget(radio);
    }
    modeRow->addStretch();
    layout.addLayout(modeRow);
    return modes;
}

QLabel* AddImportHint(QVBoxLayout& layout, const QString& text, bool red, QWidget& dialog)
{
    auto* hint = new QLabel(text, &dialog);
    hint->setWordWrap(true);
    if (red) {
        // Starting from the label's own palette changes the text colour and leaves the other
        // colours alone.
        QPalette palette = hint->palette();
        palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
        hint->setPalette(palette);
    }
    layout.addWidget(hint);
    return hint;
}

CExtButton* AddOkCancelRow(QVBoxLayout& layout, const QString& okText, const QString& cancelText, QDialog& dialog)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new CExtButton(okText, &dialog);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new CExtButton(cancelText, &dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout.addLayout(buttons);
    // Cancel is complete here. OK is returned unconnected, so that each dialog can attach its own
    // checks before it closes.
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return ok;
}
