#pragma once
// Writes a small Access (Jet 4) file laid out by hand, as
// fixtures/make_access_fixture.py does, with one table 备忘 (序号 Long,
// 备注 Memo) whose every memo is a long value of many pages, all pointing at
// one page whose row links to itself: a reader that follows the links
// unchecked reads that page again and again up to the length the memo claims.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstring>

namespace self_linked_memo {

constexpr int kPage = 4096;
constexpr uint8_t kText = 0x0A, kInt = 0x03, kLong = 0x04, kOle = 0x0B, kMemo = 0x0C;

inline void Put16(QByteArray& b, int at, uint16_t v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}
inline void Put32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}
inline QByteArray Le16(uint16_t v) { return QByteArray(1, char(v & 0xff)) + char(v >> 8); }
inline QByteArray Le32(uint32_t v) { return Le16(uint16_t(v & 0xffff)) + Le16(uint16_t(v >> 16)); }
inline QByteArray Utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

inline QByteArray HeaderPage()
{
    QByteArray page(kPage, '\0');
    page.replace(0, 4, QByteArray("\x00\x01\x00\x00", 4));
    page.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
    Put32(page, 0x14, 1); // Jet 4
    // The 128 bytes from 0x18 are RC4-enciphered with a fixed key; zeros
    // underneath mean no database key and no password.
    const uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) % 256;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < 128; ++n) {
        i = (i + 1) % 256;
        j = (j + s[i]) % 256;
        std::swap(s[i], s[j]);
        page[0x18 + n] = char(s[(s[i] + s[j]) % 256]);
    }
    return page;
}

struct Column {
    QString name;
    uint8_t type;
    uint16_t size; // fixed or largest size in bytes
};

inline bool IsFixed(uint8_t type) { return type == kInt || type == kLong; }

// Rows: each value already in its stored bytes; a null QByteArray is NULL.
inline QByteArray PackRow(const QList<Column>& columns, const QList<QByteArray>& values)
{
    const int n = int(columns.size());
    QByteArray fixed;
    QList<QByteArray> variable;
    QByteArray mask((n + 7) / 8, '\0');
    for (int c = 0; c < n; ++c) {
        if (!values[c].isNull())
            mask[c / 8] = char(mask[c / 8] | (1 << (c % 8)));
        if (IsFixed(columns[c].type))
            fixed += values[c].isNull() ? QByteArray(columns[c].size, '\0') : values[c];
        else
            variable += values[c].isNull() ? QByteArray("") : values[c];
    }
    QByteArray row = Le16(uint16_t(n)) + fixed;
    QList<uint16_t> offsets;
    for (const QByteArray& data : variable) {
        offsets += uint16_t(row.size());
        row += data;
    }
    row += Le16(uint16_t(row.size())); // end of the variable data
    for (auto it = offsets.crbegin(); it != offsets.crend(); ++it)
        row += Le16(*it);
    row += Le16(uint16_t(variable.size()));
    return row + mask;
}

inline QByteArray DataPage(uint32_t owner, const QList<QByteArray>& rows)
{
    QByteArray page(kPage, '\0');
    page[0] = 0x01;
    page[1] = 0x01;
    Put32(page, 4, owner);
    Put16(page, 0x0C, uint16_t(rows.size()));
    int end = kPage;
    for (int i = 0; i < rows.size(); ++i) {
        const int start = end - int(rows[i].size());
        page.replace(start, rows[i].size(), rows[i]);
        Put16(page, 0x0E + 2 * i, uint16_t(start));
        end = start;
    }
    Put16(page, 2, uint16_t(end - (0x0E + 2 * rows.size())));
    return page;
}

