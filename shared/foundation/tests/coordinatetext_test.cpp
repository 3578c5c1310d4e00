/*
 * Tests writing coordinates as text and reading them back. Two tables drive the parameterised
 * tests, one row per case: formatCases pairs a coordinate and style with the exact text, and
 * parseCases pairs a text and style with the coordinate expected or a refusal. The last test takes
 * random points, compares the written text with the external GeoConvert program, and reads it back
 * to bound the loss. It is skipped when that program gives no output.
 */
#include "coordinatetext.h"
#include "oracle.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>

namespace {

struct FormatCase
{
    // Degrees, south and west negative. The style is a plain int so that rows can also pass
    // numbers such as 9 and -1, which are expected to write the same text as style 0.
    double latitude;
    double longitude;
    int style;
    const char* text;
};

// The worked example in every style, then the rounding and sign cases.
const FormatCase formatCases[] = {
    {40.0843, -73.98765, 0, "400503N0735915W"},
    {40.0843, -73.98765, 1, "400503N,0735915W"},
    {40.0843, -73.98765, 2, "400503N 0735915W"},
    {40.0843, -73.98765, 3, "400503N, 0735915W"},
    {40.0843, -73.98765, 4, "400503.48N0735915.54W"},
    {40.0843, -73.98765, 5, "40.084300,-73.987650"},
    {40.0843, -73.98765, 9, "400503N0735915W"},
    {40.0843, -73.98765, -1, "400503N0735915W"},
    {0.0, 0.0, 0, "000000N0000000E"},
    {0.0, 0.0, 4, "000000.00N0000000.00E"},
    {-0.000001, 179.999999, 0, "000000S1800000E"},
    {-0.000001, 179.999999, 4, "000000.00S1800000.00E"},
    // 12.5 arc-seconds past the minute: whole seconds are cut, not rounded.
    {10.0 + 1.0 / 60 + 12.5 / 3600, 20.0, 0, "100112N0200000E"},
    {10.0 + 1.0 / 60 + 12.5 / 3600, 20.0, 2, "100112N 0200000E"},
    {10.0 + 1.0 / 60 + 12.5 / 3600, 20.0, 4, "100112.50N0200000.00E"},
    // 59.996 seconds rounds to the next minute before the seconds are cut.
    {10.0 + 59.0 / 60 + 59.996 / 3600, -5.0, 0, "110000N0050000W"},
    {-33.5, -180.0, 4, "333000.00S1800000.00W"},
    {90.0, 180.0, 0, "900000N1800000E"},
    {-90.0, -0.5, 5, "-90.000000,-0.500000"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormatCase; without it a failing case is shown as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.latitude << ' ' << c.longitude << " style " << c.style;
}

class FormatTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatTest, WritesTheStyle)
{
    const FormatCase& c = GetParam();
    // 40.0843 degrees is 40 degrees 5 minutes 3.48 seconds, hence "400503.48N", or "400503N" once
    // cut. -0.000001 degrees is 0.0036 seconds south, which rounds to zero but keeps its "S".
    EXPECT_EQ(formatCoordinate(QGeoCoordinate(c.latitude, c.longitude), c.style),
              QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(CoordinateText, FormatTest, ::testing::ValuesIn(formatCases));

TEST(CoordinateText, InvalidCoordinateFormatsEmptyInEveryStyle)
{
    // isNull is stricter than isEmpty: a result of "" would fail. The range takes in numbers on
    // both sides of the styles used in the table.
    for (int style = -1; style <= 9; ++style)
        EXPECT_TRUE(formatCoordinate(QGeoCoordinate(), style).isNull()) << style;
}

struct ParseCase
{
    const char* text;
    int style;
    bool valid;
    // Compared only when valid is true; the zeros in refused rows are fillers.
    double latitude;
    double longitude;
};

const ParseCase parseCases[] = {
    {"400503N0735915W", 0, true, 40.0 + 5.0 / 60 + 3.0 / 3600, -(73.0 + 59.0 / 60 + 15.0 / 3600)},
    {"400503N735915W", 0, true, 40.0 + 5.0 / 60 + 3.0 / 3600, -(73.0 + 59.0 / 60 + 15.0 / 3600)},
    {"400503S0735915E", 0, true, -(40.0 + 5.0 / 60 + 3.0 / 3600), 73.0 + 59.0 / 60 + 15.0 / 3600},
    {"400503.48N0735915.54W", 4, true, 40.0843, -73.98765},
    {"400503.48N735915.54W", 4, true, 40.0843, -73.98765},
    // Minutes and seconds are not limited.
    {"107575N0000000E", 0, true, 10.0 + 75.0 / 60 + 75.0 / 3600, 0.0},
    {"900000N1800000W", 0, true, 90.0, -180.0},
    // Beyond the poles or the antimeridian: read but invalid.
    {"915959N0000000E", 0, false, 0, 0},
    {"000000N1800001E", 0, false, 0, 0},
    {"400503n0735915w", 0, false, 0, 0},
    {"400503N 0735915W", 0, false, 0, 0},
    {"400503.4N0735915.54W", 4, false, 0, 0},

    {"400503N07359150W", 0, false, 0, 0},
    // A final line feed once passed as the end of the text, and shifted the longitude.
    {"515959N0001500W\n", 0, false, 0, 0},
    {"515959.00N0001500.00W\n", 4, false, 0, 0},
    {"4005O3N0735915W", 0, false, 0, 0},
    {"", 0, false, 0, 0},
    {"400503N0735915W", 1, false, 0, 0},
    {"400503N0735915W", 2, false, 0, 0},
    {"400503N0735915W", 3, false, 0, 0},
    {"400503N0735915W", 5, false, 0, 0},
    {"40.084300,-73.987650", 5, false, 0, 0},
    // Arabic-Indic digits are digits to Unicode but not to the reader.
    {"\xd9\xa4\xd9\xa0"
     "0503N0735915W",
     0, false, 0, 0},
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << '"' << c.text << "\" style " << c.style;
}

class ParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTest, ReadsOrRefuses)
{
    const ParseCase& c = GetParam();
    // Decoded as UTF-8 because one row spells Arabic-Indic digits as raw bytes; Latin-1 would turn
    // them into other characters and the row would no longer test digits.
    const QString text = QString::fromUtf8(c.text);
    const QGeoCoordinate read = parseCoordinate(text, c.style);
    EXPECT_EQ(read.isValid(), c.valid);
    if (c.valid) {
        // The tolerance only absorbs floating-point differences from adding up degrees, minutes
        // and seconds; it is far below a hundredth of a second.
        EXPECT_NEAR(read.latitude(), c.latitude, 1e-12);
        EXPECT_NEAR(read.longitude(), c.longitude, 1e-12);
        // NaN is how QGeoCoordinate marks a missing altitude, so the result has to be
        // two-dimensional.
        EXPECT_TRUE(std::isnan(read.altitude()));
    }
    // Limited to these two styles because a row may be refused only for its style:
    // "400503N0735915W" fails under style 1, yet the reader of any style could accept the same
    // text.
    if (c.style == CoordinateTextStyle::DmsCompact ||
        c.style == CoordinateTextStyle::DmsHundredths) {
        const QGeoCoordinate any = parseCoordinateAnyStyle(text);
        EXPECT_EQ(any.isValid(), c.valid);
        if (c.valid) {
            EXPECT_EQ(any, read);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CoordinateText, ParseTest, ::testing::ValuesIn(parseCases));

TEST(CoordinateText, EachReaderTakesOnlyItsOwnStyle)
{
    // Each text is valid in the other's style, so the refusal comes from the style alone.
    EXPECT_FALSE(parseCoordinate(QStringLiteral("400503N0735915W"), 4).isValid());
    EXPECT_FALSE(parseCoordinate(QStringLiteral("400503.48N0735915.54W"), 0).isValid());
}

TEST(CoordinateText, OutOfRangeTextStillCarriesWhatWasRead)
{
    const QGeoCoordinate c = parseCoordinate(QStringLiteral("915959N0000000E"), 0);
    EXPECT_FALSE(c.isValid());
    // The latitude read is 91 + 59/60 + 59/3600, about 91.9997. Callers therefore have to ask
    // isValid(), since an invalid result can still hold numbers.
    EXPECT_GT(c.latitude(), 90.0);
}

// Hundredths of an arc-second from a "DDdMM'SS.ss\"H" field of GeoConvert.
qint64 hundredthsOf(const QRegularExpressionMatch& m, int first)
{
    // A degree is 360000 hundredths and a minute 6000, so 40 05 03.48 gives 14400000 + 30000 + 300
    // + 48 = 14430348. The fraction group must have exactly two digits, and the sign is not
    // included.
    return m.captured(first).toLongLong() * 360000 + m.captured(first + 1).toLongLong() * 6000 +
           m.captured(first + 2).toLongLong() * 100 + m.captured(first + 3).toLongLong();
}

// GeoConvert writes DMS to a hundredth of a second with -p 1; it rounds the
// exact binary value, so a tie may land one hundredth away from ours.
TEST(CoordinateText, HundredthsAgreeWithGeoConvertAndReadBack)
{
    // A fixed seed gives the same points on every run, so a failure can be repeated.
    QRandomGenerator random(20261217);
    QList<QGeoCoordinate> points;
    QString input;
    for (int i = 0; i < 4000; ++i) {
        // bounded() excludes its upper end, so latitudes run from -90 up to but not including 90,
        // and longitudes from -180 up to but not including 180.
        const QGeoCoordinate p(random.bounded(180.0) - 90.0, random.bounded(360.0) - 180.0);
        points.append(p);
        // Twelve decimals keep the rounding of the input far below the hundredth of a second being
        // compared.
        input +=
            QStringLiteral("%1 %2\n").arg(p.latitude(), 0, 'f', 12).arg(p.longitude(), 0, 'f', 12);
    }
    const QStringList lines =
        runOracle(QStringLiteral("GeoConvert"),
                  {QStringLiteral("-d"), QStringLiteral("-p"), QStringLiteral("1")}, input);
    if (lines.isEmpty())
        GTEST_SKIP() << "GeoConvert (geographiclib-tools) is not installed";
    // Results are matched to points by index below, so one line per point is required.
    ASSERT_EQ(lines.size(), points.size());

    const QRegularExpression dms(QString::fromLatin1(
        R"re(^(\d+)d(\d+)'(\d+)\.(\d\d)"([NS]) (\d+)d(\d+)'(\d+)\.(\d\d)"([EW])$)re"));
    // Both patterns use the same group layout, latitude in 1 to 5 and longitude in 6 to 10, so
    // hundredthsOf serves either one.
    const QRegularExpression ours(QString::fromLatin1(
        R"(^(\d\d)(\d\d)(\d\d)\.(\d\d)([NS])(\d{3})(\d\d)(\d\d)\.(\d\d)([EW])$)"));
    for (int i = 0; i < points.size(); ++i) {
        const QGeoCoordinate& p = points[i];
        const QString text = formatCoordinate(p, CoordinateTextStyle::DmsHundredths);
        const auto theirs = dms.match(lines[i]);
        const auto mine = ours.match(text);
        ASSERT_TRUE(theirs.hasMatch()) << lines[i].toStdString();
        ASSERT_TRUE(mine.hasMatch()) << text.toStdString();
        // Comparing totals rather than fields lets a carry count as one step: 59.99 seconds and
        // the next full minute are one hundredth apart.
        EXPECT_LE(std::abs(hundredthsOf(theirs, 1) - hundredthsOf(mine, 1)), 1)
            << lines[i].toStdString();
        EXPECT_LE(std::abs(hundredthsOf(theirs, 6) - hundredthsOf(mine, 6)), 1)
            << lines[i].toStdString();
        // The hemisphere letters need their own check because hundredthsOf ignores them.
        EXPECT_EQ(mine.captured(5), theirs.captured(5));
        EXPECT_EQ(mine.captured(10), theirs.captured(10));

        // The compact style is the hundredths text with the fractions cut off.
        QString cut = text;
        cut.remove(QRegularExpression(QString::fromLatin1(R"(\.\d\d)")));
        // Holds only because the compact style also rounds to hundredths before cutting; cutting
        // the unrounded seconds would differ when they round up to a whole second.
        EXPECT_EQ(formatCoordinate(p, CoordinateTextStyle::DmsCompact), cut);

        const QGeoCoordinate back = parseCoordinate(text, CoordinateTextStyle::DmsHundredths);
        ASSERT_TRUE(back.isValid());
        // Rounding to the nearest hundredth moves a value by at most half of one. The factor
        // 360000 turns degrees into hundredths, and 1e-6 allows for floating-point error.
        EXPECT_LE(std::fabs(back.latitude() - p.latitude()) * 360000, 0.5 + 1e-6);
        EXPECT_LE(std::fabs(back.longitude() - p.longitude()) * 360000, 0.5 + 1e-6);
    }
}

} // namespace
