/*
 * Turns numbers and times into padded status texts, each function depending on its arguments
 * alone. Field widths are minimums, so a longer zoom or rotation value widens the text instead of
 * being cut.
 */
#include "readouts.h"

#include <algorithm>
#include <cmath>

QString scaleReadout(double zoom)
{
    // Converting NaN, infinity or a double beyond the qint64 range is undefined, so such input
    // shows 0; 2.9 shows 2.
    const qint64 whole = std::isfinite(zoom) && std::fabs(zoom) < 1e15 ? qint64(zoom) : 0;
    return QStringLiteral("SCL %1").arg(whole, 5, 10, QLatin1Char(' '));
}

QString rotationReadout(double rotation)
{
    // The sign of the shown value: a turn back that leaves -0.000001 reads +000.00.
    const double shown = std::round(rotation * 100) / 100;
    // The sign stands apart so that the zeros pad behind it: -3.5 gives "ROT -003.50".
    return QStringLiteral("ROT %1%2")
        .arg(shown < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(std::fabs(shown), 6, 'f', 2, QLatin1Char('0'));
}

QString canvasPositionReadout(const QPointF& point)
{
    const auto clamp = [](double v) {
        // Truncation first, so that -0.5 still reads 0.
        const double truncated = std::trunc(v);
        return qint64(std::clamp(std::isfinite(truncated) ? truncated : 0.0, 0.0, 9999.0));
    };
    return QStringLiteral("%1,%2")
        .arg(clamp(point.x()), 4, 10, QLatin1Char('0'))
        .arg(clamp(point.y()), 4, 10, QLatin1Char('0'));
}

QString localClockReadout(const QString& zoneLabel, const QDateTime& localTime)
{
    return QStringLiteral("%1 %2").arg(zoneLabel, localTime.toString(QStringLiteral("HH:mm:ss")));
}

QString utcClockReadout(const QDateTime& utcTime)
{
    return utcTime.toString(QStringLiteral("'UTC 'HH:mm:ss"));
}
