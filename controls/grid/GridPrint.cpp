/*
 * Lays a sheet out and paints it page by page with a QPainter. PrintSheet first turns the margins
 * into an area in device pixels, sets aside strips for the title, the left text and the page text,
 * and leaves the rest to the table. It then gathers the showing columns and rows into a Layout and
 * splits the body rows into pages before painting any of them, because the page text may need the
 * total page count. The small helpers turn a cell's style into the font, colour and alignment
 * flags the painter takes.
 */
#include "controls/grid/GridPrint.h"

#include "controls/grid/GridModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace GridPrint {
namespace {

// Column widths and row heights are screen pixels at this resolution.
constexpr double kScreenDpi = 96.0;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kTitlePoints = 16.0;
constexpr double kTextPoints = 10.0;

struct Layout {
    double scale = 1;              // device units per screen pixel
    std::vector<int> cols;         // printed columns
    std::vector<int> titleRows;    // repeated on every page
    std::vector<std::vector<int>> pages;  // body rows of each page
};

QFont CellFont(const GridModel& model, const Grid::CellStyle& style)
{
    // A negative font index falls back to the model's default face, and a size of zero or less to
    // its default size.
    const int index = style.font >= 0 ? style.font : model.DefaultFont();
    QFont font(model.FontFace(index));
    font.setPointSizeF(style.fontSize > 0 ? style.fontSize : model.DefaultFontSize());
    // fontStyle is a set of bits, so the styles combine: 3 is bold italic, 12 is underlined and
    // struck out.
    font.setItalic(style.fontStyle & 1);
    font.setBold(style.fontStyle & 2);
    font.setStrikeOut(style.fontStyle & 4);
    font.setUnderline(style.fontStyle & 8);
    return font;
}

QColor PaletteColor(const GridModel& model, int index)
{
    const COLORREF c = model.PaletteColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

int Alignment(int align, int kind)
{
    int flags = 0;
    // If several bits are set, left wins over right and right over centre. With none set the value
    // decides: numbers go right, everything else left.
    if (align & Grid::kAlignLeft)
        flags |= Qt::AlignLeft;
    else if (align & Grid::kAlignRight)
        flags |= Qt::AlignRight;
    else if (align & Grid::kAlignCenter)
        flags |= Qt::AlignHCenter;
    else
        flags |= kind == Grid::kKindNumber ? Qt::AlignRight : Qt::AlignLeft;
    // The vertical bits are tested apart from the horizontal ones; with neither top nor bottom set
    // the text is centred.
    if (align & Grid::kAlignTop)
        flags |= Qt::AlignTop;
    else if (align & Grid::kAlignBottom)
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignVCenter;
    return flags;
}

}  // namespace

QString ExpandPageText(const QString& text, int page, int pageCount)
{
    QString out;
    // One pass from left to right, so inserted digits are not scanned again. On page 2 of 5,
    // "&P/&S" gives "2/5" and "&&P" gives "&P". An '&' at the end, or before any other character,
    // is kept as it is.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'&' && i + 1 < text.size()) {
            const QChar n = text.at(i + 1);
            if (n == u'P' || n == u'p') {
                out += QString::number(page);
                ++i;
                continue;
            }
            if (n == u'S' || n == u's') {
                out += QString::number(pageCount);
                ++i;
                continue;
            }
            if (n == u'&') {
                out += u'&';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Once begin() has succeeded, each way out ends the painter before it returns.
GridDocumentResult PrintSheet(const GridModel& model, int sheet, const GridPrintSettings& settings,
                              QPrinter& printer)
{
    if (!model.IsSheet(sheet))
        return {false, QStringLiteral("没有这个工作表。")};
    // With full page on, the painter's origin is the corner of the paper and not of the printable
    // area, so the margins below count from the paper's edge.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return {false, QStringLiteral("无法打印：打印机没有准备好。")};

    const double dpi = printer.resolution();
    // Device pixels per margin unit: at 600 dpi this is 0.1 * 600 / 25.4, about 2.36, so a margin
    // of 100 units (10 mm) takes about 236 pixels.
    const double perMargin = kMillimetresPerMarginUnit * dpi / kMillimetresPerInch;
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRectF area = paper.adjusted(settings.left * perMargin, settings.top * perMargin,
                                       -settings.right * perMargin, -settings.bottom * perMargin);
    if (area.width() <= 0 || area.height() <= 0) {
        painter.end();
        return {false, QStringLiteral("无法打印：页边距太大。")};
    }

    // The page's own texts are in the grid's default face.
    const QString face = model.FontFace(model.DefaultFont());
    QFont titleFont(face);
    titleFont.setPointSizeF(kTitlePoints);
    titleFont.setBold(true);
    QFont textFont(face);
    textFont.setPointSizeF(kTextPoints);
    // The metrics are given the printer so that heights come out in its device units, not the
    // screen's. An empty text gets no strip, and the table takes over its space.
    const double titleHeight = settings.title.isEmpty() ? 0 : QFontMetricsF(titleFont, &printer).height() * 1.5;
    const double textHeight = QFontMetricsF(textFont, &printer).height() * 1.5;
    const double leftHeight = settings.leftText.isEmpty() ? 0 : textHeight;
    const double footHeight = settings.pageText.isEmpty() ? 0 : textHeight;
    const QRectF table = area.adjusted(0, titleHeight + leftHeight, 0, -footHeight);

    // Columns and rows that show, and the scale that fits them to the page.
    Layout layout;
    double width = 0;
    // A column with a width of zero or less is hidden: it is not printed and does not count
    // towards the width to fit.
    for (int c = 1; c < model.Cols(sheet); ++c)
        if (model.ColWidth(c, sheet) > 0) {
            layout.cols.push_back(c);
            width += model.ColWidth(c, sheet);
        }
    // At 600 dpi a screen pixel is 600 / 96 = 6.25 device units, so columns of 1000 pixels need
    // 6250. If the table has only 4500, the scale drops to 4.5. It is never raised to fill the
    // page, and with no printed columns the width is 0, so the division is not reached.
    layout.scale = dpi / kScreenDpi;
    if (width * layout.scale > table.width())
        layout.scale = table.width() / width;
    double titleRowsHeight = 0;
    // Row indexes end at Rows - 1, so a larger fixed-row count is cut down to stay inside the
    // sheet.
    const int fixedRows = std::min(model.FixedRows(sheet), model.Rows(sheet) - 1);
    for (int r = 1; r <= fixedRows; ++r)
        if (model.RowHeight(r, sheet) > 0) {
            layout.titleRows.push_back(r);
            titleRowsHeight += model.RowHeight(r, sheet) * layout.scale;
        }
    // The first page exists before any row is placed, so back() is valid below and a sheet without
    // showing body rows still prints one page.
    layout.pages.emplace_back();
    double used = titleRowsHeight;
    for (int r = fixedRows + 1; r < model.Rows(sheet); ++r) {
        const double h = model.RowHeight(r, sheet) * layout.scale;
        if (h <= 0)
            continue;
        // With a table 1000 high, title rows of 100 and body rows of 300, three rows fill the page
        // exactly and the fourth starts a new one. The check for an empty page lets a row taller
        // than the table go on a page of its own instead of leaving a blank page before it.
        if (used + h > table.height() && !layout.pages.back().empty()) {
            layout.pages.emplace_back();
            used = titleRowsHeight;
        }
        layout.pages.back().push_back(r);
        used += h;
    }

    // Where each printed column starts.
    std::vector<double> colX(model.Cols(sheet) + 1, table.left());
    {
        // Hidden columns get a start too, so that colX can be indexed by sheet column and colX[c +
        // 1] is the right edge of column c. The extra last entry is the right edge of the last
        // column.
        double x = table.left();
        for (int c = 1; c < model.Cols(sheet); ++c) {
            colX[c] = x;
            x += model.ColWidth(c, sheet) * layout.scale;
        }
        colX[model.Cols(sheet)] = x;
    }
    const auto& merges = model.Merges(sheet);
    auto mergeAt = [&merges](int c, int r) -> const Grid::Range* {
        for (const Grid::Range& m : merges)
            if (c >= m.col1 && c <= m.col2 && r >= m.row1 && r <= m.row2)
                return &m;
        return nullptr;
    };

    const int pageCount = int(layout.pages.size());
    QPen gridPen(Qt::black);
    // The line is 1/300 inch wide but at least one device unit: 2 units at 600 dpi, 1 at 96.
    gridPen.setWidthF(std::max(1.0, dpi / 300.0));
    for (int p = 0; p < pageCount; ++p) {
        // begin() has already opened the first page, so only later pages ask for a new one.
        if (p > 0 && !printer.newPage()) {
            painter.end();
            return {false, QStringLiteral("无法打印第%1页。").arg(p + 1)};
        }
        if (!settings.title.isEmpty()) {
            painter.setFont(titleFont);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight), Qt::AlignCenter,
                             settings.title);
        }
        if (!settings.leftText.isEmpty()) {
            painter.setFont(textFont);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(area.left(), area.top() + titleHeight, area.width(), leftHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, settings.leftText);
        }
        std::vector<int> rows = layout.titleRows;
        rows.insert(rows.end(), layout.pages[p].begin(), layout.pages[p].end());
        // One entry more than there are rows, so rowY[i + 1] is the bottom of row i, even for the
        // last.
        std::vector<double> rowY(rows.size() + 1, table.top());
        for (size_t i = 0; i < rows.size(); ++i)
            rowY[i + 1] = rowY[i] + model.RowHeight(rows[i], sheet) * layout.scale;
        // Gives rows.size() for a row that is not on this page.
        auto rowIndex = [&rows](int r) { return int(std::find(rows.begin(), rows.end(), r) - rows.begin()); };

        for (size_t i = 0; i < rows.size(); ++i) {
            const int r = rows[i];
            for (int c : layout.cols) {
                QRectF cell(colX[c], rowY[i], colX[c + 1] - colX[c], rowY[i + 1] - rowY[i]);
                if (const Grid::Range* m = mergeAt(c, r)) {
                    if (m->col1 != c || m->row1 != r)
                        continue;  // drawn with its merged range's first cell
                    // The range reaches down to its last row on this page. If it covers rows 4 to
                    // 8 and the page ends with row 6, the cell ends at the bottom of row 6.
                    int last = int(i);
                    for (int rr = r + 1; rr <= m->row2; ++rr)
                        if (const int k = rowIndex(rr); k < int(rows.size()))
                            last = k;
                    // Keeps lastCol + 1 within colX when a range reaches past the last column.
                    const int lastCol = std::min(m->col2, model.Cols(sheet) - 1);
                    cell = QRectF(QPointF(colX[c], rowY[i]), QPointF(colX[lastCol + 1], rowY[last + 1]));
                }
                const Grid::CellStyle& style = model.CellStyleAt(c, r, sheet);
                // White is left to the paper. The fill comes before the border so that it does not
                // cover the lines, and as no brush is set drawRect leaves the fill visible.
                if (style.backColor != Grid::kWhiteIndex)
                    painter.fillRect(cell, PaletteColor(model, style.backColor));
                painter.setPen(gridPen);
                painter.drawRect(cell);
                const QString text = model.DisplayText(c, r, sheet);
                if (text.isEmpty())
                    continue;
                painter.setFont(CellFont(model, style));
                painter.setPen(PaletteColor(model, style.textColor));
                // Two screen pixels on each side, scaled with the table: 12.5 device units at a
                // scale of 6.25.
                const double pad = 2 * layout.scale;
                painter.drawText(cell.adjusted(pad, 0, -pad, 0),
                                 Alignment(style.align, model.CellValueKind(c, r, sheet)) | Qt::TextWordWrap, text);
            }
        }
        if (!settings.pageText.isEmpty()) {
            painter.setFont(textFont);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(area.left(), area.bottom() - footHeight, area.width(), footHeight),
                             Qt::AlignCenter, ExpandPageText(settings.pageText, p + 1, pageCount));
        }
    }
    // Ending the painter finishes the job, so a failure here is reported although all pages were
    // painted.
    if (!painter.end())
        return {false, QStringLiteral("无法完成打印。")};
    return {true, {}};
}

}  // namespace GridPrint
