/*
 * Fills a settings record with defaults, writes it to an INI file and reads it back, and converts
 * its flattened sensor fields to and from a sensor object. Saving and loading both walk the shared
 * field table. For each row, a Writer or Reader visits the member pointer, and the member's C++
 * type selects the put or take overload, while the row's rule refines the conversion. Loading
 * first rejects damaged files, then changes the record in place, so a refused or missing value
 * leaves what was there before. The two directions must stay mirror images, above all in secret
 * accounts and coordinate styles.
 */
#include "config.h"

#include "apppaths.h"
#include "configfields_p.h"
#include "coordinatetext.h"
#include "secretstore.h"
#include "weathercolorscheme.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSettings>
#include <QStringDecoder>
#include <QTimeZone>

#include <cmath>

// Warnings about refused values, secrets and unusable files go through this category, so a Qt
// filter rule on its name can silence or show them together.
Q_LOGGING_CATEGORY(lcConfig, "orvex.config")

using velmara::modes::ModeSEncapsulation;

namespace {

// Names for a three-value setting. A value is used directly as the index, so the order of names
// must match the constants in config.h. For example 1 gives the second name, while -1 or 3 gives
// the unknown text. A fourth constant needs both a larger array and a larger bound in of().
struct EnumName
{
    const char* names[3];
    const char* unknown;

    QString of(int value) const
    {
        return QLatin1String(value >= 0 && value < 3 ? names[value] : unknown);
    }
};

const EnumName inputMethods{{"UDP", "Async Serial", "Recording File"}, "Unknown Input Method"};
const EnumName processorTypes{
    {"ASTERIX Processor", "1090ES ADS-B Processor", "Alenia SIR-M Radar Processor"},
    "Unknown Processor"};
const EnumName asterixFormats{{"Raw ASTERIX Datablock(s)", "HDLC Frame", "ManagAir Message"},
                              "Unknown Format"};
const EnumName aleniaFormats{{"Raw Radar Data", "HDLC Frame", "ManagAir Message"},
                             "Unknown Format"};

// One 16-bit azimuth step: the finest vector width a weather picture can carry.
constexpr double azimuthStep = 360.0 / 65536.0;
// Upper limit in degrees, applied when a width is read; the lower limit is the azimuth step of
// about 0.0055 degrees.
constexpr double maxVectorWidth = 3.0;

// The account under which a secret of this file is kept by the secret store.
QString secretAccount(const QString& path, const char* key)
{
    // The absolute path makes a relative and a full spelling of the same file give the same
    // account. Writer and Reader must both build it here: a file that is moved or renamed is
    // looked up under a different account from the one it was saved with.
    return QFileInfo(path).absoluteFilePath() + u'#' + QLatin1String(key);
}

// Text settings are names, codes and paths: a longer value is damage, and showing it
// in a label or a log line would stall the window.
constexpr qsizetype maxTextLength = 4096;
// Far beyond any settings file; parsing a larger one would hold the start-up.
constexpr qint64 maxFileSize = 16 * 1024 * 1024;
// Characters of a refused value shown in its message.
constexpr qsizetype shownValueLength = 64;

// Logs the refusal and returns the same line, so the caller can also hand it to the user. It
// changes no setting; keeping the old value is up to the caller, which simply does not assign.
QString reportKept(const QString& path, const QString& key, const QVariant& value)
{
    QString shown = value.toString();
    // A value of 64 characters is shown whole; one of 100 is cut to its first 64 plus three dots.
    if (shown.size() > shownValueLength)
        shown = shown.left(shownValueLength) + QStringLiteral("...");
    // The three texts are filled in by one arg call, so a percent marker inside the file's own
    // value is not taken for a placeholder.
    const QString line =
        QStringLiteral("%1: %2 = \"%3\" is not usable; the setting keeps its value")
            .arg(path, key, shown);
    qCWarning(lcConfig).noquote() << line;
    return line;
}

// Writes one field in its stored form.
class Writer
{
public:
    // Settings, path and record are held by reference and must outlive the writer.
    Writer(QSettings& settings, const QString& path, const Config& config)
        : m_settings(settings), m_path(path), m_config(config)
    {
    }

