#pragma once
// The port of a printer queue: the device its scheduler writes the jobs to.
// Commands that go around the driver (the continuous paper's advance) are
// written there directly, in binary.

#include <QByteArray>
#include <QString>

// The device path a queue's device URI names: parallel:, serial: (without
// its options) and file: URIs; empty for network, USB and other devices.
QString DevicePathFromUri(const QString& uri);

// The port of a printer: the path of its device; empty with the reason (in
// Chinese, for the user) when the queue is missing or names no device path.
QString PrinterPortPath(const QString& printer, QString* reason);

// Writes the bytes to a port as they are, appending to a plain file. A busy
// port is tried again every 200 ms, 101 attempts in all; a port that cannot
// be opened for another reason fails at once. False with the system's reason.
// Blocks while it waits: call it off the window's thread.
bool WriteToPort(const QString& path, const QByteArray& bytes, QString* error);
