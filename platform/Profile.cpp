#include "platform/Profile.h"

#include "platform/Text.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");
const QByteArray kLf = QByteArrayLiteral("\n");
// The end-of-file mark some editors leave counts as a blank.
constexpr char16_t kEofMark = 0x1A;

bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\v' || u == '\f' || u == kEofMark;
}

// Only the blanks of the old ASCII functions: a full-width space is text.
QString Trim(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

QString TrimEnd(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && IsBlank(s[e - 1])) --e;
    return s.left(e);
}

QString StripQuotes(const QString& v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool HasLineBreak(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0));
}

struct Line {
    enum Kind { Blank, Comment, Section, Key, Other };
    QByteArray raw;  // as on disk, without the line end
    QByteArray eol;  // "\r\n", "\n", or empty on a last line without one
    Kind kind = Blank;
    QString name;    // section or key name, trimmed
    QString value;   // key value, trimmed, quotes kept
};

Line ParseLine(const QByteArray& raw, const QByteArray& eol)
{
    Line line;
    line.raw = raw;
    line.eol = eol;
    const QString text = Trim(FromGb18030(raw));
    if (text.isEmpty()) {
        line.kind = Line::Blank;
    } else if (text.front() == u';') {
        line.kind = Line::Comment;
    } else if (text.front() == u'[' && text.lastIndexOf(u']') > 0) {
        line.kind = Line::Section;
        line.name = Trim(text.mid(1, text.lastIndexOf(u']') - 1));
    } else if (const qsizetype eq = text.indexOf(u'='); eq >= 0) {
        line.kind = Line::Key;
        line.name = Trim(text.left(eq));
        line.value = Trim(text.mid(eq + 1));
    } else {
        // A line without "=" is kept but names no key.
        line.kind = Line::Other;
    }
    return line;
}

// The lines of a section: its header and the lines up to the next header.
struct SectionRange {
    qsizetype header;
    qsizetype end;
};

class IniFile {
public:
    // A missing or unreadable file reads as empty.
    explicit IniFile(const QString& path) : m_path(path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray data = f.readAll();
        qsizetype start = 0;
        while (start < data.size()) {
            const qsizetype nl = data.indexOf('\n', start);
            if (nl < 0) {
                m_lines.append(ParseLine(data.mid(start), QByteArray()));
                break;
            }
            // Line breaks are single bytes that never occur inside a GB18030
            // character, so the file can be split before decoding.
            const bool cr = nl > start && data[nl - 1] == '\r';
            const QByteArray eol = cr ? kCrLf : kLf;
            if (m_lines.isEmpty())
                m_eol = eol;
            m_lines.append(ParseLine(data.mid(start, nl - start - (cr ? 1 : 0)), eol));
            start = nl + 1;
        }
    }

    std::optional<SectionRange> FindSection(const QString& name) const
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].kind == Line::Section && SameName(m_lines[i].name, name))
                return SectionRange{i, NextHeader(i + 1)};
        }
        return std::nullopt;
    }

    std::optional<qsizetype> FindKey(const SectionRange& range, const QString& key) const
    {
        for (qsizetype i = range.header + 1; i < range.end; ++i) {
            if (m_lines[i].kind == Line::Key && SameName(m_lines[i].name, key))
                return i;
        }
        return std::nullopt;
    }

    const Line* Find(const QString& section, const QString& key) const
    {
        const auto range = FindSection(section);
        if (!range)
            return nullptr;
        const auto at = FindKey(*range, key);
        return at ? &m_lines[*at] : nullptr;
    }

    qsizetype NextHeader(qsizetype from) const
    {
        while (from < m_lines.size() && m_lines[from].kind != Line::Section)
            ++from;
        return from;
    }

    const QList<Line>& Lines() const { return m_lines; }

    void Replace(qsizetype at, const QString& text) { m_lines[at] = ParseLine(ToGb18030(text), m_lines[at].eol); }
    void Remove(qsizetype from, qsizetype to) { m_lines.remove(from, to - from); }

    // Inserts a line; a line before it that ended the file gets a line end.
    void Insert(qsizetype at, const QString& text)
    {
        if (at > 0 && m_lines[at - 1].eol.isEmpty())
            m_lines[at - 1].eol = m_eol;
        m_lines.insert(at, ParseLine(ToGb18030(text), m_eol));
    }

    bool Save() const
    {
        QByteArray data;
        for (const Line& line : m_lines)
            data += line.raw + line.eol;
        QSaveFile f(m_path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // commit() alone misses a short write of the buffer (a full disk, a
        // size limit): the buffer is flushed and checked first.
        if (f.write(data) != data.size() || !f.flush()) {
            f.cancelWriting();
            return false;
        }
        return f.commit();
    }

private:
    QString m_path;
    QList<Line> m_lines;
    QByteArray m_eol = kCrLf;  // the style of the file's first line; CRLF for a new file
};

bool ValidSection(const QString& section)
{
    return !section.isEmpty() && !HasLineBreak(section);
}

bool ValidKey(const QString& key)
{
    return !key.isEmpty() && !HasLineBreak(key) && !key.contains(u'=') && key.front() != u'['
        && key.front() != u';';
}

