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

// What the scheduler says of a queue: paused (cupsdisable) and whether it
// takes new jobs (cupsreject).
struct QueueState {
    bool stopped = false;
    bool accepting = true;
};
// nullopt when the queue or the library is missing.
std::optional<QueueState> GetQueueState(const QString& printerName);

// ipp_jstate_t.
enum JobStateCode : int {
    kJobPending = 3,
    kJobHeld = 4,
    kJobProcessing = 5,
    kJobStopped = 6,
    kJobCanceled = 7,
    kJobAborted = 8,
    kJobCompleted = 9,
};
// The highest number of a job on the queue with that title, finished or
// not; 0 when there is none or the library is missing.
int NewestJobId(const QString& printerName, const QString& title);
// The state of a job on the queue; nullopt when the scheduler does not know it.
std::optional<int> JobState(const QString& printerName, int jobId);
// Cancels a job; false when the scheduler did not.
bool CancelJob(const QString& printerName, int jobId);

// ipp_status_t of the usual refusals.
enum StatusCode : int {
    kStatusForbidden = 0x0401,
    kStatusNotAuthenticated = 0x0402,
    kStatusNotAuthorized = 0x0403,
    kStatusNotFound = 0x0406,
    kStatusNotAccepting = 0x0506,
    kStatusDeactivated = 0x050A,
};
// A failed request's status in a Chinese sentence, the scheduler's own text
// (schedulerText, may be empty) after it for the administrator.
QString ReasonText(int status, const QString& schedulerText);

// "360x180dpi", "300dpi" as driver descriptions write resolutions.
std::optional<CSize> ParseResolution(const QString& text);

} // namespace CupsClient