    bool write(const ConfigFields::Field& field)
    {
        // Has to be set before the visit, because the put overloads take the key and the rule from
        // it.
        m_field = &field;
        // The variant holds a pointer to a member of Config; applying it to the record yields the
        // field with its real type, and overload resolution does the rest. A new member type in
        // the table needs a put here and a take in Reader.
        return std::visit([this](auto member) { return put(m_config.*member); }, field.member);
    }

private:
    using Rule = ConfigFields::Rule;

    bool set(const QVariant& value)
    {
        // QSettings gives no result for a single value. A failed write shows up only in its
        // status, which save checks after the sync, hence the constant true.
        m_settings.setValue(QLatin1String(m_field->key), value);
        return true;
    }

    bool put(bool v) { return set(v); }
    bool put(uint v) { return set(v); }
    bool put(quint16 v) { return set(int(v)); }
    bool put(quint8 v) { return set(int(v)); }
    bool put(double v) { return set(v); }
    bool put(const QColor& v) { return set(v); }
    // A null address is stored as empty text, which Reader turns back into a null address instead
    // of refusing it.
    bool put(const QHostAddress& v) { return set(v.isNull() ? QString() : v.toString()); }
    // Stored by name, with empty text for no interface. If the name is not found on the machine
    // that loads the file, the field becomes an invalid interface, and the next save stores empty
    // text in its place.
    bool put(const QNetworkInterface& v) { return set(v.isValid() ? v.name() : QString()); }
    // The path is stored as it was given, so a relative path stays relative.
    bool put(const QFileInfo& v) { return set(v.filePath()); }
    bool put(ModeSEncapsulation::Format v)
    {
        return set(QString::fromStdString(ModeSEncapsulation::identifier(v)));
    }
    bool put(SensorInfo::Type v) { return set(SensorInfo::typeToString(v)); }
    bool put(TileProvider::Service v) { return set(TileProvider::serviceToString(v)); }

    bool put(int v)
    {
        // The rule tells which provider an int belongs to, since the type alone cannot. Provider
        // choices are stored as identifier text and the rest as plain numbers; ranges are checked
        // on reading, not here.
        switch (m_field->rule) {
        case Rule::BingImagery:
            return set(TileProviderBing::imageryToString(v));
        case Rule::GoogleLayer:
            return set(TileProviderGoogle::layerToString(v));
        case Rule::TiandituLayer:
            return set(TileProviderTianditu::layerToString(v));
        case Rule::FaaChart:
            return set(TileProviderFaa::chartToString(v));
        default:
            return set(v);
        }
    }

    bool put(const QString& v)
    {
        if (m_field->rule != Rule::Secret)
            return set(v);
        // The result is empty when protection fails. The key is then not written at all, so the
        // clear text never reaches the file, and an entry already stored under that key stays as
        // it was.
        const auto stored = SecretStore::protect(v, secretAccount(m_path, m_field->key));
        if (!stored) {
            qCWarning(lcConfig).noquote()
                << QStringLiteral("%1: %2 could not be protected and was not saved")
                       .arg(m_path, QLatin1String(m_field->key));
            return false;
        }
        return set(*stored);
    }

    bool put(const QGeoCoordinate& v)
    {
        // Must be the same choice as in Reader, because the text is parsed back in the style
        // picked from the same rule.
        const int style = m_field->rule == Rule::HundredthsText ? CoordinateTextStyle::DmsHundredths
                                                                : CoordinateTextStyle::DmsCompact;
        return set(formatCoordinate(v, style));
    }

    bool put(const QList<QColor>& colors)
    {
        // The single table row expands to one key per entry, and the row's own key is not used.
        // Numbered keys beyond the end of the list that are already in the file are not removed.
        for (qsizetype i = 0; i < colors.size(); ++i)
            m_settings.setValue(ConfigFields::weatherColorKey(i), colors[i]);
        return true;
    }

    QSettings& m_settings;
    const QString& m_path;
    const Config& m_config;
    // Null until the first write; the put overloads rely on write having set it.
    const ConfigFields::Field* m_field = nullptr;
};

// Reads one field back. A key that is missing leaves the field alone; a value
// that cannot be converted, or lies outside the field's range, keeps the
// field's value and is reported.
class Reader
{
public:
    Reader(QSettings& settings, const QString& path, Config& config, QStringList* problems)
        : m_settings(settings), m_path(path), m_config(config), m_problems(problems)
    {
    }

