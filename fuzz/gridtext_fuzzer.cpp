// Text import into the grid: a delimited text file read from disk with a
// separator the input chooses.

#include "FuzzSupport.h"
#include "controls/grid/GridImport.h"
#include "controls/grid/GridModel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile file(QStringLiteral("fuzz.txt"));
    if (size < 1)
        return 0;
    // The first byte picks the separator (kind 5: the second byte's character).
    const int kind = data[0] % 6;
    const QString other = size > 1 ? QString(QChar(data[1])) : QString();
    const size_t skip = kind == GridImport::kSeparatorOther ? 2 : 1;
    if (size < skip)
        return 0;
    GridModel model;
    GridImport::ImportText(file.Write(data + skip, size - skip), kind, other, model);
    return 0;
}
