/*
 * Turns a grid model into a CBOR stream and back, in memory or in a file. Encode and Save share
 * EncodeTo, which walks the model and numbers the looks in use before it writes the sheets that
 * refer to them. Decode and Load share DecodeFrom, which pulls items through a Reader, checks them
 * into local containers, builds a new model and swaps it into the target as its last act, so a
 * refused document leaves the target as it was. The order of items matters: format and version
 * lead, looks precede sheets, and a sheet's counts precede its columns.
 */
#include "controls/grid/GridDocument.h"

#include "controls/grid/GridModel.h"

#include <QBuffer>
#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringEncoder>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

using Grid::CellStyle;
using Grid::Range;

namespace {

const QLatin1String kFormatName("vellix-grid");
// Items WriteStyle puts in a look's array: 11 integers, the font size, 7 input fields and the
// nested border array, 11 + 1 + 7 + 1 = 20. It must change together with WriteStyle, because the
// array is declared with this length up front.
constexpr int kStyleFields = 20;
// 2 GiB; Load compares the file's size with it before it decodes anything.
constexpr qint64 kMaxFileBytes = qint64(1) << 31;
// The reader stops at these counts while it is still filling its lists, so a huge array is refused
// before it takes the memory for all its items.
constexpr int kMaxPalette = 65536;
constexpr int kMaxFonts = 4096;
constexpr int kMaxStyles = 1 << 24;

QString ReadError() { return QStringLiteral("无法读取表格文件"); }
// A damaged file: a sentence for the user, then what was wrong with it.
QString CorruptError(const QString& detail)
{
    return QStringLiteral("表格文件已损坏，无法打开：") + detail;
}
QString NotAGridDetail() { return QStringLiteral("文件不是表格文档。"); }
QString ContentDetail(qint64 offset)
{
    return QStringLiteral("第 %1 字节处的内容不符合表格文档的格式。").arg(offset);
}
// kVersion is both the version EncodeTo writes and the highest one DecodeFrom accepts, so the
// message can quote it as the limit.
QString VersionError(qint64 version)
{
    return QStringLiteral("表格文件由更新版本的程序保存，无法打开：文件是第 %1 版，本程序只能读到第 %2 版。")
        .arg(version).arg(GridDocument::kVersion);
}
QString WriteError() { return QStringLiteral("无法写入文件"); }

// --- Writing ---

void WriteStyle(QCborStreamWriter& w, const CellStyle& s)
{
    w.startArray(kStyleFields);
    for (qint64 v : {qint64(s.numType), qint64(s.numberDigits), qint64(s.moneyDigits), qint64(s.moneyStyle),
                     qint64(s.moneyOption), qint64(s.dateStyle), qint64(s.align), qint64(s.textColor),
                     qint64(s.backColor), qint64(s.font), qint64(s.fontStyle)})
        w.append(v);
    w.append(double(s.fontSize));
    w.append(qint64(s.inputMode));
    w.append(qint64(s.comboStyle));
    w.append(s.comboItems);
    w.append(qint64(s.checkStyle));
    w.append(s.checkText);
    w.append(s.passwordChar);
    w.append(qint64(s.maxLength));
    // The borders are flattened to style, colour, style, colour and so on: 4 borders give 8
    // integers, and ReadStyle refuses another count.
    w.startArray(8);
    for (const Grid::Border& b : s.borders) {
        w.append(qint64(b.style));
        w.append(qint64(b.color));
    }
    w.endArray();
    w.endArray();
}

// Only the looks cells use are written, renumbered in table order.
using StyleMap = std::vector<std::uint32_t>;

// Writes a column as seven keyed items, with the cell contents split by kind. Only number cells
// add to the numbers and only text and formula cells to the texts, so the kinds are what tells
// ReadColumn which row each value belongs to. The map argument turns the model's look indexes into
// those of the written table.
void WriteColumn(QCborStreamWriter& w, const GridSheet::Column& col, const GridSheet::StringPool& strings,
                 const StyleMap& map)
{
    const int rows = col.Size();
    w.startMap(7);
    w.append(QLatin1String("default"));
    w.append(qint64(map[col.defaultStyle]));
    w.append(QLatin1String("kinds"));
    // One byte per row. fromRawData makes no copy, which works because col.kind outlives this
    // append and is not changed during it.
    w.append(QByteArray::fromRawData(reinterpret_cast<const char*>(col.kind.data()), rows));

    // Looks as runs: (index, length) pairs.
    std::vector<std::pair<std::uint32_t, int>> runs;
    // Neighbouring rows with the same look extend the last run: looks 3, 3, 3, 5 become (3, 3),
    // (5, 1). The lengths add up to the row count, which ReadColumn requires.
    for (int r = 0; r < rows; ++r) {
        const std::uint32_t index = map[col.style[size_t(r)]];
        if (!runs.empty() && runs.back().first == index)
            ++runs.back().second;
        else
            runs.emplace_back(index, 1);
    }
    w.append(QLatin1String("styles"));
    w.startArray(runs.size() * 2);
    for (const auto& [index, length] : runs) {
        w.append(qint64(index));
        w.append(qint64(length));
    }
    w.endArray();

    // Numbers as little-endian doubles; texts as one UTF-8 byte string with
    // the byte length of each text beside it (one item per column instead
    // of one per cell keeps large sheets fast to read and write).
    QByteArray numbers, texts, lengths;
    QStringEncoder utf8(QStringEncoder::Utf8);
    for (int r = 0; r < rows; ++r) {
        const auto k = col.kind[size_t(r)];
        if (k == GridSheet::kCellNumber) {
            quint64 bits = 0;
            // Copying the bits instead of printing the value keeps the number exact, and the fixed
            // byte order makes the file the same on machines of either endianness.
            std::memcpy(&bits, &col.number[size_t(r)], sizeof bits);
            bits = qToLittleEndian(bits);
            numbers.append(reinterpret_cast<const char*>(&bits), sizeof bits);
        } else if (k == GridSheet::kCellText || k == GridSheet::kCellFormula) {
            const QString& text = strings.At(col.text[size_t(r)]);
            const qsizetype at = texts.size();
            // requiredSpace is an upper bound, so the buffer is first grown by that much and then
            // cut back to where the encoder stopped. The length comes from the cut size: with 10
            // bytes already held and a 4-byte text added, at is 10, the size becomes 14 and the
            // stored length is 4.
            texts.resize(at + utf8.requiredSpace(text.size()));
            char* end = utf8.appendToBuffer(texts.data() + at, text);
            texts.resize(end - texts.constData());
            const quint32 length = qToLittleEndian(quint32(texts.size() - at));
            lengths.append(reinterpret_cast<const char*>(&length), sizeof length);
        }
    }
    w.append(QLatin1String("numbers"));
    w.append(numbers);
    w.append(QLatin1String("texts"));
    w.append(texts);
    w.append(QLatin1String("textLengths"));
    w.append(lengths);

    w.append(QLatin1String("tags"));
    // The array is opened without a length because the number of tagged rows is not known yet.
    // Pairs of row and tag go out in rising row order, which ReadColumn insists on. A column whose
    // tag list is empty writes an empty array.
    w.startArray();
    for (int r = 0; r < int(col.tag.size()); ++r) {
        if (col.tag[size_t(r)].isEmpty())
            continue;
        w.append(qint64(r));
        w.append(col.tag[size_t(r)]);
    }
    w.endArray();
    w.endMap();
}

// The row and column counts go out before the columns, because ReadSheet refuses columns whose
// counts it has not seen.
void WriteSheet(QCborStreamWriter& w, const GridSheet& s, const StyleMap& map)
{
    w.startMap(8);
    w.append(QLatin1String("name"));
    w.append(s.name);
    w.append(QLatin1String("rows"));
    w.append(qint64(s.Rows()));
    w.append(QLatin1String("cols"));
    w.append(qint64(s.Cols()));
    w.append(QLatin1String("fixed"));
    w.startArray(2);
    w.append(qint64(s.fixedCols));
    w.append(qint64(s.fixedRows));
    w.endArray();
    w.append(QLatin1String("widths"));
    w.startArray(quint64(s.Cols()));
    for (int c = 0; c < s.Cols(); ++c)
        w.append(qint64(s.ColumnAt(c).width));
    w.endArray();
    const auto heights = s.RowHeights();
    w.append(QLatin1String("heights"));
    // Pairs of row and height, hence twice the number of entries. Rows that are not listed come
    // back from ReadSheet as -1.
    w.startArray(heights.size() * 2);
    for (const auto& [row, height] : heights) {
        w.append(qint64(row));
        w.append(qint64(height));
    }
    w.endArray();
    w.append(QLatin1String("merges"));
    // Four integers per merge, in the order first column, first row, last column, last row, which
    // ReadSheet relies on.
    w.startArray(s.Merges().size() * 4);
    for (const Range& m : s.Merges())
        for (int v : {m.col1, m.row1, m.col2, m.row2})
            w.append(qint64(v));
    w.endArray();
    w.append(QLatin1String("columns"));
    w.startArray(quint64(s.Cols()));
    for (int c = 0; c < s.Cols(); ++c)
        WriteColumn(w, s.ColumnAt(c), s.Strings(), map);
    w.endArray();
    w.endMap();
}

// --- Reading ---

// A stream reader that remembers the first failure; every read after it
// fails too, so each loop ends at the first bad byte.
class Reader {
public:
    explicit Reader(QIODevice* device) : m_r(device) {}

