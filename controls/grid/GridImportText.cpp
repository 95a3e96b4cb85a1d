/*
 * Turns delimited text into cells for a grid. Bytes are decoded to a string, line ends are made
 * uniform, and one scanner cuts the string into fields that it hands to callbacks. The record
 * splitters gather those fields in lists; the file import keeps the non-empty ones as cells of a
 * single sheet and passes that on to build the model. The file size is checked before decoding,
 * the row and column limits while scanning, and an import failure travels as a message in the
 * result.
 */
#include "controls/grid/GridImport.h"

#include "controls/grid/GridModel.h"

#include <QFile>
#include <QStringDecoder>

namespace GridImport {

// An unknown kind, or kSeparatorOther with an empty otherText, gives an empty string, which
// ImportText and ReadTextCells refuse as no separator.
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

// Tries the byte order marks first, then plain UTF-8, and takes GB18030 only when the bytes are
// not valid UTF-8. Text in pure ASCII therefore always ends at the UTF-8 step.
QString DecodeText(const QByteArray& bytes)
{
    // The mark found here is taken off; the decoders must keep any later
    // U+FEFF (by default they would drop one more at the start).
    static constexpr auto kKeep = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    auto decode = [](QStringConverter::Encoding encoding, QByteArrayView b) {
        QStringDecoder d(encoding, kKeep);
        // decode() gives a lazy result that still refers to d, so it has to become a QString
        // before d goes out of scope.
        return QString(d.decode(b));
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decode(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return decode(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decode(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    // Being stateless, the decoder reports a sequence cut off at the end as an error instead of
    // holding it back for a next call.
    QStringDecoder utf8(QStringConverter::Utf8, kKeep);
    // The conversion to QString does the actual decoding; hasError() means nothing before it.
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030", kKeep);
    return gb.decode(bytes);
}

namespace {

// Splits text into fields, calling onField(line, index, text) for each and
// onLineEnd(line, fields) after each line. False when a line holds more
// than kMaxCols fields or there are more than kMaxRows lines.
template <typename OnField, typename OnLineEnd>
bool Split(const QString& text, const QString& separator, OnField&& onField, OnLineEnd&& onLineEnd)
{
    // Only a single blank as separator joins its runs: "a", three blanks, "b" gives two fields,
    // while "a,,b" cut at commas gives three. A leading or trailing run still marks off one empty
    // field.
    const bool collapse = separator == QLatin1String(" ");
    bool quoted = false;     // inside a quoted field
    bool wasQuoted = false;  // the field began with a quote
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 0;
    int fields = 0;
    QString field;
    auto endField = [&] {
        if (fields >= kMaxCols)
            return false;
        onField(line, fields++, field);
        field.clear();
        wasQuoted = false;
        return true;
    };
    // The row limit is tested when a line ends, after its fields have gone to onField. Callers
    // must throw away what they gathered when Split returns false.
    auto endLine = [&] {
        if (line >= kMaxRows)
            return false;
        onLineEnd(line++, fields);
        fields = 0;
        return true;
    };
    while (i < n) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes a doubled quote stands for one, so "a""b" in quotes reads a"b.
                // Separators and line ends are plain text there, and a quote left open runs to the
                // end of the text.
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
        // A quote opens a quoted field only at the start of the field; in ab"c it is kept as text.
        if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            ++i;
            continue;
        }
        // The line end closes its last field first, so an empty line still reports one empty
        // field.
        if (c == u'\n') {
            if (!endField() || !endLine())
                return false;
            ++i;
            continue;
        }
        // Comparing the first character first spares the full comparison at most positions. An
        // empty separator never matches, which leaves each line as one field.
        if (!separator.isEmpty() && c == separator.front() &&
            (separator.size() == 1 || QStringView(text).sliced(i).startsWith(separator))) {
            if (!endField())
                return false;
            i += separator.size();
            if (collapse)
                while (i < n && text.at(i) == u' ')
                    ++i;
            continue;
        }
        field += c;
        ++i;
    }
    // A last line without a line end still counts, but "a" with a line end gives one line, not
    // two. wasQuoted catches a lone pair of quotes, whose field is empty.
    if (!field.isEmpty() || fields > 0 || wasQuoted)
        return endField() && endLine();
    return true;
}

QString TooBigText(const QString& detail)
{
    return QStringLiteral("文本文件太大，表格放不下：") + detail;
}

}  // namespace

std::vector<QStringList> SplitRecords(const QString& text, const QString& separator, bool* tooBig)
{
    std::vector<QStringList> records;
    QStringList fields;
    const bool ok = Split(
        text, separator, [&](int, int, const QString& field) { fields.append(field); },
        [&](int, int) {
            records.push_back(std::move(fields));
            // The moved-from list has no defined contents, so it is cleared before the next line
            // fills it.
            fields.clear();
        });
    if (tooBig)
        *tooBig = !ok;
    if (!ok)
        return {};
    return records;
}

// Gives the first record only, so anything after an unquoted line end is dropped. Without a record
// it returns one empty field, so callers can rely on at least one.
QStringList SplitFields(const QString& line, const QString& separator)
{
    std::vector<QStringList> records = SplitRecords(line, separator);
    return records.empty() ? QStringList{QString()} : records.front();
}

ReadResult ReadTextCells(const QByteArray& bytes, const QString& separator)
{
    ReadResult result;
    if (separator.isEmpty()) {
        result.error = QStringLiteral("无法导入文本文件：没有指定分隔符。");
        return result;
    }
    if (bytes.size() > kMaxTextFileBytes) {
        result.error = TooBigText(QStringLiteral("文件有 %1 字节，最多 %2 字节。").arg(bytes.size()).arg(kMaxTextFileBytes));
        return result;
    }
    QString text = DecodeText(bytes);
    // The pairs must go first; replacing the single returns before them would turn each pair into
    // two line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    Sheet sheet;
    const bool ok = Split(
        text, separator,
        [&](int line, int index, const QString& field) {
            // Empty fields are not stored but still count for the width: "a,,b" gives cells at 0
            // and 2 and three columns.
            if (!field.isEmpty())
                sheet.cells.push_back(Cell{line, index, false, 0, field});
        },
        [&](int line, int fields) {
            sheet.rows = line + 1;
            sheet.cols = std::max(sheet.cols, fields);
        });
    if (!ok) {
        result.error = TooBigText(QStringLiteral("超过 %1 行或某行超过 %2 列。").arg(kMaxRows).arg(kMaxCols));
        return result;
    }
    result.sheets.push_back(std::move(sheet));
    result.ok = true;
    return result;
}

GridDocumentResult ImportText(const QString& path, int separatorKind, const QString& otherSeparator,
                              GridModel& target)
{
    const QString separator = SeparatorText(separatorKind, otherSeparator);
    if (separator.isEmpty())
        return {false, QStringLiteral("无法导入文本文件：没有指定分隔符。")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("无法打开文本文件：%1（%2）").arg(path, file.errorString())};
    // Checked before readAll() so that a file over the limit is not loaded into memory.
    if (file.size() > kMaxTextFileBytes)
        return {false, TooBigText(QStringLiteral("%1 有 %2 字节，最多 %3 字节。").arg(path).arg(file.size()).arg(kMaxTextFileBytes))};
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before a failure, so only the error state tells a partial
    // read from a whole one.
    if (file.error() != QFileDevice::NoError)
        return {false, QStringLiteral("无法读取文本文件：%1（%2）").arg(path, file.errorString())};
    ReadResult read = ReadTextCells(bytes, separator);
    // A file without a line still gives its one sheet, as before: no rows.
    return BuildModelFromFile(read, target, path);
}

}  // namespace GridImport
