/*
 * Moves the map settings between a Config and the dialog, in three pairs of setters and getters
 * for general, static and dynamic map options. Most values live in their widgets, but a colour
 * lives in a member of the window, with a button that stands for it. Setters, colour selection and
 * reset pass the member and its button together to a shared helper, and the getters read the
 * member. initMap connects the buttons and fills the symbol size list, so it has to run before
 * setMapStatic.
 */
#include "configwindow.h"

#include "apppaths.h"
#include "ui_configwindow.h"

namespace {

// Pairs the text of a symbol size with its edge length in pixels, the number kept in the record.
struct SymbolSize
{
    const char* text;
    int pixels;
};

constexpr SymbolSize symbolSizes[] = {
    {"Small (24x24 px)", 24}, {"Medium (32x32 px)", 32}, {"Large (48x48 px)", 48}};

} // namespace

// Connects the buttons and gives the page usable values before any record is loaded. The
// connections add up, so a second run on the same window would make one click call a slot twice.
void ConfigWindow::initMap()
{
    connect(ui->btnMapSmoothPixmapTransformInfo, &QToolButton::clicked, this,
            &ConfigWindow::showMapSmoothPixmapTransformInfo);
    connect(ui->btnMapBackgroundColor, &QPushButton::clicked, this,
            &ConfigWindow::selectMapBackgroundColor);
    connect(ui->btnMapBackgroundColorReset, &QPushButton::clicked, this,
            &ConfigWindow::resetMapBackgroundColor);
    // Gives the colour member and its button a common starting value; without it the two could
    // disagree until setMapGeneral runs.
    resetMapBackgroundColor();

    connect(ui->btnMapIndex, &QPushButton::clicked, this, &ConfigWindow::selectMapIndex);
    connect(ui->btnMapStyleSheet, &QPushButton::clicked, this, &ConfigWindow::selectMapStyleSheet);
    ui->cboMapStaticSymbolSize->clear();
    for (const SymbolSize& size : symbolSizes)
        ui->cboMapStaticSymbolSize->addItem(QLatin1String(size.text), size.pixels);
    // Index 1 is the medium size, 32 pixels. Reordering the table would change this preselection.
    ui->cboMapStaticSymbolSize->setCurrentIndex(1);

    // A colour takes part in five places: a select slot, a reset slot, the initial reset below,
    // the setter and the getter. One that is added has to appear in each of them, with the same
    // member and button.
    connect(ui->btnMapSensorColor, &QPushButton::clicked, this,
            &ConfigWindow::selectMapSensorColor);
    connect(ui->btnMapSensorColorReset, &QPushButton::clicked, this,
            &ConfigWindow::resetMapSensorColor);
    connect(ui->btnMapSensorRadarAntennaLineColor, &QPushButton::clicked, this,
            &ConfigWindow::selectMapSensorRadarAntennaLineColor);
    connect(ui->btnMapSensorRadarAntennaLineColorReset, &QPushButton::clicked, this,
            &ConfigWindow::resetMapSensorRadarAntennaLineColor);
    connect(ui->btnMapSensorRadarNorthMarkerColor, &QPushButton::clicked, this,
            &ConfigWindow::selectMapSensorRadarNorthMarkerColor);
    connect(ui->btnMapSensorRadarNorthMarkerColorReset, &QPushButton::clicked, this,
            &ConfigWindow::resetMapSensorRadarNorthMarkerColor);
    connect(ui->btnMapRangeRingColor, &QPushButton::clicked, this,
            &ConfigWindow::selectMapRangeRingColor);
    connect(ui->btnMapRangeRingColorReset, &QPushButton::clicked, this,
            &ConfigWindow::resetMapRangeRingColor);
    // Same starting step as for the background colour, here for the colours of the dynamic map.
    resetMapSensorColor();
    resetMapSensorRadarAntennaLineColor();
    resetMapSensorRadarNorthMarkerColor();
    resetMapRangeRingColor();
    ui->tabMapDynamic->setCurrentIndex(0);
}

