#pragma once
// Templates name the symbol faces of the desktop they were made on ("Wingdings
// 2", "Webdings") for ticks, crosses and the guard mark before an amount.
// Those faces are not installed here; their characters are drawn as the
// Unicode characters they show, in an installed face. The stored names and
// characters stay as they are: only drawing translates them.

#include "platform/Dc.h"

#include <QString>

// The face that check-box glyphs name by default and that guards amounts.
inline const QString kWingdings2Face = QStringLiteral("Wingdings 2");
// The character of that face that marks the place before an amount's digits.
inline const QString kGuardGlyph = QStringLiteral("U");

struct DrawnGlyph {
    QString face;
    QString text;
};

// What to draw for text in face: for a symbol face the installed face and the
// equivalent characters (characters without an equivalent stay as they are);
// for any other face the face and text unchanged. Face names compare without
// regard to case.
DrawnGlyph InstalledGlyph(const QString& face, const QString& text);

// DrawText of text in font on dc, a symbol face drawn through its installed
// equivalent; the context's font is put back. Returns DrawText's height.
int DrawGlyphText(Dc& dc, const LOGFONT& font, const QString& text, const CRect& r, unsigned format);
