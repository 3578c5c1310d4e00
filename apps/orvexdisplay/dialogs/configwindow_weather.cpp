/*
 * Handles the weather picture and radar video settings: visibility, colours, opacities, validity
 * and vector width. The weather colours are a list with one entry per level, changed singly
 * through the level buttons or all at once through a scheme window. The video colours are two
 * separate members, as in the track settings. setWeather and setVideo load a Config, and
 * getWeather and getVideo write one back from the members and widgets.
 */
#include "configwindow.h"

#include "ui_configwindow.h"

#include "dialoghooks.h"
#include "weathercolorschemewindow.h"

// Wires the weather and video controls. The video colours get their defaults here; the weather
// list is not filled here, and setWeather loads it from the config.
void ConfigWindow::initWeather()
{
    // This button opens the scheme window, in contrast to the video reset button, which restores
    // the defaults at once.
    connect(ui->btnMapWeatherColorReset, &QPushButton::clicked, this,
            &ConfigWindow::selectMapWeatherColorScheme);
    connect(ui->btnMapWeatherAutoVectorWidthInfo, &QToolButton::clicked, this,
            &ConfigWindow::showMapWeatherAutoVectorWidthInfo);
    // The level buttons are found by object name, btnMapWeatherColorLevel0 to
    // btnMapWeatherColorLevel7, so the form has to keep these names. One that is not found is
    // skipped and its level stays unconnected. The level is captured by value, so each button
    // keeps its own number after the loop has moved on.
    for (int level = 0; level < 8; ++level) {
        if (auto* button =
                findChild<QPushButton*>(QStringLiteral("btnMapWeatherColorLevel%1").arg(level)))
            connect(button, &QPushButton::clicked, this,
                    [this, level] { selectMapWeatherColor(level); });
    }
    connect(
        ui->sldMapWeatherOpacity, &QSlider::valueChanged, ui->lblMapWeatherOpacityValue,
        [this](int v) { ui->lblMapWeatherOpacityValue->setText(QStringLiteral("%1%").arg(v)); });

    connect(ui->btnMapVideoHighColor, &QPushButton::clicked, this,
            &ConfigWindow::selectMapVideoHighColor);
    connect(ui->btnMapVideoLowColor, &QPushButton::clicked, this,
            &ConfigWindow::selectMapVideoLowColor);
    connect(ui->btnMapVideoColorReset, &QPushButton::clicked, this,
            &ConfigWindow::resetMapVideoColor);
    connect(ui->btnMapVideoOpacityReset, &QPushButton::clicked, this,
            &ConfigWindow::resetMapVideoOpacity);
    // Shares the slot of the reset button, so both colours and their buttons are defined before
    // setVideo runs.
    resetMapVideoColor();
}

// Replaces the colours of all levels with a scheme chosen by the user. Cancelling leaves the list
// as it is.
void ConfigWindow::selectMapWeatherColorScheme()
{
    WeatherColorSchemeWindow window(this);
    if (dialogHooks().exec(window) != QDialog::Accepted)
        return;
    // A scheme of another length would leave levels without a colour.
    const QList<QColor> colors = window.selectedColors();
    if (colors.size() != mapWeatherColors.size())
        return;
    mapWeatherColors = colors;
    // The buttons do not follow the list by themselves, so each one is refreshed after the swap.
    for (int level = 0; level < mapWeatherColors.size(); ++level)
        updateMapWeatherColorButton(level);
}

// The list taken from the config also fixes how many levels there are, and that count is what a
// chosen scheme has to match later.
void ConfigWindow::setWeather(const Config& config)
{
    ui->chkMapWeatherVisible->setChecked(config.mapWeatherVisible);
    mapWeatherColors = config.mapWeatherColors;
    // The list is assigned before this loop because the button update receives just the level
    // number, not the colour.
    for (int level = 0; level < mapWeatherColors.size(); ++level)
        updateMapWeatherColorButton(level);
    const int percent = mapWeatherOpacity.shown(config.mapWeatherOpacity);
    ui->sldMapWeatherOpacity->setValue(percent);
    // Written directly, because a slider that already stands at this value emits nothing and the
    // label would keep its old text.
    ui->lblMapWeatherOpacityValue->setText(QStringLiteral("%1%").arg(percent));
    ui->spnMapWeatherValidity->setValue(config.mapWeatherValidity);
    ui->spnMapWeatherVectorWidth->setValue(config.mapWeatherVectorWidth);
    ui->chkMapWeatherAutoVectorWidth->setChecked(config.mapWeatherAutoVectorWidth);
    ui->chkMapWeatherIgnoreEmptyPicture->setChecked(config.mapWeatherIgnoreEmptyPicture);
}

