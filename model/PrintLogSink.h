#pragma once
// Where the parts' print-log lines go. The daily print log of the account set
// implements it and registers itself; while none is registered the lines are
// dropped.

#include <QString>

class IPrintLogSink {
public:
    virtual ~IPrintLogSink() = default;
    virtual void WriteLine(const QString& line) = 0;
};

void SetPrintLogSink(IPrintLogSink* sink);
IPrintLogSink* GetPrintLogSink();
