#pragma once
// A bitmap inside an archive (the background picture of a template): a 32-bit
// presence value, then the header fields in the alphabetical order of their
// names and the pixel bytes. No colour table is stored.

#include "platform/Archive.h"
#include "platform/Dib.h"

#include <QByteArray>
#include <QImage>

#include <optional>

// Null writes the presence value 0 and nothing else.
void WriteBitmap(CArchive& ar, const CDib* dib);

// Nothing when the presence value is 0. Throws CArchiveException (endOfFile)
// when the record, or the image size it declares, runs past the data.
std::optional<CDib> ReadBitmap(CArchive& ar);

// The picture of a packed bitmap (header, colour table, pixels). Null for an
// empty or inconsistent input.
QImage CreateBitmapFromDib(const QByteArray& packedDib);
