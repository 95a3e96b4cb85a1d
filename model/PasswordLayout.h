#pragma once
// Where the payment-password field puts its parts within a rectangle: in the
// grid type twelve boxes in two rows of six at the right of the upper two
// thirds, with the label 密 over 码 at their left and the typing field below;
// in the hint type the hint "须填密码" in the upper half and the field below.
// Drawing, printing and the in-place window all lay the field out by it.
// Divisions truncate toward zero.

#include "platform/Dc.h"

#include <array>

enum PasswordType : int {
    kPasswordGrid = 0,   // "类型1"
    kPasswordHint = 1,   // "类型2"
};

inline constexpr int kPasswordBoxes = 12;
inline constexpr int kPasswordColumns = 6;

struct PasswordLayout {
    int type = kPasswordGrid;
    // Grid type: the upper region (the grid and its label) and the lower one;
    // hint type: the upper and lower halves.
    CRect upper;
    CRect lower;
    // Grid type only.
    int unit = 0;          // width of a box
    CRect grid;            // the twelve boxes together
    int middleY = 0;       // the line between the rows
    std::array<CRect, kPasswordBoxes> boxes{};   // top row left to right, then the bottom row
    CRect labelTop;        // 密
    CRect labelBottom;     // 码
};

PasswordLayout LayoutPassword(const CRect& r, int type);

inline const QString kPasswordHintText = QStringLiteral("须填密码");

// The grid type's lines and labels in the context's pen and font; nothing for
// the hint type.
void DrawPasswordGrid(Dc& dc, const PasswordLayout& layout);
// The value's first twelve characters, one centred in each box.
void DrawPasswordDigits(Dc& dc, const PasswordLayout& layout, const QString& value);
