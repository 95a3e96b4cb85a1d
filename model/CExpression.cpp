/*
 * Turns a formula into a tree by recursive descent and evaluates that tree to a double. The parse
 * methods share a byte cursor and the depth and node counters, and a null from one of them is
 * passed up until the whole parse is given up. Their nesting sets the precedence, from loosest to
 * tightest: sum, product, power, comparison, not, unary. Thus 1+2<4 means 1+(2<4), which is 2.
 * Variables must be known when the text is parsed, but their values are fetched at evaluation.
 * Only the text is stored; loading parses it again.
 */
#include "model/CExpression.h"

#include "model/CValue.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::uint16_t kSchema = 0;

// Node kinds besides the operator characters.
enum : unsigned char {
    // An operator node uses its own character as its kind, so the named kinds start above the
    // ASCII range to stay distinct from '+' or '|'.
    kindSin = 150,
    kindCos = 151,
    kindExp = 152,
    kindSqrt = 153,
    kindLog = 154,
    kindTg = 155,
    kindCtg = 156,
    kindAsin = 157,
    kindAcos = 158,
    kindAtg = 159,
    kindConstant = 160,
    kindVariable = 161,
};

struct Function {
    // Upper case, because ParseAtom converts a typed name before comparing.
    std::string_view name;
    unsigned char kind;
};
constexpr std::array<Function, 10> kFunctions = {{
    {"SIN", kindSin}, {"COS", kindCos}, {"EXP", kindExp}, {"SQRT", kindSqrt}, {"LOG", kindLog},
    {"TG", kindTg}, {"CTG", kindCtg}, {"ASIN", kindAsin}, {"ACOS", kindAcos}, {"ATG", kindAtg},
}};

// A division by zero yields the dividend times this.
constexpr double kDivideByZeroFactor = -1000.0;
// A unary minus is a product with this constant.
constexpr double kMinusOne = -1.0;

// Limits that keep a hostile template's formula from exhausting the stack
// while it is parsed, evaluated or freed; real formulas stay far below them.
constexpr int kMaxDepth = 200;
// The depth limit does not see a chain such as 1+1+1, which is parsed in a loop yet makes the tree
// one level deeper per operator. This limit bounds it: 1999 operators need 3999 nodes and pass,
// while 2000 need 4001 and fail.
constexpr int kMaxNodes = 4000;

// Character classes of the C locale, whatever the process locale; bytes of
// Chinese characters are none of them.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAlpha(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAlnum(char c)
{
    return IsDigit(c) || IsAlpha(c);
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

} // namespace

// A node owns its operands, so dropping the root frees the whole tree, recursively.
struct CExpression::Node {
    std::unique_ptr<Node> left;   // left operand; the argument of a function and of | |
    std::unique_ptr<Node> right;  // right operand; the operand of !
    unsigned char kind = 0;
    double value = 0.0;  // a constant's number
    QString name;        // a variable's name
};

const CRuntimeClass CExpression::classCExpression{"CExpression", kSchema,
                                                  [] { return std::make_unique<CExpression>(); }};

// The map is kept by pointer and must outlive the parsing and evaluating done with it. With a null
// map every name that is not a function fails to parse.
CExpression::CExpression(const CVariableMap* variables)
    : m_pVariables(variables)
{
}

CExpression::~CExpression() = default;

const CRuntimeClass* CExpression::GetRuntimeClass() const
{
    return &classCExpression;
}

void CExpression::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strText;
    } else {
        ar >> m_strText;
        m_pTree.reset();
        m_nPosition = 0;
        // The outcome is not reported to the archive; a text that does not parse leaves no tree,
        // and Evaluate then returns evalNoTree.
        Parse();
    }
}

int CExpression::SetExpression(const QString& text)
{
    m_strText = text;
    return Parse();
}

