#pragma once
// Formulas between the fields of a bill. A part's data link names other
// parts; once their values have been put in place of the names, the text holds
// numbers, the operators + - * / ^ < > ! | ( ) and the functions SIN COS EXP
// SQRT LOG TG CTG ASIN ACOS ATG (any letter case). CExpression parses such a
// text into a tree once and evaluates it to a double.
//
// Precedence, lowest first: + -, then * /, then ^, then < >, then !; every
// binary operator associates to the left. A unary minus takes the whole sum
// that follows it (-2+3 is -5), < and > bind tighter than arithmetic (1<2+3 is
// 4), and blanks are skipped before an operand (not before "!") and after
// numbers and names, but not after ")" or a closing "|". Stored templates hold
// formulas written for exactly these rules.

#include "platform/Archive.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class CValue;

// Variables by name (compared as written); the map does not own the values.
using CVariableMap = QHash<QString, CValue*>;

class CExpression : public CObject {
public:
    // SetExpression and Parse: the whole text parsed.
    static constexpr int kParsed = -1;

    // Evaluate's results: the code of the last step that failed. The
    // evaluation goes on after a failure with that step's value.
    enum EvaluateCode {
        evalNoTree = -1,       // nothing parsed; the result is left alone
        evalOk = 0,
        evalDivideByZero = 1,  // the quotient is the dividend * -1000
        evalNoVariable = 3,    // the name is no longer in the map; value 0
        evalDomain = 4,        // SQRT of a negative number, LOG of one <= 0; value 0
        evalBadNode = 10,      // a node of no known kind; value 0
    };

    explicit CExpression(const CVariableMap* variables = nullptr);
    ~CExpression() override;
    CExpression(const CExpression&) = delete;
    CExpression& operator=(const CExpression&) = delete;

    static const CRuntimeClass classCExpression;
    const CRuntimeClass* GetRuntimeClass() const override;
    // The text only; loading parses it again.
    void Serialize(CArchive& ar) override;

    // Stores the text and parses it. Returns kParsed, or the GB18030 byte
    // index where parsing stopped (0 for an empty text); then there is no tree.
    int SetExpression(const QString& text);
    // Parses the stored text again; same result as SetExpression.
    int Parse();
    // Evaluates the tree into result; returns an EvaluateCode.
    int Evaluate(double& result);
    // Whether the last evaluation divided by zero anywhere, even when a later
    // failing step's code replaced evalDivideByZero.
    bool DividedByZero() const { return m_bDividedByZero; }

private:
    struct Node;

    std::unique_ptr<Node> ParseSum();
    std::unique_ptr<Node> ParseProduct();
    std::unique_ptr<Node> ParsePower();
    std::unique_ptr<Node> ParseCompare();
    std::unique_ptr<Node> ParseNot();
    std::unique_ptr<Node> ParseUnary();
    std::unique_ptr<Node> ParseAtom();
    std::unique_ptr<Node> NewNode(unsigned char kind);
    char Peek() const;
    void SkipBlanks();
    double EvaluateNode(const Node& node);
    void Fail(int code);

    const CVariableMap* m_pVariables;
    QString m_strText;
    int m_nPosition = 0;
    std::unique_ptr<Node> m_pTree;

    QByteArray m_bytes;  // the text as parsed, in GB18030
    int m_nDepth = 0;    // nesting of the parse under way
    int m_nNodes = 0;    // nodes built by the parse under way
    int m_nCode = evalOk;
    bool m_bDividedByZero = false;
};

// The value of a formula text without variables, or nothing when it does not
// parse, divides by zero or comes to no finite number, so that the caller can
// leave its field empty instead of showing 0 as a result. A failed SQRT or LOG
// counts as 0 and the formula keeps the rest of its value (SQRT(-1)+5 is 5).
std::optional<double> EvaluateExpression(const QString& text);