    bool Failed() const { return m_failed || m_r.lastError() != QCborError::NoError; }
    // Only the first failure sets the offset, so callers further up may call Fail again without
    // moving the reported position. It returns false so that a check can end in one return
    // statement.
    bool Fail()
    {
        if (!m_failed)
            m_failedAt = m_r.currentOffset();
        m_failed = true;
        return false;
    }
    // Where reading stopped, for the message.
    qint64 FailedAt() const { return m_failed ? m_failedAt : m_r.currentOffset(); }

    // The range is tested before the stream moves on, so the offset reported for a value out of
    // range is that of the value itself. v may already hold the refused value when this returns
    // false.
    bool Int(qint64& v, qint64 lo, qint64 hi)
    {
        if (Failed() || !m_r.isInteger())
            return Fail();
        v = m_r.toInteger();
        if (v < lo || v > hi)
            return Fail();
        return m_r.next() || Fail();
    }
    // lo and hi must themselves fit an int, since the value is narrowed after the wider overload
    // has checked it. v keeps its old value on failure.
    bool Int(int& v, qint64 lo, qint64 hi)
    {
        qint64 x = 0;
        if (!Int(x, lo, hi))
            return false;
        v = int(x);
        return true;
    }
    bool Double(double& v)
    {
        if (Failed())
            return false;
        // A whole number or a single-precision float is accepted where a double is expected, so
        // the width chosen by the writer does not matter.
        if (m_r.isDouble())
            v = m_r.toDouble();
        else if (m_r.isFloat())
            v = m_r.toFloat();
        else if (m_r.isInteger())
            v = double(m_r.toInteger());
        else
            return Fail();
        return m_r.next() || Fail();
    }
    // CBOR strings may be split into chunks, so reading goes on until EndOfString. That last call
    // also moves the stream past the string, which is why no next() follows here or in Bytes.
    bool String(QString& s)
    {
        if (Failed() || !m_r.isString())
            return Fail();
        s.clear();
        auto chunk = m_r.readString();
        if (chunk.status == QCborStreamReader::Ok) {
            s = std::move(chunk.data);  // most strings come in one chunk
            chunk = m_r.readString();
        }
        while (chunk.status == QCborStreamReader::Ok) {
            s += chunk.data;
            chunk = m_r.readString();
        }
        return chunk.status == QCborStreamReader::EndOfString || Fail();
    }
    bool Bytes(QByteArray& b)
    {
        if (Failed() || !m_r.isByteArray())
            return Fail();
        b.clear();
        auto chunk = m_r.readByteArray();
        while (chunk.status == QCborStreamReader::Ok) {
            b += chunk.data;
            chunk = m_r.readByteArray();
        }
        return chunk.status == QCborStreamReader::EndOfString || Fail();
    }
    bool EnterArray()
    {
        if (Failed() || !m_r.isArray())
            return Fail();
        return m_r.enterContainer() || Fail();
    }
    bool EnterMap()
    {
        if (Failed() || !m_r.isMap())
            return Fail();
        return m_r.enterContainer() || Fail();
    }
    // True while the current container has another item.
    bool More() { return !Failed() && m_r.hasNext(); }
    bool Leave()
    {
        if (Failed())
            return false;
        return m_r.leaveContainer() || Fail();
    }
    bool Skip() { return (!Failed() && m_r.next()) || Fail(); }
    bool Tag(quint64& tag)
    {
        if (Failed() || !m_r.isTag())
            return false;
        tag = quint64(m_r.toTag());
        return m_r.next() || Fail();
    }
    bool AtEnd() const { return !m_failed && m_r.lastError() == QCborError::NoError && m_r.type() == QCborStreamReader::Invalid; }

