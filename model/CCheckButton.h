#pragma once
// The in-place window of the check-box part: an owner-drawn button that the
// user ticks and clears with a click. It draws the tick glyph of its glyph
// font on a white face (the button-face colour when read-only) inside a
// sunken edge. It finds the part it serves by name in the bill view's
// template; ticking a box of a group clears the other ticked boxes of that
// group.

#include "platform/Dc.h"

#include <QAbstractButton>

class CCheckButton : public QAbstractButton {
    Q_OBJECT
public:
    CCheckButton(QWidget* parent, int controlId);

    int GetDlgCtrlID() const { return m_nControlId; }

    // Draws the button's face over item on dc.
    void DrawItem(Dc& dc, const CRect& item);
    // A click: toggles the state (unless read-only), hands it to the part and
    // applies the group rule.
    void OnClicked();
    // When this box is ticked and has a group: clears every other ticked box
    // of the template with the same group.
    void UncheckGroup();

    std::int32_t m_nState = 0;
    QString m_strPartName;
    QString m_strGlyphFont;
    QString m_strGroup;
    std::int32_t m_bReadOnly = 0;
    COLORREF m_crBk = RGB(255, 255, 255);
    COLORREF m_crReadOnlyBk;
    COLORREF m_crGlyph = RGB(0, 0, 0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nControlId;
};
