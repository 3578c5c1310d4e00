#pragma once

#include "maplayer.h"
#include "pipelineclock.h"

#include <QImage>
#include <QMetaType>
#include <QPoint>
#include <QPointF>
#include <QTransform>
#include <QWidget>

class GeoMapDisplay;
class GeoTrackDisplay;
class QTimer;

// Paint times of the canvas over one statistics window (about 10 s).
struct PaintStats
{
    qint64 frames = 0;
    double mapAvgMs = 0;
    double mapMaxMs = 0;
    double trackAvgMs = 0;
    double trackMaxMs = 0;
    double totalAvgMs = 0;
    double totalMaxMs = 0;
};
Q_DECLARE_METATYPE(PaintStats)

// The canvas of the geographic display. Holds the view of the map plane (x east,
// y north, metres), turns mouse, wheel and keys into view changes, works the
// view out once per frame and paints the compositor and then the track layer
// with it into an image of its own, blitted once, selects tracks and drags their
// labels, places the range-ring centre on a click, can keep the selected track
// in the middle, and measures its paint times.
//
// The full transform from plane to window is T = mirror · viewMatrix · centre:
// view changes multiply viewMatrix on the right, so they act in window pixels
// about the window centre.
class GeoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GeoWidget(QWidget* parent = nullptr);
    ~GeoWidget() override;

    // Null is ignored; neither layer is owned.
    void setMapDisplay(GeoMapDisplay* display);
    void setTrackDisplay(GeoTrackDisplay* display);
    GeoMapDisplay* mapDisplay() const { return m_mapDisplay; }
    GeoTrackDisplay* trackDisplay() const { return m_trackDisplay; }

    // Map units per pixel.
    double zoom() const;
    // Degrees, positive clockwise on the screen, in (−180, 180].
    double rotation() const;
    // The full transform from the map plane to window pixels.
    QTransform fullTransform() const;

    // The statistics window is timed on this clock.
    void setClock(PipelineClockPtr clock);

public slots:
    void saveViewport(QTransform& matrix);
    void changeViewPort(QTransform matrix);
    void rotate(double delta);
    void rotateClockWise();
    void rotateCounterClockWise();
    void rotateNorthUp();
    void jumpTo(double mx, double my);
    // North up at the given zoom (limited to the zoom range), centred on (mx, my).
    void setView(double mx, double my, double zoom);
    // Moves the picture by whole pixels. Hides QWidget::move: place the widget
    // itself with QWidget::move.
    void move(int dx, int dy);
    void moveLeft();
    void moveRight();
    void moveUp();
    void moveDown();
    // Brings the window point to the centre.
    void moveTo(int x, int y);
    void zoomIn();
    void zoomOut();
    void startSettingRangeRingsCenter();
    void setFollowSelectedTrack(bool yes);
    void refresh();
    void refreshMap(bool repaint = true);
    void refreshTrack(bool repaint = true);
    void updateMap();
    void updateTrack();

signals:
    void cursorMoved(QPointF canvasPoint, QPoint geoPoint);
    void zoomChanged(double zoom);
    void rotationChanged(double rotation);
    void viewRectChanged(QPoint geoTopLeft, QPoint geoBottomRight, double groundResolution);
    void rangeRingsCenterSet(QPointF center);
    void trackSelected(quint64 trackId);
    void paintStats(PaintStats stats);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint windowCentre() const { return QPoint(width() / 2, height() / 2); }
    // viewMatrix · D.
    void apply(const QTransform& d);
    void emitViewRect();
    void resetStats();

    QTimer* m_refreshTimer = nullptr;
    QTransform m_viewMatrix;
    GeoMapDisplay* m_mapDisplay = nullptr;
    GeoTrackDisplay* m_trackDisplay = nullptr;
    QPointF m_lastMousePos;
    bool m_panning = false;
    bool m_labelDragging = false;
    quint64 m_dragTrackId = 0;
    double m_minResolution = 0.3;
    double m_maxResolution = 14000;
    bool m_settingRangeRingsCenter = false;
    bool m_followSelectedTrack = false;
    qint64 m_statFrames = 0;
    double m_statMapSumMs = 0;
    double m_statMapMaxMs = 0;
    double m_statTrackSumMs = 0;
    double m_statTrackMaxMs = 0;
    double m_statTotalSumMs = 0;
    double m_statTotalMaxMs = 0;
    PipelineClockPtr m_clock;
    qint64 m_statsStartMs = -1; // -1: no paint yet
    QImage m_frame;             // the frame being composed, kept between paints
};
