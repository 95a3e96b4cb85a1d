#include "controls/grid/GridFormula.h"

#include <QLocale>

#include <cmath>
#include <vector>

namespace Grid {

namespace {

// Brackets and operators nested deeper than this are refused, so that no
// formula text can exhaust the stack: within one formula, and over a chain
// of formulas that name formulas.
constexpr int kMaxNesting = 200;
constexpr int kMaxTotalNesting = 1500;
thread_local int t_totalNesting = 0;

enum class Tok {
    End, Number, String, Ref, Func, Name, ErrorLit, Colon, Comma, LParen, RParen,
    Plus, Minus, Star, Slash, Amp, Eq, Ne, Lt, Gt, Le, Ge, Bad,
};

struct Token {
    Tok type = Tok::End;
    qsizetype start = 0;
    qsizetype len = 0;
    double number = 0;
    QString text;
    CellRef ref;
};

bool IsIdentStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u'$';
}
bool IsIdentChar(QChar c) { return IsIdentStart(c) || (c >= u'0' && c <= u'9') || c == u'.'; }

std::vector<Token> Lex(QStringView s)
{
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto add = [&](Tok t, qsizetype start, qsizetype len) {
        Token k;
        k.type = t;
        k.start = start;
        k.len = len;
        out.push_back(std::move(k));
        return &out.back();
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        if ((c >= u'0' && c <= u'9') || (c == u'.' && i + 1 < n && s[i + 1] >= u'0' && s[i + 1] <= u'9')) {
            while (i < n && ((s[i] >= u'0' && s[i] <= u'9') || s[i] == u'.'))
                ++i;
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                qsizetype j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-'))
                    ++j;
                if (j < n && s[j] >= u'0' && s[j] <= u'9') {
                    i = j;
                    while (i < n && s[i] >= u'0' && s[i] <= u'9')
                        ++i;
                }
            }
            bool ok = false;
            const double v = s.mid(start, i - start).toDouble(&ok);
            Token* t = add(ok ? Tok::Number : Tok::Bad, start, i - start);
            t->number = v;
            continue;
        }
        if (c == u'"') {
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == u'"') {
                    if (i + 1 < n && s[i + 1] == u'"') {
                        text += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += s[i++];
            }
            Token* t = add(closed ? Tok::String : Tok::Bad, start, i - start);
            t->text = text;
            continue;
        }
        if (IsIdentStart(c)) {
            while (i < n && IsIdentChar(s[i]))
                ++i;
            const QStringView word = s.mid(start, i - start);
            qsizetype j = i;
            while (j < n && s[j].isSpace())
                ++j;
            if (j < n && s[j] == u'(') {
                Token* t = add(Tok::Func, start, i - start);
                t->text = word.toString().toUpper();
                continue;
            }
            CellRef ref;
            if (ParseCellName(word, ref)) {
                Token* t = add(Tok::Ref, start, i - start);
                t->ref = ref;
            } else {
                add(Tok::Name, start, i - start);
            }
            continue;
        }
        if (c == u'#') {
            static const QString kRef = QStringLiteral("#REF!");
            if (s.mid(i, kRef.size()).compare(kRef, Qt::CaseInsensitive) == 0) {
                i += kRef.size();
                add(Tok::ErrorLit, start, kRef.size());
            } else {
                add(Tok::Bad, start, 1);
                ++i;
            }
            continue;
        }
        ++i;
        switch (c.unicode()) {
        case u':': add(Tok::Colon, start, 1); break;
        case u',': add(Tok::Comma, start, 1); break;
        case u'(': add(Tok::LParen, start, 1); break;
        case u')': add(Tok::RParen, start, 1); break;
        case u'+': add(Tok::Plus, start, 1); break;
        case u'-': add(Tok::Minus, start, 1); break;
        case u'*': add(Tok::Star, start, 1); break;
        case u'/': add(Tok::Slash, start, 1); break;
        case u'&': add(Tok::Amp, start, 1); break;
        case u'=': add(Tok::Eq, start, 1); break;
        case u'<':
            if (i < n && s[i] == u'=') { ++i; add(Tok::Le, start, 2); }
            else if (i < n && s[i] == u'>') { ++i; add(Tok::Ne, start, 2); }
            else add(Tok::Lt, start, 1);
            break;
        case u'>':
            if (i < n && s[i] == u'=') { ++i; add(Tok::Ge, start, 2); }
            else add(Tok::Gt, start, 1);
            break;
        default: add(Tok::Bad, start, 1); break;
        }
    }
    add(Tok::End, n, 0);
    return out;
}

