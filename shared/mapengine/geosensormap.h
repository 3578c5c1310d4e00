#pragma once

#include "maplayer.h"
#include "pipelineclock.h"
#include "sensorinfo.h"
#include "symbolicon.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QObject>
#include <QPointF>
#include <QRectF>

#include <array>

class Projector;
class QPainter;

// The sensor being shown: its symbol, its coverage as dashed circles and, for a
// radar, the antenna line and north marker for a short while after each
// antenna event. Runs no timer: a line disappears at the first repaint after
// its time has passed.
class GeoSensorMap : public MapLayer
{
    Q_OBJECT

public:
    GeoSensorMap(QObject* parent, Projector* projector);

    // Takes the current sensor; null clears the layer.
    void setSensor(SensorInfoPtr sensor);
    void setColor(const QColor& color);
    void setAntennaLineColor(const QColor& color);
    void setNorthMarkerColor(const QColor& color);
    void setCoverageVisibility(bool visible);
    void setNorthMarkerVisibility(bool visible);
    void setAntennaLineVisibility(bool visible);

    void updateAntennaAzimuth(double azimuth);
    void updateAntennaNorthMark();

    // The clock that stamps antenna events and ages the lines.
    void setClock(PipelineClockPtr clock);

    bool hasPosition() const { return !position.isNull(); }
    static constexpr unsigned minZoom() { return 0; }
    static constexpr unsigned maxZoom() { return 5000; }

    QColor color() const { return m_color; }
    QRectF coverage1() const { return m_coverage1; }
    QRectF coverage2() const { return m_coverage2; }
    quint32 antennaRange() const { return m_antennaRange; }
    double northMarkAzimuth() const { return m_northMarkAzimuth; }

    // How long an antenna line or north marker stays after its event.
    static constexpr qint64 lineLifetimeMs = 800;

    // Placed, visible and within the zoom range.
    bool isShown(const MapView& view) const override;
    void paintLayer(QPainter* painter, const MapView& view) override;
    // While an antenna line or north marker shows: it goes with time alone.
    bool isTransient() const override;

public slots:
    void paint(QPainter* painter);

signals:
    void sensorChanged();

private:
    QRectF coverageRect(const QGeoCoordinate& centre, double nauticalMiles) const;
    QPointF project(const QGeoCoordinate& c) const;
    void drawRadial(QPainter* painter, const QPointF& from, double azimuth, const QColor& color);

    Projector* projector;
    PipelineClockPtr clock;
    bool coverageVisible = true;
    bool northMarkerVisible = true;
    bool antennaLineVisible = true;
    QColor m_color{0x00, 0x66, 0x33};
    QColor antennaLineColor{0x00, 0x66, 0x33};
    QColor northMarkerColor{Qt::red};
    QPointF position;
    std::array<SymbolIcon, 5> icons;
    QRectF m_coverage1;
    QRectF m_coverage2;
    int sensorType = 0;
    bool isRadar = false;
    QGeoCoordinate radarLocation;
    quint32 m_antennaRange = 0;
    double antennaAzimuth = -1;
    qint64 antennaTime = 0;
    double m_northMarkAzimuth = 0;
    qint64 northMarkTime = 0;
};
