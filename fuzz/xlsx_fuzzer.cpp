// .xlsx workbooks (liborcus) imported into the grid, one sheet per worksheet.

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
    // Only zip files: compound documents go to the .xls reader.
    if (size < 4 || std::memcmp(data, "PK\x03\x04", 4) != 0)
        return 0;
    static fuzz::InputFile file(QStringLiteral("fuzz.xlsx"));
    GridModel model;
    GridImport::ImportExcel(file.Write(data, size), model);
    return 0;
}
