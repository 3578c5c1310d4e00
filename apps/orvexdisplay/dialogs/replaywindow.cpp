/*
 * Shows playback state that is handed in and turns the user's clicks into signals. setConfig,
 * setFileInfo, setInputState and setSpeed store what they get in members and end in
 * updateControls, which works out the labels and the enabled and checked states again.
 * configEdited carries no data, so a listener reads the choices through getConfig. setFileInfo
 * looks at the stored input method, so setConfig has to come first. The combo boxes are refilled
 * with their signals blocked, so that loading settings is not reported as an edit.
 */
#include "replaywindow.h"
#include "ui_replaywindow.h"

#include "apppaths.h"
#include "geowidget.h"
#include "projector.h"
#include "sensordatabase.h"
#include "units.h"

#include <QButtonGroup>
#include <QSignalBlocker>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// Coverage radius in nautical miles by sensor kind; 0 when the kind has none.
double coverageOf(const SensorInfo& sensor)
{
    // type() alone decides which class the sensor is cast to, and the cast is unchecked, so a
    // sensor's type and its class must agree. A radar counts with the larger of its two ranges: 60
    // and 200 give 200.
    switch (sensor.type()) {
    case SensorInfo::Radar: {
        const auto& radar = static_cast<const RadarSensorInfo&>(sensor);
        return std::max(radar.psrCoverage(), radar.ssrCoverage());
    }
    case SensorInfo::Adsb:
        return static_cast<const AdsbSensorInfo&>(sensor).coverage();
    case SensorInfo::Mlat:
        return static_cast<const MlatSensorInfo&>(sensor).coverage();
    case SensorInfo::Sdps:
        return static_cast<const SdpsSensorInfo&>(sensor).coverage();
    case SensorInfo::Smr:
        return static_cast<const SmrSensorInfo&>(sensor).coverage();
    default:
        return 0.0;
    }
}

void selectByData(QComboBox* box, int value)
{
    // A value that no entry carries gives index -1, which clears the selection; getConfig then
    // reads it as 0.
    box->setCurrentIndex(box->findData(value, Qt::UserRole, Qt::MatchExactly));
}

} // namespace

ReplayWindow::ReplayWindow(Projector* projector, GeoWidget* canvas, QWidget* parent)
    : ModelessWindow(parent), ui(std::make_unique<Ui::ReplayWindow>()), projector(projector),
      canvas(canvas), sensors(std::make_unique<Quillon>())
{
    ui->setupUi(this);
    // Qt 6.4's editor has no time-zone property; the time spec does the same.
    ui->dtReplayBeginTime->setTimeSpec(Qt::UTC);
    // Reserves one line of text, so the label keeps its height when updateControls empties it.
    ui->lblReplayCurrentTime->setMinimumHeight(ui->lblReplayCurrentTime->fontMetrics().height());
    // Push buttons in a dialog are auto-default, so Enter pressed in a field could otherwise
    // start, pause or stop the replay.
    for (QPushButton* button : {ui->btnReplayStart, ui->btnReplayPause, ui->btnReplayStop})
        button->setAutoDefault(false);

    // Filled before the signals are connected below, because the first item added becomes current
    // and would otherwise emit configEdited.
    for (int type : {ProcessorType::Asterix, ProcessorType::AleniaSirM, ProcessorType::Adsb1090Es})
        ui->cboReplayProcessor->addItem(processorTypeName(type), type);

    speedGroup = new QButtonGroup(this);
    const QList<QPushButton*> speedButtons{ui->btnSpeedHalf, ui->btnSpeedNormal, ui->btnSpeedDouble,
                                           ui->btnSpeedQuad, ui->btnSpeedOctuple};
    // The position in the list becomes the button's id, which selectSpeed casts to
    // ReplaySpeed::Speed and updateControls compares with the current speed. The order of the list
    // must therefore follow the values of that enum.
    for (int id = 0; id < speedButtons.size(); ++id)
        speedGroup->addButton(speedButtons[id], id);
    ui->btnSpeedNormal->setChecked(true);

    connect(ui->cboReplayProcessor, &QComboBox::currentIndexChanged, this,
            &ReplayWindow::selectProcessor);
    connect(ui->cboReplayMessage, &QComboBox::currentIndexChanged, this,
            &ReplayWindow::selectMessageFormat);
    connect(ui->cboReplaySensor, &QComboBox::currentIndexChanged, this,
            &ReplayWindow::selectSensor);
    // idClicked comes from clicks, not from setChecked, so updateControls can move the checked
    // button without emitting speedChanged.
    connect(speedGroup, &QButtonGroup::idClicked, this, &ReplayWindow::selectSpeed);
    connect(ui->btnReplayRewindToggle, &QToolButton::clicked, this,
            &ReplayWindow::toggleAutoRewind);
    connect(ui->btnReplayBeginTimeReset, &QToolButton::clicked, this,
            &ReplayWindow::resetReplayBeginTime);
    connect(ui->btnReplayGoTo, &QToolButton::clicked, this, &ReplayWindow::goToSensor);
    connect(ui->btnReplayFileOpen, &QToolButton::clicked, this, &ReplayWindow::fileOpenRequested);
    connect(ui->btnReplayStart, &QPushButton::clicked, this, &ReplayWindow::startRequested);
    // clicked passes the button's new checked state, which becomes the paused argument.
    connect(ui->btnReplayPause, &QPushButton::clicked, this, &ReplayWindow::pauseToggled);
    connect(ui->btnReplayStop, &QPushButton::clicked, this, &ReplayWindow::stopRequested);
    updateControls();
}

