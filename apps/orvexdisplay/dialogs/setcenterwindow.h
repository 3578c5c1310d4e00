#pragma once

#include "modelesswindow.h"
#include "sensorinfo.h"

#include <memory>

class GeoWidget;
class Projector;
namespace Ui {
class SetCenterWindow;
}

// Centres the map view on a typed coordinate or on the configured sensor,
// keeping zoom and rotation.
class SetCenterWindow : public ModelessWindow
{
    Q_OBJECT

public:
    SetCenterWindow(Projector* projector, GeoWidget* canvas, QWidget* parent = nullptr);
    ~SetCenterWindow() override;

    // The sensor the "Sensor Location" choice refers to; may be null.
    void setSensor(SensorInfoPtr sensor);

private slots:
    void setCenter();
    void updateInputState();
    void updateSensorPreview();
    void showErrorMessage(const QString& msg);

private:
    std::unique_ptr<Ui::SetCenterWindow> ui;
    Projector* projector;
    GeoWidget* canvas;
    SensorInfoPtr sensor;
};