inline QByteArray DefinitionPage(const QList<Column>& columns, uint32_t rowCount, uint32_t usageRow, uint32_t freeRow)
{
    QByteArray page(kPage, '\0');
    page[0] = 0x02;
    page[1] = 0x01;
    page[2] = 'V';
    page[3] = 'C';
    Put32(page, 0x10, rowCount);
    page[0x28] = 0x4E;
    uint16_t varCount = 0;
    for (const Column& c : columns)
        varCount += IsFixed(c.type) ? 0 : 1;
    Put16(page, 0x29, uint16_t(columns.size()));
    Put16(page, 0x2B, varCount);
    Put16(page, 0x2D, uint16_t(columns.size()));
    Put32(page, 0x37, usageRow);
    Put32(page, 0x3B, freeRow);
    int pos = 0x3F;
    uint16_t fixedAt = 0, varNumber = 0;
    for (int num = 0; num < columns.size(); ++num) {
        const Column& c = columns[num];
        QByteArray entry(25, '\0');
        entry[0] = char(c.type);
        Put16(entry, 5, uint16_t(num));
        Put16(entry, 7, IsFixed(c.type) ? 0 : varNumber);
        Put16(entry, 9, uint16_t(num));
        entry[15] = char((IsFixed(c.type) ? 0x01 : 0x00) | 0x02);
        Put16(entry, 21, IsFixed(c.type) ? fixedAt : 0);
        Put16(entry, 23, c.size);
        if (IsFixed(c.type))
            fixedAt += c.size;
        else
            ++varNumber;
        page.replace(pos, 25, entry);
        pos += 25;
    }
    for (const Column& c : columns) {
        const QByteArray name = Utf16(c.name);
        Put16(page, pos, uint16_t(name.size()));
        page.replace(pos + 2, name.size(), name);
        pos += 2 + int(name.size());
    }
    Put32(page, 0x08, uint32_t(pos - 8));
    return page;
}

// rows: records of the table; each memo claims memoLength bytes (below 16 MB).
inline QByteArray Build(int rows, uint32_t memoLength)
{
    const QList<Column> catalog{{"Id", kLong, 4}, {"Name", kText, 510}, {"Type", kInt, 2}, {"Flags", kLong, 4},
                                {"LvProp", kOle, 0}};
    const QList<Column> table{{QStringLiteral("序号"), kLong, 4}, {QStringLiteral("备注"), kMemo, 0}};
    // Pages: 0 header, 1 usage maps, 2/3 catalogue, 4 table definition,
    // 5.. table data, then the self-linked long-value page.
    QList<QList<QByteArray>> dataPages{{}};
    int used = 0;
    const uint32_t firstData = 5;
    const int rowBytes = int(PackRow(table, {Le32(0), QByteArray(12, '\0')}).size()) + 2;
    const int perPage = (kPage - 0x0E) / rowBytes;
    const int pageCount = (rows + perPage - 1) / perPage;
    const uint32_t longValuePage = firstData + uint32_t(pageCount);
    const uint32_t selfLink = longValuePage << 8; // row 0 of that page
    for (int r = 0; r < rows; ++r) {
        // Flags 0: a long value of many pages, starting at the linked row.
        const QByteArray memo = Le32(memoLength) + Le32(selfLink) + Le32(0);
        if (used == perPage) {
            dataPages.append(QList<QByteArray>());
            used = 0;
        }
        dataPages.last().append(PackRow(table, {Le32(uint32_t(r + 1)), memo}));
        ++used;
    }
    const auto usageMap = [](uint32_t start, int pages) {
        QByteArray map = QByteArray(1, '\0') + Le32(start);
        QByteArray bits((pages + 7) / 8, '\0');
        for (int i = 0; i < pages; ++i)
            bits[i / 8] = char(bits[i / 8] | (1 << (i % 8)));
        return map + bits;
    };
    const QByteArray catalogMap = usageMap(3, 1);
    const QByteArray tableMap = usageMap(firstData, pageCount);
    QByteArray file = HeaderPage();
    file += DataPage(0, {catalogMap, catalogMap, tableMap, tableMap});
    file += DefinitionPage(catalog, 1, (1 << 8) | 0, (1 << 8) | 1);
    file += DataPage(2, {PackRow(catalog, {Le32(4), Utf16(QStringLiteral("备忘")), Le16(1), Le32(0), QByteArray()})});
    file += DefinitionPage(table, uint32_t(rows), (1 << 8) | 2, (1 << 8) | 3);
    for (const QList<QByteArray>& page : dataPages)
        file += DataPage(4, page);
    // The long-value row: the next link (itself), then text in UTF-16.
    QByteArray text;
    for (int i = 0; i < 1000; ++i)
        text += Utf16(QStringLiteral("备"));
    file += DataPage(4, {Le32(selfLink) + text});
    return file;
}

} // namespace self_linked_memo
