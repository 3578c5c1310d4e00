#pragma once

#include <QByteArray>
#include <QString>

// Window geometries and states kept between runs in the program's own
// "uistate" settings file, one group per window class.

QString uiStateFilePath();
void writeUiState(const QString& group, const QString& key, const QByteArray& value);
// Empty when the group or key is absent.
QByteArray readUiState(const QString& group, const QString& key);
void saveWindowGeometry(const QString& group, const QByteArray& geometry);
QByteArray loadWindowGeometry(const QString& group);
