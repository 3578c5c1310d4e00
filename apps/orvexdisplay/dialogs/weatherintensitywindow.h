#pragma once

#include "modelesswindow.h"

#include <QList>

#include <memory>

class GeoWeatherMap;
class QPushButton;
namespace Ui {
class WeatherIntensityWindow;
}

// One toggle per weather intensity level: a pressed button shows its level
// on the map, in the level's colour.
class WeatherIntensityWindow : public ModelessWindow
{
    Q_OBJECT

public:
    WeatherIntensityWindow(GeoWeatherMap* weather, QWidget* parent = nullptr);
    ~WeatherIntensityWindow() override;

    // Follows the layer's level visibility without telling the layer.
    void updateLevelButtons();
    // Colours a checked button with its level colour, text in contrast.
    void updateLevelButtonStyle(int level);

private:
    std::unique_ptr<Ui::WeatherIntensityWindow> ui;
    GeoWeatherMap* weather;
    QList<QPushButton*> levelButtons;
};
