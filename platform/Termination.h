#pragma once
// SIGTERM and SIGINT end the program the way closing its window does, at any
// moment: before the application object exists, during start-up, while a
// message box or modal dialog is up, or in the main loop.
//
// The signal handler only records the request and wakes the event loop; the
// program looks at TerminationRequested() where start-up could go on, and
// message boxes and modal dialogs are not shown once it is set.

// Installs the handlers and lets both signals through, even when the starting
// process blocked them. Call first thing in main, before the application.
void InstallTerminationSignals();

// Once the application object exists: a request that arrives (or arrived)
// ends every modal dialog as cancelled, closes the windows and leaves the
// main loop.
void WatchTerminationSignals();

// True once SIGTERM or SIGINT has been received.
bool TerminationRequested();
