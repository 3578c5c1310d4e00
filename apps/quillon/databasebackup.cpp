#include "databasebackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString backupFilePath(const QString& databasePath, const QDateTime& time)
{
    const QFileInfo file(databasePath);
    return file.dir().filePath(file.completeBaseName() + QStringLiteral("_backup_") +
                               time.toString(QStringLiteral("yyyyMMdd_hhmmss")) +
                               QStringLiteral(".json"));
}

QString makeBackupFile(const QString& databasePath, const QDateTime& time, QString* attempted)
{
    const QString first = backupFilePath(databasePath, time);
    const QString source = QFileInfo(databasePath).absoluteFilePath();
    QString target = first;
    // QFile::copy never overwrites, so a name taken between the test and the
    // copy only moves the backup on to the next number.
    for (int n = 2; n <= 1000; ++n) {
        if (!QFileInfo::exists(target)) {
            if (QFile::copy(source, target))
                return target;
            if (!QFileInfo::exists(target))
                break;
        }
        target = first.chopped(5) + QStringLiteral("_%1.json").arg(n);
    }
    if (attempted)
        *attempted = target;
    return {};
}
