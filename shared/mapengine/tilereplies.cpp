// How a tile provider answers the replies of its service: good tiles are kept
// and announced, transient failures queued again, missing tiles blocked, rate
// limits and authentication failures open windows in which nothing is sent,
// and each kind of error is logged once per run of that kind.
#include "tileprovider.h"

#include <QLocale>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>

namespace {

// An HTTP date: the RFC 2822 form, with the "GMT" that HTTP writes for the zone.
QDateTime parseHttpDate(const QString& text)
{
    QDateTime date = QDateTime::fromString(text, Qt::RFC2822Date);
    if (date.isValid())
        return date;
    QString plain = text;
    if (plain.endsWith(QLatin1String(" GMT")))
        plain.chop(4);
    // The C locale reads the English day and month names of HTTP whatever the user's language is.
    date = QLocale::c().toDateTime(plain, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"));
    // Keeps the clock digits and only declares them UTC. Left as local time, the date would be
    // wrong by the zone offset, and so would the delay computed from it.
    if (date.isValid())
        date.setTimeSpec(Qt::UTC);
    return date;
}

} // namespace

void TileProvider::procNetworkRequestFinish()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    // Other replies can arrive at this slot too, so only tile requests marked with this provider's
    // service are taken.
    if (!reply || reply->property("TILE_PROVIDER").toString() != serviceString().toUpper() ||
        !reply->property("TILE_REQUEST").toBool())
        return;
    const TileIndex tile = reply->property("TILE_INDEX").value<TileIndex>();
    // The tile may have been aborted or requested anew since; only the reply registered now may
    // change its state.
    if (m_inFlight.value(tile) != reply)
        return;
    // Has to come before handleReply, which may queue the same tile again and must not find it
    // still under way.
    m_inFlight.remove(tile);
    // Deletion waits for the event loop, so handleReply can still read the reply.
    reply->deleteLater();
    handleReply(reply, tile);
    pumpRequests();
}

void TileProvider::handleReply(QNetworkReply* reply, const TileIndex& tile)
{
    // Qt's error text can contain the request URL, and with it a key, so it is redacted before any
    // use.
    const QString errorText = reply->error() == QNetworkReply::OperationCanceledError
                                  ? tr("no answer within %1 ms").arg(m_transferTimeout)
                                  : redact(reply->errorString());
    // Tested ahead of the status, so an oversized reply is blocked rather than retried or decoded,
    // whatever status or error it carries.
    if (reply->property("TILE_TOO_LARGE").toBool()) {
        blockTile(tile, BrokenTileSeconds);
        reportStatus(ServiceError, tr("the tile is larger than %1 bytes").arg(MaxTileBytes));
        return;
    }
    // Requests that we abort leave inFlight first and never get here; a cancelled
    // reply that does is one whose transfer timed out, and takes the network-error path.
    const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError;

    // A timed-out transfer may already have received a 200 header; forcing 0 keeps its partial
    // body from being taken for a tile. Replies without an HTTP status give 0 as well, and both
    // end in the last branch.
    const int status =
        timedOut ? 0 : reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 200 && status <= 299) {
        // Limits the memory used, while the one extra byte still tells a body over the limit from
        // one that just fits.
        const QByteArray body = reply->read(MaxTileBytes + 1);
        const QImage image = decodeTile(body);
        if (image.isNull()) {
            qDebug().noquote() << "Tile" << tile.toString() << "from" << serviceName()
                               << "is not a decodable image.";
            // The network cache kept the body as it came: it must not answer the next
            // request for the tile in place of the service.
            m_diskCache->remove(reply->request().url());
            // After a redirect the reply's URL differs from the requested one, so both entries go.
            m_diskCache->remove(reply->url());
        }
        // An undecodable body comes through here as a null image and still counts as an answer of
        // the service; only the writing of the file is skipped.
        cacheTileImage(tile, image);
        m_retries.remove(tile);
        clearAuthBackoff();
        // A success that arrives while a limit is recorded and tiles still wait may belong to an
        // earlier request, so it does not lift the limit. With no limit recorded, this resets the
        // back-off count.
        if (m_rateLimitUntil.isNull() || m_pending.isEmpty())
            clearRateLimit();
        reportStatus(Ok, QString());
        if (m_saveTileFiles && !image.isNull())
            saveTileFile(tile, body);
        emitTiles();
    } else if (status == 401 || status == 403) {
        noteAuthFailure(errorText);
        // The tile itself is not at fault, so it stays queued for when requests are accepted
        // again, without using up a retry.
        enqueue(tile);
    } else if (status >= 400 && status <= 499 && status != 429) {
        // Other client errors concern this tile alone, so it is blocked for an hour and no delay
        // is imposed on the rest.
        blockTile(tile, 3600);
        reportStatus(NotAvailable, errorText);
    } else if (status == 429 || status >= 500) {
        // The first two failures raise the count to 1 and 2 and queue the tile again; the third
        // finds 2, forgets the count and blocks the tile for five minutes.
        if (m_retries.value(tile) >= 2) {
            m_retries.remove(tile);
            blockTile(tile, 300);
        } else {
            ++m_retries[tile];
            enqueue(tile);
        }
        // Applies to the whole provider, even when this tile has just been blocked.
        applyRetryAfter(reply);
        reportStatus(status == 429 ? RateLimited : ServiceError, errorText);
    } else {
        applyRetryAfter(reply);
        // Network failures say nothing about the tile, so they are not counted: it is queued again
        // each time, slowed only by the delay.
        enqueue(tile);
        reportStatus(NetworkError, errorText);
    }
}

