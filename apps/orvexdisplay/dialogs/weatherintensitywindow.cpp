/*
 * Creates a checkable button for each weather level and keeps it in step with the map layer. A
 * click sets the level's visibility in the layer and then restyles the button. In the other
 * direction, updateLevelButtons copies visibility from the layer with signals blocked, and a
 * colour change in the layer restyles the buttons without touching their state.
 */
#include "weatherintensitywindow.h"
#include "ui_weatherintensitywindow.h"

#include "geoweathermap.h"

#include <QPushButton>

namespace {
constexpr int kLevels = 8;
}

WeatherIntensityWindow::WeatherIntensityWindow(GeoWeatherMap* weather, QWidget* parent)
    : ModelessWindow(parent), ui(std::make_unique<Ui::WeatherIntensityWindow>()), weather(weather)
{
    ui->setupUi(this);
    connect(ui->btnBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (int level = 0; level < kLevels; ++level) {
        auto* button = new QPushButton(tr("Level %1").arg(level), this);
        button->setCheckable(true);
        button->setMinimumHeight(32);
        ui->layoutLevels->addWidget(button);
        levelButtons.append(button);
        // The qualified this->weather is needed because the plain name would mean the
        // constructor's parameter, which the lambda does not capture.
        connect(button, &QPushButton::toggled, this, [this, level](bool checked) {
            this->weather->setLevelVisibility(level, checked);
            updateLevelButtonStyle(level);
        });
    }
    connect(weather, &GeoWeatherMap::colorsChanged, this, [this] {
        for (int level = 0; level < levelButtons.size(); ++level)
            updateLevelButtonStyle(level);
    });
    // Must follow the loop, which fills the button list that this call walks.
    updateLevelButtons();
}

WeatherIntensityWindow::~WeatherIntensityWindow() = default;

void WeatherIntensityWindow::updateLevelButtons()
{
    for (int level = 0; level < levelButtons.size(); ++level) {
        QPushButton* button = levelButtons[level];
        // With signals on, setChecked would send the value back to the layer. The blocked handler
        // would also have restyled the button, hence the explicit call below.
        const bool wasBlocked = button->blockSignals(true);
        button->setChecked(weather->isLevelVisible(level));
        updateLevelButtonStyle(level);
        button->blockSignals(wasBlocked);
    }
}

void WeatherIntensityWindow::updateLevelButtonStyle(int level)
{
    // value gives null for a level outside the list, where operator[] would not be allowed.
    QPushButton* button = levelButtons.value(level);
    if (!button)
        return;
    if (!button->isChecked()) {
        button->setStyleSheet(QString());
        return;
    }
    const QColor c = weather->levelColor(level);
    const QColor w = palette().color(QPalette::Window);
    // Red 200 at alpha 0.5 over a window red of 100 blends to 150.
    const double a = c.alphaF();
    // The colour as it shows over the window, for the contrast decision.
    const int r = int(c.red() * a + w.red() * (1 - a));
    const int g = int(c.green() * a + w.green() * (1 - a));
    const int b = int(c.blue() * a + w.blue() * (1 - a));
    // Green weighs most in perceived brightness: pure green gives about 150 and gets black text,
    // pure red about 76 and gets white.
    const QString textColor =
        0.299 * r + 0.587 * g + 0.114 * b > 128 ? QStringLiteral("black") : QStringLiteral("white");
    button->setStyleSheet(QStringLiteral("background-color: rgba(%1, %2, %3, %4); color: %5; "
                                         "border: 2px solid black; border-radius: 3px;")
                              .arg(c.red())
                              .arg(c.green())
                              .arg(c.blue())
                              .arg(c.alpha())
                              .arg(textColor));
}
