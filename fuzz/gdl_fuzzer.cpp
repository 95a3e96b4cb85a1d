// The grid's own documents (.gdl): opened from a file into a fresh model,
// shown as text and written back.

#include "FuzzSupport.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile file(QStringLiteral("fuzz.gdl"));
    GridModel model;
    if (!GridDocument::Load(file.Write(data, size), model).ok)
        return 0;
    for (int sheet = 0; sheet < std::min(model.SheetCount(), 4); ++sheet) {
        for (int row = 0; row < std::min(model.Rows(sheet), 8); ++row) {
            for (int col = 0; col < std::min(model.Cols(sheet), 8); ++col)
                model.DisplayText(col, row, sheet);
        }
    }
    GridDocument::Encode(model);
    return 0;
}