    void read(const ConfigFields::Field& field)
    {
        // Set first, as in Writer: fetch, keep and the range checks all work on the current field.
        m_field = &field;
        std::visit([this](auto member) { take(m_config.*member); }, field.member);
    }

private:
    using Rule = ConfigFields::Rule;

    // Loads the current key into m_value. False means the caller must leave its field alone,
    // either because the key is missing, which is normal and silent, or because the text is too
    // long, which is reported here. Callers therefore need no report of their own.
    bool fetch()
    {
        if (!m_settings.contains(QLatin1String(m_field->key)))
            return false;
        m_value = m_settings.value(QLatin1String(m_field->key));
        // Only plain text is measured; a value of another type, such as a stored colour, passes.
        if (m_value.typeId() == QMetaType::QString && m_value.toString().size() > maxTextLength) {
            keep();
            return false;
        }
        return true;
    }

    // Keeps the field by not touching it: this only reports m_value under the current key, and the
    // caller returns without assigning.
    void keep() { report(reportKept(m_path, QLatin1String(m_field->key), m_value)); }

    void report(const QString& line)
    {
        // The list is optional; without it the problem is still in the log.
        if (m_problems)
            m_problems->append(line);
    }

    // A whole number of the stored text, or nothing.
    std::optional<qlonglong> wholeNumber()
    {
        bool ok = false;
        // Parsed as 64 bits so that a number too large for the field is seen as such by the caller
        // and not wrapped. Text such as "12.5" or "abc" is refused.
        const qlonglong n = m_value.toLongLong(&ok);
        if (!ok) {
            keep();
            return std::nullopt;
        }
        return n;
    }

    // Checks bounds, both inclusive, only for fields with the Range rule and lets the others pass.
    // It reports a refusal itself, so the caller just skips the assignment.
    bool inRange(double v)
    {
        if (m_field->rule == Rule::Range && (v < m_field->lo || v > m_field->hi)) {
            keep();
            return false;
        }
        return true;
    }

    void take(bool& v)
    {
        // Never refused: Qt reads empty text, "0" and "false" as false and other text as true, so
        // "no" turns the setting on.
        if (fetch())
            v = m_value.toBool();
    }

    void take(int& v)
    {
        if (!fetch())
            return;
        // Provider choices are identifier text and must be handled before the number is parsed, or
        // they would be refused as not numeric. The provider's result is taken as it comes, with
        // no report from here.
        switch (m_field->rule) {
        case Rule::BingImagery:
            v = TileProviderBing::imageryFromString(m_value.toString());
            return;
        case Rule::GoogleLayer:
            v = TileProviderGoogle::layerFromString(m_value.toString());
            return;
        case Rule::TiandituLayer:
            v = TileProviderTianditu::layerFromString(m_value.toString());
            return;
        case Rule::FaaChart:
            v = TileProviderFaa::chartFromString(m_value.toString());
            return;
        default:
            break;
        }
        const auto n = wholeNumber();
        if (!n)
            return;
        // Makes the int casts below exact: 3000000000 exceeds 2147483647 and is refused here
        // instead of turning negative.
        if (*n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
            keep();
            return;
        }
        switch (m_field->rule) {
        // With hi at 3, a stored 2 stays 2, 3 falls back to 0, and -1 is refused so the field
        // keeps its value.
        case Rule::EnumBelow:
            if (*n < 0)
                keep(); // not an unsigned number
            else
                v = *n < m_field->hi ? int(*n) : 0;
            return;
        case Rule::Clamp:
            // Corrected without a report: with bounds 0 and 255, 300 becomes 255 and -5 becomes 0.
            // A double holds every 32-bit int exactly, so nothing is lost on the way.
            v = int(std::clamp(double(*n), m_field->lo, m_field->hi));
            return;
        case Rule::NotNegative:
            v = *n < 0 ? 0 : int(*n);
            return;
        case Rule::SymbolSize:
            v = *n == 24 || *n == 32 || *n == 48 ? int(*n) : 32;
            return;
        default:
            if (inRange(double(*n)))
                v = int(*n);
        }
    }

    // Shared by the unsigned types. The bounds are compared in 64 bits before the cast, because a
    // stored -1 cast straight to uint would become 4294967295.
    template <typename Unsigned>
    void takeUnsigned(Unsigned& v, qlonglong lo, qlonglong hi)
    {
        if (!fetch())
            return;
        const auto n = wholeNumber();
        if (!n)
            return;
        if (*n < lo || *n > hi) {
            keep();
            return;
        }
        v = Unsigned(*n);
    }

