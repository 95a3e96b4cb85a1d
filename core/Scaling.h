#pragma once
// Units and their conversions. Template coordinates are in 0.1 mm; the design
// view shows 0.4 screen unit per template unit at zoom 1 (the zoom multiplies
// further); a printer takes L template units as L x dpi x 0.003937 dots.
// Rounding differs by helper and callers rely on it:
//   ScaleRect, ScaleRectToScreen        nearest integer, halves away from zero
//   ScalePoint, ScalePointToScreen,
//   DividePoint, DivideRect              fraction cut toward zero
// Results beyond the int range are clamped to it.

#include "platform/Geometry.h"

#include <cstdint>
#include <span>

inline constexpr double kScreenUnitsPerTemplateUnit = 0.4;
inline constexpr double kTemplateUnitsPerScreenUnit = 2.5;
inline constexpr double kInchesPerTemplateUnit = 0.003937;

// Sets every value to 0; returns 0.
int ZeroInts(std::span<std::int32_t> values);

constexpr int Times4(int value) { return value * 4; }

// True when the inner rectangle lies within the outer one (edges may touch).
bool RectContains(int outerLeft, int outerTop, int outerRight, int outerBottom,
                  int innerLeft, int innerTop, int innerRight, int innerBottom);

// x in the low 16 bits, y in the high 16 bits; a negative coordinate counts as 0.
std::uint32_t PackPoint(int x, int y);

CRect ScaleRect(int left, int top, int right, int bottom, double factor);
CPoint ScalePoint(int x, int y, double factor);
CPoint DividePoint(int x, int y, double factor);
CRect DivideRect(int left, int top, int right, int bottom, double factor);

// Template units to screen units at zoom 1, in place.
void ScalePointToScreen(POINT& point);
void ScaleRectToScreen(RECT& rect);
