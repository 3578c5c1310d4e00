/*
 * Mirrors the track layer's drawing settings in a form and sends each edit straight back to the
 * layer. Values flow two ways: getFormat copies them from the layer into the controls with signals
 * blocked, and the connections made in the constructor carry user changes the other way. Simple
 * switches go directly to the layer's setters, while settings built from several controls pass
 * through slots here that read those controls together. Without a layer the form stays unfilled
 * and its format controls unconnected.
 */
#include "tracklabelformatwindow.h"
#include "ui_tracklabelformatwindow.h"

#include "geotrackdisplay.h"

#include <QSignalBlocker>

#include <vector>

TrackLabelFormatWindow::TrackLabelFormatWindow(GeoWidget* canvas, GeoTrackDisplay* display,
                                               QWidget* parent)
    : ModelessWindow(parent), ui(std::make_unique<Ui::TrackLabelFormatWindow>()), canvas(canvas),
      display(display)
{
    ui->setupUi(this);
    // Fills the form before the format controls are connected; showEvent repeats this for later
    // changes in the layer.
    getFormat();
    connect(ui->btnBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->btnBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The slots below use display without a null check, so they must stay unconnected when there
    // is no layer.
    if (!display)
        return;

    // Each radio button forwards its own checked state, so a change of choice reaches the layer as
    // false from one and true from the other.
    connect(ui->rdoTargetType, &QRadioButton::toggled, display,
            &GeoTrackDisplay::setTargetTypeSymbol);
    connect(ui->rdoSensorType, &QRadioButton::toggled, display,
            &GeoTrackDisplay::setSensorTypeSymbol);
    // The button being released signals as well as the one being pressed, so setSymbolSize ignores
    // the argument and reads the buttons themselves.
    for (QRadioButton* size : {ui->rdoSymbolSmall, ui->rdoSymbolMedium, ui->rdoSymbolLarge})
        connect(size, &QRadioButton::toggled, this, &TrackLabelFormatWindow::setSymbolSize);
    // Font family and size share one slot because the layer takes them as a single QFont; the
    // value carried by either signal is dropped.
    connect(ui->cboLabelFont, &QFontComboBox::currentFontChanged, this,
            &TrackLabelFormatWindow::setLabelFont);
    connect(ui->spnLabelFontSize, &QSpinBox::valueChanged, this,
            &TrackLabelFormatWindow::setLabelFont);
    // Length and angle likewise go to the layer as a pair, whichever box changed.
    connect(ui->spnLeaderlineLength, &QSpinBox::valueChanged, this,
            &TrackLabelFormatWindow::setLabelOffset);
    connect(ui->spnLeaderlineAngle, &QSpinBox::valueChanged, this,
            &TrackLabelFormatWindow::setLabelOffset);
    connect(ui->chkBackground, &QCheckBox::toggled, display, &GeoTrackDisplay::showBackground);
    connect(ui->chkTrail, &QCheckBox::toggled, display, &GeoTrackDisplay::showTrail);
    connect(ui->spnTrailDots, &QSpinBox::valueChanged, display, &GeoTrackDisplay::setTrailDots);
    connect(ui->chkVector, &QCheckBox::toggled, display, &GeoTrackDisplay::showVector);
    // This control is a push button despite its prefix: a click switches the unit, and its text
    // shows the current one.
    connect(ui->spnVectorUnit, &QPushButton::clicked, this, &TrackLabelFormatWindow::setVectorMode);
    connect(ui->spnVectorRange, &QSpinBox::valueChanged, display, &GeoTrackDisplay::setVectorRange);
    connect(ui->chkVectorTicks, &QCheckBox::toggled, display, &GeoTrackDisplay::showVectorTicks);
    connect(ui->chkAlertIndicator, &QCheckBox::toggled, display,
            &GeoTrackDisplay::showAlertIndicator);
    connect(ui->chkTrackNumber, &QCheckBox::toggled, display, &GeoTrackDisplay::showTrackNum);
    connect(ui->chkICAOAddr, &QCheckBox::toggled, display, &GeoTrackDisplay::showIcaoAddr);
    connect(ui->chkCallsign, &QCheckBox::toggled, display, &GeoTrackDisplay::showCallsign);
    connect(ui->chkSquawk, &QCheckBox::toggled, display, &GeoTrackDisplay::showSquawk);
    connect(ui->chkLevel, &QCheckBox::toggled, display, &GeoTrackDisplay::showLevel);
    connect(ui->chkSelectedAltitude, &QCheckBox::toggled, display,
            &GeoTrackDisplay::showSelectedAltitude);
    connect(ui->chkGroundSpeed, &QCheckBox::toggled, display, &GeoTrackDisplay::showGroundSpeed);
    connect(ui->chkVerticalRate, &QCheckBox::toggled, display, &GeoTrackDisplay::showVerticalRate);
    connect(ui->chkHeading, &QCheckBox::toggled, display, &GeoTrackDisplay::showHeading);
}

TrackLabelFormatWindow::~TrackLabelFormatWindow() = default;

void TrackLabelFormatWindow::showEvent(QShowEvent* event)
{
    // Read before the base class handles the event, so settings changed elsewhere while the window
    // was hidden are already in the controls.
    getFormat();
    ModelessWindow::showEvent(event);
}

void TrackLabelFormatWindow::getFormat()
{
    if (!display)
        return;
    // The boxes show truncated offsets; sent back, they would shorten the
    // layer's leader line on every show. Filling is therefore silent.
    const QList<QWidget*> controls{
        ui->rdoTargetType,       ui->rdoSensorType,      ui->rdoSymbolSmall,
        ui->rdoSymbolMedium,     ui->rdoSymbolLarge,     ui->chkTrail,
        ui->spnTrailDots,        ui->chkVector,          ui->spnVectorRange,
        ui->chkVectorTicks,      ui->cboLabelFont,       ui->spnLabelFontSize,
        ui->spnLeaderlineLength, ui->spnLeaderlineAngle, ui->chkBackground,
        ui->chkAlertIndicator,   ui->chkTrackNumber,     ui->chkICAOAddr,
        ui->chkCallsign,         ui->chkSquawk,          ui->chkLevel,
        ui->chkSelectedAltitude, ui->chkGroundSpeed,     ui->chkVerticalRate,
        ui->chkHeading};
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    // The vector keeps the blockers alive until the function returns; each then restores its
    // control's previous blocking state. A control that is filled below and connected to a setter
    // belongs in the list above.
    for (QWidget* control : controls)
        blockers.push_back(std::make_unique<QSignalBlocker>(control));

    // Exactly one of these two calls passes true, and with exclusive radio buttons that call moves
    // the selection.
    ui->rdoTargetType->setChecked(display->isTargetTypeSymbol());
    ui->rdoSensorType->setChecked(!display->isTargetTypeSymbol());
    // A size other than 16 or 32 is shown as medium: 20 checks the medium button, yet the layer
    // keeps 20 because the signal is blocked.
    const int size = display->symbolSize();
    (size == 16   ? ui->rdoSymbolSmall
     : size == 32 ? ui->rdoSymbolLarge
                  : ui->rdoSymbolMedium)
        ->setChecked(true);
    ui->chkTrail->setChecked(display->isTrailShown());
    ui->spnTrailDots->setValue(display->trailDots());
    ui->chkVector->setChecked(display->isVectorShown());
    // Needs no blocker, since setText does not emit clicked, the one signal of this button that is
    // connected.
    ui->spnVectorUnit->setText(display->isVectorTimeMode() ? tr("Minutes") : tr("NM"));
    ui->spnVectorRange->setValue(display->vectorRange());
    ui->chkVectorTicks->setChecked(display->isVectorTicksShown());
    ui->cboLabelFont->setCurrentFont(display->labelFont());
    // pointSize is -1 for a font sized in pixels; the spin box then limits that to its own range.
    ui->spnLabelFontSize->setValue(display->labelFont().pointSize());
    // The cast drops the fraction, so a distance of 35.7 appears as 35.
    ui->spnLeaderlineLength->setValue(int(display->labelOffsetDistance()));
    ui->spnLeaderlineAngle->setValue(int(display->labelOffsetAngle()));
    ui->chkBackground->setChecked(display->isBackgroundShown());
    ui->chkAlertIndicator->setChecked(display->isAlertIndicatorShown());
    ui->chkTrackNumber->setChecked(display->isTrackNumShown());
    ui->chkICAOAddr->setChecked(display->isIcaoAddrShown());
    ui->chkCallsign->setChecked(display->isCallsignShown());
    ui->chkSquawk->setChecked(display->isSquawkShown());
    ui->chkLevel->setChecked(display->isLevelShown());
    ui->chkSelectedAltitude->setChecked(display->isSelectedAltitudeShown());
    ui->chkGroundSpeed->setChecked(display->isGroundSpeedShown());
    ui->chkVerticalRate->setChecked(display->isVerticalRateShown());
    ui->chkHeading->setChecked(display->isHeadingShown());
}

void TrackLabelFormatWindow::setLabelFont()
{
    // The combo box supplies the font, but its point size is replaced by the one in the spin box.
    QFont font = ui->cboLabelFont->currentFont();
    font.setPointSize(ui->spnLabelFontSize->value());
    display->setLabelFont(font);
}

void TrackLabelFormatWindow::setLabelOffset()
{
    // The (length, angle) form, not the (x, y) one.
    display->setLabelOffset(double(ui->spnLeaderlineLength->value()),
                            double(ui->spnLeaderlineAngle->value()));
}

void TrackLabelFormatWindow::setSymbolSize()
{
    // Zero stands for no button checked, in which case the layer keeps its present size.
    int size = 0;
    if (ui->rdoSymbolSmall->isChecked())
        size = 16;
    else if (ui->rdoSymbolLarge->isChecked())
        size = 32;
    else if (ui->rdoSymbolMedium->isChecked())
        size = 24;
    if (size > 0)
        display->setSymbolSize(size);
}

void TrackLabelFormatWindow::setVectorMode()
{
    // The old mode is read before the switch, so the text names the new one: leaving time mode
    // shows NM. The number in the range box is not converted here.
    const bool timeMode = display->isVectorTimeMode();
    display->setVectorTimeMode(!timeMode);
    ui->spnVectorUnit->setText(timeMode ? tr("NM") : tr("Minutes"));
}
