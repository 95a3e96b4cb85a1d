// .xlsx workbooks: the reader the helper process runs (liborcus), the bounded
// answer it hands back, and the parent's check of an answer it cannot trust.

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
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    GridImport::ReadResult read;
    if (size >= 4 && std::memcmp(data, "PK\x03\x04", 4) == 0) {
        // A workbook: read it as the helper does, then take its answer back as
        // the program does.
        const GridImport::ReadResult helper = GridImport::ReadXlsxCells(bytes);
        if (!helper.ok)
            return 0;
        QString detail;
        if (!GridImport::DecodeCells(GridImport::EncodeCells(helper), read, &detail))
            __builtin_trap();  // the helper's own answer must always check
    } else {
        // Anything else: a damaged or hostile answer from the helper.
        QString detail;
        if (!GridImport::DecodeCells(bytes, read, &detail))
            return 0;
    }
    GridModel model;
    GridImport::BuildModel(read, model);
    return 0;
}
