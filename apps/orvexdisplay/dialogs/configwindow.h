#pragma once

#include "config.h"
#include "sensordatabase.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QNetworkInterface>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace Ui {
class ConfigWindow;
}

// The settings dialog: a tree of pages editing every setting of Config. It
// holds no record of its own: setConfig fills the controls from a record and
// getConfig writes them back. The sensor page writes the sensor database file
// itself, at once.
class ConfigWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ConfigWindow(QWidget* parent = nullptr);
    ~ConfigWindow() override;

    // Fills every page from the record; keeps the selected page. True.
    bool setConfig(const Config& config);
    // Writes every control back into the record. True.
    bool getConfig(Config& config);

public slots:
    // Refuses, naming the field and showing its page, while a field holds
    // text that its validator let through but that is no value.
    void accept() override;

private slots:
    void changeSettingsPage(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void updateInput2UdpMcastState();
    void selectInputFile();
    void showInputFileInfo();
    void updateProcessorModeSBaroAltituteMaxVerticalRate();
    void showProcessorModeSBaroAltituteInfo();
    void openSensorDatabase();
    void createSensorDatabase();
    void reloadSensorDatabase();
    void addSensor();
    void editSensor();
    void copySensor();
    void deleteSensor();
    void updateSensorInfo();
    void showMapSmoothPixmapTransformInfo();
    void selectMapBackgroundColor();
    void resetMapBackgroundColor();
    void selectMapTileCacheDir();
    void selectMapBingTileDir();
    void selectMapGoogleTileDir();
    void showMapOpeAipApiKey(bool show);
    void selectMapOpenAipTileDir();
    void showMapTiandituApiKey(bool show);
    void selectMapTiandituTileDir();
    void showMapTiandituApiKeyInfo();
    void selectMapFaaTileDir();
    void showMapFaaChartInfo();
    void showMapWeatherAutoVectorWidthInfo();
    void selectMapVideoHighColor();
    void selectMapVideoLowColor();
    void resetMapVideoColor();
    void resetMapVideoOpacity();
    void selectMapIndex();
    void selectMapStyleSheet();
    void selectMapSensorColor();
    void resetMapSensorColor();
    void selectMapSensorRadarAntennaLineColor();
    void resetMapSensorRadarAntennaLineColor();
    void selectMapSensorRadarNorthMarkerColor();
    void resetMapSensorRadarNorthMarkerColor();
    void selectMapRangeRingColor();
    void resetMapRangeRingColor();
    void selectTrackSymbolColor();
    void resetTrackSymbolColor();
    void selectTrackLabelColor();
    void resetTrackLabelColor();
    void selectTrackLabelSelectedColor();
    void resetTrackLabelSelectedColor();
    void selectTrackLabelAlertColor();
    void resetTrackLabelAlertColor();
    void selectTrackLabelBackgroundColor();
    void resetTrackLabelBackgroundColor();

private:
    // An opacity shown in percent: the alpha it was filled from is written
    // back unchanged unless the control moved, so an untouched OK does not
    // wear it down by rounding.
    struct Opacity
    {
        int alpha = -1;
        int percent = -1;
        int shown(int storedAlpha);
        int stored(int percentNow) const;
    };

    // The record's defaults, which the reset buttons restore.
    static const Config& defaultConfig();

    void init();
    void initDisplay();
    void initInput();
    void initProcessor();
    void initSensor();
    void initMap();
    void initTiles();
    void initWeather();
    void initTrack();
    void initPageTree();
    void fitToContents();

    void setDisplay(const Config& config);
    void setInput(const Config& config);
    void setProcessor(const Config& config);
    void setSensor(const Config& config);
    void setMapGeneral(const Config& config);
    void setTiles(const Config& config);
    void setWeather(const Config& config);
    void setVideo(const Config& config);
    void setMapStatic(const Config& config);
    void setMapDynamic(const Config& config);
    void setTrack(const Config& config);
    void getDisplay(Config& config) const;
    void getInput(Config& config) const;
    void getProcessor(Config& config) const;
    void getSensor(Config& config) const;
    void getMapGeneral(Config& config) const;
    void getTiles(Config& config) const;
    void getWeather(Config& config) const;
    void getVideo(Config& config) const;
    void getMapStatic(Config& config) const;
    void getMapDynamic(Config& config) const;
    void getTrack(Config& config) const;

    // The first field whose text is not a value: shows its page, names it in
    // a message and returns false.
    bool checkFields();
    void showPage(QWidget* page);

    bool storeSensor(const SensorInfoPtr& sensor, const QString& oldName);
    void selectSensor(const QString& name);
    // Applies the change to a copy of the loaded sensors and writes the copy;
    // the loaded sensors change only through the reload after a good write.
    bool writeSensors(const std::function<void(Quillon&)>& change);
    QString sensorDatabasePath() const;
    SensorInfoPtr currentSensor(bool warnIfNone);
    void runSensorWindow(const QString& title, const SensorInfoPtr& stored, bool copy);

    void updateColorButton(QPushButton* button, const QColor& color);
    void selectColor(QColor& color, QPushButton* button, const QString& title);
    // Sets a working colour and redraws its button.
    void setColor(QColor& color, QPushButton* button, const QColor& value);
    void updateMapWeatherColorButton(int level);
    void selectMapWeatherColor(int level);
    void selectMapWeatherColorScheme();
    void selectDirectory(QLineEdit* edit, const QString& title);
    void selectFile(QLineEdit* edit, const QString& caption, const QString& filter);
    void revealKey(QLineEdit* edit, QPushButton* button, bool show);
    void showInfoTip(QWidget* anchor, const QString& text);
    void warn(const QString& text);

    Ui::ConfigWindow* ui;
    Quillon sensors;
    QString configuredSensorName;
    // A stored style this platform lacks: the box shows the style in use at
    // this index, and the stored name is written back unless another is picked.
    QString absentStoredStyle;
    int styleInUseIndex = -1;
    QColor mapBackgroundColor;
    QList<QColor> mapWeatherColors;
    QColor mapVideoHighColor;
    QColor mapVideoLowColor;
    QColor mapSensorColor;
    QColor mapSensorRadarAntennaLineColor;
    QColor mapSensorRadarNorthMarkerColor;
    QColor mapRangeRingColor;
    QColor trackSymbolColor;
    QColor trackLabelColor;
    QColor trackLabelSelectedColor;
    QColor trackLabelAlertColor;
    QColor trackLabelBackgroundColor;

    Opacity mapWeatherOpacity;
    Opacity mapVideoHighOpacity;
    Opacity mapVideoLowOpacity;
    Opacity trackLabelBackgroundOpacity;
    // Interfaces of the record that the machine does not list now; an OK
    // without another choice keeps them.
    QNetworkInterface absentInterface1;
    QNetworkInterface absentInterface2;
    // Set when the named database file exists but could not be read: its
    // content is unknown, so it must not be overwritten with other sensors.
    bool sensorWritesBlocked = false;
};
