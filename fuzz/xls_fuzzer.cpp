// .xls workbooks (FreeXL) imported into the grid, one sheet per worksheet.

#include "FuzzSupport.h"
#include "controls/grid/GridImport.h"
#include "controls/grid/GridModel.h"

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Only compound documents: anything else goes to the .xlsx reader, which
    // has its own harness.
    static const unsigned char kMagic[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return 0;
    static fuzz::InputFile file(QStringLiteral("fuzz.xls"));
    GridModel model;
    GridImport::ImportExcel(file.Write(data, size), model);
    return 0;
}
