#pragma once
// The texts of the driver's last answer code, process-wide.

#include <QByteArray>
#include <QString>

class CCIDrvError {
public:
    // Reads the first three characters of output as a hexadecimal code and
    // sets the message and advice of that code; a code not in the table sets
    // "未知错误(<code in lower-case hexadecimal>)" and an empty advice.
    static void SetCode(const QByteArray& output);
    // The message of a code without setting it (the trace uses it).
    static QString MessageFor(const QByteArray& output);
    static QString Message();
    static QString Advice();
};
