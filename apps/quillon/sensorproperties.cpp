/*
 * Turns a sensor record into display text for the property view and tests it against a search
 * text. Small helpers format values with their units, and sensorPropertyRows puts the common rows
 * first and then those of the sensor's concrete class. sensorMatches uses the same SAC, SIC and
 * location texts as the view, so a user can search for these as they are displayed. No sensor is
 * changed here; the one thing kept between calls is the table of code texts.
 */
#include "sensorproperties.h"

#include "coordinatetext.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Translations are looked up under the "MainWindow" context, so moving a label to another context
// would lose its existing translation.
QString label(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

QString feetAndMetres(int feet)
{
    // A foot is exactly 0.3048 metres: 100 gives "100 FT / 30.48 M".
    return QStringLiteral("%1 FT / %2 M").arg(feet).arg(feet * 0.3048, 0, 'f', 2);
}

// The shortest decimal text that reads back as the same number: 4.8, 12.
QString seconds(double value)
{
    return QStringLiteral("%1 S").arg(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

QString nauticalMiles(uint value)
{
    return QStringLiteral("%1 NM").arg(value);
}

QString locationText(const SensorInfo& sensor)
{
    // Used by both the rows and the search, so the two cannot drift apart in style.
    return formatCoordinate(sensor.location(), CoordinateTextStyle::DmsHundredths);
}

} // namespace

QString formatSacSicText(quint8 code)
{
    // All 256 texts made once: every keystroke in the find window asks for
    // two per sensor.
    static const QList<QString> texts = [] {
        QList<QString> all;
        // The decimal part is padded to three digits and the hexadecimal part to two, so 10
        // becomes "010 / 0x0A". Upper case is applied to the digits alone, which leaves the "0x"
        // prefix in lower case.
        for (int c = 0; c < 256; ++c)
            all.append(QStringLiteral("%1 / 0x%2")
                           .arg(c, 3, 10, QLatin1Char('0'))
                           .arg(QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper()));
        return all;
    }();
    return texts.at(code);
}

QList<std::pair<QString, QString>> sensorPropertyRows(const SensorInfo& sensor)
{
    // These rows are present for every sensor, even when a value is empty. A commission year of 0
    // counts as not set and gives a blank value instead of "0".
    QList<std::pair<QString, QString>> rows = {
        {label("Name"), sensor.name()},
        {label("Description"), sensor.description()},
        {label("Type"), SensorInfo::typeDisplayName(sensor.type())},
        {label("Manufacturer"), sensor.manufacturer()},
        {label("Model"), sensor.model()},
        {label("Commission Year"),
         sensor.commissionYear() ? QString::number(sensor.commissionYear()) : QString()},
        {label("SAC"), formatSacSicText(sensor.sac())},
        {label("SIC"), formatSacSicText(sensor.sic())},
        {label("Location"), locationText(sensor)},
    };
    // qobject_cast gives null for another class, so the first branch that fits adds its rows and
    // the rest are skipped. A sensor that fits none keeps just the common rows.
    if (const auto* radar = qobject_cast<const RadarSensorInfo*>(&sensor)) {
        // One radar can be several kinds at once, joined as in "PSR, SSR, Mode-S". The PSR and SSR
        // coverage rows below appear only when their flag is set.
        QStringList kinds;
        if (radar->isPrimary())
            kinds << QStringLiteral("PSR");
        if (radar->isSecondary())
            kinds << QStringLiteral("SSR");
        if (radar->isModeS())
            kinds << QStringLiteral("Mode-S");
        rows.append({label("Antenna Altitude"), feetAndMetres(radar->antennaAltitude())});
        rows.append({label("Rotation Period"), seconds(radar->rotationPeriod())});
        rows.append({label("Radar Type"), kinds.join(QStringLiteral(", "))});
        if (radar->isPrimary())
            rows.append({label("PSR Coverage"), nauticalMiles(radar->psrCoverage())});
        if (radar->isSecondary())
            rows.append({label("SSR Coverage"), nauticalMiles(radar->ssrCoverage())});
    } else if (const auto* adsb = qobject_cast<const AdsbSensorInfo*>(&sensor)) {
        rows.append({label("Coverage"), nauticalMiles(adsb->coverage())});
        rows.append({label("Update Interval"), seconds(adsb->updateInterval())});
        rows.append({label("Versions"), adsb->versions().join(QStringLiteral(", "))});
    } else if (const auto* mlat = qobject_cast<const MlatSensorInfo*>(&sensor)) {
        rows.append({label("Coverage"), nauticalMiles(mlat->coverage())});
    } else if (const auto* sdps = qobject_cast<const SdpsSensorInfo*>(&sensor)) {
        rows.append({label("Coverage"), nauticalMiles(sdps->coverage())});
        rows.append({label("Update Interval"), seconds(sdps->updateInterval())});
    } else if (const auto* smr = qobject_cast<const SmrSensorInfo*>(&sensor)) {
        rows.append({label("Antenna Altitude"), feetAndMetres(smr->antennaAltitude())});
        rows.append({label("Rotation Period"), seconds(smr->rotationPeriod())});
        // A nautical mile is 1.852 km, so a coverage of 2.5 reads "2.500 NM / 4.63 KM".
        rows.append({label("Coverage"), QStringLiteral("%1 NM / %2 KM")
                                            .arg(smr->coverage(), 0, 'f', 3)
                                            .arg(smr->coverage() * 1.852, 0, 'f', 2)});
        rows.append({label("ACP"), QString::number(smr->acp())});
    }
    return rows;
}

bool sensorMatches(const SensorInfo& sensor, const QString& text)
{
    // An empty text is contained in any string and would match every sensor; the find handlers
    // return before searching for one.
    const auto has = [&text](const QString& field) {
        return field.contains(text, Qt::CaseInsensitive);
    };
    // Each field is tested by itself, so a text that spans two fields finds nothing. The year is
    // skipped when it is 0, as otherwise a search for "0" would hit sensors without a year.
    return has(sensor.name()) || has(sensor.description()) ||
           has(SensorInfo::typeDisplayName(sensor.type())) || has(sensor.manufacturer()) ||
           has(sensor.model()) || has(formatSacSicText(sensor.sac())) ||
           has(formatSacSicText(sensor.sic())) || has(locationText(sensor)) ||
           (sensor.commissionYear() != 0 && has(QString::number(sensor.commissionYear())));
}