// Turns a failed reply into one waiting time for all requests. A positive Retry-After, in seconds
// or as a date, takes precedence; a missing, unreadable, zero or past value leaves the delay at 0
// and selects the growing back-off.
void TileProvider::applyRetryAfter(QNetworkReply* reply)
{
    qint64 delay = 0;
    if (reply->hasRawHeader("Retry-After")) {
        const QString text = QString::fromLatin1(reply->rawHeader("Retry-After")).trimmed();
        bool number = false;
        const qint64 seconds = text.toLongLong(&number);
        if (number) {
            delay = seconds;
        } else {
            const QDateTime date = parseHttpDate(text);
            if (date.isValid())
                delay = std::max<qint64>(now().secsTo(date), 0);
        }
    }
    if (delay <= 0) {
        // Successive calls give 1, 2, 4, 8, 16 and then 30 seconds, since 32 is capped. The inner
        // limit also keeps the shift from overflowing however high the count climbs.
        delay = std::min(1 << std::min(m_rateLimitCount, 5), 30);
        ++m_rateLimitCount;
    }
    // Keeps a long Retry-After from stopping the map: 3600 becomes 300. It also makes the cast to
    // int below harmless.
    delay = std::min<qint64>(delay, 300);
    m_rateLimitUntil = now().addSecs(delay);
    startRetryTimer(int(delay));
}

void TileProvider::noteAuthFailure(const QString& errorText)
{
    // Several requests can be under way when the window opens; their late refusals must not count
    // again and lengthen it.
    if (!m_authBlockedUntil.isNull() && now() < m_authBlockedUntil)
        return;
    // The first two failures pass without a window or a message. The count is not reset when a
    // window ends, so a single further refusal then opens the next one; a successful tile resets
    // it.
    if (++m_authFailureCount < 3)
        return;
    // The windows last 60, 120, 240, 480, 960 and then 1800 seconds, as 1920 is capped.
    const int delay = std::min(60 << std::min(m_authBackoffExponent, 5), 1800);
    ++m_authBackoffExponent;
    m_authBlockedUntil = now().addSecs(delay);
    startRetryTimer(delay);
    reportStatus(AuthenticationFailed, errorText);
}

void TileProvider::clearRateLimit()
{
    m_rateLimitCount = 0;
    m_rateLimitUntil = QDateTime();
}

void TileProvider::clearAuthBackoff()
{
    m_authFailureCount = 0;
    m_authBackoffExponent = 0;
    m_authBlockedUntil = QDateTime();
}

void TileProvider::reportStatus(RequestStatus kind, const QString& errorText)
{
    switch (kind) {
    case Ok:
        // Compares by position in the enumeration, so its order matters: only a last error from
        // AuthenticationFailed onwards leads to the message of recovery.
        if (m_lastErrorKind >= AuthenticationFailed) {
            emit logMessage(LogLevel::Info, tr("Tile service connection restored."));
            m_errorRepeatCount = 0;
        }
        m_lastErrorKind = Ok;
        return;
    case NotAvailable:
        ++m_notAvailableCount;
        // The first missing tile is logged at once; later ones are only counted until 300 seconds
        // have passed, and the next one then reports the sum including itself. m_lastErrorKind
        // stays untouched, so a missing tile neither ends nor splits a run of errors.
        if (m_lastNotAvailableReport.isNull() || m_lastNotAvailableReport.secsTo(now()) >= 300) {
            emit logMessage(LogLevel::Info,
                            tr("%1 tiles are not available from the tile service (outside coverage "
                               "or zoom limit).")
                                .arg(m_notAvailableCount));
            m_lastNotAvailableReport = now();
            m_notAvailableCount = 0;
        }
        return;
    case Ignored:
        return;
    default:
        break;
    }
    // Only a change of kind is logged: two rate limits, a service error and another rate limit
    // give three messages. A success in between also starts a new run.
    if (kind == m_lastErrorKind) {
        ++m_errorRepeatCount;
        return;
    }
    m_lastErrorKind = kind;
    m_errorRepeatCount = 1;
    switch (kind) {
    case AuthenticationFailed:
        emit logMessage(
            LogLevel::Critical,
            tr("Tile service rejected the request (authentication failed): %1").arg(errorText));
        break;
    case RateLimited:
        emit logMessage(LogLevel::Warning,
                        tr("Tile service is rate limiting requests: %1").arg(errorText));
        break;
    case ServiceError:
        emit logMessage(LogLevel::Warning, tr("Tile service error: %1").arg(errorText));
        break;
    default:
        emit logMessage(LogLevel::Warning,
                        tr("Network error while requesting tiles: %1").arg(errorText));
        break;
    }
}