// A value, or a block of cells where SUM accepts one.
struct Operand {
    Operand() = default;
    explicit Operand(FormulaValue v) : value(std::move(v)) {}
    FormulaValue value;
    bool isRange = false;
    bool fromRef = false;  // read from a cell: SUM skips its text
    Range range;
};

bool ToNumber(const FormulaValue& v, double& out, int& error)
{
    switch (v.kind) {
    case FormulaValue::Empty: out = 0; return true;
    case FormulaValue::Number: out = v.number; return true;
    case FormulaValue::Text: {
        bool ok = false;
        out = QLocale::c().toDouble(v.text.trimmed(), &ok);
        if (!ok)
            error = kErrValue;
        return ok;
    }
    case FormulaValue::Error: error = v.error; return false;
    }
    return false;
}

class Parser {
public:
    Parser(const std::vector<Token>& tokens, FormulaContext& context) : m_t(tokens), m_ctx(context) {}
    // Levels not left because parsing stopped early leave the shared count here.
    ~Parser() { t_totalNesting -= m_depth; }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    FormulaValue Run()
    {
        if (!Enter() || m_t.empty() || m_t.back().type != Tok::End)
            return FormulaValue::FromError(kErrSyntax);
        if (Peek() == Tok::Eq)
            ++m_i;
        if (Peek() == Tok::End)
            return FormulaValue::FromError(kErrSyntax);
        Operand r = Comparison();
        if (!m_failed && Peek() != Tok::End)
            m_failed = true;
        if (m_failed)
            return FormulaValue::FromError(kErrSyntax);
        return Value(r);
    }

private:
    bool Enter()
    {
        ++m_depth;
        ++t_totalNesting;
        return m_depth <= kMaxNesting && t_totalNesting <= kMaxTotalNesting;
    }
    void Leave()
    {
        --m_depth;
        --t_totalNesting;
    }

    // The list ends with one End token; reading stops there, so a formula cut
    // short (an unclosed call, a trailing operator) never reads past its tokens.
    Tok Peek() const { return m_i < m_t.size() ? m_t[m_i].type : Tok::End; }
    const Token& Take()
    {
        const size_t last = m_t.size() - 1;
        const Token& t = m_t[m_i < last ? m_i : last];
        if (m_i < last)
            ++m_i;
        return t;
    }
    Operand Fail() { m_failed = true; return Operand{}; }

    // A block used as a plain value: a one-cell block is that cell.
    FormulaValue Value(const Operand& o)
    {
        if (!o.isRange)
            return o.value;
        if (o.range.IsSingleCell())
            return m_ctx.CellValue(o.range.col1, o.range.row1);
        return FormulaValue::FromError(kErrValue);
    }

