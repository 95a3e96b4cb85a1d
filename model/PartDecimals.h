#pragma once
// How many decimals a part's number has, for its record field and for a
// number put into it from a grid.

class CDesignObject;

// Edit box: its decimals when numeric, else 0; amount box and spaced edit box:
// 2 when the lowest column is 分, 1 when it is 角, else 0; other kinds 0.
int PartDecimals(const CDesignObject& part);
