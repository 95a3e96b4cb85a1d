// Printer parameter exchange files (.ppr): the decoder on the raw image, a
// round trip of what it accepts through the encoder, and the library's
// import of the image as a file (into the private system folder).

#include "FuzzSupport.h"
#include "core/PrinterSettings.h"
#include "printing/CPrinterParamsModel.h"
#include "printing/PprFile.h"

#include <QFile>

#include <cstdlib>
#include <cstring>

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameRecord(const PprRecord& a, const PprRecord& b)
{
    return a.name == b.name && a.box == b.box && a.vertFormfeed == b.vertFormfeed && a.horzFormfeed == b.horzFormfeed
        && SameBits(a.vertLeftEdge, b.vertLeftEdge) && SameBits(a.vertTopEdge, b.vertTopEdge)
        && SameBits(a.horzLeftEdge, b.horzLeftEdge) && SameBits(a.horzTopEdge, b.horzTopEdge)
        && a.vertBmp == b.vertBmp && a.vertPicture == b.vertPicture && a.horzBmp == b.horzBmp
        && a.horzPicture == b.horzPicture;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrivateFolders();
    fuzz::StartApplication();
    fuzz::SilenceDialogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QList<PprRecord>> records = DecodePprFile(fuzz::Bytes(data, size));
    if (records) {
        const std::optional<QList<PprRecord>> again = DecodePprFile(EncodePprFile(*records));
        if (!again || again->size() != records->size())
            std::abort();
        for (qsizetype i = 0; i < records->size(); ++i) {
            if (!SameRecord((*records)[i], (*again)[i]))
                std::abort();
        }
    }
    static fuzz::InputFile file(QStringLiteral("fuzz.ppr"));
    // Each input imports into an empty library, so the file does not grow.
    QFile::remove(DefaultPrinterIniPath());
    CPrinterParamsModel::ImportFile(file.Write(data, size), [](const QString&) { return true; });
    return 0;
}
