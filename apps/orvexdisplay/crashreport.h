#pragma once

#include <QString>

// The crash report of the display terminal. A fatal signal (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT) appends one plain-text report to the crash log and
// then lets the process die by that signal, as it would without the report.

// Installs the signal handlers on an alternate stack and records the
// executable image; call first in main. Until setCrashLog names a file,
// crashes are not written down.
void installCrashReport();

// Names the log file and the version for the header line. Everything the
// handler needs is computed here, since the handler itself may only use
// async-signal-safe calls.
void setCrashLog(const QString& path, const QString& version);

// "<configDirPath>/<application name in lower case>_crash.log".
QString crashLogPath();