    void take(uint& v) { takeUnsigned(v, 0, std::numeric_limits<uint>::max()); }
    // Zero is refused here whatever the row's rule, so a stored 0 or 70000 leaves the previous
    // port in place.
    void take(quint16& v) { takeUnsigned(v, 1, 65535); }
    void take(quint8& v) { takeUnsigned(v, 0, 255); }

    void take(double& v)
    {
        if (!fetch())
            return;
        bool ok = false;
        const double d = m_value.toDouble(&ok);
        // Comes before the general check because this rule corrects bad input instead of keeping
        // the old value. Unreadable text, NaN, 0 and negative widths become the azimuth step, 0.35
        // stays, and 5 becomes 3.
        if (m_field->rule == Rule::VectorWidth) {
            v = !ok || std::isnan(d) || d <= azimuthStep ? azimuthStep
                                                         : std::min(d, maxVectorWidth);
            return;
        }
        // The text "inf" or "nan" converts successfully, so the conversion flag alone is not
        // enough. NaN would also slip through inRange, where both comparisons are false.
        if (!ok || !std::isfinite(d)) {
            keep();
            return;
        }
        if (inRange(d))
            v = d;
    }

    void take(QString& v)
    {
        if (!fetch())
            return;
        // Ordinary text is taken unchanged, including empty text; the length limit was already
        // applied by fetch.
        if (m_field->rule != Rule::Secret) {
            v = m_value.toString();
            return;
        }
        // The secret's value is never reported, only that it could not be read.
        if (const auto secret =
                SecretStore::unprotect(m_value.toString(), secretAccount(m_path, m_field->key)))
            v = *secret;
        else {
            const QString line = QStringLiteral("%1: %2 could not be unprotected and is left empty")
                                     .arg(m_path, QLatin1String(m_field->key));
            qCWarning(lcConfig).noquote() << line;
            report(line);
        }
    }

    // Colours come back as stored, or from a colour name; anything else is kept.
    bool colorOf(const QVariant& value, QColor& color)
    {
        // Yields an invalid colour when the value is neither a colour nor a colour name. The
        // target is assigned only after this check, so a refused value leaves it intact.
        const QColor c = value.value<QColor>();
        if (!c.isValid())
            return false;
        color = c;
        // Drops stored transparency: "#80FF0000", a half transparent red, becomes solid red.
        if (m_field->rule == Rule::Opaque)
            color.setAlpha(255);
        return true;
    }

    void take(QColor& v)
    {
        if (fetch() && !colorOf(m_value, v))
            keep();
    }

    void take(QList<QColor>& colors)
    {
        // The list keeps its length: further numbered keys are not read.
        for (qsizetype i = 0; i < colors.size(); ++i) {
            // Each entry has its own key, so fetch and keep, which use the row's key, do not fit
            // here. A missing or bad entry affects only itself, and a bad one is reported under
            // its numbered key.
            const QString key = ConfigFields::weatherColorKey(i);
            if (!m_settings.contains(key))
                continue;
            m_value = m_settings.value(key);
            if (!colorOf(m_value, colors[i]))
                report(reportKept(m_path, key, m_value));
        }
    }

    void take(QGeoCoordinate& v)
    {
        if (!fetch())
            return;
        const QString text = m_value.toString();
        // Empty text means that no position is set and clears the field, unlike unreadable text,
        // which keeps it.
        if (text.isEmpty()) {
            v = QGeoCoordinate();
            return;
        }
        const int style = m_field->rule == Rule::HundredthsText ? CoordinateTextStyle::DmsHundredths
                                                                : CoordinateTextStyle::DmsCompact;
        const QGeoCoordinate c = parseCoordinate(text, style);
        if (c.isValid())
            v = c;
        else
            keep();
    }

    void take(QHostAddress& v)
    {
        if (!fetch())
            return;
        const QString text = m_value.toString();
        const QHostAddress address(text);
        // Text that is no address also parses to a null address, so empty text has to be told
        // apart: it clears the field, while "abc" is refused.
        if (text.isEmpty() || !address.isNull())
            v = address;
        else
            keep();
    }

