/*
 * Turns a string, a rectangle and DT_ format bits into placed lines of text, using only the
 * measure the caller passes in. LayoutDrawText drives the work: it drops prefixes, splits at line
 * ends, breaks paragraphs to the width if asked, then shortens and aligns each line. The widths
 * used for breaking, shortening and aligning come from DcLineWidth, which is ForEachTabRun without
 * a draw callback, so a caller that paints through ForEachTabRun gets its runs at the offsets that
 * were measured.
 */
#include "platform/DcTextLayout.h"

#include <algorithm>
#include <limits>

namespace {

const QString kEllipsis = QStringLiteral("...");

// Index after the character at i, keeping surrogate pairs together.
qsizetype NextChar(QStringView s, qsizetype i)
{
    // Needs i < s.size(). A surrogate without its partner counts as one character, so callers
    // always move forward.
    if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
        return i + 2;
    return i + 1;
}

char32_t CodePointAt(QStringView s, qsizetype i)
{
    if (NextChar(s, i) == i + 2)
        return QChar::surrogateToUcs4(s[i], s[i + 1]);
    return s[i].unicode();
}

bool IsBlank(char32_t c)
{
    return c == u' ' || c == u'\t';
}

// Characters between which a line may break without a blank: the CJK
// ideographs, kana, Hangul, their punctuation and the full-width forms.
bool IsCjk(char32_t c)
{
    // The last test needs whole code points, not UTF-16 units. An emoji such as 0x1F600 lies below
    // it and is treated as part of a word.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF)
        || c >= 0x20000;
}

// Gives at least one entry, even for empty text, and a line end at the very end adds an empty last
// paragraph. In single-line mode the line ends vanish without a blank: "a\nb" becomes "ab".
std::vector<QString> SplitParagraphs(const QString& text, bool singleLine)
{
    if (singleLine) {
        QString joined = text;
        joined.remove(u'\r');
        joined.remove(u'\n');
        return {joined};
    }
    std::vector<QString> paragraphs;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        paragraphs.push_back(text.mid(start, i - start));
        // CR LF is one line end; without this skip "a\r\nb" would gain an empty paragraph in the
        // middle.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    paragraphs.push_back(text.mid(start));
    return paragraphs;
}

// Greedy breaking: a unit is a word (a run of non-blank, non-CJK characters)
// or one CJK character. A unit that does not fit starts a new line unless the
// line is still empty; the blanks at a break belong to neither line.
void BreakParagraph(const QString& paragraph, int maxWidth, bool expandTabs, const DcTextMeasure& measure,
                    std::vector<QString>& lines)
{
    const QStringView text(paragraph);
    qsizetype lineStart = 0;
    qsizetype contentEnd = 0;   // end of the last unit placed on the line
    qsizetype i = 0;
    while (i < text.size()) {
        const char32_t c = CodePointAt(text, i);
        // Blanks leave contentEnd alone, so those at a break or at the paragraph's end are
        // dropped. Leading blanks of the paragraph stay, because lineStart is still 0 when the
        // first unit is placed.
        if (IsBlank(c)) {
            i = NextChar(text, i);
            continue;
        }
        const qsizetype unitStart = i;
        if (IsCjk(c)) {
            i = NextChar(text, i);
        } else {
            while (i < text.size()) {
                const char32_t d = CodePointAt(text, i);
                if (IsBlank(d) || IsCjk(d))
                    break;
                i = NextChar(text, i);
            }
        }
        const bool lineHasContent = contentEnd > lineStart;
        // Measured from the line's start, so inner blanks and tab stops count. With 5 units per
        // character and maxWidth 20, "ab cd" needs 25 and breaks into "ab" and "cd". A single word
        // wider than maxWidth stays whole and overflows.
        if (lineHasContent && DcLineWidth(text.mid(lineStart, i - lineStart), expandTabs, measure) > maxWidth) {
            lines.push_back(paragraph.mid(lineStart, contentEnd - lineStart));
            lineStart = unitStart;
        }
        contentEnd = i;
    }
    lines.push_back(contentEnd > lineStart ? paragraph.mid(lineStart, contentEnd - lineStart) : QString());
}

QString WithEndEllipsis(const QString& line, int maxWidth, bool expandTabs, const DcTextMeasure& measure)
{
    if (DcLineWidth(line, expandTabs, measure) <= maxWidth)
        return line;
    // The bare ellipsis is the fallback, returned even when it is itself wider than maxWidth.
    // Otherwise the prefix grows one character at a time: at 5 units each and maxWidth 30,
    // "abcdefgh" ends as "abc...".
    QString best = kEllipsis;
    for (qsizetype end = 0; end < line.size();) {
        end = NextChar(line, end);
        const QString candidate = line.left(end) + kEllipsis;
        if (DcLineWidth(candidate, expandTabs, measure) > maxWidth)
            break;
        best = candidate;
    }
    return best;
}

} // namespace

