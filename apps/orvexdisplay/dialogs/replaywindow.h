#pragma once

#include "config.h"
#include "modelesswindow.h"
#include "pipeline/replayspeed.h"

#include <QDateTime>
#include <QFileInfo>

#include <memory>

class GeoWidget;
class Projector;
class QButtonGroup;
class Quillon;
namespace Ui {
class ReplayWindow;
}

// The playback control panel. It mirrors the input description the main
// window gives it and reports the user's choices through its signals; it never
// drives the input itself.
class ReplayWindow : public ModelessWindow
{
    Q_OBJECT

public:
    ReplayWindow(Projector* projector, GeoWidget* canvas, QWidget* parent = nullptr);
    ~ReplayWindow() override;

    // Takes a copy of the settings and refreshes every control; emits nothing.
    void setConfig(const Config& config);
    // The recording and its first packet time; the begin-time editor keeps
    // the user's pick while both stay the same. Emits nothing.
    void setFileInfo(const QFileInfo& file, const QDateTime& firstPacketTime);
    void setInputState(bool running, bool paused);
    void setSpeed(ReplaySpeed::Speed speed);
    void setReplayTime(const QDateTime& time);
    // Writes processor, its message format, sensor and auto rewind only.
    void getConfig(Config& config) const;
    // The chosen replay start, in UTC.
    QDateTime replayBeginTime() const;

signals:
    void configEdited();
    void fileOpenRequested();
    void speedChanged(ReplaySpeed::Speed speed);
    void startRequested();
    void pauseToggled(bool paused);
    void stopRequested();

private slots:
    void selectProcessor(int index);
    void selectMessageFormat(int index);
    void selectSensor(int index);
    void selectSpeed(int id);
    void toggleAutoRewind();
    void resetReplayBeginTime();
    void goToSensor();

private:
    void fillMessageFormats();
    void fillSensors();
    void updateControls();
    SensorInfoPtr currentSensor() const;

    std::unique_ptr<Ui::ReplayWindow> ui;
    Projector* projector;
    GeoWidget* canvas;
    QButtonGroup* speedGroup;
    std::unique_ptr<Quillon> sensors;
    Config config;
    QFileInfo fileInfo;
    QDateTime fileBeginTime;
    int speed = ReplaySpeed::x1;
    bool inputRunning = false;
    bool inputPaused = false;
};
