/*
 * Chooses where settings and data live and converts stored paths to match. Every decision rests on
 * isPortableMode: outside it the platform's standard locations are returned and paths pass
 * unchanged, inside it both directories become one folder below the executable's.
 * toAppRelativePath and fromAppRelativePath are a pair, applied when saving and when using a path.
 */
#include "apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcPaths, "orvex.paths")

namespace {

QString portableDirPath()
{
    return QDir::cleanPath(applicationDirPath() + QStringLiteral("/data/") +
                           QCoreApplication::applicationName());
}

// In portable mode the configuration and data share one folder, made on first use.
QString portableOr(QStandardPaths::StandardLocation location)
{
    if (!isPortableMode())
        return QStandardPaths::writableLocation(location);
    // The result is ignored: the path is returned even if the folder cannot be made, after a
    // logged warning.
    ensurePortableDirectory();
    return QDir(portableDirPath()).absolutePath();
}

} // namespace

bool isPortableMode()
{
    // Without an application object the program's folder is unknown; the
    // answer is not fixed until there is one.
    if (!QCoreApplication::instance())
        return false;
    // A plain file named "data" also counts as existing, and the static keeps the first answer
    // until the program ends.
    static const bool portable = QDir(applicationDirPath()).exists(QStringLiteral("data"));
    return portable;
}

QString applicationDirPath()
{
    return QCoreApplication::applicationDirPath();
}

bool ensurePortableDirectory()
{
    if (!isPortableMode())
        return true;
    const QString path = portableDirPath();
    // mkpath creates missing parents and also succeeds when the folder already exists.
    if (QDir(path).mkpath(QStringLiteral(".")))
        return true;
    qCWarning(lcPaths).noquote()
        << QCoreApplication::translate(
               "AppPaths", "Cannot create the portable settings folder %1; settings and data "
                           "cannot be saved there")
               .arg(QDir::toNativeSeparators(path));
    return false;
}

QString dataDirPath()
{
    return portableOr(QStandardPaths::AppLocalDataLocation);
}

QString configDirPath()
{
    return portableOr(QStandardPaths::ConfigLocation);
}

QString configFilePath(const QString& name)
{
    return QDir(configDirPath())
        .absoluteFilePath(QCoreApplication::applicationName().toLower() + u'_' + name +
                          QStringLiteral(".conf"));
}

QString settingsFilePath()
{
    return configFilePath(QStringLiteral("settings"));
}

QString toAppRelativePath(const QString& path)
{
    if (path.isEmpty() || !isPortableMode() || QFileInfo(path).isRelative())
        return path;
    const QString relative =
        QDir(applicationDirPath()).relativeFilePath(QFileInfo(path).absoluteFilePath());
    // With the program in /opt/app, /opt/app/maps/a.map becomes maps/a.map, while /opt/b.map gives
    // ../b.map and stays absolute. A file on another Windows drive has no relative form, hence the
    // first test.
    if (!QDir::isRelativePath(relative) || relative == QLatin1String("..") ||
        relative.startsWith(QLatin1String("../")))
        return path;
    return relative;
}

QString fromAppRelativePath(const QString& path)
{
    if (path.isEmpty() || !isPortableMode() || !QDir::isRelativePath(path))
        return path;
    return QDir(applicationDirPath()).absoluteFilePath(path);
}