ReplayWindow::~ReplayWindow() = default;

void ReplayWindow::setConfig(const Config& newConfig)
{
    // Stored first, because the fill functions below take the processor type, format and sensor
    // name from this member.
    config = newConfig;
    {
        const QSignalBlocker blocker(ui->cboReplayProcessor);
        selectByData(ui->cboReplayProcessor, config.processorType);
    }
    fillMessageFormats();
    // With an empty path nothing is loaded, and the sensors gathered by earlier calls stay.
    if (!config.sensorDatabase.isEmpty())
        sensors->load(QFileInfo(fromAppRelativePath(config.sensorDatabase)));
    // The settings hold the session's sensor by themselves: without a database,
    // or with one that lacks it, it is still the one to choose.
    const SensorInfoPtr configured = config.sensor();
    // When the database already has a sensor of that name, its record is kept and the one from the
    // settings is not inserted.
    if (configured && !configured->name().isEmpty() && !sensors->contains(configured->name()))
        sensors->insert(configured);
    fillSensors();
    updateControls();
}

void ReplayWindow::fillMessageFormats()
{
    const QSignalBlocker blocker(ui->cboReplayMessage);
    QComboBox* box = ui->cboReplayMessage;
    box->clear();
    // Each entry carries its format number as item data, which getConfig reads back. The default
    // branch serves Asterix and any type without a case of its own.
    switch (config.processorType) {
    case ProcessorType::Adsb1090Es: {
        using velmara::modes::ModeSEncapsulation;
        for (auto format : {ModeSEncapsulation::RawBin, ModeSEncapsulation::RawHex,
                            ModeSEncapsulation::Beast, ModeSEncapsulation::Avr})
            box->addItem(QString::fromStdString(ModeSEncapsulation::name(format)), int(format));
        selectByData(box, int(config.processorModeSEncapsulation));
        break;
    }
    case ProcessorType::AleniaSirM:
        for (int format = 0; format < 3; ++format)
            box->addItem(aleniaSirMFormatName(format), format);
        selectByData(box, config.processorAleniaSirMFormat);
        break;
    default:
        for (int format = 0; format < 3; ++format)
            box->addItem(asterixFormatName(format), format);
        selectByData(box, config.processorAsterixFormat);
        break;
    }
}

void ReplayWindow::fillSensors()
{
    QComboBox* box = ui->cboReplaySensor;
    // Read before clear(), which would empty it.
    const QString shown = box->currentText();
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(sensors->names());
    // The configured sensor is tried first, then the one shown before, then the first entry. With
    // A and B in the list, C configured and B shown before, B is chosen. An empty list leaves the
    // index at -1.
    int index = box->findText(config.sensorName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && !shown.isEmpty())
        index = box->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && box->count() > 0)
        index = 0;
    box->setCurrentIndex(index);
}

