// Picture files that a template names (the image part, the background),
// read through the program's picture reader from a file.

#include "FuzzSupport.h"
#include "model/PictureFiles.h"

#include <QImageReader>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    // A header may claim any size up to the reader's own limit, and decoding
    // tens of millions of pixels takes most of a second: Qt refuses images
    // past this many megabytes before decoding, so fuzzing stays quick.
    QImageReader::setAllocationLimit(16);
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
