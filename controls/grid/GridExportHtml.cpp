#include "controls/grid/GridExport.h"

#include "controls/grid/GridModel.h"

#include <QSaveFile>

#include <vector>

namespace GridExport {

QByteArray EncodeHtml(const GridModel& model)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n");
    for (int s = 0; s < model.SheetCount(); ++s) {
        const int rows = model.Rows(s);
        const int cols = model.Cols(s);
        // Cells covered by a merged range other than its top-left cell.
        std::vector<char> covered(size_t(rows) * size_t(cols), 0);
        auto at = [cols](int c, int r) { return size_t(r) * size_t(cols) + size_t(c); };
        std::vector<int> mergeOf(size_t(rows) * size_t(cols), -1);
        const auto& merges = model.Merges(s);
        for (int m = 0; m < int(merges.size()); ++m) {
            const Grid::Range& range = merges[m];
            for (int r = range.row1; r <= range.row2 && r < rows; ++r)
                for (int c = range.col1; c <= range.col2 && c < cols; ++c)
                    covered[at(c, r)] = 1;
            if (range.row1 < rows && range.col1 < cols) {
                covered[at(range.col1, range.row1)] = 0;
                mergeOf[at(range.col1, range.row1)] = m;
            }
        }
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\">\n");
        for (int r = 1; r < rows; ++r) {
            if (model.RowHeight(r, s) == 0)
                continue;
            html += QStringLiteral("<tr>");
            for (int c = 1; c < cols; ++c) {
                if (model.ColWidth(c, s) == 0 || covered[at(c, r)])
                    continue;
                html += QStringLiteral("<td");
                if (const int m = mergeOf[at(c, r)]; m >= 0) {
                    const Grid::Range& range = merges[m];
                    if (range.Rows() > 1)
                        html += QStringLiteral(" rowspan=\"%1\"").arg(range.Rows());
                    if (range.Cols() > 1)
                        html += QStringLiteral(" colspan=\"%1\"").arg(range.Cols());
                }
                html += u'>';
                html += model.DisplayText(c, r, s).toHtmlEscaped().replace(u'\n', QLatin1String("<br>"));
                html += QStringLiteral("</td>");
            }
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</table>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

GridDocumentResult ExportHtml(const GridModel& model, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString())};
    file.write(EncodeHtml(model));
    if (!file.flush() || !file.commit())
        return {false, QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString())};
    return {true, {}};
}

}  // namespace GridExport