    // An array of integers, at most max of them.
    bool IntArray(std::vector<qint64>& out, qint64 lo, qint64 hi, size_t max)
    {
        out.clear();
        if (!EnterArray())
            return false;
        while (More()) {
            qint64 v = 0;
            if (out.size() >= max || !Int(v, lo, hi))
                return Fail();
            out.push_back(v);
        }
        return Leave();
    }

private:
    mutable QCborStreamReader m_r;
    bool m_failed = false;
    qint64 m_failedAt = 0;
};

// Each key of a map once: a count given twice could otherwise be checked
// against one value and used with the other.
class Keys {
public:
    // True the first time a key is offered and false after that; the comma expression records the
    // key and then yields true.
    bool First(const QString& key) { return !m_seen.contains(key) && (m_seen.insert(key), true); }

private:
    QSet<QString> m_seen;
};

// Reads the fields by position, in the order WriteStyle put them. Colour and font indexes get only
// a coarse range here, because the palette and fonts may come later in the document; DecodeFrom
// checks them once everything is read.
bool ReadStyle(Reader& in, CellStyle& s)
{
    if (!in.EnterArray())
        return false;
    constexpr qint64 kInt = std::numeric_limits<std::int32_t>::max();
    qint64 v[11] = {};
    for (qint64& x : v)
        if (!in.Int(x, -kInt, kInt))
            return false;
    s.numType = int(v[0]);
    s.numberDigits = int(v[1]);
    s.moneyDigits = int(v[2]);
    s.moneyStyle = int(v[3]);
    s.moneyOption = int(v[4]);
    s.dateStyle = int(v[5]);
    s.align = int(v[6]);
    s.textColor = int(v[7]);
    s.backColor = int(v[8]);
    s.font = int(v[9]);
    s.fontStyle = int(v[10]);
    double size = 0;
    // Written as a negated range so that NaN is refused too: both comparisons are false for NaN,
    // whereas a test for size < 0 or size > the maximum would let it through.
    if (!in.Double(size) || !(size >= 0 && size <= Grid::kMaxSize))
        return in.Fail();
    s.fontSize = float(size);
    if (!in.Int(s.inputMode, -kInt, kInt) || !in.Int(s.comboStyle, -kInt, kInt) || !in.String(s.comboItems) ||
        !in.Int(s.checkStyle, -kInt, kInt) || !in.String(s.checkText) || !in.String(s.passwordChar) ||
        !in.Int(s.maxLength, 0, kInt))
        return false;
    std::vector<qint64> borders;
    // IntArray caps the count at 8 but accepts fewer, so the size is compared as well before the
    // loop below indexes all 8.
    if (!in.IntArray(borders, -kInt, kInt, 8) || borders.size() != 8)
        return in.Fail();
    for (size_t e = 0; e < 4; ++e) {
        // Border e sits at items 2e and 2e + 1, so border 2 uses items 4 and 5. The style is
        // checked before it is narrowed to 8 bits, where a large value could otherwise wrap into
        // the valid range.
        if (borders[e * 2] < 0 || borders[e * 2] > Grid::kBorderStyleMax)
            return in.Fail();
        s.borders[e] = Grid::Border{std::int8_t(borders[e * 2]), int(borders[e * 2 + 1])};
    }
    // Fields added by later versions of the same format are skipped.
    while (in.More())
        if (!in.Skip())
            return false;
    return in.Leave();
}

// Needs the final row count and the size of the look table, since both bound what is read. Numbers
// and texts are only collected inside the loop and spread over the rows after it, because the
// kinds may come later than they do. Texts are added to the caller's pool at once; after a failure
// ReadSheet drops the sheet that owns the pool.
bool ReadColumn(Reader& in, int rows, size_t styleCount, GridSheet::StringPool& strings, GridSheet::Column& col)
{
    bool haveKinds = false, haveStyles = false, haveNumbers = false, haveTexts = false, haveLengths = false;
    QByteArray numbers, texts, lengths;
    col = GridSheet::Column();
    if (!in.EnterMap())
        return false;
    Keys keys;
    while (in.More()) {
        QString key;
        if (!in.String(key) || !keys.First(key))
            return in.Fail();
        if (key == u"default") {
            qint64 v = 0;
            if (!in.Int(v, 0, qint64(styleCount) - 1))
                return false;
            col.defaultStyle = std::uint32_t(v);
        } else if (key == u"kinds") {
            QByteArray kinds;
            // Exactly one kind per row: the loops below use the row number as an index into kinds
            // without further checks.
            if (!in.Bytes(kinds) || kinds.size() != rows)
                return in.Fail();
            col.kind.assign(kinds.begin(), kinds.end());
            for (std::uint8_t k : col.kind)
                if (k > GridSheet::kCellFormula)
                    return in.Fail();
            haveKinds = true;
        } else if (key == u"styles") {
            if (!in.EnterArray())
                return false;
            col.style.reserve(size_t(rows));
            while (in.More()) {
                qint64 index = 0, length = 0;
                // A run may fill only the rows still open: with 10 rows and 7 filled, the length
                // must lie in 1 to 3. Once the column is full the upper bound is 0, below the
                // lower one, so a further run fails before the insert can grow the list.
                if (!in.Int(index, 0, qint64(styleCount) - 1) || !in.Int(length, 1, rows - qint64(col.style.size())))
                    return in.Fail();
                col.style.insert(col.style.end(), size_t(length), std::uint32_t(index));
            }
            if (!in.Leave() || int(col.style.size()) != rows)
                return in.Fail();
            haveStyles = true;
        } else if (key == u"numbers") {
            if (!in.Bytes(numbers))
                return false;
            haveNumbers = true;
        } else if (key == u"texts") {
            if (!in.Bytes(texts))
                return false;
            haveTexts = true;
        } else if (key == u"textLengths") {
            if (!in.Bytes(lengths))
                return false;
            haveLengths = true;
        } else if (key == u"tags") {
            if (!in.EnterArray())
                return false;
            int last = -1;
            while (in.More()) {
                int row = 0;
                QString tag;
                // Rows must rise strictly: after a tag for row 4 the next may name row 5 at the
                // lowest. This refuses repeated rows as well as rows outside the column.
                if (!in.Int(row, last + 1, rows - 1) || !in.String(tag))
                    return in.Fail();
                // The list is sized on the first tag, so a column without tags keeps an empty one.
                if (col.tag.empty())
                    col.tag.resize(size_t(rows));
                col.tag[size_t(row)] = std::move(tag);
                last = row;
            }
            if (!in.Leave())
                return false;
        } else if (!in.Skip()) {
            return false;
        }
    }
    // The default look and the tags may be missing, in which case the fresh Column's own values
    // stay. The other five keys are required.
    if (!in.Leave() || !haveKinds || !haveStyles || !haveNumbers || !haveTexts || !haveLengths)
        return in.Fail();

    // Spread the numbers and texts over the rows their kinds name.
    size_t numberCount = 0, textCount = 0;
    // Each comparison adds 1 or 0, giving the number of values the kinds call for.
    for (std::uint8_t k : col.kind) {
        numberCount += k == GridSheet::kCellNumber;
        textCount += k == GridSheet::kCellText || k == GridSheet::kCellFormula;
    }
    // The sizes must match exactly: 3 number cells need 24 bytes and 2 text cells need 8 bytes of
    // lengths. The unchecked memcpy calls below depend on this to stay inside both buffers.
    if (size_t(numbers.size()) != numberCount * sizeof(quint64) || size_t(lengths.size()) != textCount * sizeof(quint32))
        return in.Fail();
    // Once a column has at least one number, its number list covers all rows, so that it can be
    // indexed by row; otherwise it stays empty. The text list works the same way.
    if (numberCount)
        col.number.assign(size_t(rows), 0.0);
    if (textCount)
        col.text.resize(size_t(rows));
    // A column repeats its texts: each distinct one is decoded once.
    QHash<QByteArrayView, std::uint32_t> seen;
    // n and t count the numbers and text lengths used so far, and offset is where the next text
    // starts. The keys of seen are views into texts, so texts must not be changed while the loop
    // runs.
    size_t n = 0, t = 0;
    qsizetype offset = 0;
    for (int r = 0; r < rows; ++r) {
        const auto k = col.kind[size_t(r)];
        if (k == GridSheet::kCellNumber) {
            quint64 bits = 0;
            std::memcpy(&bits, numbers.constData() + n * sizeof bits, sizeof bits);
            bits = qFromLittleEndian(bits);
            double v = 0;
            std::memcpy(&v, &bits, sizeof v);
            // NaN and the infinities are refused, so number cells taken from a document hold
            // finite values.
            if (!std::isfinite(v))
                return in.Fail();
            col.number[size_t(r)] = v;
            ++n;
        } else if (k == GridSheet::kCellText || k == GridSheet::kCellFormula) {
            quint32 length = 0;
            std::memcpy(&length, lengths.constData() + t * sizeof length, sizeof length);
            length = qFromLittleEndian(length);
            ++t;
            // Text and formula cells may not be empty. The length is compared with the bytes left
            // rather than added to offset, so it cannot overflow: with 10 bytes and offset 7, at
            // most 3 are accepted.
            if (length == 0 || length > quint64(texts.size() - offset))
                return in.Fail();
            const QByteArrayView bytes(texts.constData() + offset, qsizetype(length));
            const auto it = seen.constFind(bytes);
            std::uint32_t id = 0;
            // Each text cell leads to one call on the pool, Retain for a repeat and Add for a new
            // text, so that the pool can account for every cell holding the id.
            if (it != seen.cend()) {
                id = it.value();
                strings.Retain(id);
            } else {
                id = strings.Add(QString::fromUtf8(bytes));
                seen.insert(bytes, id);
            }
            col.text[size_t(r)] = id;
            offset += qsizetype(length);
        }
    }
    // The lengths must use up the text bytes exactly; leftover bytes mean the two do not belong
    // together.
    if (offset != texts.size())
        return in.Fail();
    return true;
}

// Collects the parts of a sheet in whatever order they come, apart from the counts before the
// columns, and checks them against each other after the map ends. out is set only when all checks
// have passed.
bool ReadSheet(Reader& in, size_t styleCount, std::unique_ptr<GridSheet>& out)
{
    QString name;
    // -1 marks a count not yet read; accepted counts start at 1.
    int rows = -1, cols = -1;
    std::vector<qint64> fixed, widths, heights, merges;
    std::vector<GridSheet::Column> columns;
    int columnRows = -1;  // the row count the columns were checked against
    bool haveName = false;
    // Made first: the columns' texts go straight into its pool.
    auto sheet = std::make_unique<GridSheet>(1, 1);
    if (!in.EnterMap())
        return false;
    Keys keys;
    while (in.More()) {
        QString key;
        if (!in.String(key) || !keys.First(key))
            return in.Fail();
        if (key == u"name") {
            if (!in.String(name))
                return false;
            haveName = true;
        } else if (key == u"rows") {
            if (!in.Int(rows, 1, Grid::kMaxRows))
                return false;
        } else if (key == u"cols") {
            if (!in.Int(cols, 1, Grid::kMaxCols))
                return false;
        } else if (key == u"fixed") {
            // The upper bound is loose here because the counts may not be known yet; the check
            // against the real rows and columns follows near the end.
            if (!in.IntArray(fixed, 0, Grid::kMaxRows, 2))
                return false;
        } else if (key == u"widths") {
            if (!in.IntArray(widths, -1, Grid::kMaxSize, Grid::kMaxCols))
                return false;
        } else if (key == u"heights") {
            // Rows and heights alternate in one list and share one range here. Each pair is
            // checked with its own limits once the row count is settled.
            if (!in.IntArray(heights, 0, Grid::kMaxRows, size_t(Grid::kMaxRows) * 2))
                return false;
        } else if (key == u"merges") {
            if (!in.IntArray(merges, 0, Grid::kMaxRows, 4 * 65536))
                return false;
        } else if (key == u"columns") {
            // The counts come first, so every column can be checked as it is read.
            if (rows < 1 || cols < 1 || qint64(rows) * cols > Grid::kMaxCellsPerSheet || !in.EnterArray())
                return in.Fail();
            columnRows = rows;
            while (in.More()) {
                if (int(columns.size()) >= cols)
                    return in.Fail();
                GridSheet::Column col;
                if (!ReadColumn(in, rows, styleCount, sheet->Strings(), col))
                    return false;
                columns.push_back(std::move(col));
            }
            if (!in.Leave())
                return false;
        } else if (!in.Skip()) {
            return false;
        }
    }
    // The sheet is built with the counts as they stand at the end of its map:
    // everything read must fit those, whatever order the keys came in.
    if (!in.Leave() || !haveName || rows < 1 || cols < 1 || qint64(rows) * cols > Grid::kMaxCellsPerSheet ||
        columnRows != rows || int(columns.size()) != cols || int(widths.size()) != cols || fixed.size() != 2 ||
        heights.size() % 2 != 0 || merges.size() % 4 != 0)
        return in.Fail();
    for (const GridSheet::Column& col : columns)
        if (col.Size() != rows || int(col.style.size()) != rows)
            return in.Fail();

    // Widths wait until now because their key may come before or after the columns; the sizes of
    // both lists were compared above.
    for (int c = 0; c < cols; ++c)
        columns[size_t(c)].width = int(widths[size_t(c)]);
    std::vector<int> rowHeights;
    // With 4 rows and the pair (2, 30) the list becomes -1, -1, 30, -1. Without pairs it stays
    // empty. If a row is listed twice, the later height replaces the earlier one.
    for (size_t i = 0; i < heights.size(); i += 2) {
        if (heights[i] >= rows || heights[i + 1] > Grid::kMaxSize)
            return in.Fail();
        if (rowHeights.empty())
            rowHeights.assign(size_t(rows), -1);
        rowHeights[size_t(heights[i])] = int(heights[i + 1]);
    }
    std::vector<Range> mergeList;
    for (size_t i = 0; i < merges.size(); i += 4) {
        const Range m{int(merges[i]), int(merges[i + 1]), int(merges[i + 2]), int(merges[i + 3])};
        // A merge must have its corners in order, lie inside the sheet and span more than one
        // cell. The overlap check below uses the corners as indexes without testing them again.
        if (m.col1 > m.col2 || m.row1 > m.row2 || m.col2 >= cols || m.row2 >= rows || m.IsSingleCell())
            return in.Fail();
        mergeList.push_back(m);
    }
    // The grid never overlaps merged ranges; a file that does is not one of its
    // own. Each cell is marked once at most, so this costs no more than the sheet.
    if (!mergeList.empty()) {
        std::vector<bool> covered(size_t(rows) * size_t(cols), false);
        for (const Range& m : mergeList)
            for (int c = m.col1; c <= m.col2; ++c)
                for (int r = m.row1; r <= m.row2; ++r) {
                    // Cells are numbered column by column: with 10 rows, column 2 and row 3 give 2
                    // * 10 + 3 = 23.
                    const size_t at = size_t(c) * size_t(rows) + size_t(r);
                    if (covered[at])
                        return in.Fail();
                    covered[at] = true;
                }
    }
    // At least one column and one row must remain outside the fixed part.
    if (fixed[0] >= cols || fixed[1] >= rows)
        return in.Fail();

    // The columns hold text ids from this sheet's own pool, so they have to go into this very
    // sheet and not into a newly made one.
    out = std::move(sheet);
    out->ReplaceColumns(rows, std::move(columns), std::move(rowHeights));
    out->SetMerges(std::move(mergeList));
    out->name = name;
    out->fixedCols = int(fixed[0]);
    out->fixedRows = int(fixed[1]);
    return true;
}

} // namespace

