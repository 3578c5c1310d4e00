#pragma once

#include "modesencapsulation.h"
#include "sensorinfo.h"
#include "tileserviceids.h"

#include <QColor>
#include <QFileInfo>
#include <QGeoCoordinate>
#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QNetworkInterface>
#include <QString>

// Input methods of the display terminal.
namespace InputMethod {
enum : int
{
    Udp = 0,
    AsyncSerial = 1,
    RecordingFile = 2
};
}
// Decoding paths.
namespace ProcessorType {
enum : int
{
    Asterix = 0,
    Adsb1090Es = 1,
    AleniaSirM = 2
};
}
// Envelopes of ASTERIX input.
namespace AsterixFormat {
enum : int
{
    RawDatablock = 0,
    HdlcFrame = 1,
    ManagAirMessage = 2
};
}
// Envelopes of Alenia SIR-M input.
namespace AleniaSirMFormat {
enum : int
{
    RawRadarData = 0,
    HdlcFrame = 1,
    ManagAirMessage = 2
};
}

QString inputMethodName(int method);
QString processorTypeName(int type);
QString asterixFormatName(int format);
QString aleniaSirMFormatName(int format);

// The display terminal's settings record: a plain value with one public field
// per user setting; a new record holds the defaults. Every field is stored in
// the INI file under a key equal to its name.
class Config
{
public:
    Config();

    // Reads every key present in the file; missing keys leave their fields as
    // they are, and unusable values keep the field's value with a logged line,
    // also added to `problems` when given. False when the file exists but cannot
    // be read or is damaged: then nothing was loaded.
    bool load(const QString& path, QStringList* problems = nullptr);
    // True when the file exists and can be read but is no settings file: too large,
    // not text, or without a single key of the record.
    static bool isDamagedFile(const QString& path);
    // Writes every field, secrets protected; false when the file could not be
    // written (callers warn the user).
    bool save(const QString& path) const;

    // Copies a sensor into the sensor fields; false for a null pointer.
    bool setSensor(const SensorInfoPtr& sensor);
    // A new sensor built from the sensor fields; null for an unknown type.
    SensorInfoPtr sensor() const;

    // Display
    QGeoCoordinate displayCenterCoordinate;
    QString displayLocalTimeZoneName;
    QString displayStyle;
    QString displayLanguage;
    bool displayToolbarText;

    // Input
    int inputComm;
    bool inputUdpMulticast1;
    QNetworkInterface inputUdpMcastLanInterface1;
    QHostAddress inputUdpMcastAddress1;
    quint16 inputUdpPort1;
    bool inputEnable2;
    bool inputUdpMulticast2;
    QNetworkInterface inputUdpMcastLanInterface2;
    QHostAddress inputUdpMcastAddress2;
    quint16 inputUdpPort2;
    QString inputSerialDevice;
    int inputSerialBaudRate;
    int inputSerialDataBits;
    int inputSerialParity;
    int inputSerialStopBits;
    QFileInfo inputFileName;
    bool inputFileAutoRewind;

    // Processor
    int processorType;
    int processorAsterixFormat;
    int processorAsterixUap;
    bool processorAsterixIgnoreWgs84Coordinates;
    bool processorAsterixIgnoreCartesianCoordinates;
    bool processorAsterixCorrectLongitudeWrap;
    bool processorAsterixVerifySacSic;
    velmara::modes::ModeSEncapsulation::Format processorModeSEncapsulation;
    bool processorModeSIgnoreTimeStamp;
    bool processorModeSBaroAltituteChecking;
    uint processorModeSBaroAltituteCheckingTime;
    uint processorModeSBaroAltituteMaxChange;
    uint processorModeSNoUpdatedTargetDeletionTime;
    int processorAleniaSirMFormat;

