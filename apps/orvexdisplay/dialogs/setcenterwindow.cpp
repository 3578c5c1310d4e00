/*
 * Takes a target position from the typed text or from the sensor, projects it to map x and y, and
 * makes the view jump there. The radio buttons choose the source and decide which edit field is
 * enabled. A sensor passed to setSensor is merely kept and previewed; the view moves when Apply is
 * clicked.
 */
#include "setcenterwindow.h"
#include "ui_setcenterwindow.h"

#include "coordinatetext.h"
#include "geowidget.h"
#include "inputvalidators.h"
#include "projector.h"

SetCenterWindow::SetCenterWindow(Projector* projector, GeoWidget* canvas, QWidget* parent)
    : ModelessWindow(parent), ui(std::make_unique<Ui::SetCenterWindow>()), projector(projector),
      canvas(canvas)
{
    ui->setupUi(this);
    ui->edtCoordinate->setValidator(dmsCoordinateValidator());
    ui->edtCoordinate->setPlaceholderText(tr("e.g. 412000N1143100E"));
    ui->rdoCoordinate->setChecked(true);
    // Called once by hand, because the toggled connection below comes too late for the initial
    // choice.
    updateInputState();
    connect(ui->rdoCoordinate, &QRadioButton::toggled, this, &SetCenterWindow::updateInputState);
    connect(ui->btnApply, &QPushButton::clicked, this, &SetCenterWindow::setCenter);
    connect(ui->btnClose, &QPushButton::clicked, this, &QWidget::close);
}

SetCenterWindow::~SetCenterWindow() = default;

void SetCenterWindow::setSensor(SensorInfoPtr newSensor)
{
    sensor = std::move(newSensor);
    updateSensorPreview();
}

void SetCenterWindow::setCenter()
{
    // A message from an earlier failed attempt must not outlast a successful one.
    ui->lblMessage->clear();
    QGeoCoordinate target;
    if (ui->rdoCoordinate->isChecked()) {
        // The validator lets lower-case hemisphere letters through; the
        // parser reads upper case only.
        target = parseCoordinateAnyStyle(ui->edtCoordinate->text().toUpper());
        if (!target.isValid()) {
            showErrorMessage(QStringLiteral("INVALID COORDINATE"));
            return;
        }
    } else {
        // The null test comes first because the sensor is optional; one without a valid location
        // gives no target either.
        if (!sensor || !sensor->location().isValid()) {
            showErrorMessage(QStringLiteral("NO SENSOR LOCATION"));
            return;
        }
        target = sensor->location();
    }
    double x = 0.0;
    double y = 0.0;
    // Results come first, as x then y; the inputs follow as latitude then longitude.
    projector->forward(x, y, target.latitude(), target.longitude());
    if (canvas)
        canvas->jumpTo(x, y);
}

void SetCenterWindow::updateInputState()
{
    ui->edtCoordinate->setEnabled(ui->rdoCoordinate->isChecked());
    ui->edtSensor->setEnabled(ui->rdoSensor->isChecked());
    if (ui->rdoSensor->isChecked())
        updateSensorPreview();
}

void SetCenterWindow::updateSensorPreview()
{
    // Clearing in the other case keeps a former sensor's position from staying on view.
    if (sensor && sensor->location().isValid())
        ui->edtSensor->setText(
            formatCoordinate(sensor->location(), CoordinateTextStyle::DmsCompact));
    else
        ui->edtSensor->clear();
}

void SetCenterWindow::showErrorMessage(const QString& msg)
{
    ui->lblMessage->setText(QStringLiteral("<html><head/><body><p><span style=\" font-weight:600; "
                                           "color:#ff0000;\">%1</span></p></body></html>")
                                .arg(msg));
}
