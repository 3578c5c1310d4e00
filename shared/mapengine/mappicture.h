#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures named by or held in map files come from outside: they are read only
// from regular files and only up to a bounded size.

// Largest picture a map may carry, in bytes of 32-bit pixels.
inline constexpr qint64 maxMapPictureBytes = qint64(128) * 1024 * 1024;

// Loads the picture file at `path`; a null image, with the reason in `why`,
// when it is not a regular file, cannot be decoded or is too large.
QImage loadMapPicture(const QString& path, QString* why);

// Decodes a picture held in memory, with the same size limit.
QImage decodeMapPicture(const QByteArray& bytes, const char* format, QString* why);
