/*
 * Moves the processor settings between a Config and the dialog, covering ASTERIX, Mode S and
 * Alenia SIR-M options. initProcessor fills the lists with the stored numbers as item data and has
 * to run before setProcessor, which searches them; getProcessor reads the data back. The altitude
 * check also shows a vertical rate worked out from its threshold and time window. That rate is
 * recomputed whenever its inputs change and is not stored.
 */
#include "configwindow.h"

#include "ui_configwindow.h"

#include <cmath>

using velmara::modes::ModeSEncapsulation;

namespace {

// A profile's text and its stored number. The text is just marked for translation here, since the
// table is built at compile time; initProcessor translates it with tr, and the context
// "ConfigWindow" has to match the class for that lookup to succeed.
struct Uap
{
    const char* text;
    int value;
};

// Listed by family, not by value: the radar profile stands after the CAT021 editions.
constexpr Uap uaps[] = {
    {QT_TRANSLATE_NOOP("ConfigWindow", "Automatic"), 0},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Standard"), 1},
    {QT_TRANSLATE_NOOP("ConfigWindow", "CAT001 Radar Plots"), 2},
    {QT_TRANSLATE_NOOP("ConfigWindow", "CAT021 Version 0.10 to 0.23"), 4},
    {QT_TRANSLATE_NOOP("ConfigWindow", "CAT021 Version 0.24 to 0.26"), 5},
    {QT_TRANSLATE_NOOP("ConfigWindow", "CAT021 Version 2.0 to 2.1"), 6},
    {QT_TRANSLATE_NOOP("ConfigWindow", "CAT021 Version 2.2 +"), 7},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Raytheon ASR-10SS"), 3},
    {QT_TRANSLATE_NOOP("ConfigWindow", "Thales AX-680"), 8},
};

// The order of this table is the order in the list, 2, 1, 4, 3, so a list position says nothing
// about the number of a framing.
constexpr ModeSEncapsulation::Format framings[] = {
    ModeSEncapsulation::Format(2), ModeSEncapsulation::Format(1), ModeSEncapsulation::Format(4),
    ModeSEncapsulation::Format(3)};

// A stored number beyond the spin box shows as its nearer bound.
int bounded(uint value, const QSpinBox* box)
{
    // Compared as unsigned before the conversion to int. With a maximum of 60, a stored 4000000000
    // gives 60; converted first, it would turn negative and the spin box would show its minimum
    // instead.
    return int(qMin(value, uint(box->maximum())));
}

} // namespace

void ConfigWindow::initProcessor()
{
    ui->cboProcessor->clear();
    for (const int type :
         {ProcessorType::Asterix, ProcessorType::AleniaSirM, ProcessorType::Adsb1090Es})
        ui->cboProcessor->addItem(processorTypeName(type), type);
    ui->cboProcessor->setCurrentIndex(0);
    ui->cboProcessor->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    ui->cboProcessorAsterixFormat->clear();
    // The formats are numbered 0 to 2, and asterixFormatName supplies a text for each number. A
    // further format needs a higher limit here.
    for (int format = 0; format < 3; ++format)
        ui->cboProcessorAsterixFormat->addItem(asterixFormatName(format), format);
    ui->cboProcessorAsterixFormat->setCurrentIndex(0);

    ui->cboProcessorAsterixUap->clear();
    // Number and position differ: the eighth entry, at index 7, carries 3. Selection therefore
    // goes through findData and not through the number itself.
    for (const Uap& uap : uaps)
        ui->cboProcessorAsterixUap->addItem(tr(uap.text), uap.value);
    ui->cboProcessorAsterixUap->setCurrentIndex(0);

    ui->cboProcessorModesEncapsulation->clear();
    for (const ModeSEncapsulation::Format format : framings)
        ui->cboProcessorModesEncapsulation->addItem(
            QString::fromStdString(ModeSEncapsulation::name(format)), uint(format));
    ui->cboProcessorModesEncapsulation->setCurrentIndex(0);

    ui->cboProcessorAleniaSirMFormat->clear();
    for (int format = 0; format < 3; ++format)
        ui->cboProcessorAleniaSirMFormat->addItem(aleniaSirMFormatName(format), format);
    ui->cboProcessorAleniaSirMFormat->setCurrentIndex(0);

    connect(ui->chkProcessorModeSBaroAltituteChecking, &QCheckBox::stateChanged, this,
            &ConfigWindow::updateProcessorModeSBaroAltituteMaxVerticalRate);
    // Threshold and window are the two inputs of the displayed rate. The slot takes no argument
    // and reads both boxes again, so either signal can trigger it.
    connect(ui->spnProcessorModeSBaroAltituteMaxChange, &QSpinBox::valueChanged, this,
            &ConfigWindow::updateProcessorModeSBaroAltituteMaxVerticalRate);
    connect(ui->spnProcessorModeSBaroAltituteCheckingTime, &QSpinBox::valueChanged, this,
            &ConfigWindow::updateProcessorModeSBaroAltituteMaxVerticalRate);
    connect(ui->btnProcessorModeSBaroAltituteInfo, &QToolButton::clicked, this,
            &ConfigWindow::showProcessorModeSBaroAltituteInfo);
    ui->tabProcessor->setCurrentIndex(0);
}