// High and low opacity have a converter each, and getVideo uses the same two to turn the spin box
// values back. Unlike the weather opacity, no label needs updating, as a spin box shows its own
// number.
void ConfigWindow::setVideo(const Config& config)
{
    ui->chkMapVideoVisible->setChecked(config.mapVideoVisible);
    setColor(mapVideoHighColor, ui->btnMapVideoHighColor, config.mapVideoHighColor);
    setColor(mapVideoLowColor, ui->btnMapVideoLowColor, config.mapVideoLowColor);
    ui->spnMapVideoHighOpacity->setValue(mapVideoHighOpacity.shown(config.mapVideoHighOpacity));
    ui->spnMapVideoLowOpacity->setValue(mapVideoLowOpacity.shown(config.mapVideoLowOpacity));
    ui->spnMapVideoThreshold->setValue(config.mapVideoThreshold);
    ui->spnMapVideoValidity->setValue(config.mapVideoValidity);
}

// The colour list comes from the member, which the scheme window replaces as a whole; the other
// values are read from the widgets.
void ConfigWindow::getWeather(Config& config) const
{
    config.mapWeatherVisible = ui->chkMapWeatherVisible->isChecked();
    config.mapWeatherColors = mapWeatherColors;
    config.mapWeatherOpacity = mapWeatherOpacity.stored(ui->sldMapWeatherOpacity->value());
    config.mapWeatherValidity = ui->spnMapWeatherValidity->value();
    config.mapWeatherVectorWidth = ui->spnMapWeatherVectorWidth->value();
    config.mapWeatherAutoVectorWidth = ui->chkMapWeatherAutoVectorWidth->isChecked();
    config.mapWeatherIgnoreEmptyPicture = ui->chkMapWeatherIgnoreEmptyPicture->isChecked();
}

// Colours come from the members and the rest from the widgets, so a reset or selection made just
// before is included.
void ConfigWindow::getVideo(Config& config) const
{
    config.mapVideoVisible = ui->chkMapVideoVisible->isChecked();
    config.mapVideoHighColor = mapVideoHighColor;
    config.mapVideoLowColor = mapVideoLowColor;
    config.mapVideoHighOpacity = mapVideoHighOpacity.stored(ui->spnMapVideoHighOpacity->value());
    config.mapVideoLowOpacity = mapVideoLowOpacity.stored(ui->spnMapVideoLowOpacity->value());
    config.mapVideoThreshold = ui->spnMapVideoThreshold->value();
    config.mapVideoValidity = ui->spnMapVideoValidity->value();
}

// The hint describes how the vector width is derived and when the default width is used instead,
// so its wording has to change along with that behaviour.
void ConfigWindow::showMapWeatherAutoVectorWidthInfo()
{
    showInfoTip(ui->btnMapWeatherAutoVectorWidthInfo,
                tr("<p>When enabled, each polar vector is drawn with the radar's azimuth sampling "
                   "step derived from "
                   "the weather picture (the mode of the differences between consecutive vector "
                   "azimuths), so that "
                   "adjacent vectors tile seamlessly at every range.</p><p>When the spacing cannot "
                   "be derived from "
                   "the picture (e.g. pictures with too few or scattered vectors), the <b>Default "
                   "Polar Vector "
                   "Width</b> is used instead.</p>"));
}

void ConfigWindow::selectMapVideoHighColor()
{
    selectColor(mapVideoHighColor, ui->btnMapVideoHighColor, tr("Select Strongest Echo Color"));
}

void ConfigWindow::selectMapVideoLowColor()
{
    selectColor(mapVideoLowColor, ui->btnMapVideoLowColor, tr("Select Weakest Echo Color"));
}

// Resets both ends of the colour range together and leaves the opacities alone, which have a reset
// of their own.
void ConfigWindow::resetMapVideoColor()
{
    setColor(mapVideoHighColor, ui->btnMapVideoHighColor, defaultConfig().mapVideoHighColor);
    setColor(mapVideoLowColor, ui->btnMapVideoLowColor, defaultConfig().mapVideoLowColor);
}

// Changes the two spin boxes; the config follows when getVideo reads them.
void ConfigWindow::resetMapVideoOpacity()
{
    // A temporary Opacity does the conversion, so the members that setVideo and getVideo use are
    // not involved in showing the default.
    ui->spnMapVideoLowOpacity->setValue(Opacity().shown(defaultConfig().mapVideoLowOpacity));
    ui->spnMapVideoHighOpacity->setValue(Opacity().shown(defaultConfig().mapVideoHighOpacity));
}
