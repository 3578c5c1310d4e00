/*
 * Reads pictures from a file or from memory through one shared routine that compares the announced
 * size with the limit before decoding. Failures give a null image and a text in `why`, which must
 * not be null and is left untouched on success.
 */
#include "mappicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

QImage readBounded(QImageReader& reader, QString* why)
{
    const QSize size = reader.size();
    // The 64-bit cast keeps the product from overflowing int. At 4 bytes a pixel, 8192 x 4096 is
    // exactly the limit and passes; one row more is refused.
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > maxMapPictureBytes) {
        *why = QStringLiteral("picture of %1 x %2 pixels is too large")
                   .arg(size.width())
                   .arg(size.height());
        return {};
    }
    QImage image;
    if (!reader.read(&image)) {
        *why = reader.errorString();
        return {};
    }
    return image;
}

} // namespace

QImage loadMapPicture(const QString& path, QString* why)
{
    const QFileInfo info(path);
    // A FIFO or a device would block or never end; only plain files are read.
    if (!info.isFile() || !info.isReadable()) {
        *why = QStringLiteral("not a readable regular file");
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return {};
    }
    QImageReader reader(&file);
    return readBounded(reader, why);
}

QImage decodeMapPicture(const QByteArray& bytes, const char* format, QString* why)
{
    QBuffer buffer;
    // The data must be set before opening, as QBuffer ignores setData() while open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return readBounded(reader, why);
}
