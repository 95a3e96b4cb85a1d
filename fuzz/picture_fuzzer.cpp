// Picture files that a template names (the image part, the background),
// read through the program's picture reader from a file.

#include "FuzzSupport.h"
#include "model/PictureFiles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Qt's readers go by content; the name has no suffix so none is favoured.
    static fuzz::InputFile file(QStringLiteral("picture"));
    QString why;
    ReadPictureFile(file.Write(data, size), &why);
    return 0;
}