    Operand Comparison()
    {
        Operand left = Concat();
        if (m_failed)
            return left;
        const Tok op = Peek();
        if ((op != Tok::Eq && op != Tok::Ne && op != Tok::Lt && op != Tok::Gt && op != Tok::Le && op != Tok::Ge))
            return left;
        ++m_i;
        Operand right = Concat();
        if (m_failed)
            return right;
        const FormulaValue a = Value(left), b = Value(right);
        if (a.kind == FormulaValue::Error)
            return Operand{a};
        if (b.kind == FormulaValue::Error)
            return Operand{b};
        // Numbers before texts; empty compares as 0 or "" to its partner.
        int cmp = 0;
        const bool aText = a.kind == FormulaValue::Text || (a.kind == FormulaValue::Empty && b.kind == FormulaValue::Text);
        const bool bText = b.kind == FormulaValue::Text || (b.kind == FormulaValue::Empty && a.kind == FormulaValue::Text);
        if (aText && bText)
            cmp = QString::compare(a.text, b.text, Qt::CaseInsensitive);
        else if (aText != bText)
            cmp = aText ? 1 : -1;
        else {
            const double x = a.NumberOrZero(), y = b.NumberOrZero();
            cmp = x < y ? -1 : (x > y ? 1 : 0);
        }
        bool r = false;
        switch (op) {
        case Tok::Eq: r = cmp == 0; break;
        case Tok::Ne: r = cmp != 0; break;
        case Tok::Lt: r = cmp < 0; break;
        case Tok::Gt: r = cmp > 0; break;
        case Tok::Le: r = cmp <= 0; break;
        default: r = cmp >= 0; break;
        }
        return Operand{FormulaValue::FromNumber(r ? 1 : 0)};
    }

    Operand Concat()
    {
        Operand left = Additive();
        while (!m_failed && Peek() == Tok::Amp) {
            ++m_i;
            Operand right = Additive();
            if (m_failed)
                break;
            const FormulaValue a = Value(left), b = Value(right);
            if (a.kind == FormulaValue::Error) { left = Operand{a}; continue; }
            if (b.kind == FormulaValue::Error) { left = Operand{b}; continue; }
            left = Operand{FormulaValue::FromText(a.ToText() + b.ToText())};
        }
        return left;
    }

    Operand Arithmetic(const Operand& l, const Operand& r, Tok op)
    {
        double x = 0, y = 0;
        int error = kErrNone;
        if (!ToNumber(Value(l), x, error) || !ToNumber(Value(r), y, error))
            return Operand{FormulaValue::FromError(error)};
        double v = 0;
        switch (op) {
        case Tok::Plus: v = x + y; break;
        case Tok::Minus: v = x - y; break;
        case Tok::Star: v = x * y; break;
        default:
            if (y == 0)
                return Operand{FormulaValue::FromError(kErrDivZero)};
            v = x / y;
            break;
        }
        if (!std::isfinite(v))
            return Operand{FormulaValue::FromError(kErrValue)};
        return Operand{FormulaValue::FromNumber(v)};
    }

    Operand Additive()
    {
        Operand left = Term();
        while (!m_failed && (Peek() == Tok::Plus || Peek() == Tok::Minus)) {
            const Tok op = Take().type;
            Operand right = Term();
            if (m_failed)
                break;
            left = Arithmetic(left, right, op);
        }
        return left;
    }

    Operand Term()
    {
        Operand left = Unary();
        while (!m_failed && (Peek() == Tok::Star || Peek() == Tok::Slash)) {
            const Tok op = Take().type;
            Operand right = Unary();
            if (m_failed)
                break;
            left = Arithmetic(left, right, op);
        }
        return left;
    }

    Operand Unary()
    {
        if (Peek() == Tok::Minus || Peek() == Tok::Plus) {
            const Tok op = Take().type;
            if (!Enter())
                return Fail();
            Operand o = Unary();
            Leave();
            if (m_failed)
                return o;
            return Arithmetic(Operand{FormulaValue::FromNumber(0)}, o, op);
        }
        return Primary();
    }