void ReplayWindow::setFileInfo(const QFileInfo& file, const QDateTime& firstPacketTime)
{
    // Compared before the members are overwritten. A repeated call with the same file and time
    // then leaves the editor alone and keeps the start time the user picked.
    const bool changed = !(file == fileInfo && firstPacketTime == fileBeginTime);
    fileInfo = file;
    fileBeginTime = firstPacketTime;
    const QSignalBlocker blocker(ui->dtReplayBeginTime);
    if (config.inputComm == InputMethod::RecordingFile && fileBeginTime.isValid()) {
        if (changed) {
            // The minimum has to move first, since the editor does not go below it. After a
            // recording that begins at 12:00, one that begins at 10:00 would otherwise be held at
            // the old limit.
            ui->dtReplayBeginTime->setMinimumDateTime(fileBeginTime);
            ui->dtReplayBeginTime->setDateTime(fileBeginTime);
        }
    } else {
        // Whenever this branch is taken, updateControls finds the begin time not editable and
        // disables the editor.
        ui->dtReplayBeginTime->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
    }
    updateControls();
}

void ReplayWindow::setInputState(bool running, bool paused)
{
    inputRunning = running;
    inputPaused = paused;
    updateControls();
}

void ReplayWindow::setSpeed(ReplaySpeed::Speed newSpeed)
{
    speed = newSpeed;
    updateControls();
}