namespace {

// Written straight to where it goes: a large sheet is never held twice.
void EncodeTo(QCborStreamWriter& w, const GridModel& model)
{
    w.append(QCborKnownTags::Signature);
    // Eight keys follow. Format and version must stay first and the looks must stay ahead of the
    // sheets, since DecodeFrom refuses other orders.
    w.startMap(8);
    w.append(QLatin1String("format"));
    w.append(kFormatName);
    w.append(QLatin1String("version"));
    w.append(qint64(GridDocument::kVersion));
    w.append(QLatin1String("palette"));
    w.startArray(model.Palette().size());
    for (COLORREF c : model.Palette())
        w.append(qint64(c));
    w.endArray();
    w.append(QLatin1String("fonts"));
    w.startArray(quint64(model.Fonts().size()));
    for (const QString& f : model.Fonts())
        w.append(f);
    w.endArray();
    w.append(QLatin1String("defaultFont"));
    w.startArray(2);
    w.append(qint64(model.DefaultFont()));
    w.append(qint64(model.DefaultFontSize()));
    w.endArray();
    // Looks stay in the table after the last cell using them changed: leave
    // those out, so that a document's bytes depend only on its cells.
    std::vector<char> used(size_t(model.Styles().Count()), 0);
    // Look 0 is kept even when no cell uses it. The written table is therefore never empty, which
    // DecodeFrom demands, and index 0 keeps its number.
    used[0] = 1;
    for (int sheet = 0; sheet < model.SheetCount(); ++sheet) {
        const GridSheet& s = *model.Sheet(sheet);
        for (int c = 0; c < s.Cols(); ++c) {
            const GridSheet::Column& col = s.ColumnAt(c);
            used[col.defaultStyle] = 1;
            // The start value matches no real index, so the first cell is marked. After that, a
            // run of equal looks costs one comparison per cell and no further write.
            std::uint32_t last = ~0u;
            for (std::uint32_t index : col.style)
                if (index != last)
                    used[last = index] = 1;
        }
    }
    // Used looks get consecutive numbers: with looks 0, 2 and 3 in use, map is 0, 0, 1, 2 and
    // written ends at 3. The entry of the unused look 1 also reads 0, but no column asks for it,
    // because used covers the default and cell looks of all columns.
    StyleMap map(used.size(), 0);
    std::uint32_t written = 0;
    for (size_t i = 0; i < used.size(); ++i)
        if (used[i])
            map[i] = written++;
    w.append(QLatin1String("styles"));
    w.startArray(written);
    // Must go through the table in the same order as the numbering loop, so that a look's place in
    // the array equals its number in map.
    for (size_t i = 0; i < used.size(); ++i)
        if (used[i])
            WriteStyle(w, model.Styles().At(std::uint32_t(i)));
    w.endArray();
    w.append(QLatin1String("currentSheet"));
    w.append(qint64(model.CurrentSheet()));
    w.append(QLatin1String("sheets"));
    w.startArray(quint64(model.SheetCount()));
    for (int s = 0; s < model.SheetCount(); ++s)
        WriteSheet(w, *model.Sheet(s), map);
    w.endArray();
    w.endMap();
}

// Failures end in two ways. Those with a message of their own return at once; the others leave the
// loop with the Reader marked as failed, and the check after it reports the byte offset. A break
// added to the outer loop therefore has to come with a failed Reader.
GridDocumentResult DecodeFrom(QIODevice* device, GridModel& target)
{
    Reader in(device);
    quint64 tag = 0;
    if (!in.Tag(tag) || tag != quint64(QCborKnownTags::Signature) || !in.EnterMap())
        return {false, CorruptError(NotAGridDetail())};

    QString format;
    qint64 version = -1;
    std::vector<qint64> palette, defaultFont;
    QStringList fonts;
    std::vector<CellStyle> styles;
    bool haveStyles = false, haveSheets = false;
    int currentSheet = 0;
    std::vector<std::unique_ptr<GridSheet>> sheets;

    Keys keys;
    while (in.More()) {
        QString key;
        if (!in.String(key))
            break;
        if (!keys.First(key))
            return {false, CorruptError(QStringLiteral("“%1”出现了两次。").arg(key))};
        // The format and version come first: a newer file is refused before
        // anything else of it is read.
        if (key == u"format") {
            if (!in.String(format) || format != kFormatName)
                return {false, CorruptError(NotAGridDetail())};
        } else if (key == u"version") {
            if (!in.Int(version, 0, std::numeric_limits<qint64>::max()))
                break;
            if (version > GridDocument::kVersion)
                return {false, VersionError(version)};
        } else if (version < 1 || format.isEmpty()) {
            // Any other key is refused until both format and a version of at least 1 have been
            // read.
            return {false, CorruptError(NotAGridDetail())};
        } else if (key == u"palette") {
            if (!in.IntArray(palette, 0, 0xFFFFFF, kMaxPalette))
                break;
        } else if (key == u"fonts") {
            if (!in.EnterArray())
                break;
            while (in.More()) {
                QString f;
                if (fonts.size() >= kMaxFonts || !in.String(f)) {
                    // The break leaves only the inner loop. Marking the failure is what stops the
                    // outer one, and at the font limit nothing else would have marked it. The
                    // loops over looks and sheets do the same.
                    in.Fail();
                    break;
                }
                fonts << f;
            }
            // The result can be ignored because the Reader remembers a failure and the next More()
            // returns false.
            in.Leave();
        } else if (key == u"defaultFont") {
            if (!in.IntArray(defaultFont, 0, Grid::kMaxSize, 2))
                break;
        } else if (key == u"styles") {
            if (!in.EnterArray())
                break;
            while (in.More()) {
                CellStyle s;
                if (int(styles.size()) >= kMaxStyles || !ReadStyle(in, s)) {
                    in.Fail();
                    break;
                }
                styles.push_back(std::move(s));
            }
            in.Leave();
            haveStyles = true;
        } else if (key == u"currentSheet") {
            // Only the general limit applies here, as the sheets may not have been read; the real
            // count is checked after the loop.
            if (!in.Int(currentSheet, 0, Grid::kMaxSheets - 1))
                break;
        } else if (key == u"sheets") {
            // ReadColumn checks each look index against the size of the table, so the table must
            // be complete and hold at least one look by now.
            if (!haveStyles || styles.empty() || !in.EnterArray())
                return {false, CorruptError(QStringLiteral("工作表前缺少单元格外观表。"))};
            while (in.More()) {
                std::unique_ptr<GridSheet> sheet;
                if (int(sheets.size()) >= Grid::kMaxSheets || !ReadSheet(in, styles.size(), sheet)) {
                    in.Fail();
                    break;
                }
                sheets.push_back(std::move(sheet));
            }
            in.Leave();
            haveSheets = true;
        } else {
            // Keys this version does not know are stepped over with their whole value.
            in.Skip();
        }
    }
    if (in.Failed() || !in.Leave() || !in.AtEnd())
        return {false, CorruptError(ContentDetail(in.FailedAt()))};
    // These checks span several keys and so have to wait for the end of the map. The size of
    // defaultFont is tested before its items, font index and size, are used.
    if (!haveSheets || sheets.empty() || palette.size() < 2 || fonts.isEmpty() || defaultFont.size() != 2 ||
        defaultFont[0] >= fonts.size() || defaultFont[1] < 1 || currentSheet >= int(sheets.size()))
        return {false, CorruptError(QStringLiteral("缺少工作表、调色板或字体表，或其中的序号超出范围。"))};

    // Every look must name colours and fonts that exist.
    auto validColor = [&](int i) { return i >= 0 && i < int(palette.size()); };
    // A font of -1 is accepted as naming no entry in the list; colours have no such exception.
    for (const CellStyle& s : styles) {
        if (!validColor(s.textColor) || !validColor(s.backColor) || s.font < -1 || s.font >= fonts.size())
            return {false, CorruptError(QStringLiteral("单元格外观引用了不存在的颜色或字体。"))};
        for (const Grid::Border& b : s.borders)
            if (!validColor(b.color))
                return {false, CorruptError(QStringLiteral("边框引用了不存在的颜色。"))};
    }

    GridModel fresh;
    fresh.SetPalette(std::vector<COLORREF>(palette.begin(), palette.end()));
    fresh.SetFonts(fonts);
    fresh.SetDefaultFont(int(defaultFont[0]), int(defaultFont[1]));
    // Looks are interned anew: the file's indexes map onto the new table's.
    std::vector<std::uint32_t> styleMap;
    // Entry i is the index the new model gave to look i of the file. It is filled in file order,
    // so the position alone links the two.
    styleMap.reserve(styles.size());
    for (const CellStyle& s : styles)
        styleMap.push_back(std::uint32_t(fresh.InternStyle(s)));
    // The indexes are rewritten while the sheets are still held here, because SetSheets takes them
    // over. ReadColumn has already bounded each cell's index by the size of the look table, so the
    // lookups stay inside styleMap.
    for (auto& sheet : sheets) {
        for (int c = 0; c < sheet->Cols(); ++c) {
            GridSheet::Column& col = sheet->ColumnAt(c);
            col.defaultStyle = styleMap[col.defaultStyle];
            for (std::uint32_t& index : col.style)
                index = styleMap[index];
        }
    }
    fresh.SetSheets(std::move(sheets));
    fresh.SetCurrentSheet(currentSheet);
    // Comes after the other setters so that a document just read starts out as unmodified,
    // whatever they did to the flag.
    fresh.SetModified(false);
    // This is the only place that touches target; each return above leaves it unchanged.
    target.SwapContents(fresh);
    return {true, QString()};
}

} // namespace

