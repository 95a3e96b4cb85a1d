#pragma once
// What the print routines ask of the CUPS client library beyond Qt: why the
// last request to the scheduler failed, and a queue's native resolution
// (Qt knows one resolution per printer, a dot-matrix printer prints 360 x 180).
// The library is loaded at run time, as Qt's own print support loads it; where
// it is missing every answer is "unknown".

#include "platform/Geometry.h"

#include <QString>

#include <optional>

namespace CupsClient {

// The status of the last request this thread made (ipp_status_t); nullopt
// without the library.
std::optional<int> LastError();
// Its text ("client-error-not-accepting-jobs", ...); empty without the library.
QString LastErrorText();
// True when a status is an error (the client and server error classes).
bool IsError(int status);

// The default resolution of the queue's driver, x and y dots per inch;
// nullopt when the queue has no driver description or names none.
std::optional<CSize> DefaultResolution(const QString& printerName);
// The queue's device ("parallel:/dev/lp0", "file:///tmp/out.prn", "usb://...");
// empty when the queue or the library is missing or the scheduler names none.
QString DeviceUri(const QString& printerName);

// "360x180dpi", "300dpi" as driver descriptions write resolutions.
std::optional<CSize> ParseResolution(const QString& text);

} // namespace CupsClient
