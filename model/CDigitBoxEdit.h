#pragma once
// One column's box of the serial-edit window: a one-character edit under an
// overlay that shows the character in its display form (a capital numeral in
// amount mode, or the currency guard glyph). The overlay hides the edit
// whenever the box has no focus. Only the digits 0 to 9 can be typed; a
// digit moves the focus on to the box on the right, and leaving the box after
// its text changed writes its digit into the window's value at the box's
// place (a box only visited changes nothing).

#include <QLineEdit>

class CTextStatic;

class CDigitBoxEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kOverlayId = 5000;

    CDigitBoxEdit(QWidget* parent, int controlId);

    int GetDlgCtrlID() const { return m_nControlId; }
    CTextStatic* Overlay() const { return m_pOverlay; }

    // count "0" characters in front of text.
    static void PadLeftWithZeros(QString& text, int count);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The place this box serves.
    int Place() const;
    void OnChar(QChar ch);
    // Paints the overlay when it shows a symbol-face character.
    bool PaintSymbolOverlay();

    int m_nControlId;
    CTextStatic* m_pOverlay;   // child widget
    QString m_strAtFocus;      // the text when the box took the focus
};