void ConfigWindow::setMapGeneral(const Config& config)
{
    ui->chkMapSmoothPixmapTransform->setChecked(config.mapSmoothPixmapTransform);
    // The colour has to reach the member and not just the button, since getMapGeneral reads the
    // member.
    setColor(mapBackgroundColor, ui->btnMapBackgroundColor, config.mapBackgroundColor);
}

void ConfigWindow::getMapGeneral(Config& config) const
{
    config.mapSmoothPixmapTransform = ui->chkMapSmoothPixmapTransform->isChecked();
    config.mapBackgroundColor = mapBackgroundColor;
}

// Shows the paths in the form the record holds them; getMapStatic converts them when they are read
// back.
void ConfigWindow::setMapStatic(const Config& config)
{
    ui->edtMapIndex->setText(config.mapIndex);
    ui->edtMapStyleSheet->setText(config.mapStyleSheet);
    ui->chkMapStaticVisible->setChecked(config.mapStaticVisible);
    // Looks the pixel number up in the item data, so a stored 48 selects index 2, the large size.
    ui->cboMapStaticSymbolSize->setCurrentIndex(
        ui->cboMapStaticSymbolSize->findData(config.mapStaticSymbolSize));
}

void ConfigWindow::getMapStatic(Config& config) const
{
    // The conversion is done on reading, so it covers a path typed by hand as well as one picked
    // through selectMapIndex.
    config.mapIndex = toAppRelativePath(ui->edtMapIndex->text());
    config.mapStyleSheet = toAppRelativePath(ui->edtMapStyleSheet->text());
    config.mapStaticVisible = ui->chkMapStaticVisible->isChecked();
    // Takes the number behind the item, not its text: "Large (48x48 px)" gives 48.
    config.mapStaticSymbolSize = ui->cboMapStaticSymbolSize->currentData().toInt();
}

// Loads the sensor, radar and range ring options. Each visibility box is independent of its
// colour, so a hidden element keeps its colour setting.
void ConfigWindow::setMapDynamic(const Config& config)
{
    ui->chkMapSensorVisible->setChecked(config.mapSensorVisible);
    ui->chkMapSensorCoverageVisible->setChecked(config.mapSensorCoverageVisible);
    setColor(mapSensorColor, ui->btnMapSensorColor, config.mapSensorColor);
    ui->chkMapSensorRadarNorthMarkerVisible->setChecked(config.mapSensorRadarNorthMarkerVisible);
    setColor(mapSensorRadarNorthMarkerColor, ui->btnMapSensorRadarNorthMarkerColor,
             config.mapSensorRadarNorthMarkerColor);
    ui->chkMapSensorRadarAntennaLineVisible->setChecked(config.mapSensorRadarAntennaLineVisible);
    setColor(mapSensorRadarAntennaLineColor, ui->btnMapSensorRadarAntennaLineColor,
             config.mapSensorRadarAntennaLineColor);
    ui->chkMapRangeRingVisible->setChecked(config.mapRangeRingVisible);
    setColor(mapRangeRingColor, ui->btnMapRangeRingColor, config.mapRangeRingColor);
    // A spin box limits a value to its own range, so a stored number outside it would come back
    // from getMapDynamic as the nearer bound.
    ui->spnMapRangeRingNumber->setValue(config.mapRangeRingNumber);
    ui->spnMapRangeRingDistance->setValue(config.mapRangeRingDistance);
}

// Mirrors setMapDynamic field by field. An option added to one has to be added to the other, or
// the dialog would show it without storing it or store a value it did not load.
void ConfigWindow::getMapDynamic(Config& config) const
{
    config.mapSensorVisible = ui->chkMapSensorVisible->isChecked();
    config.mapSensorCoverageVisible = ui->chkMapSensorCoverageVisible->isChecked();
    config.mapSensorColor = mapSensorColor;
    config.mapSensorRadarNorthMarkerVisible = ui->chkMapSensorRadarNorthMarkerVisible->isChecked();
    config.mapSensorRadarNorthMarkerColor = mapSensorRadarNorthMarkerColor;
    config.mapSensorRadarAntennaLineVisible = ui->chkMapSensorRadarAntennaLineVisible->isChecked();
    config.mapSensorRadarAntennaLineColor = mapSensorRadarAntennaLineColor;
    config.mapRangeRingVisible = ui->chkMapRangeRingVisible->isChecked();
    config.mapRangeRingColor = mapRangeRingColor;
    config.mapRangeRingNumber = ui->spnMapRangeRingNumber->value();
    config.mapRangeRingDistance = ui->spnMapRangeRingDistance->value();
}