QString RemoveDrawTextPrefixes(const QString& text)
{
    // Pairs are taken from the left, so "&&&x" gives "&x"; a lone "&" at the end disappears too.
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            result += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == u'&') {
            result += u'&';
            ++i;
        }
    }
    return result;
}

namespace {

// Sums of text extents may pass the int range with huge fonts; results stay within it.
int ToInt(long long v)
{
    return int(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

int ForEachTabRun(QStringView line, bool expandTabs, const DcTextMeasure& measure,
                  const std::function<void(int, QStringView)>& draw)
{
    // A tab width of 0 or less would break the division below, so the line is then handled as one
    // run with its tabs left in.
    if (!expandTabs || measure.tabWidth <= 0) {
        if (draw)
            draw(0, line);
        return measure.width(line);
    }
    long long x = 0;
    qsizetype start = 0;
    // Runs one step past the last character so that the final run is flushed like those ended by a
    // tab.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != u'\t')
            continue;
        const QStringView run = line.mid(start, i - start);
        if (draw && !run.isEmpty())
            draw(ToInt(x), run);
        x = ToInt(x + measure.width(run));
        // A tab always advances: with stops 40 apart, x = 30 moves to 40 and x = 40 moves to 80. A
        // trailing tab therefore adds to the width.
        if (i < line.size())
            x = ToInt((x / measure.tabWidth + 1) * measure.tabWidth);
        start = i + 1;
    }
    return ToInt(x);
}

int DcLineWidth(QStringView line, bool expandTabs, const DcTextMeasure& measure)
{
    return ForEachTabRun(line, expandTabs, measure, nullptr);
}

DcTextLayout LayoutDrawText(const QString& text, const CRect& rect, unsigned format, const DcTextMeasure& measure)
{
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const bool expandTabs = (format & DT_EXPANDTABS) != 0;
    const QString shown = (format & DT_NOPREFIX) ? text : RemoveDrawTextPrefixes(text);

    std::vector<QString> lines;
    for (const QString& paragraph : SplitParagraphs(shown, singleLine)) {
        if ((format & DT_WORDBREAK) && !singleLine)
            BreakParagraph(paragraph, rect.Width(), expandTabs, measure, lines);
        else
            lines.push_back(paragraph);
    }

    DcTextLayout layout;
    const int textHeight = ToInt(static_cast<long long>(lines.size()) * measure.lineHeight);
    int top = rect.top;
    // When only measuring, the top stays put. Otherwise a text 20 high centred in a rectangle 30
    // high starts 5 below its top, and a text taller than the rectangle starts above it.
    if (singleLine && !(format & DT_CALCRECT)) {
        if (format & DT_VCENTER)
            top = ToInt(rect.top + (static_cast<long long>(rect.Height()) - textHeight) / 2);
        else if (format & DT_BOTTOM)
            top = ToInt(static_cast<long long>(rect.bottom) - textHeight);
    }

    int widest = 0;
    // Summed in 64 bits and clamped only when stored in a box, so many tall lines cannot overflow.
    long long y = top;
    for (QString& line : lines) {
        // Applies to each line after breaking, so an overlong word left whole by BreakParagraph is
        // shortened here. It must precede the width below, which places the line.
        if (format & DT_END_ELLIPSIS)
            line = WithEndEllipsis(line, rect.Width(), expandTabs, measure);
        const int width = DcLineWidth(line, expandTabs, measure);
        widest = std::max(widest, width);
        long long x = rect.left;
        // DT_CENTER wins if DT_RIGHT is set as well. A line wider than the rectangle gets a
        // negative offset and sticks out on both sides.
        if (format & DT_CENTER)
            x = rect.left + (static_cast<long long>(rect.Width()) - width) / 2;
        else if (format & DT_RIGHT)
            x = static_cast<long long>(rect.right) - width;
        layout.lines.push_back(
            DcTextLine{line, CRect(ToInt(x), ToInt(y), ToInt(x + width), ToInt(y + measure.lineHeight))});
        y += measure.lineHeight;
    }

    // With vertical centring or bottom alignment the result reaches from the
    // rectangle's top to the text's bottom.
    layout.height = ToInt(static_cast<long long>(top) - rect.top + textHeight);
    // Anchored at the rectangle's top left whatever the alignment; only the widest line and the
    // total height count.
    layout.bounds = CRect(rect.left, rect.top, ToInt(static_cast<long long>(rect.left) + widest),
                          ToInt(static_cast<long long>(rect.top) + textHeight));
    return layout;
}
