#include "controls/grid/GridImport.h"

#include "controls/grid/GridModel.h"

#include <QFile>
#include <QStringDecoder>

namespace GridImport {

QString SeparatorText(int kind, const QString& otherText)
{
    switch (kind) {
    case kSeparatorTab: return QStringLiteral("\t");
    case kSeparatorSpace: return QStringLiteral(" ");
    case kSeparatorComma: return QStringLiteral(",");
    case kSeparatorSemicolon: return QStringLiteral(";");
    case kSeparatorBar: return QStringLiteral("|");
    case kSeparatorOther: return otherText;
    default: return {};
    }
}

QString DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d.decode(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030");
    return gb.decode(bytes);
}

std::vector<QStringList> SplitRecords(const QString& text, const QString& separator, bool* tooBig)
{
    if (tooBig)
        *tooBig = false;
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    const bool collapse = separator == QLatin1String(" ");
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the field began with a quote
    const int n = int(text.size());
    int i = 0;
    auto endField = [&] {
        fields.append(field);
        field.clear();
        wasQuoted = false;
    };
    while (i < n) {
        if (int(fields.size()) > kMaxCols || int(records.size()) >= kMaxRows) {
            if (tooBig)
                *tooBig = true;
            return {};
        }
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    i += 2;
                    continue;
                }
                quoted = false;
            } else {
                field += c;
            }
            ++i;
            continue;
        }
        if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            ++i;
            continue;
        }
        if (c == u'\n') {
            endField();
            records.push_back(std::move(fields));
            fields.clear();
            ++i;
            continue;
        }
        if (!separator.isEmpty() && QStringView(text).mid(i).startsWith(separator)) {
            endField();
            i += int(separator.size());
            if (collapse)
                while (i < n && text.at(i) == u' ')
                    ++i;
            continue;
        }
        field += c;
        ++i;
    }
    if (!field.isEmpty() || !fields.isEmpty() || wasQuoted) {
        endField();
        records.push_back(std::move(fields));
    }
    return records;
}

QStringList SplitFields(const QString& line, const QString& separator)
{
    std::vector<QStringList> records = SplitRecords(line, separator);
    return records.empty() ? QStringList{QString()} : records.front();
}

GridDocumentResult ImportText(const QString& path, int separatorKind, const QString& otherSeparator,
                              GridModel& target)
{
    const QString separator = SeparatorText(separatorKind, otherSeparator);
    if (separator.isEmpty())
        return {false, QStringLiteral("没有指定分隔符。")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("无法打开文件 %1：%2").arg(path, file.errorString())};
    if (file.size() > kMaxTextFileBytes)
        return {false, QStringLiteral("文件 %1 太大。").arg(path)};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {false, QStringLiteral("无法读取文件 %1：%2").arg(path, file.errorString())};

    QString text = DecodeText(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    bool tooBig = false;
    const std::vector<QStringList> rows = SplitRecords(text, separator, &tooBig);
    if (tooBig)
        return {false, QStringLiteral("文件 %1 的行数或列数太多。").arg(path)};
    int cols = 0;
    for (const QStringList& row : rows) {
        cols = std::max(cols, int(row.size()));
        if (cols > kMaxCols)
            return {false, QStringLiteral("文件 %1 的列数超过 %2。").arg(path).arg(kMaxCols)};
    }

    GridModel fresh;
    fresh.EnableUndo(false);
    fresh.SetRows(int(rows.size()) + 1, 0);
    fresh.SetCols(cols + 1, 0);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                fresh.SetCellText(c + 1, r + 1, 0, rows[r][c]);
    fresh.SetModified(false);
    target.SwapContents(fresh);
    return {true, {}};
}

}  // namespace GridImport