    void take(QNetworkInterface& v)
    {
        // An unknown name gives an invalid interface and is not reported, so the field does not
        // keep its earlier value here.
        if (fetch())
            v = QNetworkInterface::interfaceFromName(m_value.toString());
    }

    void take(QFileInfo& v)
    {
        // The file need not exist; only the path is taken over.
        if (fetch())
            v.setFile(m_value.toString());
    }

    void take(ModeSEncapsulation::Format& v)
    {
        // As with the two types below, the converter's answer is assigned as it is, so text it
        // does not know is not reported here.
        if (fetch())
            v = ModeSEncapsulation::fromIdentifier(m_value.toString().toStdString());
    }

    void take(SensorInfo::Type& v)
    {
        if (fetch())
            v = SensorInfo::typeFromString(m_value.toString());
    }

    void take(TileProvider::Service& v)
    {
        if (fetch())
            v = TileProvider::serviceFromString(m_value.toString());
    }

    QSettings& m_settings;
    const QString& m_path;
    Config& m_config;
    // May be null when the caller does not want the list.
    QStringList* m_problems;
    const ConfigFields::Field* m_field = nullptr;
    // The value last fetched, shared by the conversions and by keep, which quotes it in the
    // report.
    QVariant m_value;
};

QString tileDir(const char* name)
{
    // No separator is added between the two parts, so callers pass the name with its own leading
    // slash.
    return toAppRelativePath(dataDirPath() + QLatin1String(name));
}

} // namespace

QString inputMethodName(int method)
{
    return inputMethods.of(method);
}

QString processorTypeName(int type)
{
    return processorTypes.of(type);
}

QString asterixFormatName(int format)
{
    return asterixFormats.of(format);
}

QString aleniaSirMFormatName(int format)
{
    return aleniaFormats.of(format);
}

Config::Config()
{
    // Plain members such as bool and int have no initialisers in the class, so a field left out of
    // setDefaults would start with an indeterminate value.
    setDefaults();
}