int CExpression::Parse()
{
    // An empty text also drops the tree of the text before it, so it never
    // evaluates to an old formula's value.
    m_pTree.reset();
    m_nPosition = 0;
    if (m_strText.isEmpty())
        return 0;
    m_bytes = ToGb18030(m_strText);
    m_nDepth = 0;
    m_nNodes = 0;
    std::unique_ptr<Node> tree = ParseSum();
    // The grammar stops at the first byte it cannot use, so a valid beginning is not enough: 1+2)
    // yields a tree for 1+2 and is refused because of the bracket.
    if (tree && m_nPosition < m_bytes.size())
        tree.reset();  // characters left over
    m_pTree = std::move(tree);
    // On failure this is the byte offset where reading stopped, counted in the GB18030 form and
    // not in characters of the text; for 1+ it is 2.
    return m_pTree ? kParsed : m_nPosition;
}

char CExpression::Peek() const
{
    // The zero byte marks the end and matches no operator, so the parse loops need no bounds check
    // of their own. A zero byte inside the text also stops them and is then caught as a leftover.
    return m_nPosition < m_bytes.size() ? m_bytes[m_nPosition] : '\0';
}

void CExpression::SkipBlanks()
{
    while (Peek() == ' ')
        ++m_nPosition;
}

std::unique_ptr<CExpression::Node> CExpression::NewNode(unsigned char kind)
{
    // Callers treat the null as a syntax error, so a formula over the limit fails like a malformed
    // one.
    if (++m_nNodes > kMaxNodes)
        return nullptr;
    auto node = std::make_unique<Node>();
    node->kind = kind;
    return node;
}

// sum: product, then any number of (+ or -) product
std::unique_ptr<CExpression::Node> CExpression::ParseSum()
{
    std::unique_ptr<Node> left = ParseProduct();
    while (left && (Peek() == '+' || Peek() == '-')) {
        auto node = NewNode(static_cast<unsigned char>(Peek()));
        if (!node)
            return nullptr;
        ++m_nPosition;
        node->right = ParseProduct();
        if (!node->right)
            return nullptr;
        // The tree so far becomes the left operand, so chains group from the left: 8-3-2 is
        // (8-3)-2 = 3.
        node->left = std::move(left);
        left = std::move(node);
    }
    return left;
}

// product: power, then any number of (* or /) power
std::unique_ptr<CExpression::Node> CExpression::ParseProduct()
{
    std::unique_ptr<Node> left = ParsePower();
    while (left && (Peek() == '*' || Peek() == '/')) {
        auto node = NewNode(static_cast<unsigned char>(Peek()));
        if (!node)
            return nullptr;
        ++m_nPosition;
        node->right = ParsePower();
        if (!node->right)
            return nullptr;
        node->left = std::move(left);
        left = std::move(node);
    }
    return left;
}

// power: compare, then any number of ^ compare
std::unique_ptr<CExpression::Node> CExpression::ParsePower()
{
    std::unique_ptr<Node> left = ParseCompare();
    while (left && Peek() == '^') {
        auto node = NewNode('^');
        if (!node)
            return nullptr;
        ++m_nPosition;
        node->right = ParseCompare();
        if (!node->right)
            return nullptr;
        // Powers group from the left too: 2^3^2 is (2^3)^2 = 64, not 2^9.
        node->left = std::move(left);
        left = std::move(node);
    }
    return left;
}

// compare: not, then any number of (< or >) not
std::unique_ptr<CExpression::Node> CExpression::ParseCompare()
{
    // Comparisons bind tighter than arithmetic, so comparing a sum needs brackets: (1+2)<4 gives
    // 1.
    std::unique_ptr<Node> left = ParseNot();
    while (left && (Peek() == '<' || Peek() == '>')) {
        auto node = NewNode(static_cast<unsigned char>(Peek()));
        if (!node)
            return nullptr;
        ++m_nPosition;
        node->right = ParseNot();
        if (!node->right)
            return nullptr;
        // A chain compares the 0 or 1 of the previous step: 3>2>1 becomes 1>1, which is 0.
        node->left = std::move(left);
        left = std::move(node);
    }
    return left;
}

// not: ! followed by a not, or a unary
std::unique_ptr<CExpression::Node> CExpression::ParseNot()
{
    if (Peek() != '!')
        return ParseUnary();
    // A run of ! calls this method again without passing through ParseUnary, so it has to count
    // its own depth.
    if (m_nDepth >= kMaxDepth)
        return nullptr;
    auto node = NewNode('!');
    if (!node)
        return nullptr;
    ++m_nPosition;
    ++m_nDepth;
    node->right = ParseNot();
    --m_nDepth;
    return node->right ? std::move(node) : nullptr;
}

