#pragma once
// The in-place window of the serial-edit part: it covers the part's rectangle
// on the bill view, holds the part's value and divides itself into columns,
// one per place (amount mode) or character (text mode), each with its place
// label and a one-character digit box in its character area. The part sets
// the mode, places and edit width, then lays the window out (Layout), moves
// it and gives it its font. The window tells no one when the value changes:
// formulas see the new value the next time they are computed.

#include "model/SerialDigits.h"
#include "platform/Geometry.h"

#include <QWidget>

#include <array>

class CDigitBoxEdit;

class CSerialEditWnd : public QWidget {
    Q_OBJECT
public:
    // Box i serves place i and has control id kFirstBoxId + i.
    static constexpr int kFirstBoxId = 18000;

    CSerialEditWnd(QWidget* parent, int controlId);

    // Stores the value of a text (amount mode: as cents); the boxes are not touched.
    void SetText(const QString& text);
    // Shows the value in the boxes and their overlays, the guard glyph included.
    void UpdateBoxes();
    // Text mode the value; amount mode the amount with two decimals ("0.00" when empty).
    QString GetText() const;
    // The window's font (heights in pixels), also given to the boxes of the
    // places shown and their overlays.
    void SetFont(const LOGFONT& font);
    // A one-character text as its capital numeral (负 for "-"); anything else empty.
    static void ToCapitalDigit(QString& text);

    // Lays the columns and boxes out over the client area (the window's
    // WM_SIZE); boxes of places not shown get an empty rectangle.
    void Layout();

    int GetDlgCtrlID() const { return m_nControlId; }
    const QString& Value() const { return m_strValue; }
    const LOGFONT& Font() const { return m_lf; }
    // Null outside 0 to 11.
    CDigitBoxEdit* Box(int place) const;
    CRect ColumnRect(int place) const { return m_rcColumns.at(size_t(place)); }
    CRect LabelRect(int place) const { return m_rcLabels.at(size_t(place)); }
    CRect CharacterRect(int place) const { return m_rcCharacters.at(size_t(place)); }

    // Set by the part.
    int m_nMode = kSerialAmount;
    int m_nHighest = 0;
    int m_nLowest = 0;
    double m_dEditWidth = 0.0;   // template units

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool PlaceShown(int place) const { return place >= m_nLowest && place <= m_nHighest; }

    int m_nControlId;
    QString m_strValue;
    LOGFONT m_lf;
    std::array<CRect, kSerialPlaceCount> m_rcColumns;
    std::array<CRect, kSerialPlaceCount> m_rcLabels;
    std::array<CRect, kSerialPlaceCount> m_rcCharacters;
    std::array<CDigitBoxEdit*, kSerialPlaceCount> m_boxes{};   // child widgets
};