void Config::setDefaults()
{
    // Compact degrees, minutes and seconds: 40 degrees 3 minutes north, 116 degrees 44 minutes
    // east, that is 40.05 and about 116.733.
    displayCenterCoordinate =
        parseCoordinate(QStringLiteral("400300N1164400E"), CoordinateTextStyle::DmsCompact);
    displayLocalTimeZoneName = QString::fromLatin1(QTimeZone::systemTimeZoneId());
    // Qt returns an empty id when it cannot determine the system's zone, so the name is never left
    // blank.
    if (displayLocalTimeZoneName.isEmpty())
        displayLocalTimeZoneName = QStringLiteral("LCL");
    displayStyle = QStringLiteral("windowsvista");
    displayLanguage = QStringLiteral("en");
    displayToolbarText = true;

    inputComm = InputMethod::Udp;
    inputUdpMulticast1 = true;
    // No interface has index 0, so this gives an invalid one, meaning none chosen; it is saved as
    // empty text.
    inputUdpMcastLanInterface1 = QNetworkInterface::interfaceFromIndex(0);
    inputUdpMcastAddress1 = QHostAddress(QStringLiteral("239.0.0.1"));
    inputUdpPort1 = 50000;
    inputEnable2 = false;
    inputUdpMulticast2 = true;
    inputUdpMcastLanInterface2 = QNetworkInterface::interfaceFromIndex(0);
    inputUdpMcastAddress2 = QHostAddress(QStringLiteral("239.0.0.2"));
    inputUdpPort2 = 50001;
    inputSerialDevice.clear();
    inputSerialBaudRate = 9600;
    inputSerialDataBits = 8;
    inputSerialParity = 0;
    inputSerialStopBits = 1;
    inputFileName = QFileInfo();
    inputFileAutoRewind = false;

    processorType = ProcessorType::Asterix;
    processorAsterixFormat = AsterixFormat::RawDatablock;
    processorAsterixUap = 0;
    processorAsterixIgnoreWgs84Coordinates = false;
    processorAsterixIgnoreCartesianCoordinates = false;
    processorAsterixCorrectLongitudeWrap = false;
    processorAsterixVerifySacSic = false;
    processorModeSEncapsulation = ModeSEncapsulation::Format(2);
    processorModeSIgnoreTimeStamp = true;
    processorModeSBaroAltituteChecking = false;
    processorModeSBaroAltituteCheckingTime = 4;
    processorModeSBaroAltituteMaxChange = 150;
    processorModeSNoUpdatedTargetDeletionTime = 10;
    processorAleniaSirMFormat = AleniaSirMFormat::RawRadarData;

    sensorType = SensorInfo::Unknown;
    sensorName.clear();
    sensorSac = 0;
    sensorSic = 0;
    sensorLocation = QGeoCoordinate();
    sensorRadarAntennaAltitude = 0;
    sensorRadarRotationPeriod = 4.0;
    sensorRadarIsPrimary = false;
    sensorRadarIsSecondary = true;
    sensorRadarIsModeS = true;
    sensorRadarCoveragePrimary = 70;
    sensorRadarCoverageSecondary = 250;
    sensorAdsbCoverage = 250;
    sensorAdsbUpdateInterval = 0.0;
    sensorMlatCoverage = 250;
    sensorSdpsCoverage = 512;
    sensorSdpsUpdateInterval = 0.0;
    sensorSmrAntennaAltitude = 0;
    sensorSmrRotationPeriod = 1.0;
    sensorSmrCoverage = 5.0;
    sensorDatabase.clear();

    mapSmoothPixmapTransform = false;
    mapBackgroundColor = QColor(0xAD, 0xAD, 0xAD);
    mapTileService = true;
    mapTileVisible = true;
    mapTileTopLayerEnable = false;
    mapTileTopLayerProvider = TileProvider::OpenAip;
    mapTileBottomLayerProvider = TileProvider::Bing;
    mapTileCacheDir = tileDir("/TileCache/");
    mapTileUseProxy = false;
    mapTileProxyHostname = QStringLiteral("localhost");
    mapTileProxyPort = 1080;
    mapTileProxyUser.clear();
    mapTileProxyPassword.clear();
    mapTileProxyHostnameLookup = true;
    mapBingImagery = TileProviderBing::Aerial;
    mapBingCulture = QStringLiteral("en-US");
    mapBingTileDir = tileDir("/BingMaps/");
    mapBingSaveTileFiles = true;
    mapBingOfflinePriority = true;
    mapBingOfflineOnly = false;
    mapOpenAipApiKey.clear();
    mapOpenAipTileDir = tileDir("/OpenAIP/");
    mapOpenAipSaveTileFiles = true;
    mapOpenAipOfflinePriority = true;
    mapOpenAipOfflineOnly = false;
    mapGoogleLayer = TileProviderGoogle::Map;
    mapGoogleHostLanguage = QStringLiteral("en");
    mapGoogleGeographyLocation = QStringLiteral("us");
    mapGoogleHiDpiTiles = true;
    mapGoogleTileDir = tileDir("/GoogleMaps/");
    mapGoogleSaveTileFiles = true;
    mapGoogleOfflinePriority = true;
    mapGoogleOfflineOnly = false;
    mapTiandituLayer = TileProviderTianditu::Imagery;
    mapTiandituApiKey.clear();
    mapTiandituTileDir = tileDir("/Tianditu/");
    mapTiandituSaveTileFiles = true;
    mapTiandituOfflinePriority = true;
    mapTiandituOfflineOnly = false;
    mapFaaChart = TileProviderFaa::VfrSectional;
    mapFaaTileDir = tileDir("/FAA/");
    mapFaaSaveTileFiles = true;
    mapFaaOfflinePriority = true;
    mapFaaOfflineOnly = false;

    mapWeatherVisible = false;
    // Without this, a second call would append to the old entries and double the list.
    mapWeatherColors.clear();
    const QList<QColor>& scheme = defaultWeatherColorScheme().colors;
    // Gives exactly eight entries whatever the scheme's length; a scheme of six leaves the last
    // two invalid. The count matters beyond the defaults, because loading fills only the entries
    // that exist.
    for (qsizetype i = 0; i < 8; ++i)
        mapWeatherColors.append(i < scheme.size() ? scheme[i] : QColor());
    mapWeatherOpacity = 128;
    mapWeatherValidity = 900;
    mapWeatherVectorWidth = 0.35;
    mapWeatherAutoVectorWidth = true;
    mapWeatherIgnoreEmptyPicture = true;
    mapVideoVisible = false;
    mapVideoHighColor = QColor(0xFF, 0xFF, 0x00);
    mapVideoLowColor = QColor(0xFF, 0xFF, 0xBE);
    mapVideoHighOpacity = 255;
    mapVideoLowOpacity = 64;
    mapVideoThreshold = 30;
    mapVideoValidity = 5;
    mapIndex = QStringLiteral("map.idx");
    mapStyleSheet = QStringLiteral("style.mss");
    mapStaticVisible = true;
    mapStaticSymbolSize = 32;

    mapSensorVisible = true;
    mapSensorCoverageVisible = true;
    mapSensorRadarNorthMarkerVisible = true;
    mapSensorRadarAntennaLineVisible = true;
    mapSensorColor = QColor(0x00, 0x66, 0x33);
    mapSensorRadarNorthMarkerColor = QColor(0xFF, 0x00, 0x00);
    mapSensorRadarAntennaLineColor = QColor(0x00, 0x66, 0x33);
    mapRangeRingVisible = false;
    mapRangeRingColor = QColor(0x39, 0x3F, 0x42);
    mapRangeRingNumber = 5;
    mapRangeRingDistance = 50.0;
    trackSymbolColor = QColor(0x00, 0x8F, 0xCC);
    trackLabelColor = QColor(0xFF, 0xFF, 0xFF);
    trackLabelSelectedColor = QColor(0x00, 0xFF, 0x00);
    trackLabelAlertColor = QColor(0xFF, 0x00, 0x00);
    trackLabelBackgroundColor = QColor(0x50, 0x50, 0x50);
    trackLabelBackgroundOpacity = 100;
    inputUdpAllowedSources = QString();
}

