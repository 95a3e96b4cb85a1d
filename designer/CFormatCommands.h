#pragma once
// The font and text-alignment commands of the format bar on the selected
// parts: bold, italic, left, centre and right, a face and a size. Each works
// on the template's current part, else on every part of the multi-selection.
// The state the bar shows is kept here and recomputed from the selection.

#include <QString>

class CDesignObject;
class CFormDoc;

// What the bar's buttons show.
struct FormatState {
    int boldChecked = 0;
    int boldEnabled = 0;
    int italicChecked = 0;
    int italicEnabled = 0;
    int alignEnabled = 0;
    int alignCode = 0;   // bit 1 left, bit 2 right, bit 4 centre; higher bits vertical

    friend bool operator==(const FormatState&, const FormatState&) = default;
};

// What the bar's two boxes show: an empty text selects no entry.
struct FormatBoxes {
    bool nameEnabled = false;
    QString name;
    bool sizeEnabled = false;
    QString size;

    friend bool operator==(const FormatBoxes&, const FormatBoxes&) = default;
};

class CFormatCommands {
public:
    static constexpr int kBoldWeight = 700;
    static constexpr int kNormalWeight = 400;
    // A size in the box is a quarter of the font's height (0.1 mm).
    static constexpr int kHeightPerSize = 4;
    static constexpr int kAlignLeftBit = 1;
    static constexpr int kAlignRightBit = 2;
    static constexpr int kAlignCentreBit = 4;

    void OnBold(CFormDoc& doc);
    void OnItalic(CFormDoc& doc);
    // bit: kAlignLeftBit, kAlignCentreBit or kAlignRightBit.
    void OnHorizontalAlign(CFormDoc& doc, int bit);
    void OnFontNameChange(CFormDoc& doc, const QString& face);
    // text: the chosen entry of the size box, read as a whole number.
    void OnFontSizeChange(CFormDoc& doc, const QString& text);

    // Recomputes the buttons' state and the boxes from the selection.
    void UpdateFormatBar(const CFormDoc& doc);

    // An alignment code with its horizontal bit replaced by bit.
    static int WithHorizontalAlign(int code, int bit);

    FormatState m_format;
    FormatBoxes m_boxes;
};
