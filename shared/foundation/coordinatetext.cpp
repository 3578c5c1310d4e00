#include "coordinatetext.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr qint64 hundredthsPerDegree = 360000;

struct DmsParts
{
    QString degrees;
    QString minutes;
    QString seconds;
    QString hundredths;
    QChar letter;
};

// Rounding happens once, to hundredths of an arc-second; the whole seconds of
// the plain styles are cut from that, so they never disagree with the
// hundredths style about the minute or the degree.
DmsParts dmsParts(double value, int degreeWidth, QChar positive, QChar negative)
{
    const qint64 n = std::llround(std::fabs(value) * hundredthsPerDegree);
    const auto field = [](qint64 number, int width) {
        return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
    };
    return {field(n / hundredthsPerDegree, degreeWidth), field(n % hundredthsPerDegree / 6000, 2),
            field(n % 6000 / 100, 2), field(n % 100, 2), value < 0 ? negative : positive};
}

// Writes the number as exactly width decimal digits and moves past them.
void putDigits(QChar*& out, qint64 number, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + int(number % 10));
        number /= 10;
    }
    out += width;
}

// The hundredths style written straight into its 21 characters: the sensor
// editor's search formats one location per sensor for every keystroke.
QString hundredthsText(double latitude, double longitude)
{
    QString text(21, Qt::Uninitialized);
    QChar* out = text.data();
    const auto put = [&out](double value, int degreeWidth, QChar positive, QChar negative) {
        const qint64 n = std::llround(std::fabs(value) * hundredthsPerDegree);
        putDigits(out, n / hundredthsPerDegree, degreeWidth);
        putDigits(out, n % hundredthsPerDegree / 6000, 2);
        putDigits(out, n % 6000 / 100, 2);
        *out++ = u'.';
        putDigits(out, n % 100, 2);
        *out++ = value < 0 ? negative : positive;
    };
    put(latitude, 2, u'N', u'S');
    put(longitude, 3, u'E', u'W');
    return text;
}

// The patterns take ASCII digits only: a Unicode digit would match \d but not
// convert to the number it shows. They are anchored at the very end of the text:
// "$" also matches before a final line feed, which the readers would take for a
// digit of the longitude.
const QRegularExpression& compactPattern()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{6}[NS][0-9]{6,7}[EW]")));
    return pattern;
}

const QRegularExpression& hundredthsPattern()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9]{6}\\.[0-9]{2}[NS][0-9]{6,7}\\.[0-9]{2}[EW]")));
    return pattern;
}

int number(const QString& text, qsizetype position, qsizetype length)
{
    return QStringView(text).mid(position, length).toInt();
}

QGeoCoordinate makeCoordinate(double latitude, double longitude)
{
    // Set one by one: the two-value constructor would leave both unset when
    // one is out of range, and the caller should still see what was read.
    QGeoCoordinate coordinate;
    coordinate.setLatitude(latitude);
    coordinate.setLongitude(longitude);
    return coordinate;
}

// Reads a text that matched the compact pattern.
QGeoCoordinate readCompact(const QString& text)
{
    const auto value = [&](qsizetype at, qsizetype degreeDigits, QChar negative) {
        const double v =
            (number(text, at, degreeDigits) * 3600 + number(text, at + degreeDigits, 2) * 60 +
             number(text, at + degreeDigits + 2, 2)) /
            3600.0;
        return text.at(at + degreeDigits + 4) == negative ? -v : v;
    };
    const qsizetype lonDegreeDigits = text.size() == 15 ? 3 : 2;
    return makeCoordinate(value(0, 2, u'S'), value(7, lonDegreeDigits, u'W'));
}

// Reads a text that matched the hundredths pattern.
QGeoCoordinate readHundredths(const QString& text)
{
    const auto value = [&](qsizetype at, qsizetype degreeDigits, QChar negative) {
        const qint64 n = number(text, at, degreeDigits) * hundredthsPerDegree +
                         number(text, at + degreeDigits, 2) * 6000 +
                         number(text, at + degreeDigits + 2, 2) * 100 +
                         number(text, at + degreeDigits + 5, 2);
        const double v = double(n) / hundredthsPerDegree;
        return text.at(at + degreeDigits + 7) == negative ? -v : v;
    };
    const qsizetype lonDegreeDigits = text.size() == 21 ? 3 : 2;
    return makeCoordinate(value(0, 2, u'S'), value(10, lonDegreeDigits, u'W'));
}

} // namespace

QString formatCoordinate(const QGeoCoordinate& coordinate, int style)
{
    if (!coordinate.isValid())
        return {};
    const double latitude = coordinate.latitude();
    const double longitude = coordinate.longitude();
    if (style == CoordinateTextStyle::DecimalDegrees)
        return QStringLiteral("%1,%2").arg(latitude, 0, 'f', 6).arg(longitude, 0, 'f', 6);

    if (style == CoordinateTextStyle::DmsHundredths)
        return hundredthsText(latitude, longitude);
    const DmsParts lat = dmsParts(latitude, 2, u'N', u'S');
    const DmsParts lon = dmsParts(longitude, 3, u'E', u'W');

    QString separator;
    switch (style) {
    case CoordinateTextStyle::DmsComma:
        separator = QStringLiteral(",");
        break;
    case CoordinateTextStyle::DmsSpace:
        separator = QStringLiteral(" ");
        break;
    case CoordinateTextStyle::DmsCommaSpace:
        separator = QStringLiteral(", ");
        break;
    default:
        break;
    }
    return lat.degrees + lat.minutes + lat.seconds + lat.letter + separator + lon.degrees +
           lon.minutes + lon.seconds + lon.letter;
}

QGeoCoordinate parseCoordinate(const QString& text, int style)
{
    switch (style) {
    case CoordinateTextStyle::DmsCompact:
        return compactPattern().match(text).hasMatch() ? readCompact(text) : QGeoCoordinate();
    case CoordinateTextStyle::DmsHundredths:
        return hundredthsPattern().match(text).hasMatch() ? readHundredths(text) : QGeoCoordinate();
    default:
        return {};
    }
}

QGeoCoordinate parseCoordinateAnyStyle(const QString& text)
{
    if (compactPattern().match(text).hasMatch())
        return readCompact(text);
    if (hundredthsPattern().match(text).hasMatch())
        return readHundredths(text);
    return {};
}