// Sets key=value in memory; true when a line changed.
bool SetKey(IniFile& ini, const QString& sec, const QString& k, const QString& value)
{
    const auto range = ini.FindSection(sec);
    if (!range) {
        const qsizetype end = ini.Lines().size();
        ini.Insert(end, QLatin1Char('[') + sec + QLatin1Char(']'));
        ini.Insert(end + 1, k + QLatin1Char('=') + value);
        return true;
    }
    if (const auto at = ini.FindKey(*range, k)) {
        const QString text = ini.Lines()[*at].name + QLatin1Char('=') + value;
        if (ToGb18030(text) == ini.Lines()[*at].raw)
            return false;
        ini.Replace(*at, text);
        return true;
    }
    // Before the blank lines that end the section, and before a comment that
    // follows them: both belong to the gap before the next section. Comments
    // right under the section's last line stay with it.
    const auto gapLine = [&](qsizetype i) {
        return ini.Lines()[i].kind == Line::Blank || ini.Lines()[i].kind == Line::Comment;
    };
    qsizetype at = range->end;
    while (at > range->header + 1 && gapLine(at - 1))
        --at;
    while (at < range->end && ini.Lines()[at].kind == Line::Comment)
        ++at;
    ini.Insert(at, k + QLatin1Char('=') + value);
    return true;
}

} // namespace

namespace Profile {

QString GetString(const QString& file, const QString& section, const QString& key, const QString& def, int maxChars)
{
    QString result = TrimEnd(def);
    const QString sec = Trim(section), k = Trim(key);
    if (!sec.isEmpty() && !k.isEmpty()) {
        const IniFile ini(file);
        if (const Line* line = ini.Find(sec, k))
            result = StripQuotes(line->value);
    }
    if (maxChars >= 0)
        result.truncate(maxChars);
    return result;
}

int GetInt(const QString& file, const QString& section, const QString& key, int def)
{
    const QString sec = Trim(section), k = Trim(key);
    if (sec.isEmpty() || k.isEmpty())
        return def;
    const IniFile ini(file);
    const Line* line = ini.Find(sec, k);
    if (!line)
        return def;
    const QString text = StripQuotes(line->value);
    // An empty value counts as missing, as the system's call has it.
    if (text.isEmpty())
        return def;
    qsizetype i = 0;
    while (i < text.size() && text[i].unicode() <= u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Digits accumulate in 32 bits and wrap, as the system's conversion does.
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10u + std::uint32_t(text[i].unicode() - u'0');
    return int(negative ? 0u - value : value);
}

bool HasKey(const QString& file, const QString& section, const QString& key)
{
    const QString sec = Trim(section), k = Trim(key);
    if (sec.isEmpty() || k.isEmpty())
        return false;
    const IniFile ini(file);
    return ini.Find(sec, k) != nullptr;
}

bool WriteString(const QString& file, const QString& section, const QString& key, const QString& value)
{
    return WriteStrings(file, section, {{key, value}});
}

bool WriteStrings(const QString& file, const QString& section, const QList<std::pair<QString, QString>>& entries)
{
    const QString sec = Trim(section);
    // A line break would end the line early and turn the rest into other keys.
    if (!ValidSection(sec))
        return false;
    for (const auto& [key, value] : entries) {
        if (!ValidKey(Trim(key)) || HasLineBreak(value))
            return false;
    }

    IniFile ini(file);
    bool changed = false;
    for (const auto& [key, value] : entries)
        changed = SetKey(ini, sec, Trim(key), value) || changed;
    return changed ? ini.Save() : true;
}

bool WriteInt(const QString& file, const QString& section, const QString& key, int value)
{
    return WriteString(file, section, key, QString::number(value));
}

bool DeleteKey(const QString& file, const QString& section, const QString& key)
{
    const QString sec = Trim(section), k = Trim(key);
    if (sec.isEmpty() || k.isEmpty())
        return true;
    IniFile ini(file);
    const auto range = ini.FindSection(sec);
    if (!range)
        return true;
    const auto at = ini.FindKey(*range, k);
    if (!at)
        return true;
    ini.Remove(*at, *at + 1);
    return ini.Save();
}

bool DeleteSection(const QString& file, const QString& section)
{
    const QString sec = Trim(section);
    if (sec.isEmpty())
        return true;
    IniFile ini(file);
    bool changed = false;
    // Every section of that name goes, so none of them shows up again.
    while (const auto range = ini.FindSection(sec)) {
        ini.Remove(range->header, range->end);
        changed = true;
    }
    return changed ? ini.Save() : true;
}

QStringList SectionNames(const QString& file)
{
    const IniFile ini(file);
    QStringList names;
    for (const Line& line : ini.Lines()) {
        if (line.kind != Line::Section || line.name.isEmpty())
            continue;
        if (!names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

QList<std::pair<QString, QString>> SectionEntries(const QString& file, const QString& section)
{
    const IniFile ini(file);
    QList<std::pair<QString, QString>> entries;
    const auto range = ini.FindSection(Trim(section));
    if (!range)
        return entries;
    QStringList seen;
    for (qsizetype i = range->header + 1; i < range->end; ++i) {
        const Line& line = ini.Lines()[i];
        if (line.kind != Line::Key || seen.contains(line.name, Qt::CaseInsensitive))
            continue;
        seen.append(line.name);
        entries.append({line.name, StripQuotes(line.value)});
    }
    return entries;
}

} // namespace Profile
