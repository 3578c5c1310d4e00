#pragma once

#include "modelesswindow.h"

#include <memory>

namespace Ui {
class BingMapsDownloaderWindow;
}

// A form for a region of tiles to fetch; tiles are fetched by the map
// engine's tile services, so nothing here acts on the values.
class BingMapsDownloaderWindow : public ModelessWindow
{
    Q_OBJECT

public:
    explicit BingMapsDownloaderWindow(QWidget* parent = nullptr);
    ~BingMapsDownloaderWindow() override;

private:
    std::unique_ptr<Ui::BingMapsDownloaderWindow> ui;
};
