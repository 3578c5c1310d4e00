/*
 * Copies the range ring settings between a form and the map layer that holds them. Apply and the
 * sensor button push centre, ring count and spacing to the layer through applyRings, and updateUi
 * pulls them back on every show and whenever the layer reports a change. The cursor button
 * bypasses the form and calls the canvas directly. The canvas and the display may each be null,
 * and the actions that need them then do nothing.
 */
#include "rangeringwindow.h"
#include "ui_rangeringwindow.h"

#include "coordinatetext.h"
#include "geomapdisplay.h"
#include "georangeringmap.h"
#include "geowidget.h"
#include "inputvalidators.h"

RangeRingWindow::RangeRingWindow(GeoWidget* canvas, GeoMapDisplay* mapDisplay, QWidget* parent)
    : ModelessWindow(parent), ui(std::make_unique<Ui::RangeRingWindow>()), canvas(canvas),
      mapDisplay(mapDisplay)
{
    ui->setupUi(this);
    ui->edtCenter->setValidator(dmsCoordinateValidator());
    connect(ui->btnBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->btnBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->btnBox, &QDialogButtonBox::clicked, this, &RangeRingWindow::applyRangeRingsSetting);
    connect(ui->btnSensorLocation, &QPushButton::clicked, this,
            &RangeRingWindow::selectSensorLoation);
    if (canvas)
        connect(ui->btnCursorLocation, &QPushButton::clicked, canvas,
                &GeoWidget::startSettingRangeRingsCenter);
    // updateUi only reads the layer and writes the form, so a change signal cannot loop back into
    // setRings.
    if (mapDisplay)
        connect(mapDisplay->rangeRingMap().data(), &GeoRangeRingMap::ringChanged, this,
                &RangeRingWindow::updateUi);
}

RangeRingWindow::~RangeRingWindow() = default;

void RangeRingWindow::setSensorLocation(const QGeoCoordinate& location)
{
    sensorLocation = location;
}

void RangeRingWindow::showEvent(QShowEvent* event)
{
    updateUi();
    ModelessWindow::showEvent(event);
}

void RangeRingWindow::markCentre(bool valid)
{
    ui->edtCenter->setStyleSheet(valid ? QStringLiteral("QLineEdit { background: white }")
                                       : QStringLiteral("QLineEdit { background: red }"));
}

// Callers must have checked that mapDisplay is not null and that the centre is valid. Number and
// spacing come from the spin boxes, so the sensor button also applies edits made there.
void RangeRingWindow::applyRings(const QGeoCoordinate& centre)
{
    const QSharedPointer<GeoRangeRingMap> rings = mapDisplay->rangeRingMap();
    rings->setRings(centre, ui->spnNumber->value(), ui->spnDistance->value());
    // Rings set on a hidden layer would not be seen, so applying them also shows the layer.
    if (!rings->isVisible())
        rings->setVisibility(true);
}

void RangeRingWindow::applyRangeRingsSetting(QAbstractButton* btn)
{
    // The box sends clicked for each of its buttons; those without the apply role are ignored
    // here.
    if (ui->btnBox->buttonRole(btn) != QDialogButtonBox::ApplyRole || !canvas || !mapDisplay)
        return;
    // The validator lets lower-case hemisphere letters through; the parser
    // reads upper case only.
    const QGeoCoordinate centre = parseCoordinateAnyStyle(ui->edtCenter->text().toUpper());
    // Text that does not parse turns the field red and leaves the layer's rings as they were.
    markCentre(centre.isValid());
    if (centre.isValid())
        applyRings(centre);
}

void RangeRingWindow::selectSensorLoation()
{
    if (!sensorLocation.isValid() || !mapDisplay)
        return;
    ui->edtCenter->setText(formatCoordinate(sensorLocation, CoordinateTextStyle::DmsCompact));
    markCentre(true);
    // The rings get the stored coordinate, not the text just formatted from it, so rounding in the
    // display cannot shift the centre.
    applyRings(sensorLocation);
}

void RangeRingWindow::updateUi()
{
    if (!mapDisplay)
        return;
    const QSharedPointer<GeoRangeRingMap> rings = mapDisplay->rangeRingMap();
    ui->edtCenter->setText(formatCoordinate(rings->center(), CoordinateTextStyle::DmsCompact));
    // The text was just replaced by the layer's centre, so a red mark left by an earlier failed
    // entry no longer applies.
    markCentre(true);
    ui->spnNumber->setValue(rings->ringNumber());
    ui->spnDistance->setValue(rings->ringDistance());
}
