// GB18030 text from files and devices, and the numbers read from texts.

#include "FuzzSupport.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Reader in(data, size);
    const int limit = in.Byte();
    const QString text = FromGb18030(in.Rest());
    ToGb18030(text);
    Gb18030Length(text);
    TruncateToGb18030Bytes(text, limit);
    TextToInt(text);
    TextToDouble(text);
    return 0;
}
