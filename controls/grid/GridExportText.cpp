#include "controls/grid/GridExport.h"

#include "controls/grid/GridModel.h"

#include <QSaveFile>

namespace GridExport {
namespace {

QString QuoteField(const QString& text)
{
    if (!text.contains(u'\t') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

}  // namespace

QByteArray EncodeText(const GridModel& model, int sheet)
{
    QString text;
    for (int r = 1; r < model.Rows(sheet); ++r) {
        QStringList fields;
        for (int c = 1; c < model.Cols(sheet); ++c)
            fields.append(QuoteField(model.DisplayText(c, r, sheet)));
        text += fields.join(u'\t');
        text += QLatin1String("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

GridDocumentResult ExportText(const GridModel& model, int sheet, const QString& path)
{
    if (!model.IsSheet(sheet))
        return {false, QStringLiteral("没有这个工作表。")};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString())};
    file.write(EncodeText(model, sheet));
    if (!file.flush() || !file.commit())
        return {false, QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString())};
    return {true, {}};
}

}  // namespace GridExport