bool Config::save(const QString& path) const
{
    // Collects two kinds of failure: a secret that could not be protected, and a file that could
    // not be written. In the first case the other fields are still saved, so false does not mean
    // that the file is unchanged.
    bool written = true;
    {
        QSettings settings(path, QSettings::IniFormat);
        Writer writer(settings, path, *this);
        // The write stands before the flag on purpose: the other way round, one failure would
        // short-circuit and skip every later field.
        for (const ConfigFields::Field& field : ConfigFields::fields())
            written = writer.write(field) && written;
        // Forces the pending values to disk now; the status checked next would otherwise not yet
        // reflect the write.
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            qCWarning(lcConfig).noquote()
                << QStringLiteral("%1: the settings could not be written").arg(path);
            written = false;
        }
    }
    return written;
}

bool Config::isDamagedFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file is not called damaged. For a missing one, load goes on and
    // changes nothing; for an unreadable one, it fails on the status of QSettings.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    // Checked before readAll, so an oversized file is never pulled into memory.
    if (file.size() > maxFileSize)
        return true;
    const QByteArray bytes = file.readAll();
    file.close();
    // An empty or blank file is a valid file without settings, so loading it leaves the record as
    // it is.
    if (bytes.trimmed().isEmpty())
        return false;
    // Settings are UTF-8 text; random octets almost never are.
    if (bytes.contains('\0'))
        return true;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoded text is not needed; decoding is done only to make hasError meaningful.
    [[maybe_unused]] const QString text = utf8(bytes);
    if (utf8.hasError())
        return true;
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return true;
    // Well-formed INI text can still belong to something else. One known key is enough to accept
    // the file; without any, it counts as damaged.
    const QStringList keys = settings.allKeys();
    for (const ConfigFields::Field& field : ConfigFields::fields()) {
        if (keys.contains(QLatin1String(field.key)))
            return false;
    }
    // The weather colours are stored under numbered keys, which the loop above does not look for.
    // Dropping the last character of entry 0's key leaves the prefix they share, so a file holding
    // only colours is accepted too.
    const QString weatherColor = ConfigFields::weatherColorKey(0).chopped(1);
    return std::none_of(keys.begin(), keys.end(),
                        [&](const QString& key) { return key.startsWith(weatherColor); });
}

bool Config::load(const QString& path, QStringList* problems)
{
    // Runs before any field is touched, so a rejected file leaves the whole record unchanged.
    if (isDamagedFile(path)) {
        qCWarning(lcConfig).noquote()
            << QStringLiteral("%1: the settings file is damaged; nothing was loaded").arg(path);
        return false;
    }
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        qCWarning(lcConfig).noquote()
            << QStringLiteral("%1: the settings file cannot be read; nothing was loaded").arg(path);
        return false;
    }
    Reader reader(settings, path, *this, problems);
    // Fields are changed one by one in place. Refused values do not make the load fail: the result
    // is still true, and the problems list is the only way for a caller to learn of them.
    for (const ConfigFields::Field& field : ConfigFields::fields())
        reader.read(field);
    return true;
}