void ConfigWindow::showMapSmoothPixmapTransformInfo()
{
    // The pieces join into one string that is also the key for its translation, so changing a
    // single character here detaches existing translations. The paragraph tags make it rich text.
    showInfoTip(ui->btnMapSmoothPixmapTransformInfo,
                tr("<p>Smoothly resamples tile map and static map images when they are scaled by "
                   "zooming or display "
                   "rotation, instead of picking the nearest pixel.</p><p>When enabled the map "
                   "image quality is higher "
                   "- lines and text stay clean while zooming and rotating - but map zooming and "
                   "panning are "
                   "slower.</p>"));
}

// Changes the member and button held by the window; the record does not see the new colour until
// getMapGeneral runs.
void ConfigWindow::selectMapBackgroundColor()
{
    selectColor(mapBackgroundColor, ui->btnMapBackgroundColor, tr("Select Background Color"));
}

void ConfigWindow::resetMapBackgroundColor()
{
    // The default comes from defaultConfig, not from the record loaded last, so a reset does not
    // bring back the stored colour.
    setColor(mapBackgroundColor, ui->btnMapBackgroundColor, defaultConfig().mapBackgroundColor);
}

// Offers index files for the field. What lands there is plain text, and getMapStatic brings it
// into its stored form.
void ConfigWindow::selectMapIndex()
{
    selectFile(ui->edtMapIndex, QStringLiteral("Select Map Index"), tr("Map Index (*.idx)"));
}

void ConfigWindow::selectMapStyleSheet()
{
    selectFile(ui->edtMapStyleSheet, QStringLiteral("Select Map Style Sheet"),
               tr("Map Style Sheet (*.mss)"));
}

void ConfigWindow::selectMapSensorColor()
{
    selectColor(mapSensorColor, ui->btnMapSensorColor, tr("Select Sensor Symbol Color"));
}

void ConfigWindow::resetMapSensorColor()
{
    setColor(mapSensorColor, ui->btnMapSensorColor, defaultConfig().mapSensorColor);
}

// Works on the antenna line's own member and button, so the sensor symbol colour is not affected.
void ConfigWindow::selectMapSensorRadarAntennaLineColor()
{
    selectColor(mapSensorRadarAntennaLineColor, ui->btnMapSensorRadarAntennaLineColor,
                tr("Select Radar Antenna Line Color"));
}

void ConfigWindow::resetMapSensorRadarAntennaLineColor()
{
    setColor(mapSensorRadarAntennaLineColor, ui->btnMapSensorRadarAntennaLineColor,
             defaultConfig().mapSensorRadarAntennaLineColor);
}

void ConfigWindow::selectMapSensorRadarNorthMarkerColor()
{
    selectColor(mapSensorRadarNorthMarkerColor, ui->btnMapSensorRadarNorthMarkerColor,
                tr("Select Radar North Marker Color"));
}

void ConfigWindow::resetMapSensorRadarNorthMarkerColor()
{
    setColor(mapSensorRadarNorthMarkerColor, ui->btnMapSensorRadarNorthMarkerColor,
             defaultConfig().mapSensorRadarNorthMarkerColor);
}

void ConfigWindow::selectMapRangeRingColor()
{
    selectColor(mapRangeRingColor, ui->btnMapRangeRingColor, tr("Select Range Ring Color"));
}

// Runs from initMap as well as from the button, so it must not depend on a loaded record.
void ConfigWindow::resetMapRangeRingColor()
{
    setColor(mapRangeRingColor, ui->btnMapRangeRingColor, defaultConfig().mapRangeRingColor);
}
