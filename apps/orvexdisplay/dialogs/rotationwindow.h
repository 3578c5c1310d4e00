#pragma once

#include "modelesswindow.h"

#include <memory>

class GeoWidget;
class QAbstractButton;
namespace Ui {
class RotationWindow;
}

// Turns the map view by a typed angle, relative to its present orientation.
class RotationWindow : public ModelessWindow
{
    Q_OBJECT

public:
    RotationWindow(GeoWidget* canvas, QWidget* parent = nullptr);
    ~RotationWindow() override;

private slots:
    void applyRotation(QAbstractButton* btn);

private:
    std::unique_ptr<Ui::RotationWindow> ui;
    GeoWidget* canvas;
};