    // Sensor, flattened
    SensorInfo::Type sensorType;
    QString sensorName;
    quint8 sensorSac;
    quint8 sensorSic;
    QGeoCoordinate sensorLocation;
    int sensorRadarAntennaAltitude;
    double sensorRadarRotationPeriod;
    bool sensorRadarIsPrimary;
    bool sensorRadarIsSecondary;
    bool sensorRadarIsModeS;
    uint sensorRadarCoveragePrimary;
    uint sensorRadarCoverageSecondary;
    uint sensorAdsbCoverage;
    double sensorAdsbUpdateInterval;
    uint sensorMlatCoverage;
    uint sensorSdpsCoverage;
    double sensorSdpsUpdateInterval;
    int sensorSmrAntennaAltitude;
    double sensorSmrRotationPeriod;
    double sensorSmrCoverage;
    QString sensorDatabase;

    // Map and tile maps
    bool mapSmoothPixmapTransform;
    QColor mapBackgroundColor;
    bool mapTileService;
    bool mapTileVisible;
    bool mapTileTopLayerEnable;
    TileProvider::Service mapTileTopLayerProvider;
    TileProvider::Service mapTileBottomLayerProvider;
    QString mapTileCacheDir;
    bool mapTileUseProxy;
    QString mapTileProxyHostname;
    quint16 mapTileProxyPort;
    QString mapTileProxyUser;
    QString mapTileProxyPassword;
    bool mapTileProxyHostnameLookup;
    int mapBingImagery;
    QString mapBingCulture;
    QString mapBingTileDir;
    bool mapBingSaveTileFiles;
    bool mapBingOfflinePriority;
    bool mapBingOfflineOnly;
    QString mapOpenAipApiKey;
    QString mapOpenAipTileDir;
    bool mapOpenAipSaveTileFiles;
    bool mapOpenAipOfflinePriority;
    bool mapOpenAipOfflineOnly;
    int mapGoogleLayer;
    QString mapGoogleHostLanguage;
    QString mapGoogleGeographyLocation;
    bool mapGoogleHiDpiTiles;
    QString mapGoogleTileDir;
    bool mapGoogleSaveTileFiles;
    bool mapGoogleOfflinePriority;
    bool mapGoogleOfflineOnly;
    int mapTiandituLayer;
    QString mapTiandituApiKey;
    QString mapTiandituTileDir;
    bool mapTiandituSaveTileFiles;
    bool mapTiandituOfflinePriority;
    bool mapTiandituOfflineOnly;
    int mapFaaChart;
    QString mapFaaTileDir;
    bool mapFaaSaveTileFiles;
    bool mapFaaOfflinePriority;
    bool mapFaaOfflineOnly;

    // Weather, radar video, static maps
    bool mapWeatherVisible;
    QList<QColor> mapWeatherColors;
    int mapWeatherOpacity;
    int mapWeatherValidity;
    double mapWeatherVectorWidth;
    bool mapWeatherAutoVectorWidth;
    bool mapWeatherIgnoreEmptyPicture;
    bool mapVideoVisible;
    QColor mapVideoHighColor;
    QColor mapVideoLowColor;
    int mapVideoHighOpacity;
    int mapVideoLowOpacity;
    int mapVideoThreshold;
    int mapVideoValidity;
    QString mapIndex;
    QString mapStyleSheet;
    bool mapStaticVisible;
    int mapStaticSymbolSize;

    // Sensor layer, range rings, tracks
    bool mapSensorVisible;
    bool mapSensorCoverageVisible;
    bool mapSensorRadarNorthMarkerVisible;
    bool mapSensorRadarAntennaLineVisible;
    QColor mapSensorColor;
    QColor mapSensorRadarNorthMarkerColor;
    QColor mapSensorRadarAntennaLineColor;
    bool mapRangeRingVisible;
    QColor mapRangeRingColor;
    int mapRangeRingNumber;
    double mapRangeRingDistance;
    QColor trackSymbolColor;
    QColor trackLabelColor;
    QColor trackLabelSelectedColor;
    QColor trackLabelAlertColor;
    QColor trackLabelBackgroundColor;
    int trackLabelBackgroundOpacity;

    // UDP senders taken as input: addresses and subnets ("192.0.2.7",
    // "198.51.100.0/24") separated by commas; empty takes every sender.
    QString inputUdpAllowedSources;

private:
    void setDefaults();
};

Q_DECLARE_METATYPE(Config)