bool Config::setSensor(const SensorInfoPtr& sensor)
{
    if (!sensor)
        return false;
    sensorName = sensor->name();
    sensorType = sensor->type();
    sensorSac = sensor->sac();
    sensorSic = sensor->sic();
    sensorLocation = sensor->location();
    // Only the group for the sensor's actual class is overwritten. The other groups keep their
    // earlier values, and a sensor of none of these classes still succeeds with just the common
    // fields copied.
    if (const auto radar = qSharedPointerDynamicCast<RadarSensorInfo>(sensor)) {
        sensorRadarAntennaAltitude = radar->antennaAltitude();
        sensorRadarRotationPeriod = radar->rotationPeriod();
        sensorRadarIsPrimary = radar->isPrimary();
        sensorRadarIsSecondary = radar->isSecondary();
        sensorRadarIsModeS = radar->isModeS();
        sensorRadarCoveragePrimary = radar->psrCoverage();
        sensorRadarCoverageSecondary = radar->ssrCoverage();
    } else if (const auto adsb = qSharedPointerDynamicCast<AdsbSensorInfo>(sensor)) {
        sensorAdsbCoverage = adsb->coverage();
        sensorAdsbUpdateInterval = adsb->updateInterval();
    } else if (const auto mlat = qSharedPointerDynamicCast<MlatSensorInfo>(sensor)) {
        sensorMlatCoverage = mlat->coverage();
    } else if (const auto sdps = qSharedPointerDynamicCast<SdpsSensorInfo>(sensor)) {
        sensorSdpsCoverage = sdps->coverage();
        sensorSdpsUpdateInterval = sdps->updateInterval();
    } else if (const auto smr = qSharedPointerDynamicCast<SmrSensorInfo>(sensor)) {
        sensorSmrAntennaAltitude = smr->antennaAltitude();
        sensorSmrRotationPeriod = smr->rotationPeriod();
        sensorSmrCoverage = smr->coverage();
    }
    return true;
}

SensorInfoPtr Config::sensor() const
{
    // The type decides which class is created, and with it which group of fields is used below.
    // With the default type, Unknown, there is no sensor to fill and the null pointer is returned.
    const SensorInfoPtr made(SensorInfo::create(sensorType));
    if (!made)
        return made;
    made->setName(sensorName);
    made->setSacSic(sensorSac, sensorSic);
    made->setLocation(sensorLocation);
    // Mirrors setSensor group by group; a property added to one must be added to the other, or it
    // is lost when a sensor is copied in and rebuilt.
    if (const auto radar = qSharedPointerDynamicCast<RadarSensorInfo>(made)) {
        radar->setCapabilities(sensorRadarIsPrimary, sensorRadarIsSecondary, sensorRadarIsModeS);
        radar->setAntennaAltitude(sensorRadarAntennaAltitude);
        radar->setRotationPeriod(sensorRadarRotationPeriod);
        radar->setPsrCoverage(sensorRadarCoveragePrimary);
        radar->setSsrCoverage(sensorRadarCoverageSecondary);
    } else if (const auto adsb = qSharedPointerDynamicCast<AdsbSensorInfo>(made)) {
        adsb->setCoverage(sensorAdsbCoverage);
        adsb->setUpdateInterval(sensorAdsbUpdateInterval);
    } else if (const auto mlat = qSharedPointerDynamicCast<MlatSensorInfo>(made)) {
        mlat->setCoverage(sensorMlatCoverage);
    } else if (const auto sdps = qSharedPointerDynamicCast<SdpsSensorInfo>(made)) {
        sdps->setCoverage(sensorSdpsCoverage);
        sdps->setUpdateInterval(sensorSdpsUpdateInterval);
    } else if (const auto smr = qSharedPointerDynamicCast<SmrSensorInfo>(made)) {
        smr->setAntennaAltitude(sensorSmrAntennaAltitude);
        smr->setRotationPeriod(sensorSmrRotationPeriod);
        smr->setCoverage(sensorSmrCoverage);
    }
    return made;
}
