/*
 * Keeps named byte arrays in one INI file, a group per caller. Reads and writes each open their
 * own QSettings, so no state is held between calls, and window geometry is simply one such value
 * under a fixed key.
 */
#include "uistate.h"

#include "apppaths.h"

#include <QSettings>

namespace {
const QString kGeometryKey = QStringLiteral("windowGeometry");
}

QString uiStateFilePath()
{
    return configFilePath(QStringLiteral("uistate"));
}

bool writeUiState(const QString& group, const QString& key, const QByteArray& value)
{
    QSettings settings(uiStateFilePath(), QSettings::IniFormat);
    settings.beginGroup(group);
    settings.setValue(key, value);
    settings.endGroup();
    // QSettings writes late; without sync() the status below would not yet show a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QByteArray readUiState(const QString& group, const QString& key)
{
    QSettings settings(uiStateFilePath(), QSettings::IniFormat);
    settings.beginGroup(group);
    const QByteArray value = settings.value(key).toByteArray();
    settings.endGroup();
    return value;
}

bool saveWindowGeometry(const QString& group, const QByteArray& geometry)
{
    return writeUiState(group, kGeometryKey, geometry);
}

QByteArray loadWindowGeometry(const QString& group)
{
    return readUiState(group, kGeometryKey);
}
