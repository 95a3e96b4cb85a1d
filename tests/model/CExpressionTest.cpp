/*
 * Checks how formula text is parsed into a tree and the tree evaluated to a double, each step with
 * its own result code. SetExpression replaces the tree, and Evaluate works on whatever the last
 * call left, so the parse has to come first. EvaluateExpression does both in one go and turns
 * failures into an empty optional. Variables are looked up in a map that the expression only
 * points to, both when parsing and when evaluating. The archive holds just the text, so loading
 * parses it anew.
 */
#include "model/CExpression.h"
#include "model/CValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// No row evaluates to this number, so finding it afterwards proves that Evaluate wrote nothing.
constexpr double kUntouched = 123.0;

TEST(CExpression, ParseAndEvaluate)
{
    struct Row {
        const char* name;
        QString text;
        // A failed parse gives the index where it stopped: 2 for "2+", and 5 for "(1+2) *3", where
        // the blank after the parenthesis stands.
        int parsed;  // SetExpression's result
        int code;    // Evaluate's result
        double value;
    };
    // Several rows differ from usual arithmetic. Unary minus takes the whole sum: -2+3 is -(2+3) =
    // -5, and 4*-2+1 is 4 * -(2+1) = -12. That is why a negative value is substituted as (0-25):
    // -25+5 would give -30. Comparisons bind tightest: 2*3<4 is 2*(3<4) = 2, and 1<2+3 is (1<2)+3
    // = 4. Division by zero yields the dividend times -1000 and goes on: 10/0+1 is -10000+1 =
    // -9999.
    const Row rows[] = {
        {"precedence of * over +", "12+3*2", CExpression::kParsed, 0, 18},
        {"empty text", "", 0, -1, kUntouched},
        {"unknown name", "abc", 3, -1, kUntouched},
        {"no blanks after a closing parenthesis", "(1+2) *3", 5, -1, kUntouched},
        {"parentheses", "(1+2)*3", CExpression::kParsed, 0, 9},
        {"missing operand", "2+", 2, -1, kUntouched},
        {"leftover parenthesis", "1+2)", 3, -1, kUntouched},
        {"unary minus takes the whole sum", "-2+3", CExpression::kParsed, 0, -5},
        {"unary minus after an operator", "4*-2+1", CExpression::kParsed, 0, -12},
        {"absolute value", "|-5|", CExpression::kParsed, 0, 5},
        {"not of zero", "!0", CExpression::kParsed, 0, 1},
        {"not of non-zero", "!5", CExpression::kParsed, 0, 0},
        {"greater", "3>2", CExpression::kParsed, 0, 1},
        {"comparison binds tighter than *", "2*3<4", CExpression::kParsed, 0, 2},
        {"comparison binds tighter than +", "1<2+3", CExpression::kParsed, 0, 4},
        {"power associates to the left", "2^3^2", CExpression::kParsed, 0, 64},
        {"division associates to the left", "8/2/2", CExpression::kParsed, 0, 2},
        {"subtraction associates to the left", "8-2-2", CExpression::kParsed, 0, 4},
        {"function names in any case", "sqrt(16)", CExpression::kParsed, 0, 4},
        {"function argument is a unary", "SIN(0)+2", CExpression::kParsed, 0, 2},
        {"function argument without parentheses", "COS 0", CExpression::kParsed, 0, 1},
        {"failed square root counts as 0", "SQRT(-1)+5", CExpression::kParsed, 4, 5},
        {"logarithm of zero", "LOG(0)", CExpression::kParsed, 4, 0},
        {"division by zero", "1/0", CExpression::kParsed, 1, -1000},
        {"evaluation goes on after division by zero", "10/0+1", CExpression::kParsed, 1, -9999},
        {"date number plus days", "38027.000000+30", CExpression::kParsed, 0, 38057},
        {"negative value as substituted", "(0-25)+5", CExpression::kParsed, 0, -20},
        {"blanks around operands", " 10 - 4 ", CExpression::kParsed, 0, 6},
        {"second point ends the number", "1.5.2", CExpression::kParsed, 0, 1.5},
        {"digits before letters make a name", "2SIN", 4, -1, kUntouched},
        {"a part name left in the formula", "1+金额", 2, -1, kUntouched},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CExpression expression;
        EXPECT_EQ(expression.SetExpression(row.text), row.parsed);
        double value = kUntouched;
        EXPECT_EQ(expression.Evaluate(value), row.code);
        EXPECT_DOUBLE_EQ(value, row.value);
    }
}

// A failed function alone does not void the result: SQRT(-1) counts as 0 and leaves 5. Division by
// zero does, wherever it occurs, and so does a final value that is infinite or not a number.
TEST(CExpression, EvaluateExpressionTellsFailureApart)
{
    struct Row {
        const char* name;
        QString text;
        std::optional<double> expected;
    };
    const Row rows[] = {
        {"a result", "12+3*2", 18.0},
        {"a zero result is a result", "5-5", 0.0},
        {"failed square root keeps the rest", "SQRT(-1)+5", 5.0},
        {"date formula", "38027.000000+30", 38057.0},
        {"division by zero", "1/0", std::nullopt},
        {"division by zero inside", "10/0+1", std::nullopt},
        {"division by zero hidden by a later failure", "SQRT(-1)*(1/0)", std::nullopt},
        {"does not parse", "abc", std::nullopt},
        {"empty", "", std::nullopt},
        {"infinite", "CTG(0)", std::nullopt},
        {"not a number", "ASIN(2)", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EvaluateExpression(row.text), row.expected);
    }
}

