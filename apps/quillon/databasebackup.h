#pragma once

#include <QDateTime>
#include <QString>

// The backup beside a database file: its complete base name, "_backup_", the
// local time as yyyyMMdd_hhmmss and ".json" ("site.json" at 14:05:09 on 2 March
// 2027 gives "site_backup_20270302_140509.json").
QString backupFilePath(const QString& databasePath, const QDateTime& time);

// Copies the database file to its backup for the time. An existing backup is
// never replaced: when the name is taken (two backups in one second, or
// "site" and "site.json" side by side) "_2", "_3"... go before ".json".
// Returns the path written, or an empty string with the path tried in
// *attempted when the copy failed.
QString makeBackupFile(const QString& databasePath, const QDateTime& time, QString* attempted);
