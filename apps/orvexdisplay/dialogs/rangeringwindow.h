#pragma once

#include "modelesswindow.h"

#include <QGeoCoordinate>

#include <memory>

class GeoMapDisplay;
class GeoWidget;
class QAbstractButton;
namespace Ui {
class RangeRingWindow;
}

// Sets number, spacing and centre of the compositor's range rings; the form
// always shows what the layer holds.
class RangeRingWindow : public ModelessWindow
{
    Q_OBJECT

public:
    RangeRingWindow(GeoWidget* canvas, GeoMapDisplay* mapDisplay, QWidget* parent = nullptr);
    ~RangeRingWindow() override;

    // The configured sensor's location for "Use Sensor Location".
    void setSensorLocation(const QGeoCoordinate& location);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void applyRangeRingsSetting(QAbstractButton* btn);
    void selectSensorLoation();
    void updateUi();

private:
    void applyRings(const QGeoCoordinate& centre);
    void markCentre(bool valid);

    std::unique_ptr<Ui::RangeRingWindow> ui;
    GeoWidget* canvas;
    GeoMapDisplay* mapDisplay;
    QGeoCoordinate sensorLocation;
};
