#pragma once
// The format bar of the template designer: a font-name box, a font-size box
// and buttons for bold, italic, text alignment, edge alignment, equal spacing
// and equal size. The bar only builds its controls; every button and each
// box's choice is a command for the main window's router (CommandChosen),
// and whoever handles them enables and fills the boxes.

#include "controls/CExtToolBar.h"

#include <QFont>
#include <QStringList>

class CExtComboBox;
class CFontNameCombo;
class QAction;

class CFormatBar : public CExtToolBar {
    Q_OBJECT

public:
    static constexpr int kControlId = 113;
    // The two boxes; their ids are also the commands of their choices.
    static constexpr int kFontNameId = 111;
    static constexpr int kFontSizeId = 112;
    // Box widths in average characters of the bar's small font, and the
    // lines their drop-down lists show.
    static constexpr int kFontNameChars = 32;
    static constexpr int kFontSizeChars = 12;
    static constexpr int kFontNameLines = 16;
    static constexpr int kFontSizeLines = 14;
    static constexpr int kSmallFontPoints = 8;
    inline static const QString kWindowText = QStringLiteral("格式栏");

    // The sizes offered, in this order.
    static const QStringList& FontSizes();
    // The entry a size text selects: the first entry that begins with it,
    // searching from the second entry on and wrapping round to the first;
    // -1 when none does.
    static int FindSizeEntry(const QStringList& entries, const QString& text);

    explicit CFormatBar(QWidget* parent = nullptr);
    ~CFormatBar() override;

    CFontNameCombo& FontNameBox() const { return *m_cboFontName; }
    CExtComboBox& FontSizeBox() const { return *m_cboFontSize; }
    // The button of a command; null when the bar has none.
    QAction* ActionOf(int command) const;
    // The buttons' commands, in the bar's order.
    QList<int> Commands() const;

    // The face the name box offers now (entry 1's when none is selected).
    QString SelectedFontName() const;
    // The chosen size entry's text; empty when none is selected.
    QString SelectedFontSize() const;

    // Shows what the handler of the commands computed: each box enabled or
    // not, with the entry of a face or a size selected (an empty text or one
    // that matches no entry selects none). No command follows.
    void ShowBoxes(bool nameEnabled, const QString& name, bool sizeEnabled, const QString& size);

Q_SIGNALS:
    // A button was clicked or a box's entry chosen (kFontNameId, kFontSizeId).
    void CommandChosen(int id);

private:
    CFontNameCombo* m_cboFontName;  // owned by the bar
    CExtComboBox* m_cboFontSize;    // owned by the bar
    QFont m_font;
    QList<QAction*> m_buttons;
};
