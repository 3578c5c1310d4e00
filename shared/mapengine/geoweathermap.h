#pragma once

#include "loglevel.h"
#include "maplayer.h"
#include "weatherprocessor.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QTimer>

#include <array>

class Projector;
class QPainter;

// The latest weather picture of the radar: each polar vector becomes a narrow
// sector around the radar, the sectors of one intensity level join one path, and
// the eight paths are filled semi-transparently in level order.
class GeoWeatherMap : public MapLayer
{
    Q_OBJECT

public:
    static constexpr int levelCount = 8;
    // One 16-bit azimuth step: the narrowest sector and the smallest gap counted.
    static constexpr double minVectorWidth = 360.0 / 65536.0;
    static constexpr double maxVectorWidth = 3.0;

    GeoWeatherMap(QObject* parent, Projector* projector);

    // Takes a new picture around the radar; built at once while visible.
    void setPicture(const WeatherProcessor::Picture& picture, const QGeoCoordinate& radarLocation);
    void clearPicture();
    // Replaces the first (up to eight) level colours, made opaque; opacity 0 to 255.
    void setColors(const QList<QColor>& colors, int opacity);
    void setLevelVisibility(int level, bool visible);
    bool isLevelVisible(int level) const;
    QColor levelColor(int level) const;
    int opacity() const { return m_opacity; }
    // Degrees, clamped to one azimuth step … 3.
    void setVectorWidth(double degrees);
    double vectorWidth() const { return m_vectorWidth; }
    void setAutoVectorWidth(bool on);
    bool autoVectorWidth() const { return m_autoVectorWidth; }
    double calculatedVectorWidth() const { return m_calculatedVectorWidth; }
    // Seconds after which a picture expires; 0 keeps it for ever.
    void setValidity(int seconds);
    int validity() const { return m_validity; }
    bool isExpiryRunning() const { return expiryTimer.isActive(); }
    int expiryIntervalMs() const { return expiryTimer.interval(); }

    bool hasPicture() const { return bounds.width() > 0 && bounds.height() > 0; }
    QRectF boundingRect() const { return bounds; }
    // The built area of one level in map coordinates.
    QPainterPath levelPath(int level) const;

    // Builds since the last call, their mean and longest duration; resets them.
    void takeBuildStats(qint64* count, double* averageMs, double* maxMs);

    // The most frequent azimuth spacing of the vectors in degrees, capped at 8;
    // 0 when the picture shows no regular spacing.
    static double estimateVectorWidth(const QList<WeatherProcessor::PolarVector>& vectors);

    bool isShown(const MapView& view) const override;
    void paintLayer(QPainter* painter, const MapView& view) override;
    bool isCached() const override { return true; }
    // Draws copies of the level paths and colours.
    std::function<void(QPainter*)> backgroundJob(const MapView& view) override;

public slots:
    void paint(QPainter* painter);

signals:
    void pictureChanged();
    void styleChanged();
    void colorsChanged();
    void message(LogLevel level, QString message);

private slots:
    void expirePicture();

private:
    void visibilitySet(bool vs) override;
    void build();
    void applyWidthChange();

    Projector* projector;
    std::array<QColor, levelCount> levelColors;
    std::array<bool, levelCount> levelVisible;
    int m_opacity = 128;
    int m_validity = 900;
    QTimer expiryTimer;
    double m_vectorWidth = 0.35;
    bool m_autoVectorWidth = true;
    double m_calculatedVectorWidth = 0;
    QList<WeatherProcessor::PolarVector> vectors;
    QGeoCoordinate radarLocation;
    std::array<QPainterPath, levelCount> levelPaths;
    QRectF bounds;
    bool rebuildPending = false;
    qint64 buildCount = 0;
    double buildTotalMs = 0;
    double buildMaxMs = 0;
};
