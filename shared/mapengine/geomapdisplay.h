#pragma once

#include "geostaticmap.h"
#include "geostyle.h"
#include "loglevel.h"
#include "mapindex.h"
#include "pipelineclock.h"

#include <QColor>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSharedPointer>
#include <QSize>
#include <QTransform>

class GeoRangeRingMap;
class GeoSensorMap;
class GeoWeatherMap;
class Projector;
class QPainter;

// Composes everything of the geographic display below the tracks, bottom to
// top: background, weather, static maps, sensor, range rings. Holds the style
// table that the static maps share and renders the static maps into a cached
// picture one and a half times the window, shifted while the view only pans.
class GeoMapDisplay : public QObject
{
    Q_OBJECT

public:
    GeoMapDisplay(Projector* projector, QObject* parent = nullptr);
    ~GeoMapDisplay() override;

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_backgroundColor; }
    // Static-map symbol size for maps built afterwards; ignored unless positive.
    void setStaticSymbolSize(const QSize& size);
    QSize staticSymbolSize() const { return m_staticSymbolSize; }

    QSharedPointer<GeoSensorMap> sensorMap() const { return m_sensorMap; }
    QSharedPointer<GeoRangeRingMap> rangeRingMap() const { return m_rangeRingMap; }
    QSharedPointer<GeoWeatherMap> weatherMap() const { return m_weatherMap; }

    // The shared style of a class name; a new black one is entered when missing.
    QSharedPointer<GeoStyle> styleForClass(const QString& name);
    // Updates the shared styles from a style sheet file in place.
    bool loadStyleSheet(const QString& path);

    // Replaces the maps of an earlier index by those listed in the index file.
    bool loadMapIndex(const QString& path);
    // Adds one map (the editor's preview); null when the data holds no group. The
    // compositor keeps the map until removeStaticMap.
    QSharedPointer<GeoStaticMap> addStaticMap(const MapData& data, bool visible);
    void removeStaticMap(const QSharedPointer<GeoStaticMap>& map);
    // The index's maps in ascending priority; ties keep file-path order.
    QList<QSharedPointer<GeoStaticMap>> staticMaps() const;
    // The index's maps in file-path order.
    QList<QSharedPointer<GeoStaticMap>> staticMapsByPath() const { return staticMapsByFile.values(); }
    QSharedPointer<GeoStaticMap> staticMap(const QString& filePath) const;
    bool staticMapsVisible() const { return m_staticMapsVisible; }
    // The elements of every listed map in drawing order.
    const QList<GeoElement*>& staticElements() const { return elements; }

    // The clock that times the static-map picture's shift window and the sensor
    // layer's antenna lines.
    void setClock(PipelineClockPtr clock);

    // Size of the last static-map picture in device pixels, and its margin.
    QSize cachedPictureSize() const { return cacheImage.size(); }
    QPointF cachedPictureMargin() const { return cacheMargin; }
    // Renderings of the static-map picture since construction.
    qint64 staticRenderCount() const { return renderCount; }

    // The painter's window in device-independent pixels, whatever the device.
    static QRect logicalWindow(QPainter* painter);
    // Map units per device-independent pixel of a view transform.
    static double resolution(const QTransform& transform);

public slots:
    void paint(QPainter* painter);
    void setSmoothPixmapTransform(bool smooth);
    void setStaticMapsVisibility(bool visible);
    void updateRadarSensorMapAntennaAzimuth(double azimuth);
    void updateRadarSensorMapAntennaNorthMark();

signals:
    void staticMapLoaded(QFileInfo file, QString title);
    void polluted();
    void logMessage(LogLevel level, QString message);

private:
    void raiseVersion() { ++version; }
    void watchVisibility(GeoStaticMap* map);
    void listElements(const GeoStaticMap& map);
    void unlistElements(const GeoStaticMap& map);
    void sortElements();
    QSharedPointer<GeoStaticMap> readStaticMap(const MapIndexEntry& entry,
                                               const QString& filePath);
    void paintStaticMaps(QPainter* painter);
    void renderStaticMaps(QPainter* painter);
    void drawCachedPicture(QPainter* painter, const QTransform& transform);

    Projector* projector;
    PipelineClockPtr clock;
    QMap<QString, QSharedPointer<GeoStyle>> styles;
    QSize m_staticSymbolSize{32, 32};
    QColor m_backgroundColor{0xAD, 0xAD, 0xAD};
    bool smoothPixmapTransform = false;
    QSharedPointer<GeoSensorMap> m_sensorMap;
    QSharedPointer<GeoRangeRingMap> m_rangeRingMap;
    QSharedPointer<GeoWeatherMap> m_weatherMap;

    bool m_staticMapsVisible = true;
    QList<GeoElement*> elements; // owned by the maps below
    QMap<QString, QSharedPointer<GeoStaticMap>> staticMapsByFile;
    QList<QSharedPointer<GeoStaticMap>> addedMaps; // held until removeStaticMap
    QImage cacheImage;
    QTransform cacheTransform;
    QRect cacheWindow;
    double cacheDevicePixelRatio = 0;
    qint64 cacheVersion = -1;
    bool cacheValid = false;
    QTransform renderTransform;
    QPointF cacheMargin{-1, -1};
    qint64 renderTime = 0;
    qint64 version = 0;
    qint64 renderCount = 0;
};