// Loads the record into the page. Lists are searched by stored number, apart from the Mode S
// framing, which is searched by name.
void ConfigWindow::setProcessor(const Config& config)
{
    ui->cboProcessor->setCurrentIndex(ui->cboProcessor->findData(config.processorType));
    ui->cboProcessorAsterixFormat->setCurrentIndex(
        ui->cboProcessorAsterixFormat->findData(config.processorAsterixFormat));
    ui->cboProcessorAsterixUap->setCurrentIndex(
        ui->cboProcessorAsterixUap->findData(config.processorAsterixUap));
    ui->chkProcessorAsterixIgnoreWgs84Coordinates->setChecked(
        config.processorAsterixIgnoreWgs84Coordinates);
    ui->chkProcessorAsterixIgnoreCartesianCoordinates->setChecked(
        config.processorAsterixIgnoreCartesianCoordinates);
    ui->chkProcessorAsterixCorrectLongitudeWrap->setChecked(
        config.processorAsterixCorrectLongitudeWrap);
    ui->chkProcessorAsterixVerifySacSic->setChecked(config.processorAsterixVerifySacSic);
    // The name comes from the same function that filled the list, so the exact text match holds.
    const int framing = ui->cboProcessorModesEncapsulation->findText(
        QString::fromStdString(ModeSEncapsulation::name(config.processorModeSEncapsulation)));
    // A framing that is not listed leaves the selection as it was, instead of clearing the box.
    if (framing >= 0)
        ui->cboProcessorModesEncapsulation->setCurrentIndex(framing);
    ui->chkProcessorModesIgnoreTimeStamp->setChecked(config.processorModeSIgnoreTimeStamp);
    ui->chkProcessorModeSBaroAltituteChecking->setChecked(
        config.processorModeSBaroAltituteChecking);
    ui->spnProcessorModeSBaroAltituteCheckingTime->setValue(
        bounded(config.processorModeSBaroAltituteCheckingTime,
                ui->spnProcessorModeSBaroAltituteCheckingTime));
    ui->spnProcessorModeSBaroAltituteMaxChange->setValue(bounded(
        config.processorModeSBaroAltituteMaxChange, ui->spnProcessorModeSBaroAltituteMaxChange));
    // The spin boxes signal changes alone. If the stored numbers equal those already shown,
    // nothing would run the slot, so the rate is brought up to date here.
    updateProcessorModeSBaroAltituteMaxVerticalRate();
    ui->spnProcessorModeSNoUpdateTargetDeletionTime->setValue(
        bounded(config.processorModeSNoUpdatedTargetDeletionTime,
                ui->spnProcessorModeSNoUpdateTargetDeletionTime));
    ui->cboProcessorAleniaSirMFormat->setCurrentIndex(
        ui->cboProcessorAleniaSirMFormat->findData(config.processorAleniaSirMFormat));
}