// unary: - followed by a sum, ( sum ), | sum |, or an atom
std::unique_ptr<CExpression::Node> CExpression::ParseUnary()
{
    SkipBlanks();
    // Brackets, bars, minus signs and function arguments all come back through here, so this one
    // check bounds their nesting.
    if (m_nDepth >= kMaxDepth)
        return nullptr;
    // The guard lowers the depth again on each of the many returns below.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
    } guard(m_nDepth);

    switch (Peek()) {
    case '-': {
        auto node = NewNode('*');
        auto minusOne = NewNode(kindConstant);
        if (!node || !minusOne)
            return nullptr;
        ++m_nPosition;
        minusOne->value = kMinusOne;
        node->left = std::move(minusOne);
        // The operand is a whole sum, so the sign covers all the terms that follow at this level:
        // -2+3 is -1*(2+3) = -5.
        node->right = ParseSum();
        return node->right ? std::move(node) : nullptr;
    }
    case '(': {
        ++m_nPosition;
        std::unique_ptr<Node> sum = ParseSum();
        if (!sum || Peek() != ')')
            return nullptr;
        ++m_nPosition;
        // Brackets get no node; the shape of the tree already holds the grouping.
        return sum;
    }
    case '|': {
        auto node = NewNode('|');
        if (!node)
            return nullptr;
        ++m_nPosition;
        // A bar where an operand is expected opens a pair, and one after an operand closes it. So
        // |1-|2-5|| is read as |1-3| = 2.
        node->left = ParseSum();
        if (!node->left || Peek() != '|')
            return nullptr;
        ++m_nPosition;
        return node;
    }
    default:
        return ParseAtom();
    }
}

// atom: a number (digits and points) or a name (letters and digits)
std::unique_ptr<CExpression::Node> CExpression::ParseAtom()
{
    SkipBlanks();
    const int start = m_nPosition;
    bool haveNumber = false;
    double number = 0.0;
    // A number must begin with a digit, so .5 is refused. There is no exponent form: 1E5 is read
    // as a name.
    if (IsDigit(Peek())) {
        while (IsDigit(Peek()) || Peek() == '.')
            ++m_nPosition;
        // Read like atof: the longest number at the start, so 1.5.2 is 1.5.
        std::from_chars(m_bytes.constData() + start, m_bytes.constData() + m_nPosition, number);
        haveNumber = true;
    }
    if (!IsAlpha(Peek())) {
        if (!haveNumber)
            return nullptr;
        SkipBlanks();
        auto node = NewNode(kindConstant);
        if (node)
            node->value = number;
        return node;
    }

    // A name, including digits just before it: 2SIN is a name.
    while (IsAlnum(Peek()))
        ++m_nPosition;
    const QByteArray name = m_bytes.mid(start, m_nPosition - start);
    // The upper-case copy serves only the function lookup, so sin and SIN are the same function,
    // while a variable is looked up as typed.
    QByteArray upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    // Functions are tried first, so a variable with a function's name cannot be reached.
    for (const Function& function : kFunctions) {
        if (std::string_view(upper.constData(), size_t(upper.size())) != function.name)
            continue;
        auto node = NewNode(function.kind);
        if (!node)
            return nullptr;
        // The argument is a single unary, which makes brackets optional but limits its reach: SQRT
        // 9+7 is 3+7 = 10, while SQRT(9+7) is 4.
        node->left = ParseUnary();
        return node->left ? std::move(node) : nullptr;
    }
    const QString variable = QString::fromLatin1(name);
    // An unknown name fails the parse, so the map must hold the variables before the expression is
    // set.
    if (!m_pVariables || !m_pVariables->contains(variable))
        return nullptr;
    auto node = NewNode(kindVariable);
    if (!node)
        return nullptr;
    node->name = variable;
    SkipBlanks();
    return node;
}

int CExpression::Evaluate(double& result)
{
    // The caller's result stays untouched in this case.
    if (!m_pTree)
        return evalNoTree;
    m_nCode = evalOk;
    m_bDividedByZero = false;
    // The result is written even when the code reports a failure, because a failing node yields a
    // number and the evaluation goes on.
    result = EvaluateNode(*m_pTree);
    return m_nCode;
}

