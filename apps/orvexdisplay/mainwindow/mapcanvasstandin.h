#pragma once

#include <QPointer>
#include <QTransform>
#include <QWidget>

class GeoTrackDisplay;

// The centre of the main window until the map canvas joins it: draws the
// track layer over a plain background in the current map view, so that live
// traffic is visible already.
class MapCanvasStandIn : public QWidget
{
    Q_OBJECT

public:
    explicit MapCanvasStandIn(QWidget* parent = nullptr);

    void setTrackDisplay(GeoTrackDisplay* trackDisplay);
    void setBackgroundColor(const QColor& color);
    // Map plane to widget: the plane is flipped vertically, mapped by the view
    // and shifted to the widget's centre.
    QTransform painterTransform() const;

public slots:
    void changeViewPort(QTransform transform);
    void saveViewport(QTransform& transform);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<GeoTrackDisplay> m_trackDisplay;
    QTransform m_view;
    QColor m_background{Qt::black};
};