    Operand Primary()
    {
        const Token& t = Take();
        switch (t.type) {
        case Tok::Number: return Operand{FormulaValue::FromNumber(t.number)};
        case Tok::String: return Operand{FormulaValue::FromText(t.text)};
        case Tok::ErrorLit: return Operand{FormulaValue::FromError(kErrRef)};
        case Tok::Name: return Operand{FormulaValue::FromError(kErrName)};
        case Tok::Ref: {
            if (Peek() == Tok::Colon) {
                ++m_i;
                if (Peek() != Tok::Ref)
                    return Fail();
                const CellRef b = Take().ref;
                Operand o;
                o.isRange = true;
                o.fromRef = true;
                o.range = Range::Normalized(t.ref.col, t.ref.row, b.col, b.row);
                return o;
            }
            Operand o{m_ctx.CellValue(t.ref.col, t.ref.row)};
            o.fromRef = true;
            return o;
        }
        case Tok::LParen: {
            if (!Enter())
                return Fail();
            Operand o = Comparison();
            Leave();
            if (m_failed || Take().type != Tok::RParen)
                return Fail();
            o.fromRef = false;
            return o;
        }
        case Tok::Func: return Function(t.text);
        default: return Fail();
        }
    }

    // The arguments of a call, after its name: "(a, b, ...)".
    bool Arguments(std::vector<Operand>& args)
    {
        if (Take().type != Tok::LParen)
            return false;
        if (!Enter())
            return false;
        if (Peek() == Tok::RParen) {
            ++m_i;
            Leave();
            return true;
        }
        for (;;) {
            args.push_back(Comparison());
            if (m_failed)
                return false;
            const Tok sep = Take().type;
            if (sep == Tok::RParen)
                break;
            if (sep != Tok::Comma)
                return false;
        }
        Leave();
        return true;
    }

    Operand Function(const QString& name)
    {
        std::vector<Operand> args;
        if (!Arguments(args))
            return Fail();
        if (name == u"SUM") {
            double sum = 0;
            for (const Operand& a : args) {
                if (a.isRange) {
                    const FormulaValue v = m_ctx.SumRange(a.range);
                    if (v.kind == FormulaValue::Error)
                        return Operand{v};
                    sum += v.number;
                    continue;
                }
                const FormulaValue& v = a.value;
                if (v.kind == FormulaValue::Error)
                    return Operand{v};
                if (v.kind == FormulaValue::Number)
                    sum += v.number;
                else if (v.kind == FormulaValue::Text && !a.fromRef) {
                    double x = 0;
                    int error = kErrNone;
                    if (!ToNumber(v, x, error))
                        return Operand{FormulaValue::FromError(error)};
                    sum += x;
                }
            }
            return Operand{FormulaValue::FromNumber(sum)};
        }
        if (name == u"IF") {
            if (args.size() < 2 || args.size() > 3)
                return Operand{FormulaValue::FromError(kErrValue)};
            const FormulaValue c = Value(args[0]);
            double x = 0;
            int error = kErrNone;
            if (c.kind == FormulaValue::Text || !ToNumber(c, x, error))
                return Operand{FormulaValue::FromError(error == kErrNone ? kErrValue : error)};
            if (x != 0)
                return Operand{Value(args[1])};
            return Operand{args.size() == 3 ? Value(args[2]) : FormulaValue::FromNumber(0)};
        }
        return Operand{FormulaValue::FromError(kErrName)};
    }

    const std::vector<Token>& m_t;
    FormulaContext& m_ctx;
    size_t m_i = 0;
    int m_depth = 0;
    bool m_failed = false;
};

// How one reference (or one end of a range) changes; false turns it into #REF!.
template <typename F>
QString Rewrite(const QString& formula, F&& adjust)
{
    const std::vector<Token> tokens = Lex(formula);
    QString out;
    qsizetype copied = 0;
    bool changed = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].type != Tok::Ref)
            continue;
        const bool isRange = i + 2 < tokens.size() && tokens[i + 1].type == Tok::Colon && tokens[i + 2].type == Tok::Ref;
        CellRef a = tokens[i].ref;
        CellRef b = isRange ? tokens[i + 2].ref : a;
        const qsizetype start = tokens[i].start;
        const qsizetype end = isRange ? tokens[i + 2].start + tokens[i + 2].len : start + tokens[i].len;
        const bool ok = adjust(a, b, isRange);
        QString replacement = !ok ? QStringLiteral("#REF!")
                                  : (isRange ? FormatCellRef(a) + u':' + FormatCellRef(b) : FormatCellRef(a));
        if (replacement != QStringView(formula).mid(start, end - start)) {
            out += QStringView(formula).mid(copied, start - copied);
            out += replacement;
            copied = end;
            changed = true;
        }
        if (isRange)
            i += 2;
    }
    if (!changed)
        return formula;
    out += QStringView(formula).mid(copied);
    return out;
}

