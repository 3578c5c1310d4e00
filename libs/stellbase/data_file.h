#pragma once

// The data file's envelope: a 4-octet big-endian length of the payload, then the
// payload as a zlib stream (RFC 1950). This is the form of Qt's qCompress, but
// the reader here trusts neither the declared length nor the stream's own size.

#include <QByteArray>
#include <QString>

namespace velmara::stellbase::datafile {

// Largest payload accepted. A file with 200,000 aircraft holds about 30 MiB.
constexpr qsizetype kMaxPayload = 256 * 1024 * 1024;
// Largest file accepted; deflate never grows data by more than a small fraction.
constexpr qint64 kMaxFileSize = kMaxPayload + kMaxPayload / 64 + 1024;

// The payload in file form, compressed at level 9; empty when compression failed.
QByteArray pack(const QByteArray& payload);

// The payload of a file's content. False, with the reason in error, when the
// content is too short, declares an empty or oversized payload, is not a complete
// zlib stream, or inflates to a length other than the declared one.
bool unpack(const QByteArray& content, QByteArray& payload, QString& error);

} // namespace velmara::stellbase::datafile