// Reads the page into config. The numbers come from the item data, so rearranging or translating a
// list does not change what is stored.
void ConfigWindow::getProcessor(Config& config) const
{
    config.processorType = int(ui->cboProcessor->currentData().toUInt());
    config.processorAsterixFormat = int(ui->cboProcessorAsterixFormat->currentData().toUInt());
    config.processorAsterixUap = int(ui->cboProcessorAsterixUap->currentData().toUInt());
    config.processorAsterixIgnoreWgs84Coordinates =
        ui->chkProcessorAsterixIgnoreWgs84Coordinates->isChecked();
    config.processorAsterixIgnoreCartesianCoordinates =
        ui->chkProcessorAsterixIgnoreCartesianCoordinates->isChecked();
    config.processorAsterixCorrectLongitudeWrap =
        ui->chkProcessorAsterixCorrectLongitudeWrap->isChecked();
    config.processorAsterixVerifySacSic = ui->chkProcessorAsterixVerifySacSic->isChecked();
    // initProcessor stored the framing as an unsigned number, which is turned back into the
    // enumeration here.
    config.processorModeSEncapsulation =
        ModeSEncapsulation::Format(ui->cboProcessorModesEncapsulation->currentData().toUInt());
    config.processorModeSIgnoreTimeStamp = ui->chkProcessorModesIgnoreTimeStamp->isChecked();
    config.processorModeSBaroAltituteChecking =
        ui->chkProcessorModeSBaroAltituteChecking->isChecked();
    config.processorModeSBaroAltituteCheckingTime =
        uint(ui->spnProcessorModeSBaroAltituteCheckingTime->value());
    config.processorModeSBaroAltituteMaxChange =
        uint(ui->spnProcessorModeSBaroAltituteMaxChange->value());
    config.processorModeSNoUpdatedTargetDeletionTime =
        uint(ui->spnProcessorModeSNoUpdateTargetDeletionTime->value());
    config.processorAleniaSirMFormat =
        int(ui->cboProcessorAleniaSirMFormat->currentData().toUInt());
}

// Shows the feet per minute that correspond to the threshold in feet and the window in seconds.
void ConfigWindow::updateProcessorModeSBaroAltituteMaxVerticalRate()
{
    const double threshold = ui->spnProcessorModeSBaroAltituteMaxChange->value();
    const double window = ui->spnProcessorModeSBaroAltituteCheckingTime->value();
    // 150 feet in 4 seconds give 150 * 60 / 4 = 2250. The inputs are doubles, so the fraction
    // survives until rounding: 100 feet in 7 seconds give 857.14, shown as 857.
    const double rate = std::round(threshold * 60.0 / window);
    // The limit applies before the conversion to int, so a large rate is cut while still a double:
    // 1000 feet in 1 second give 60000, shown as 9999.
    ui->spnProcessorModeSBaroAltituteMaxVerticalRate->setValue(int(qMin(rate, 9999.0)));
}

void ConfigWindow::showProcessorModeSBaroAltituteInfo()
{
    // The defaults of 150 feet and 4 seconds and the resulting 2250 are written out in this text.
    // They do not follow the configuration, so a changed default has to be changed here and in the
    // translations too.
    showInfoTip(ui->btnProcessorModeSBaroAltituteInfo,
                tr("<p>When enabled, Mode-S barometric altitude reports are checked for "
                   "consistency: if the altitude of "
                   "the same target changes by more than the <b>Altitude Change Threshold</b> (150 "
                   "feet by default) "
                   "within the <b>Checking Time Window</b> (4 seconds by default), the report is "
                   "considered an "
                   "abnormal jump and is ignored.</p><p>The <b>Corresponding Vertical Rate</b> is "
                   "derived from the two "
                   "parameters above (threshold ÷ window × 60, i.e. 2250 feet per minute with the "
                   "default values) and "
                   "is the maximum allowed altitude change rate; it is read-only.</p><p>Purpose: "
                   "filter out "
                   "instantaneous barometric altitude jumps caused by decoding errors or "
                   "interference.</p>"));
}
