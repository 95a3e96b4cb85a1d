// The command line: arguments split from the bytes at each NUL, parsed as
// the program parses its own. Parsing only records what was asked; nothing
// here starts a process, opens a socket or shows a window.

#include "FuzzSupport.h"
#include "app/CChequeCommandLineInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A bad option is reported through a message box: answered, never shown.
    fuzz::SilenceDialogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    QStringList arguments;
    for (const QByteArray& part : fuzz::Bytes(data, size).split('\0'))
        arguments.append(QString::fromLocal8Bit(part));
    CChequeCommandLineInfo info;
    info.ParseCommandLine(arguments);
    return 0;
}
