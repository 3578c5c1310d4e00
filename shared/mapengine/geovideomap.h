#pragma once

#include "loglevel.h"
#include "maplayer.h"
#include "pipelineclock.h"
#include "sensorinfo.h"
#include "videoprocessor.h"

#include <QByteArray>
#include <QColor>
#include <QGeoCoordinate>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QTimer>
#include <QTransform>

#include <functional>
#include <future>

class Projector;
class QPainter;

// The raw video of a surface movement radar over the map. Keeps the latest
// amplitude of every cell of a polar grid (azimuth rows × range cells) around
// the sensor and paints it through a per-pixel lookup table (rebuilt only when
// the view changes, at most once per 200 ms while it keeps changing) and a
// colour ramp from a low to a high colour above a display threshold. In the
// compositor the table and the picture are made on another thread: the last
// finished picture follows the view until the new one has arrived.
class GeoVideoMap : public MapLayer
{
    Q_OBJECT

public:
    // Cells per grid row are capped here; the excess of longer radials is dropped.
    static constexpr quint32 maxCellCount = 4096;

    GeoVideoMap(QObject* parent, Projector* projector);
    // A picture being made reads nothing of the layer, but tells it when done.
    ~GeoVideoMap() override;

    // A surface movement radar becomes the grid's origin, its pulse count the
    // number of rows; any other sensor, or none, leaves the layer without video.
    void setSensor(SensorInfoPtr sensor);
    // Stores one radial received from the sensor at that location.
    void addRadials(const VideoProcessor::Radial& radial, const QGeoCoordinate& sensorLocation);

    // Colours are made opaque; the opacities give the ramp's alpha.
    void setHighColor(const QColor& color);
    void setLowColor(const QColor& color);
    // Limited to 0 … 255.
    void setHighOpacity(int opacity);
    void setLowOpacity(int opacity);
    // Percent of the value range below which video is not shown, limited to 0 … 100.
    void setThreshold(int percent);
    // Seconds without radials after which the video expires; 0 or less keeps it.
    void setValidity(int seconds);

    QColor highColor() const { return m_highColor; }
    QColor lowColor() const { return m_lowColor; }
    int highOpacity() const { return m_highOpacity; }
    int lowOpacity() const { return m_lowOpacity; }
    int threshold() const { return m_threshold; }
    int validity() const { return m_validity; }
    quint32 azimuthResolution() const { return m_azimuthResolution; }
    quint32 cellCount() const { return m_cellCount; }
    double cellRange() const { return m_cellRange; }
    quint16 valueMask() const { return m_valueMask; }
    QGeoCoordinate sensorLocation() const { return m_sensorLocation; }
    // The stored amplitude of a grid cell; 0 outside the grid.
    quint8 amplitudeAt(quint32 row, quint32 cell) const;
    // The premultiplied colour an amplitude is painted with.
    QRgb colorOf(quint8 amplitude);

    // The grid has an origin, a cell size and cells.
    bool isValid() const;
    // Covered range in metres.
    double range() const { return m_cellCount * m_cellRange; }
    // Forgets the stored video.
    void clearVideo();

    // The throttles of repaint signals and lookup rebuilds read this clock.
    void setClock(PipelineClockPtr clock);

    bool isShown(const MapView& view) const override;
    // Draws the last finished picture and has the one for this view made on
    // another thread when the view or the video changed.
    void paintLayer(QPainter* painter, const MapView& view) override;
    // Also while a view change waits for the repaint timer.
    bool isRendering() const override { return jobUnderWay() || m_waiting; }
    void startRendering() override;
    void finishRendering() override;

public slots:
    // Draws the video at once; the painter carries the canvas's view.
    void paint(QPainter* painter);

signals:
    void pictureChanged();
    void message(LogLevel level, QString message);

private slots:
    void expireVideo();

private:
    // The view a lookup table was built for.
    struct View
    {
        QTransform transform;
        QRect window;
        QPointF sensorPoint;
        double cellRange = 0;
        quint32 azimuthResolution = 0;
        quint32 cellCount = 0;

        bool operator==(const View&) const = default;
    };

    // What another thread makes: the pixel table of a view and the picture.
    struct Rendering
    {
        QList<qint32> lookup;
        QRect imageRect;
        QImage image;
    };

    void resetGrid();
    // The grid's geometry changed: no picture made so far may be shown.
    void dropPictures();
    // Colours, opacities or threshold changed: the ramp and the picture follow.
    void rampChanged();
    void restartExpiry();
    void buildRamp();
    // The sensor's local plane (metres east and north) to map coordinates.
    bool localTransform(QTransform* local) const;
    void buildLookup(const QTransform& transform, const QRect& window);
    void fillImage();
    void drawImage(QPainter* painter, const QTransform& transform);
    // The layer's own drawing, all on the calling thread.
    void paintDirect(QPainter* painter, const QTransform& transform);
    bool jobUnderWay() const { return m_job.valid() || m_pendingJob; }
    // Sets up the making of a picture for the view, its table too when asked.
    void prepareRendering(const View& view, bool newLookup);
    // Takes a finished picture, waiting for it when asked; true when taken.
    bool adoptRendering(bool wait);

    Projector* m_projector;
    QColor m_highColor{0xff, 0xff, 0x00};
    QColor m_lowColor{0xff, 0xff, 0xbe};
    int m_highOpacity = 255;
    int m_lowOpacity = 64;
    int m_threshold = 30;
    int m_validity = 5;
    QTimer m_expiryTimer{this}; // children, so that tests can find them
    QGeoCoordinate m_sensorLocation;
    bool m_hasSensor = false;
    quint32 m_azimuthResolution = 2048;
    double m_cellRange = 0;
    quint32 m_cellCount = 0;
    QByteArray m_grid;
    quint16 m_valueMask = 0;
    bool m_overflowWarned = false;
    View m_view;
    bool m_lookupValid = false;
    QList<qint32> m_lookup;
    QList<QRgb> m_ramp;
    bool m_rampValid = false;
    QImage m_image;
    QRect m_imageRect;
    PipelineClockPtr m_clock;
    qint64 m_radialEmittedMs = -1; // -1: never
    qint64 m_lookupBuiltMs = -1;
    QTimer m_repaintTimer{this};
    QTransform m_imageTransform;
    quint64 m_radialCount = 0;
    quint64 m_imageRadialCount = 0;
    bool m_imageValid = false;

    // Raised when the grid's geometry or the colours change; a picture made
    // before a geometry change is dropped, one made before a colour change is
    // shown and made again.
    quint64 m_geometryVersion = 0;
    quint64 m_rampVersion = 0;
    // One picture at a time is made on a thread of its own.
    std::function<Rendering()> m_pendingJob; // set up, not started yet
    std::future<Rendering> m_job;
    View m_jobView;
    quint64 m_jobGeometryVersion = 0;
    quint64 m_jobRampVersion = 0;
    quint64 m_jobRadialCount = 0;
    quint64 m_jobSerial = 0;
    QImage m_spare;         // the picture shown before the last, refilled by the next job
    bool m_waiting = false; // the last paint showed an old picture until the repaint timer
};
