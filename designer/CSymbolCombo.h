#pragma once
// A drop list that shows each entry ("face|character") as its glyph drawn in
// its symbol font, 25 pixels high: white on dark blue when selected, black on
// white otherwise, grey on the button face while the list is disabled.

#include "platform/Geometry.h"

#include <QComboBox>

class CSymbolCombo : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kItemHeight = 25;
    static constexpr COLORREF kSelectedBackground = RGB(0, 0, 128);

    explicit CSymbolCombo(QWidget* parent = nullptr);

    struct Colours {
        QColor background;
        QColor glyph;
    };
    // The colours of an entry in the given state.
    Colours EntryColours(bool selected) const;
    // The face and the character of an entry; false for a text without "|".
    static bool SplitEntry(const QString& text, QString* face, QString* character);
    // Draws an entry's glyph centred in rect (nothing for a text without "|").
    void DrawEntry(QPainter& painter, const QRect& rect, const QString& text, bool selected) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