void CExpression::Fail(int code)
{
    // A later failure overwrites an earlier code, while the division flag stays set until the next
    // evaluation.
    m_nCode = code;
}

double CExpression::EvaluateNode(const Node& node)
{
    switch (node.kind) {
    case '+': {
        // The order of the operands decides which code remains when both fail: in SQRT(0-1)+1/0
        // the division fails first, and the domain code replaces its code.
        const double right = EvaluateNode(*node.right);
        return EvaluateNode(*node.left) + right;
    }
    case '-': {
        const double left = EvaluateNode(*node.left);
        return left - EvaluateNode(*node.right);
    }
    case '*': {
        const double right = EvaluateNode(*node.right);
        return EvaluateNode(*node.left) * right;
    }
    case '/': {
        const double right = EvaluateNode(*node.right);
        const double left = EvaluateNode(*node.left);
        // Only an exact zero is caught; 5/0 yields -5000, which then flows into the rest of the
        // formula.
        if (right == 0.0) {
            Fail(evalDivideByZero);
            m_bDividedByZero = true;
            return left * kDivideByZeroFactor;
        }
        return left / right;
    }
    case '^': {
        const double left = EvaluateNode(*node.left);
        // No code is set when this yields NaN, as for a negative base with a fractional exponent;
        // EvaluateExpression refuses such results by its finiteness test.
        return std::pow(left, EvaluateNode(*node.right));
    }
    case '<': {
        const double left = EvaluateNode(*node.left);
        return left < EvaluateNode(*node.right) ? 1.0 : 0.0;
    }
    case '>': {
        const double left = EvaluateNode(*node.left);
        return left > EvaluateNode(*node.right) ? 1.0 : 0.0;
    }
    case '!':
        // Any value other than zero counts as true, so !5 is 0 and !!5 is 1.
        return EvaluateNode(*node.right) == 0.0 ? 1.0 : 0.0;
    case '|':
        return std::fabs(EvaluateNode(*node.left));
    case kindSin:
        // Angles are in radians, here and in the other trigonometric functions.
        return std::sin(EvaluateNode(*node.left));
    case kindCos:
        return std::cos(EvaluateNode(*node.left));
    case kindExp:
        return std::exp(EvaluateNode(*node.left));
    case kindSqrt: {
        const double x = EvaluateNode(*node.left);
        // The 0 returned here still takes part in the formula: SQRT(0-4)+1 yields 1 together with
        // evalDomain.
        if (x < 0) {
            Fail(evalDomain);
            return 0.0;
        }
        return std::sqrt(x);
    }
    case kindLog: {
        const double x = EvaluateNode(*node.left);
        if (x <= 0) {
            Fail(evalDomain);
            return 0.0;
        }
        // This is the natural logarithm, so LOG(EXP(1)) is 1.
        return std::log(x);
    }
    case kindTg:
        return std::tan(EvaluateNode(*node.left));
    case kindCtg:
        return 1.0 / std::tan(EvaluateNode(*node.left));
    case kindAsin:
        return std::asin(EvaluateNode(*node.left));
    case kindAcos:
        return std::acos(EvaluateNode(*node.left));
    case kindAtg:
        return std::atan(EvaluateNode(*node.left));
    case kindConstant:
        return node.value;
    case kindVariable: {
        // Looked up on each evaluation, so a changed value counts without a new parse, and a
        // variable removed since the parse is noticed here.
        const CValue* value = m_pVariables ? m_pVariables->value(node.name, nullptr) : nullptr;
        if (!value) {
            Fail(evalNoVariable);
            return 0.0;
        }
        return value->GetValue();
    }
    default:
        Fail(evalBadNode);
        return 0.0;
    }
}

std::optional<double> EvaluateExpression(const QString& text)
{
    CExpression expression;
    if (expression.SetExpression(text) != CExpression::kParsed)
        return std::nullopt;
    double value = 0.0;
    expression.Evaluate(value);
    // Refusal rests on the division flag and on finiteness, not on the returned code: 1/0 is
    // refused though its number is finite, and EXP(1000) because it overflows to infinity.
    if (expression.DividedByZero() || !std::isfinite(value))
        return std::nullopt;
    return value;
}