int& Coord(CellRef& r, bool rows) { return rows ? r.row : r.col; }

} // namespace

QString FormulaValue::ToText() const
{
    switch (kind) {
    case Number: return GridFormula::NumberText(number);
    case Text: return text;
    case Error: return GridFormula::ErrorText(error);
    default: return QString();
    }
}

FormulaValue FormulaContext::SumRange(const Range& range)
{
    double sum = 0;
    for (int r = range.row1; r <= range.row2; ++r)
        for (int c = range.col1; c <= range.col2; ++c) {
            const FormulaValue v = CellValue(c, r);
            if (v.kind == FormulaValue::Error)
                return v;
            sum += v.NumberOrZero();
        }
    return FormulaValue::FromNumber(sum);
}

FormulaValue GridFormula::Evaluate(QStringView formula, FormulaContext& context)
{
    const std::vector<Token> tokens = Lex(formula);
    for (const Token& t : tokens)
        if (t.type == Tok::Bad)
            return FormulaValue::FromError(kErrSyntax);
    Parser parser(tokens, context);
    return parser.Run();
}

QString GridFormula::ErrorText(int error)
{
    switch (error) {
    case kErrNone: return QString();
    case kErrRef: return QStringLiteral("#REF!");
    case kErrDivZero: return QStringLiteral("#DIV/0!");
    case kErrName: return QStringLiteral("#NAME?");
    default: return QStringLiteral("#VALUE!");
    }
}

QString GridFormula::NumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");  // never "-0"
    return QString::number(value, 'g', 15);
}

QString GridFormula::AdjustForInsert(const QString& formula, bool rows, int at, int count)
{
    const int limit = rows ? kMaxRows : kMaxCols;
    return Rewrite(formula, [&](CellRef& a, CellRef& b, bool) {
        for (CellRef* r : {&a, &b}) {
            int& v = Coord(*r, rows);
            if (v >= at)
                v += count;
            if (v > limit)
                return false;
        }
        return true;
    });
}

QString GridFormula::AdjustForDelete(const QString& formula, bool rows, int at, int count)
{
    const int last = at + count - 1;
    return Rewrite(formula, [&](CellRef& a, CellRef& b, bool isRange) {
        int& lo = Coord(a, rows);
        int& hi = Coord(b, rows);
        if (!isRange) {
            if (lo >= at && lo <= last)
                return false;
            if (lo > last)
                lo -= count;
            return true;
        }
        const int l = std::min(lo, hi), h = std::max(lo, hi);
        if (l >= at && h <= last)
            return false;
        const int nl = l < at ? l : (l > last ? l - count : at);
        const int nh = h < at ? h : (h > last ? h - count : at - 1);
        lo = nl;
        hi = nh;
        return true;
    });
}

QString GridFormula::Offset(const QString& formula, int dc, int dr)
{
    return Rewrite(formula, [&](CellRef& a, CellRef& b, bool) {
        for (CellRef* r : {&a, &b}) {
            if (!r->colAbsolute)
                r->col += dc;
            if (!r->rowAbsolute)
                r->row += dr;
            if (r->col < 1 || r->col > kMaxCols || r->row < 0 || r->row > kMaxRows)
                return false;
        }
        return true;
    });
}

} // namespace Grid
