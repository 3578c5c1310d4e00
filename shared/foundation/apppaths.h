#pragma once

#include <QString>

// Where a program keeps its settings and data. In portable mode (an entry
// named "data" beside the executable, looked at once per run) everything lives
// in data/<application name> beside the executable and paths inside the
// program's directory are stored relative to it.

bool isPortableMode();
QString applicationDirPath();
// Writable data directory; created on demand in portable mode only.
QString dataDirPath();
// Configuration directory; the same folder as dataDirPath() in portable mode.
QString configDirPath();
// "<configDirPath>/<application name in lower case>_<name>.conf".
QString configFilePath(const QString& name);
QString settingsFilePath();
// True outside portable mode and when the portable folder exists or could be made; false (with a
// logged warning) when, for instance, "data" is a file, so saves there would be lost.
bool ensurePortableDirectory();

// The form in which a path is stored: relative to the program's directory when
// portable and inside it, otherwise unchanged.
QString toAppRelativePath(const QString& path);
// The form in which a stored path is used: resolved against the program's
// directory when portable and relative, otherwise unchanged.
QString fromAppRelativePath(const QString& path);
