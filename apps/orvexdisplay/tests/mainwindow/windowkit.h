#pragma once

// What the main window's tests share: the settings file the window reads, a
// live UDP session on loopback, and finding the form's objects by name.
#include "apppaths.h"
#include "config.h"
#include "enginetestkit.h"
#include "mainwindow/mainwindow.h"
#include "tshark_fields.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace windowkit {

using enginetestkit::freePort;

// Live UDP on one loopback port, raw ASTERIX, a radar; tile maps off.
inline Config liveConfig(quint16 port)
{
    Config config = enginetestkit::udpConfig(port);
    config.sensorType = SensorInfo::Radar;
    config.sensorName = QStringLiteral("Test radar");
    config.mapTileService = false;
    return config;
}

// The start command's sample replayed through the Mode S path, the view on the
// receiver; tile maps off.
inline Config startSampleConfig()
{
    Config config;
    config.mapTileService = false;
    config.inputComm = InputMethod::RecordingFile;
    config.inputFileName =
        QFileInfo(QStringLiteral(ORVEX_TEST_SOURCE_DIR "/../../resources/samples/capture.reb"));
    config.processorType = ProcessorType::Adsb1090Es;
    config.processorModeSEncapsulation = velmara::modes::ModeSEncapsulation::Beast;
    config.sensorType = SensorInfo::Adsb;
    config.sensorLocation = QGeoCoordinate(59.74, 32.37);
    config.displayCenterCoordinate = config.sensorLocation;
    return config;
}

// Replaces the settings file that the next window's init reads.
inline void writeSettings(const Config& config)
{
    QDir().mkpath(QFileInfo(settingsFilePath()).absolutePath());
    QFile::remove(settingsFilePath());
    ASSERT_TRUE(config.save(settingsFilePath()));
}

// A first start: no window state, and a settings file that holds only the
// switch that keeps the tile maps off the network.
inline void freshSettings()
{
    QFile::remove(configFilePath(QStringLiteral("uistate")));
    QFile::remove(settingsFilePath());
    QSettings(settingsFilePath(), QSettings::IniFormat)
        .setValue(QStringLiteral("mapTileService"), false);
}

template <typename T = QObject>
T* child(const QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

inline QAction* action(const QWidget& window, const char* name)
{
    return child<QAction>(window, name);
}

inline QString logText(const QWidget& window)
{
    return child<QPlainTextEdit>(window, "txtLog")->toPlainText();
}

// Processes events until the condition holds or the time is up. (Qt's own
// QTRY macros report to Qt's test log, which these tests do not read.)
template <typename Condition>
bool eventually(Condition condition, int timeoutMs = 5000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// Clicks a button of the next message box that comes up.
inline void answerNextMessageBox(QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, [button] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                box->button(button)->click();
                return;
            }
        }
        answerNextMessageBox(button); // not shown yet
    });
}

// One field of tshark's reading of a record; empty when it is not there.
inline std::string field(const kit::Fields& f, const char* name)
{
    const auto found = name ? f.find(name) : f.end();
    return found == f.end() ? std::string() : found->second;
}

inline std::string trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// tshark writes addresses as "0x3c660c"; the lists show six upper-case digits.
inline std::string addressText(const std::string& text)
{
    std::string out = text.substr(text.size() > 6 ? text.size() - 6 : 0);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace windowkit