// Evaluate's code keeps only the later failure. Here 1/0 is evaluated first and SQRT(-1) then
// overwrites its code, so DividedByZero is the way to learn of the division. The flag must not
// carry over to the next formula, hence 1/2 on the same object.
TEST(CExpression, DivisionByZeroIsSeenEvenWhenALaterStepSetsTheCode)
{
    CExpression expression;
    ASSERT_EQ(expression.SetExpression("SQRT(-1)*(1/0)"), CExpression::kParsed);
    double value = 0;
    EXPECT_EQ(expression.Evaluate(value), CExpression::evalDomain);  // * evaluates its right side first
    EXPECT_TRUE(expression.DividedByZero());
    ASSERT_EQ(expression.SetExpression("1/2"), CExpression::kParsed);
    EXPECT_EQ(expression.Evaluate(value), CExpression::evalOk);
    EXPECT_FALSE(expression.DividedByZero());
}

TEST(CExpression, AnEmptyTextDropsTheFormerTree)
{
    CExpression expression;
    ASSERT_EQ(expression.SetExpression("1+2"), CExpression::kParsed);
    // If the old tree survived, Evaluate would still give 3 for a formula that is now empty.
    EXPECT_EQ(expression.SetExpression(""), 0);
    double value = kUntouched;
    EXPECT_EQ(expression.Evaluate(value), CExpression::evalNoTree);
    EXPECT_EQ(value, kUntouched);
}

// A variable with a number of its own. The base class holds the data as a void pointer, so the
// deleter passed along casts it back to double before freeing it. GetValue dereferences without a
// check and relies on the constructor having set the data.
class CNumberValue : public CValue {
public:
    explicit CNumberValue(double number)
    {
        auto data = std::make_unique<double>(number);
        SetData(Data(data.release(), [](void* p) { std::unique_ptr<double>(static_cast<double*>(p)); }));
    }
    double GetValue() const override { return *static_cast<const double*>(m_pData.get()); }
};

TEST(CExpression, Variables)
{
    CNumberValue price(2.5);
    CValue plain;
    // The map holds plain pointers and the expression points to the map, so both values and the
    // map must outlive its use. A CValue without data counts as 0: 2.5 * 4 + 0 = 10.
    CVariableMap variables{{"price", &price}, {"zero", &plain}};
    CExpression expression(&variables);

    ASSERT_EQ(expression.SetExpression("price * 4 + zero"), CExpression::kParsed);
    double value = 0;
    EXPECT_EQ(expression.Evaluate(value), CExpression::evalOk);
    EXPECT_DOUBLE_EQ(value, 10.0);

    // Looked up as written.
    EXPECT_EQ(expression.SetExpression("PRICE"), 5);

    // A variable that left the map after parsing counts as 0.
    ASSERT_EQ(expression.SetExpression("price+1"), CExpression::kParsed);
    // The tree keeps the name, not the value, so the removal is noticed at evaluation: 0 + 1 = 1
    // is still written, along with the error code.
    variables.remove("price");
    EXPECT_EQ(expression.Evaluate(value), CExpression::evalNoVariable);
    EXPECT_DOUBLE_EQ(value, 1.0);
}

TEST(CExpression, ArchiveHoldsTheTextAndLoadingParsesIt)
{
    CExpression stored;
    stored.SetExpression("1+2");
    CArchive out(CArchive::store);
    stored.Serialize(out);
    // One length byte, then the text. The literal is split because "\x031" would be read as a
    // single hex escape that swallows the 1.
    EXPECT_EQ(out.Buffer(), QByteArray("\x03" "1+2"));

    CExpression loaded;
    // A different formula beforehand shows that loading replaces the tree: the result must be 3,
    // not 7.
    loaded.SetExpression("7");
    CArchive in(CArchive::load, out.Buffer());
    loaded.Serialize(in);
    double value = 0;
    EXPECT_EQ(loaded.Evaluate(value), CExpression::evalOk);
    EXPECT_DOUBLE_EQ(value, 3.0);

    // As a persistent object with its class tag.
    CArchive objects(CArchive::store);
    objects.WriteObject(&stored);
    CArchive back(CArchive::load, objects.Buffer());
    // The class has to be registered before ReadObject, which needs it to turn the stored tag into
    // an object.
    back.RegisterClass(&CExpression::classCExpression);
    const std::unique_ptr<CObject> object = back.ReadObject();
    auto* expression = dynamic_cast<CExpression*>(object.get());
    ASSERT_NE(expression, nullptr);
    EXPECT_EQ(expression->Evaluate(value), CExpression::evalOk);
    EXPECT_DOUBLE_EQ(value, 3.0);
}

// The limits must lie between the sizes that have to work, 100 parentheses and 1000 terms, and the
// 100000 that have to be refused.
TEST(CExpression, DeepOrLongFormulasFailInsteadOfExhaustingTheStack)
{
    const int nesting = 100;
    EXPECT_EQ(EvaluateExpression(QString(nesting, '(') + "1" + QString(nesting, ')')), 1.0);

    const int terms = 1000;
    QString sum = "1";
    // Starts at 1 because the text already holds the first term, so the sum equals terms.
    for (int i = 1; i < terms; ++i)
        sum += "+1";
    EXPECT_EQ(EvaluateExpression(sum), double(terms));

    const int hostile = 100000;
    CExpression expression;
    EXPECT_NE(expression.SetExpression(QString(hostile, '(') + "1" + QString(hostile, ')')),
              CExpression::kParsed);
    EXPECT_NE(expression.SetExpression(QString(hostile, '!') + "0"), CExpression::kParsed);
    // A long sum has no nesting in its text, but associating to the left makes its tree one level
    // deeper with each term, so it needs a limit as well.
    QString longSum = "1";
    for (int i = 0; i < hostile; ++i)
        longSum += "+1";
    EXPECT_NE(expression.SetExpression(longSum), CExpression::kParsed);
}

} // namespace
