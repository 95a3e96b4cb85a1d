#pragma once
// The sample of the line and rectangle dialogs: on white, a line from the
// top left to the bottom right corner, or a rectangle, 5 pixels inside the
// edge, in the chosen colour and width.

#include "platform/Geometry.h"

#include <QWidget>

#include <cstdint>

class CLineSampleStatic : public QWidget {
    Q_OBJECT

public:
    enum Kind : std::int16_t { kNothing = 0, kLine = 1, kRectangle = 2 };
    static constexpr int kInset = 5;

    explicit CLineSampleStatic(QWidget* parent = nullptr);

    COLORREF m_crColor = 0;
    std::int16_t m_nWidth = 1;
    std::int16_t m_nKind = kNothing;

protected:
    void paintEvent(QPaintEvent* event) override;
};