void ReplayWindow::setReplayTime(const QDateTime& time)
{
    ui->lblReplayCurrentTime->setText(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
}

void ReplayWindow::updateControls()
{
    const bool file = config.inputComm == InputMethod::RecordingFile;
    const bool running = inputRunning;
    ui->lblReplayInputMethod->setText(inputMethodName(config.inputComm));
    ui->lblReplayRewind->setText(config.inputFileAutoRewind ? tr("On") : tr("Off"));
    ui->lblReplayFileBeginTime->setText(
        fileBeginTime.isValid() ? fileBeginTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                : tr("N/A"));
    // The running time only means something while a recording plays, so it is wiped once the input
    // stops or is of another kind.
    if (!(file && running))
        ui->lblReplayCurrentTime->clear();
    ui->edtReplayFileName->setText(file ? fileInfo.fileName() : QString());
    ui->edtReplayFileName->setToolTip(file ? fileInfo.absoluteFilePath() : QString());

    // What defines the input can only be changed while it is stopped.
    for (QWidget* control :
         {static_cast<QWidget*>(ui->cboReplayProcessor),
          static_cast<QWidget*>(ui->cboReplayMessage), static_cast<QWidget*>(ui->cboReplaySensor),
          static_cast<QWidget*>(ui->btnReplayFileOpen)})
        control->setEnabled(!running);
    ui->btnReplayRewindToggle->setEnabled(file && !running);
    const bool beginTimeEditable = file && !running && fileBeginTime.isValid();
    ui->dtReplayBeginTime->setEnabled(beginTimeEditable);
    ui->btnReplayBeginTimeReset->setEnabled(beginTimeEditable);

    // An exclusive group never lets the last checked button go, so a speed
    // without a button (Max) would leave a stale one checked.
    speedGroup->setExclusive(false);
    for (QAbstractButton* button : speedGroup->buttons()) {
        button->setEnabled(file);
        button->setChecked(speedGroup->id(button) == speed);
    }
    speedGroup->setExclusive(true);

    const SensorInfoPtr sensor = currentSensor();
    ui->btnReplayGoTo->setEnabled(sensor && sensor->location().isValid());
    ui->btnReplayStart->setEnabled(!running);
    ui->btnReplayPause->setEnabled(running);
    // setChecked does not emit clicked, so showing the paused state does not send pauseToggled
    // back to the listener.
    ui->btnReplayPause->setChecked(inputPaused);
    ui->btnReplayStop->setEnabled(running);
}

SensorInfoPtr ReplayWindow::currentSensor() const
{
    if (ui->cboReplaySensor->currentIndex() < 0)
        return {};
    // The lookup goes by the name shown, so the entries in the box must be the names held in
    // sensors, as fillSensors makes them.
    return sensors->sensor(ui->cboReplaySensor->currentText());
}

void ReplayWindow::getConfig(Config& target) const
{
    const QVariant processor = ui->cboReplayProcessor->currentData();
    target.processorType = processor.isValid() ? processor.toInt() : 0;
    const QVariant formatData = ui->cboReplayMessage->currentData();
    const int format = formatData.isValid() ? formatData.toInt() : 0;
    // This goes by the stored processor type, not the newly chosen one, because the format box
    // still lists the stored type's formats. If Asterix is stored and the user picks Adsb1090Es,
    // the number read is an Asterix format and goes into the Asterix field, not into the Mode S
    // one.
    switch (config.processorType) {
    case ProcessorType::Adsb1090Es:
        target.processorModeSEncapsulation = velmara::modes::ModeSEncapsulation::Format(format);
        break;
    case ProcessorType::AleniaSirM:
        target.processorAleniaSirMFormat = format;
        break;
    default:
        target.processorAsterixFormat = format;
        break;
    }
    // Without a selected sensor the target keeps the one it has.
    if (const SensorInfoPtr sensor = currentSensor())
        target.setSensor(sensor);
    target.inputFileAutoRewind = config.inputFileAutoRewind;
}

QDateTime ReplayWindow::replayBeginTime() const
{
    return ui->dtReplayBeginTime->dateTime();
}

void ReplayWindow::selectProcessor(int index)
{
    // Index -1 means the selection was cleared, which is no choice to report. The format list is
    // not rebuilt here; that happens when setConfig arrives with the new type.
    if (index >= 0)
        emit configEdited();
}

void ReplayWindow::selectMessageFormat(int index)
{
    if (index >= 0)
        emit configEdited();
}

void ReplayWindow::selectSensor(int index)
{
    if (index < 0) {
        ui->btnReplayGoTo->setEnabled(false);
        return;
    }
    const SensorInfoPtr sensor = currentSensor();
    ui->btnReplayGoTo->setEnabled(sensor && sensor->location().isValid());
    if (sensor)
        emit configEdited();
}

void ReplayWindow::selectSpeed(int id)
{
    // The speed member is left alone: it changes only through setSpeed, and until then
    // updateControls would check the old button again.
    emit speedChanged(ReplaySpeed::Speed(id));
}

void ReplayWindow::toggleAutoRewind()
{
    // Flipped before the signal, so a listener that calls getConfig from its handler already reads
    // the new value. The On/Off label follows at the next updateControls.
    config.inputFileAutoRewind = !config.inputFileAutoRewind;
    emit configEdited();
}

void ReplayWindow::resetReplayBeginTime()
{
    // The reset button is enabled only while fileBeginTime is valid, so no invalid time reaches
    // the editor from here.
    ui->dtReplayBeginTime->setDateTime(fileBeginTime);
}

void ReplayWindow::goToSensor()
{
    const SensorInfoPtr sensor = currentSensor();
    if (!sensor || !sensor->location().isValid() || !canvas)
        return;
    const QGeoCoordinate location = sensor->location();
    double x = 0.0;
    double y = 0.0;
    projector->forward(x, y, location.latitude(), location.longitude());
    const double coverage = coverageOf(*sensor);
    // Kept as it is for a sensor without coverage, so the view is then only centred.
    double zoom = canvas->zoom();
    if (coverage > 0.0) {
        // Mercator stretches by 1/cos(latitude); the coverage circle then
        // spans 90 % of the canvas's smaller side.
        const double side = std::min(canvas->width(), canvas->height());
        // The zoom is in projected metres per pixel. For 60 nautical miles at latitude 60 on an
        // 800 pixel side, 60 * 1852 = 111120 metres are divided by 0.5 * 800 * 0.9 * 0.5 = 180,
        // giving about 617; at the equator it would be half that.
        zoom = coverage * MetresPerNauticalMile /
               (std::cos(location.latitude() * M_PI / 180.0) * side * 0.9 * 0.5);
    }
    canvas->setView(x, y, zoom);
}
