/*
 * Replaces characters of the symbol faces by Unicode equivalents just before drawing.
 * DrawGlyphText sends its font and text through InstalledGlyph and works on a copy of the LOGFONT,
 * so the caller's font description is not changed.
 */
#include "model/SymbolGlyphs.h"

#include <array>

namespace {

// Has every glyph below (fontconfig falls back per character otherwise).
const QString kInstalledSymbolFace = QStringLiteral("DejaVu Sans");

struct SymbolChar {
    const char* face;
    char16_t symbol;
    char16_t unicode;
};

constexpr std::array<SymbolChar, 5> kSymbolChars{{
    {"Wingdings 2", u'O', u'\u2717'},   // ballot X
    {"Wingdings 2", u'P', u'\u2713'},   // check mark
    {"Wingdings 2", u'U', u'\u2297'},   // circled times: the amount guard
    {"Webdings", u'a', u'\u2713'},      // check mark
    {"Webdings", u'r', u'\u2715'},      // multiplication X
}};

// Takes the symbol faces from the rows of kSymbolChars, so a row for a further face is enough to
// have that face translated.
bool IsSymbolFace(const QString& face)
{
    for (const SymbolChar& c : kSymbolChars)
        if (face.compare(QLatin1String(c.face), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

DrawnGlyph InstalledGlyph(const QString& face, const QString& text)
{
    if (!IsSymbolFace(face))
        return DrawnGlyph{face, text};
    QString drawn = text;
    for (QChar& ch : drawn) {
        for (const SymbolChar& c : kSymbolChars) {
            // The face is part of the match: a "U" is replaced in Wingdings 2 but stays as it is
            // in Webdings.
            if (ch.unicode() == c.symbol && face.compare(QLatin1String(c.face), Qt::CaseInsensitive) == 0) {
                ch = QChar(c.unicode);
                // Stops here so that the replacement is not itself looked up in the rows that
                // follow.
                break;
            }
        }
    }
    return DrawnGlyph{kInstalledSymbolFace, drawn};
}

int DrawGlyphText(Dc& dc, const LOGFONT& font, const QString& text, const CRect& r, unsigned format)
{
    const DrawnGlyph glyph = InstalledGlyph(font.lfFaceName, text);
    LOGFONT drawn = font;
    drawn.lfFaceName = glyph.face;
    const LOGFONT old = dc.SelectFont(drawn);
    const int height = dc.DrawText(glyph.text, r, format);
    dc.SelectFont(old);
    return height;
}
