#pragma once

#include <QByteArray>
#include <QString>

// Window geometries and states kept between runs in the program's own
// "uistate" settings file, one group per window class.

QString uiStateFilePath();
// False when the file could not be written (its folder or the file is not
// writable, or the disk is full); the caller reports it.
bool writeUiState(const QString& group, const QString& key, const QByteArray& value);
// Empty when the group or key is absent.
QByteArray readUiState(const QString& group, const QString& key);
bool saveWindowGeometry(const QString& group, const QByteArray& geometry);
QByteArray loadWindowGeometry(const QString& group);
