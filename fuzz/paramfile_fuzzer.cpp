// Enciphered printer parameter files: the decoder on the raw image, and a
// round trip through the encoder under a key the image's bytes choose.

#include "FuzzSupport.h"
#include "core/PrinterParameterFiles.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (fuzz::SilenceDialogs(), true);
    (void)silenced;
    const QByteArray image = fuzz::Bytes(data, size);
    DecodeParameterFile(image);

    fuzz::Reader in(data, size);
    ParameterFileKey key;
    key.blockLength = 1 + in.Byte() % kParamMaxBlockLength;
    const auto n = size_t(key.blockLength);
    for (size_t i = 0; i < n; ++i)
        key.selected.push_back(in.Byte() % 2 == 1);
    for (size_t i = 0; i < n * n; ++i)
        key.coefficients.push_back(in.Empty() ? 1 : in.Byte() % 16);
    for (size_t i = 0; i < n; ++i) {
        if (key.selected[i] && key.coefficients[i * n + i] == 0)
            key.coefficients[i * n + i] = 1;
        key.v.push_back(in.Byte() % 16);
        key.w.push_back(in.Byte() % 16);
    }
    const QByteArray plain = in.Rest();
    const std::optional<QByteArray> encoded = EncodeParameterFile(plain, key);
    if (!encoded || DecodeParameterFile(*encoded) != plain)
        std::abort();
    return 0;
}