QByteArray GridDocument::Encode(const GridModel& model)
{
    QByteArray out;
    QCborStreamWriter w(&out);
    EncodeTo(w, model);
    return out;
}

GridDocumentResult GridDocument::Decode(const QByteArray& bytes, GridModel& target)
{
    // Wraps the bytes in a read-only device so that memory and files take the same decoding path.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return DecodeFrom(&buffer, target);
}

GridDocumentResult GridDocument::Save(const GridModel& model, const QString& path)
{
    if (path.isEmpty())
        return {false, WriteError()};
    // Replaced whole or not at all; commit() alone misses a short write of
    // the buffer (a full disk, a size limit), so the flush is checked first.
    QSaveFile file(path);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved) {
        // The writer lives only in this block and is gone before commit() is reached.
        QCborStreamWriter w(&file);
        EncodeTo(w, model);
        if (file.error() != QFileDevice::NoError || !file.flush()) {
            file.cancelWriting();
            saved = false;
        }
    }
    // commit() is not called when saved is false. The QSaveFile then goes out of scope
    // uncommitted, and a file already at the path keeps its old content.
    if (!saved || !file.commit())
        return {false, WriteError() + QStringLiteral("：") + QFileInfo(path).fileName()};
    return {true, QString()};
}

GridDocumentResult GridDocument::Load(const QString& path, GridModel& target)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {false, ReadError() + QStringLiteral("：") + QFileInfo(path).fileName()};
    if (file.size() > kMaxFileBytes)
        return {false, CorruptError(QStringLiteral("%1 大于表格文档的上限。").arg(QFileInfo(path).fileName()))};
    GridDocumentResult result = DecodeFrom(&file, target);
    // A read error in mid-file looks to the decoder like a truncated document, so the device is
    // asked first and the user is told of a failed read instead of a damaged file.
    if (!result.ok && file.error() != QFileDevice::NoError)
        return {false, ReadError() + QStringLiteral("：") + QFileInfo(path).fileName()};
    // DecodeFrom knows no path, so the file name is added to its message here.
    if (!result.ok)
        result.error += QStringLiteral("（%1）").arg(QFileInfo(path).fileName());
    return result;
}
