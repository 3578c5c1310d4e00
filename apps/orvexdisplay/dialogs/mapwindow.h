#pragma once

#include "modelesswindow.h"

#include <memory>

class GeoMapDisplay;
class GeoWidget;
namespace Ui {
class MapWindow;
}

// Lists the loaded static maps, topmost first, with a box that shows or
// hides each one for the rest of the run.
class MapWindow : public ModelessWindow
{
    Q_OBJECT

public:
    MapWindow(GeoWidget* canvas, GeoMapDisplay* display, QWidget* parent = nullptr);
    ~MapWindow() override;

private:
    std::unique_ptr<Ui::MapWindow> ui;
    GeoWidget* canvas;
    GeoMapDisplay* display;
};
