// The template's expressions: a text parsed and evaluated, the same text
// through EvaluateExpression, and a stored expression read back from an
// archive.

#include "FuzzSupport.h"
#include "model/CExpression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString text = QString::fromUtf8(bytes);
    {
        CExpression expression;
        expression.SetExpression(text);
        double result = 0;
        expression.Evaluate(result);
    }
    EvaluateExpression(text);
    CExpression stored;
    CArchive ar(CArchive::load, bytes);
    try {
        stored.Serialize(ar);
        double result = 0;
        stored.Evaluate(result);
    } catch (const CArchiveException&) {
    }
    return 0;
}
