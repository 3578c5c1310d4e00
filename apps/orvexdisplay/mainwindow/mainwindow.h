#pragma once

#include "config.h"

#include <QMainWindow>

// The display terminal's only top-level window. For now it holds the
// settings record and restores its own geometry; the map and the data engine
// come in later.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up initialisation, called once right after the window is shown:
    // restores the window state, logs the run's facts, loads the settings
    // record and saves it back at once so that a first start leaves a
    // complete file.
    void init();

    const Config& config() const { return m_config; }

private:
    void logStartupFacts() const;

    QString m_settingsPath;
    Config m_config;
};
