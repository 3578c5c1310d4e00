#include "data_file.h"

#include <QtEndian>

#include <zlib.h>

namespace velmara::stellbase::datafile {

QByteArray pack(const QByteArray& payload)
{
    if (payload.size() > kMaxPayload)
        return QByteArray();
    uLongf bound = compressBound(uLong(payload.size()));
    QByteArray file(qsizetype(4 + bound), Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), file.data());
    if (compress2(reinterpret_cast<Bytef*>(file.data() + 4), &bound,
                  reinterpret_cast<const Bytef*>(payload.constData()), uLong(payload.size()),
                  9) != Z_OK)
        return QByteArray();
    file.truncate(qsizetype(4 + bound));
    return file;
}

bool unpack(const QByteArray& content, QByteArray& payload, QString& error)
{
    if (content.size() < 4) {
        error = QStringLiteral("file too short");
        return false;
    }
    const quint32 declared = qFromBigEndian<quint32>(content.constData());
    if (declared == 0) {
        error = QStringLiteral("empty payload");
        return false;
    }
    if (declared > quint32(kMaxPayload)) {
        error = QStringLiteral("declared payload of %1 octets exceeds the limit of %2")
                    .arg(declared)
                    .arg(kMaxPayload);
        return false;
    }

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        error = QStringLiteral("zlib unavailable");
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData() + 4));
    zs.avail_in = uInt(content.size() - 4);

    // The output grows as data really arrives, never beyond the declared length
    // plus one octet (which is enough to see a stream that is longer than declared).
    const qsizetype limit = qsizetype(declared) + 1;
    QByteArray out(qMin<qsizetype>(limit, 64 * 1024), Qt::Uninitialized);
    qsizetype produced = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (produced == out.size()) {
            if (out.size() == limit)
                break;
            out.resize(qMin<qsizetype>(limit, out.size() * 2));
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        zs.avail_out = uInt(out.size() - produced);
        rc = inflate(&zs, Z_NO_FLUSH);
        produced = out.size() - qsizetype(zs.avail_out);
    }
    inflateEnd(&zs);

    if (rc == Z_BUF_ERROR) {
        error = QStringLiteral("compressed data end early");
        return false;
    }
    if (rc == Z_OK) {
        error = QStringLiteral("payload longer than the declared %1 octets").arg(declared);
        return false;
    }
    if (rc != Z_STREAM_END) {
        error = QStringLiteral("damaged compressed data");
        return false;
    }
    if (produced != qsizetype(declared)) {
        error = QStringLiteral("payload of %1 octets where %2 were declared")
                    .arg(produced)
                    .arg(declared);
        return false;
    }
    out.truncate(produced);
    payload = out;
    return true;
}

} // namespace velmara::stellbase::datafile
