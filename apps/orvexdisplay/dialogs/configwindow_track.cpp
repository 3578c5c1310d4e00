/*
 * Handles the track symbol and label colours and the label background opacity. The colours live in
 * members of the dialog, with a button showing each one, while the opacity lives in its slider.
 * initTrack starts from the defaults, setTrack replaces them with a given config, the select and
 * reset slots change one colour at a time, and getTrack copies the result out. Until getTrack
 * runs, no change reaches a Config.
 */
#include "configwindow.h"

#include "ui_configwindow.h"

// The resets give each colour member and its button a defined value before setTrack supplies the
// configured one. They are the same slots that the reset buttons use.
void ConfigWindow::initTrack()
{
    resetTrackSymbolColor();
    connect(ui->btnTrackSymbolColor, &QPushButton::clicked, this,
            &ConfigWindow::selectTrackSymbolColor);
    connect(ui->btnTrackSymbolColorReset, &QPushButton::clicked, this,
            &ConfigWindow::resetTrackSymbolColor);
    resetTrackLabelColor();
    resetTrackLabelSelectedColor();
    resetTrackLabelAlertColor();
    resetTrackLabelBackgroundColor();
    connect(ui->btnTrackLabelColor, &QPushButton::clicked, this,
            &ConfigWindow::selectTrackLabelColor);
    connect(ui->btnTrackLabelColorReset, &QPushButton::clicked, this,
            &ConfigWindow::resetTrackLabelColor);
    connect(ui->btnTrackLabelSelectedColor, &QPushButton::clicked, this,
            &ConfigWindow::selectTrackLabelSelectedColor);
    connect(ui->btnTrackLabelSelectedColorReset, &QPushButton::clicked, this,
            &ConfigWindow::resetTrackLabelSelectedColor);
    connect(ui->btnTrackLabelAlertColor, &QPushButton::clicked, this,
            &ConfigWindow::selectTrackLabelAlertColor);
    connect(ui->btnTrackLabelAlertColorReset, &QPushButton::clicked, this,
            &ConfigWindow::resetTrackLabelAlertColor);
    connect(ui->btnTrackLabelBackgroundColor, &QPushButton::clicked, this,
            &ConfigWindow::selectTrackLabelBackgroundColor);
    connect(ui->btnTrackLabelBackgroundColorReset, &QPushButton::clicked, this,
            &ConfigWindow::resetTrackLabelBackgroundColor);
    // The label is the context object, so the connection ends with it. In the pattern, %1 is
    // replaced and the last percent sign stays as text: 40 gives "40%".
    connect(ui->sldTrackLabelBackgroundOpacity, &QSlider::valueChanged,
            ui->lblTrackLabelBackgroundOpacityValue, [this](int v) {
                ui->lblTrackLabelBackgroundOpacityValue->setText(QStringLiteral("%1%").arg(v));
            });
}

// Member and button are passed together to setColor, so the colour shown and the one getTrack
// returns are set in the same step.
void ConfigWindow::setTrack(const Config& config)
{
    setColor(trackSymbolColor, ui->btnTrackSymbolColor, config.trackSymbolColor);
    setColor(trackLabelColor, ui->btnTrackLabelColor, config.trackLabelColor);
    setColor(trackLabelSelectedColor, ui->btnTrackLabelSelectedColor,
             config.trackLabelSelectedColor);
    setColor(trackLabelAlertColor, ui->btnTrackLabelAlertColor, config.trackLabelAlertColor);
    setColor(trackLabelBackgroundColor, ui->btnTrackLabelBackgroundColor,
             config.trackLabelBackgroundColor);
    // shown turns the stored opacity into the percentage for the slider, and stored in getTrack
    // turns the slider value back. Both go through the same member, so the pair should stay
    // together.
    const int percent = trackLabelBackgroundOpacity.shown(config.trackLabelBackgroundOpacity);
    ui->sldTrackLabelBackgroundOpacity->setValue(percent);
    // Set directly because the slider emits valueChanged only when its value differs. If it
    // already stands at this percentage, the label would otherwise keep its old text.
    ui->lblTrackLabelBackgroundOpacityValue->setText(QStringLiteral("%1%").arg(percent));
}

// Colours come from the members, since the buttons merely display them; the opacity comes from the
// slider.
void ConfigWindow::getTrack(Config& config) const
{
    config.trackSymbolColor = trackSymbolColor;
    config.trackLabelColor = trackLabelColor;
    config.trackLabelSelectedColor = trackLabelSelectedColor;
    config.trackLabelAlertColor = trackLabelAlertColor;
    config.trackLabelBackgroundColor = trackLabelBackgroundColor;
    config.trackLabelBackgroundOpacity =
        trackLabelBackgroundOpacity.stored(ui->sldTrackLabelBackgroundOpacity->value());
}

// Passes the member itself, so the picked colour is kept there for getTrack, along with the button
// that shows it.
void ConfigWindow::selectTrackSymbolColor()
{
    selectColor(trackSymbolColor, ui->btnTrackSymbolColor, tr("Select Track Symbol Color"));
}

// Takes the default from defaultConfig, not from the config the dialog was opened with, so a reset
// can differ from the value shown at opening.
void ConfigWindow::resetTrackSymbolColor()
{
    setColor(trackSymbolColor, ui->btnTrackSymbolColor, defaultConfig().trackSymbolColor);
}

void ConfigWindow::selectTrackLabelColor()
{
    selectColor(trackLabelColor, ui->btnTrackLabelColor, tr("Select Track Label Color"));
}

void ConfigWindow::resetTrackLabelColor()
{
    setColor(trackLabelColor, ui->btnTrackLabelColor, defaultConfig().trackLabelColor);
}

void ConfigWindow::selectTrackLabelSelectedColor()
{
    selectColor(trackLabelSelectedColor, ui->btnTrackLabelSelectedColor,
                tr("Select Selected Track Label Color"));
}

// Each label colour has its own reset, so this one leaves the normal and alert colours as they
// are.
void ConfigWindow::resetTrackLabelSelectedColor()
{
    setColor(trackLabelSelectedColor, ui->btnTrackLabelSelectedColor,
             defaultConfig().trackLabelSelectedColor);
}

void ConfigWindow::selectTrackLabelAlertColor()
{
    selectColor(trackLabelAlertColor, ui->btnTrackLabelAlertColor,
                tr("Select Track Label Alert Color"));
}

void ConfigWindow::resetTrackLabelAlertColor()
{
    setColor(trackLabelAlertColor, ui->btnTrackLabelAlertColor,
             defaultConfig().trackLabelAlertColor);
}

void ConfigWindow::selectTrackLabelBackgroundColor()
{
    selectColor(trackLabelBackgroundColor, ui->btnTrackLabelBackgroundColor,
                tr("Select Track Label Background Color"));
}

// Resets the colour alone; the background opacity slider keeps its position.
void ConfigWindow::resetTrackLabelBackgroundColor()
{
    setColor(trackLabelBackgroundColor, ui->btnTrackLabelBackgroundColor,
             defaultConfig().trackLabelBackgroundColor);
}
